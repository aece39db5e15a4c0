// The memory manager: limits and strategies from the driver's settings, reservations and blocks with and without
// them, the bookkeeping failures, in-memory swap-file blocks, and sizes whose product or sum does not fit 64 bits.
#include "DSI/MemoryFileBlock.h"
#include "MemoryTestSupport.h"
#include "Support/Exceptions/InvalidArgumentException.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
TEST_F(MemoryManagerTest, LimitsAndStrategiesComeFromTheSettings)
{
    struct Case
    {
        unsigned short strategy;
        unsigned long limitMegabytes;
        unsigned short percent;
        unsigned long swapMegabytes;
        std::uint64_t maximum;
        std::uint64_t threshold;
        bool canSwap;
        std::uint32_t blocksOfFive; // ChooseBlockCount(5)
        std::uint64_t swapLimit;
        const char* pins;
    } const cases[] = {
        {2, 0, 80, 0, 2048 * MIB, 1717986918, true, 5, 0, "limit 0: 2 GiB; 80 percent rounded down"},
        {2, 1024, 80, 3, 1024 * MIB, 858993459, true, 5, 3 * MIB, "1024 megabytes"},
        {2, std::uint64_t(1) << 44, 100, 0, 2048 * MIB, 2048 * MIB, true, 5, 0, "too large: 2 GiB"},
        {1, 1024, 50, 10, 1024 * MIB, 1024 * MIB, false, 0, 0, "strategy 1: all of it, no swapping"},
        {3, 4, 75, 8, 4 * MIB, 3 * MIB, true, 0, 8 * MIB, "strategy 3 swaps but chooses no blocks"},
        {9, 4, 75, 0, 4 * MIB, 3 * MIB, true, 0, 0, "an invalid strategy keeps the previous one"},
    };
    for (const Case& c : cases)
    {
        MemoryManager& manager = Make(c.strategy, c.limitMegabytes, c.percent, c.swapMegabytes);
        EXPECT_EQ(c.maximum, manager.GetMaximumMemorySize()) << c.pins;
        EXPECT_EQ(c.threshold, manager.GetLowMemoryThreshold()) << c.pins;
        EXPECT_EQ(c.canSwap, manager.CanSwap()) << c.pins;
        EXPECT_EQ(c.blocksOfFive, manager.ChooseBlockCount(5)) << c.pins;
        EXPECT_EQ(c.swapLimit, manager.GetSwapDiskLimit()) << c.pins;
    }
}

TEST_F(MemoryManagerTest, BlocksWithAndWithoutAReservation)
{
    MemoryManager& manager = Make(2, 4, 80, 0);
    TestMemoryContext query;
    int first = 0;
    int second = 0;
    // 3.5 MiB free: 3 of 10 blocks of 1 MiB.
    ASSERT_TRUE(manager.AllocateUnreservedBlock(query, &first, MIB / 2));
    EXPECT_EQ(3u, manager.AllocateBlocks(query, &second, 10, MIB, false));
    EXPECT_EQ(3 * MIB + MIB / 2, manager.GetAllocatedMemorySize());
    EXPECT_FALSE(manager.AllocateUnreservedBlock(query, &first, 1)); // at the threshold
    EXPECT_FALSE(manager.IsMemoryAvailable(1));
    manager.ReleaseBlock(&second, 3 * MIB);
    manager.ReleaseBlock(&first, MIB / 2);
    EXPECT_EQ(0u, manager.GetAllocatedMemorySize());
    EXPECT_TRUE(manager.IsMemoryAvailable(4 * MIB));

    // A reservation taken whole; a second take from it finds nothing reserved.
    manager.ReserveBlocks(query, &first, 2, MIB);
    EXPECT_EQ(2u, manager.AllocateBlocks(query, &first, 2, MIB, true));
    EXPECT_EQ("DSIMemAllocErr", KeyAndParams([&] { manager.AllocateBlocks(query, &first, 1, MIB, true); }));
    // ReserveMax adds a third of what is free.
    EXPECT_EQ(2 * MIB / 3, manager.ReserveMax(&first));
    manager.ReleaseBlock(&first, 2 * MIB);

    // A reservation too small for the blocks goes back; the blocks come from what is free.
    int third = 0;
    manager.ReserveBlocks(query, &third, 1, MIB);
    EXPECT_EQ(2u, manager.AllocateBlocks(query, &third, 2, MIB, true));
}

