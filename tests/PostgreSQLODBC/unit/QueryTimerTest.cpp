// VUDQueryTimer: a limit that passes cancels once and counts as expired; one ended in time cancels nothing.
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
} // namespace query_timer_test
