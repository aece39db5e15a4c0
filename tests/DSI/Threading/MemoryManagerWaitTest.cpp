// Requesters of the memory manager waiting for each other on real threads: a release lets a waiter through, a wait
// ends at the query's limit, and a cancelled query stops waiting with HY008.
#include "DSI/Exceptions/OperationCanceledException.h"
#include "MemoryTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
class MemoryManagerWaitTest : public MemoryManagerTest
{
protected:
    void SetUp() override
    {
        MemoryManagerTest::SetUp();
        Make(2, 2, 80, 0);
        m_manager->ReserveBlocks(m_holder, &m_held, 2, MIB); // all of it
        ASSERT_EQ(2u, m_manager->AllocateBlocks(m_holder, &m_held, 2, MIB, true));
    }

    TestMemoryContext m_holder;
    int m_held = 0;
};

TEST_F(MemoryManagerWaitTest, AReleaseLetsAWaiterThrough)
{
    TestMemoryContext waiter; // no wait limit
    int token = 0;
    std::string outcome;
    std::thread requester([&] { outcome = KeyAndParams([&] { m_manager->ReserveBlocks(waiter, &token, 1, MIB); }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m_manager->ReleaseBlock(&m_held, MIB);
    requester.join();
    EXPECT_EQ("<nothing thrown>", outcome);
    EXPECT_EQ(2 * MIB, m_manager->GetAllocatedMemorySize());
}

TEST_F(MemoryManagerWaitTest, AWaitEndsAtTheQuerysLimit)
{
    TestMemoryContext waiter(30);
    int token = 0;
    std::string outcome;
    std::thread requester([&] { outcome = KeyAndParams([&] { m_manager->ReserveBlocks(waiter, &token, 1, MIB); }); });
    requester.join();
    EXPECT_EQ("DSIMemAllocErr", outcome);
    EXPECT_EQ(2 * MIB, m_manager->GetAllocatedMemorySize());
}

TEST_F(MemoryManagerWaitTest, ACancelledQueryStopsWaiting)
{
    TestMemoryContext waiter; // no wait limit: only the cancellation ends it
    int token = 0;
    std::atomic<bool> done{false};
    DiagState state = DIAG_GENERAL_WARNING;
    std::string outcome;
    std::thread requester(
        [&]
        {
            try
            {
                m_manager->ReserveBlocks(waiter, &token, 1, MIB);
                outcome = "reserved";
            }
            catch (const OperationCanceledException& e)
            {
                state = e.GetStateKey();
                outcome = KeyAndParams([&] { throw e; });
            }
            done = true;
        });
    waiter.canceled = true;
    while (!done.load())
    {
        m_manager->NotifyCancellation(); // a notification before the requester waits is lost: repeat it
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    requester.join();
    EXPECT_EQ("OperationCanceled", outcome);
    EXPECT_EQ(DIAG_OPER_CANCELED, state); // HY008
    // The cancelled request left nothing behind: the query may reserve once memory is back.
    m_manager->ReleaseBlock(&m_held, 2 * MIB);
    waiter.canceled = false;
    m_manager->ReserveBlocks(waiter, &token, 2, MIB);
}
} // namespace