TEST_F(MemoryManagerTest, RequestsTheLimitCannotMeetFailAtOnce)
{
    MemoryManager& manager = Make(2, 4, 80, 0);
    TestMemoryContext query; // no wait limit: a wait would never end
    int token = 0;
    EXPECT_EQ("DSIMemAllocErr", KeyAndParams([&] { manager.ReserveBlocks(query, &token, 5, MIB); }));
    manager.ReserveBlocks(query, &token, 3, MIB);
    EXPECT_EQ("DSIMemAllocErr", KeyAndParams([&] { manager.ReserveBlocks(query, &token, 2, MIB); }));
    EXPECT_EQ(3 * MIB, manager.GetAllocatedMemorySize()); // the failures left nothing behind

    TestMemoryContext other;
    int unknown = 0;
    EXPECT_EQ("DSIMemAllocErr", KeyAndParams([&] { manager.ReserveMax(&unknown); }));
    EXPECT_EQ("DSIMemAllocErr", KeyAndParams([&] { manager.AllocateUnreservedBlock(other, &token, 1); }));
    EXPECT_EQ("DSIMemAllocErr", KeyAndParams([&] { manager.AllocateUnreservedBlock(query, nullptr, 1); }));
    EXPECT_THROW(manager.ReserveBlocks(query, nullptr, 1, 1), std::runtime_error);
    EXPECT_THROW(manager.AllocateBlocks(query, &token, 0, MIB, false), InvalidArgumentException);
    EXPECT_THROW(manager.IsMemoryAvailable(0), InvalidArgumentException);
    EXPECT_THROW(manager.ReleaseBlock(&token, MIB), std::runtime_error); // nothing taken as blocks
    EXPECT_THROW(manager.ReleaseBlock(&unknown, 1), std::runtime_error);
}

TEST_F(MemoryManagerTest, SwapFileBlocksCountTheirOverhead)
{
    MemoryManager& manager = Make(2, 1, 50, 0);
    MemoryFileBlock* block = manager.AllocateMemoryFileBlock(100);
    ASSERT_TRUE(block);
    EXPECT_EQ(100u, block->GetSize());
    EXPECT_EQ(0, block->GetBuffer()[99]);
    EXPECT_EQ(132u, manager.GetAllocatedMemorySize());
    MemoryFileBlock* large = manager.AllocateMemoryFileBlock(MIB / 2); // below the threshold when asked
    ASSERT_TRUE(large);
    EXPECT_EQ(nullptr, manager.AllocateMemoryFileBlock(1)); // the threshold is reached
    EXPECT_TRUE(manager.ReleaseBlock(large));
    EXPECT_EQ(nullptr, manager.AllocateMemoryFileBlock(MIB)); // more than is free
    EXPECT_TRUE(manager.ReleaseBlock(block));
    EXPECT_FALSE(manager.ReleaseBlock(static_cast<MemoryFileBlock*>(nullptr)));
    EXPECT_EQ(0u, manager.GetAllocatedMemorySize());
    EXPECT_THROW(manager.AllocateMemoryFileBlock(0), InvalidArgumentException);
}

// Sizes whose product (or, for swap-file blocks, sum with the overhead) wraps around must not pass as small
// requests: they fail as running out of memory does.
TEST_F(MemoryManagerTest, OverflowingSizesFailInsteadOfWrapping)
{
    MemoryManager& manager = Make(2, 4, 80, 0);
    TestMemoryContext query;
    int token = 0;
    const std::uint32_t count = 0x80000000u;
    const std::uint64_t size = std::uint64_t(1) << 33; // count * size = 2^64
    EXPECT_EQ("DSIMemAllocErr", KeyAndParams([&] { manager.ReserveBlocks(query, &token, count, size); }));
    manager.ReserveBlocks(query, &token, 1, MIB);
    EXPECT_EQ("DSIMemAllocErr", KeyAndParams([&] { manager.AllocateBlocks(query, &token, count, size, true); }));
    EXPECT_EQ("DSIMemAllocErr", KeyAndParams([&] { manager.AllocateBlocks(query, &token, count, size, false); }));
    EXPECT_EQ("DSIMemAllocErr",
              KeyAndParams([&] { manager.AllocateMemoryFileBlock(std::numeric_limits<std::size_t>::max() - 10); }));
    EXPECT_EQ(MIB, manager.GetAllocatedMemorySize());
}
} // namespace
