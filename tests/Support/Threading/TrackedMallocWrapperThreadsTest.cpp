// TrackedMallocWrapper under concurrent use: every block that several threads take from one wrapper stays recorded
// until it goes back, and the wrapper releases exactly the blocks it still holds at its end.
#include "Support/TrackedMallocWrapper.h"

#include "Support/SupportTestUtilities.h"
#include "Support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using Ovrin::Support::TrackedMallocWrapper;

namespace
{
constexpr int THREADS = 4;
constexpr int BLOCKS_PER_THREAD = 500;

/// Each block starts with the tag of the thread and step that took it.
std::uint32_t Tag(int in_thread, int in_step)
{
    return static_cast<std::uint32_t>(in_thread) << 16 | static_cast<std::uint32_t>(in_step);
}

bool HasTag(const void* in_block, std::uint32_t in_tag)
{
    std::uint32_t stored;
    std::memcpy(&stored, in_block, sizeof stored);
    return stored == in_tag;
}

/// One thread's share: takes blocks, resizes every third and gives back the oldest then, and at the end gives back
/// every second block it still holds; out_kept receives the others. False when a block lost its tag.
bool UseTheWrapper(TrackedMallocWrapper& io_wrapper, int in_thread, std::vector<void*>& out_kept)
{
    struct Held
    {
        void* block;
        std::uint32_t tag;
    };
    std::vector<Held> held;
    bool intact = true;
    for (int step = 0; step < BLOCKS_PER_THREAD; ++step)
    {
        const std::uint32_t tag = Tag(in_thread, step);
        void* block = io_wrapper.Malloc(static_cast<std::size_t>(8 + in_thread + step % 7));
        std::memcpy(block, &tag, sizeof tag);
        held.push_back({block, tag});
        if (step % 3 == 0)
        {
            held.back().block = io_wrapper.Realloc(held.back().block, 64);
            intact = intact && HasTag(held.back().block, tag);
            intact = intact && HasTag(held.front().block, held.front().tag);
            io_wrapper.Free(held.front().block);
            held.erase(held.begin());
        }
    }
    for (size_t i = 0; i < held.size(); ++i)
    {
        intact = intact && HasTag(held[i].block, held[i].tag);
        if (i % 2)
            io_wrapper.Free(held[i].block);
        else
            out_kept.push_back(held[i].block);
    }
    return intact;
}

/// Runs in a child process (the trace is opened once per process): the wrapper's destructor must report each kept
/// block once, and no block that went back.
[[noreturn]] void SeveralThreadsInChild()
{
    OvrinTest::ChildChecks checks;
    std::vector<void*> kept[THREADS];
    bool intact[THREADS] = {};
    const std::string text = OvrinTest::CaptureTrace(
        "1",
        [&]
        {
            TrackedMallocWrapper wrapper;
            std::vector<std::thread> threads;
            for (int t = 0; t < THREADS; ++t)
                threads.emplace_back([&, t] { intact[t] = UseTheWrapper(wrapper, t, kept[t]); });
            for (std::thread& thread : threads)
                thread.join();
        });
    size_t reports = 0;
    for (size_t at = text.find(" leaked"); std::string::npos != at; at = text.find(" leaked", at + 1))
        ++reports;
    size_t keptCount = 0;
    for (int t = 0; t < THREADS; ++t)
    {
        CHILD_CHECK(checks, intact[t]);
        keptCount += kept[t].size();
        for (void* block : kept[t])
        {
            char line[40];
            std::snprintf(line, sizeof line, "\t%p leaked ", block);
            const size_t at = text.find(line);
            CHILD_CHECK(checks, std::string::npos != at && std::string::npos == text.find(line, at + 1));
        }
    }
    CHILD_CHECK(checks, keptCount > 0);
    CHILD_CHECK(checks, reports == keptCount);
    checks.Exit();
}

TEST(TrackedMallocWrapperThreadsDeathTest, EveryBlockOfSeveralThreadsIsRecordedUntilItGoesBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SeveralThreadsInChild(), ::testing::ExitedWithCode(0), "");
}
} // namespace
