// TrackedMallocWrapper: blocks recorded and released, the fatal stop on a block it did not hand out, failing
// allocations and the leak report of the destructor (concurrent use: tests/Support/Threading).
#include "Support/TrackedMallocWrapper.h"

#include "SanitizerBuild.h"
#include "SupportTestUtilities.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

using Ovrin::Support::TrackedMallocWrapper;

namespace
{
#if OVRIN_TEST_ASAN
constexpr bool UNDER_ASAN = true; // AddressSanitizer stops the process on an oversized request
#else
constexpr bool UNDER_ASAN = false;
#endif

TEST(TrackedMallocWrapper, BlocksGoBackToTheWrapperThatMadeThem)
{
    TrackedMallocWrapper wrapper;
    void* a = wrapper.Malloc(16);
    ASSERT_NE(nullptr, a);
    // All 16 bytes are filled, so that checking byte 15 after the growth shows that the old
    // content was carried over up to its end.
    std::memset(a, 1, 16);
    void* b = wrapper.Realloc(nullptr, 8); // Realloc of null is Malloc
    ASSERT_NE(nullptr, b);
    // From here on the pointer a must not be used: the block may have moved, and grown is the one
    // to hand back.
    void* grown = wrapper.Realloc(a, 4096);
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(1, static_cast<unsigned char*>(grown)[15]);
    wrapper.Free(grown);
    wrapper.Free(b);
    wrapper.Free(nullptr);
    wrapper.Free(wrapper.Malloc(0)); // null or a block: either goes back without complaint
}

// The pattern is the text of the wrapper's own assertion. A crash inside the allocator or a
// sanitizer report would end the process as well, but would not match it.
TEST(TrackedMallocWrapperDeathTest, ABlockItDidNotHandOutEndsTheProcess)
{
    EXPECT_DEATH(
        {
            TrackedMallocWrapper wrapper;
            int onStack = 0;
            wrapper.Free(&onStack);
        },
        "it != m_allocatedBlocks.end\\(\\)");
    // The first Free removes the record, so the second one no longer finds the pointer and stops.
    EXPECT_DEATH(
        {
            TrackedMallocWrapper wrapper;
            void* block = wrapper.Malloc(4);
            wrapper.Free(block);
            wrapper.Free(block);
        },
        "it != m_allocatedBlocks.end\\(\\)");
    // The block is valid for the allocator but recorded in the other wrapper. Records belong to
    // one object each, so Realloc has to refuse it just as Free does.
    EXPECT_DEATH(
        {
            TrackedMallocWrapper wrapper;
            TrackedMallocWrapper other;
            wrapper.Realloc(other.Malloc(4), 8);
        },
        "it != m_allocatedBlocks.end\\(\\)");
}

TEST(TrackedMallocWrapper, AFailingReallocLeavesTheOldBlockRecordedAndUsable)
{
    if (UNDER_ASAN)
        GTEST_SKIP() << "AddressSanitizer ends the process on an oversized request instead of failing it";
    TrackedMallocWrapper wrapper;
    // A request for half the address space cannot be met, so this reaches the failure path without
    // using up memory. It also shows that a failed Malloc throws and does not return null.
    EXPECT_THROW(wrapper.Malloc(SIZE_MAX / 2), std::bad_alloc);
    void* block = wrapper.Malloc(8);
    // Seven letters and the terminator fill the 8 bytes exactly.
    std::memcpy(block, "payload", 8);
    // A failing C realloc leaves the old block alone. The wrapper must therefore keep its record,
    // otherwise the Free below would end the process.
    EXPECT_THROW(wrapper.Realloc(block, SIZE_MAX / 2), std::bad_alloc);
    EXPECT_STREQ("payload", static_cast<const char*>(block));
    wrapper.Free(block); // still recorded: no stop
}

/// Runs in a child process: exits with the number of failed checks.
[[noreturn]] void CheckLeakReportInChild()
{
    OvrinTest::ChildChecks checks;
    char first[32];
    char second[32];
    // The wrapper lives inside the captured function, so its destructor runs, and reports, while
    // the trace is still being captured.
    const std::string text = OvrinTest::CaptureTrace("1",
                                                     [&]
                                                     {
                                                         TrackedMallocWrapper wrapper;
                                                         void* a = wrapper.Malloc(24);
                                                         void* freed = wrapper.Malloc(24);
                                                         void* b = wrapper.Malloc(48);
                                                         wrapper.Free(freed);
                                                         // The expected texts are made before the destructor
                                                         // frees the blocks, while the pointers are still
                                                         // valid. They use %p, so they match the report as
                                                         // long as it prints addresses the same way.
                                                         std::snprintf(first, sizeof(first), "%p leaked", a);
                                                         std::snprintf(second, sizeof(second), "%p leaked", b);
                                                     });
    const size_t at = text.find(first);
    CHILD_CHECK(checks, std::string::npos != at);
    // The search starts at the first block's line, so the second block's line must come after it.
    // If the first was not found, this one fails too.
    const size_t next = text.find(second, at);
    CHILD_CHECK(checks, std::string::npos != next);
    // No further leak line may follow the second block's.
    CHILD_CHECK(checks, std::string::npos == text.find(" leaked", next + std::strlen(second)));
    checks.Exit();
}

TEST(TrackedMallocWrapperDeathTest, TheDestructorFreesAndReportsEveryBlockLeftInOrder)
{
    EXPECT_EXIT(CheckLeakReportInChild(), ::testing::ExitedWithCode(0), "");
}
} // namespace
