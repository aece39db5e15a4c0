// VUDQueryTimer: a limit that passes cancels once and counts as expired; one ended in time cancels nothing; one armed
// anew before it passes (a limit per row) is put off, a short limit after a long one passes on time, and a limit held
// while it passes cancels at its release.
#include "PostgreSQLODBC/API/VUDQueryTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>

using Ovrin::PostgreSQLODBC::VUDQueryTimer;

namespace query_timer_test
{
struct CancelRecorder
{
    std::atomic<int> calls{0};
    std::promise<void> first;

    void operator()()
    {
        if (0 == calls++)
            first.set_value();
    }
};

TEST(VUDQueryTimer, APassedLimitCancelsOnceAndCountsAsExpired)
{
    CancelRecorder recorder;
    std::future<void> cancelled = recorder.first.get_future();
    VUDQueryTimer timer([&recorder] { recorder(); });
    timer.Arm(1);
    ASSERT_EQ(std::future_status::ready, cancelled.wait_for(std::chrono::seconds(30)));
    EXPECT_TRUE(timer.Disarm());
    EXPECT_EQ(1, recorder.calls.load());
    EXPECT_FALSE(timer.Disarm()) << "expiry is reported once";
}

TEST(VUDQueryTimer, ALimitEndedInTimeOrOfZeroSecondsCancelsNothing)
{
    std::atomic<int> calls{0};
    {
        VUDQueryTimer timer([&calls] { ++calls; });
        timer.Arm(0);
        EXPECT_FALSE(timer.Disarm());
        timer.Arm(3600);
        EXPECT_FALSE(timer.Disarm());
        timer.Arm(3600);
    } // destroyed while armed: the watcher ends without cancelling
    EXPECT_EQ(0, calls.load());
}

// A cancel that throws still ends the limit as expired; a later limit works as the first.
TEST(VUDQueryTimer, AFailingCancelStillExpiresAndTheTimerGoesOn)
{
    std::atomic<int> calls{0};
    VUDQueryTimer timer(
        [&calls]
        {
            ++calls;
            throw std::runtime_error("no cancel");
        });
    for (int round = 1; round <= 2; ++round)
    {
        timer.Arm(1);
        while (calls.load() < round)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(timer.Disarm()) << round;
    }
}
// A limit armed anew before it passes (as each row of a stream arms its own) never passes while that goes on: the
// watcher, woken at an old deadline, waits for the new one. Once the arming stops, the last limit passes.
TEST(VUDQueryTimer, ALimitArmedAgainBeforeItPassesIsPutOff)
{
    CancelRecorder recorder;
    std::future<void> cancelled = recorder.first.get_future();
    VUDQueryTimer timer([&recorder] { recorder(); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
    while (std::chrono::steady_clock::now() < until)
    {
        timer.Arm(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(timer.Disarm());
    }
    EXPECT_EQ(0, recorder.calls.load());
    timer.Arm(1);
    ASSERT_EQ(std::future_status::ready, cancelled.wait_for(std::chrono::seconds(30)));
    EXPECT_TRUE(timer.HasExpired());
    EXPECT_TRUE(timer.Disarm());
}

// A short limit armed while the watcher waits for a far one (an hour) passes at its own time: arming an earlier
// deadline wakes the watcher.
TEST(VUDQueryTimer, AShortLimitAfterALongOnePassesOnTime)
{
    CancelRecorder recorder;
    std::future<void> cancelled = recorder.first.get_future();
    VUDQueryTimer timer([&recorder] { recorder(); });
    timer.Arm(3600);
    std::this_thread::sleep_for(std::chrono::milliseconds(50)); // the watcher waits for the hour
    EXPECT_FALSE(timer.Disarm());
    const auto armed = std::chrono::steady_clock::now();
    timer.Arm(1);
    ASSERT_EQ(std::future_status::ready, cancelled.wait_for(std::chrono::seconds(30)));
    EXPECT_LT(std::chrono::steady_clock::now() - armed, std::chrono::seconds(10));
    EXPECT_TRUE(timer.Disarm());
}

// A limit held while it passes (a command of the session runs, which is not the limit's) cancels nothing until it is
// released, and then within the release, whatever the watcher is doing: it has expired when Release returns, so the
// end of the limit right after knows it passed.
TEST(VUDQueryTimer, ALimitHeldWhileItPassesCancelsAtItsRelease)
{
    CancelRecorder recorder;
    std::future<void> cancelled = recorder.first.get_future();
    VUDQueryTimer timer([&recorder] { recorder(); });
    timer.Arm(1);
    timer.Hold();
    EXPECT_EQ(std::future_status::timeout, cancelled.wait_for(std::chrono::milliseconds(1500)));
    EXPECT_FALSE(timer.HasExpired());
    const auto released = std::chrono::steady_clock::now();
    timer.Release();
    EXPECT_EQ(1, recorder.calls.load()) << "the cancel was left to the watcher";
    EXPECT_TRUE(timer.HasExpired());
    ASSERT_EQ(std::future_status::ready, cancelled.wait_for(std::chrono::seconds(30)));
    EXPECT_LT(std::chrono::steady_clock::now() - released, std::chrono::seconds(5));
    EXPECT_TRUE(timer.Disarm());
    EXPECT_EQ(1, recorder.calls.load());
}
} // namespace query_timer_test
