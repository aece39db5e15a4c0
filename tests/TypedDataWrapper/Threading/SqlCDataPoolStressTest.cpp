// The application buffer pool under two threads: every Get and Release races with the other thread's, retyping
// happens outside the lock; run under ThreadSanitizer.
#include "TypedDataWrapper/SqlCData.h"
#include "TypedDataWrapper/SqlCDataPool.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"

#include "Support/SingletonWrapperT.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace
{
using namespace Ovrin::Support;

TEST(SqlCDataPoolStressTest, TwoThreadsShareOnePool)
{
    // The utilities are process-wide, so they are installed before the pool is first used and
    // deleted only after both threads have joined and the pool is drained.
    SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(AutoPtr<SqlCDataTypeUtilities>(new SqlCDataTypeUtilities()));
    SqlCTypeMetadataFactory factory;
    SqlCDataPool pool(factory);
    std::atomic<int> mismatches{0};
    const std::int16_t types[] = {SQL_C_CHAR, SQL_C_SLONG, SQL_C_TYPE_TIMESTAMP, SQL_C_WCHAR, SQL_C_NUMERIC};
    const auto work = [&](int in_seed)
    {
        std::vector<AutoPtr<SqlCData>> held;
        for (int i = 0; i < 20000; ++i)
        {
            // The seeds 0 and 3 keep the threads on different types: at i = 0 one asks for
            // SQL_C_CHAR, the other for SQL_C_WCHAR.
            const std::int16_t type = types[(i + in_seed) % 5];
            AutoPtr<SqlCData> descriptor = pool.Get(type);
            if (descriptor->GetMetadata()->GetSqlCType() != type || descriptor->GetBuffer() || descriptor->IsNull())
                ++mismatches;
            // Leaves the descriptor marked null, so the check above fails if a later Get hands it
            // out without resetting it.
            descriptor->SetDataLength(i);
            descriptor->SetNull(true);
            held.push_back(std::move(descriptor));
            // The limit cycles from 1 to 4, so a thread holds at most five descriptors and returns
            // them in batches of varying size.
            if (held.size() > static_cast<std::size_t>(1 + (i + in_seed) % 4))
            {
                for (AutoPtr<SqlCData>& release : held)
                    pool.Release(std::move(release));
                held.clear();
            }
        }
        for (AutoPtr<SqlCData>& release : held)
            pool.Release(std::move(release));
    };
    std::thread first(work, 0);
    std::thread second(work, 3);
    first.join();
    second.join();
    EXPECT_EQ(0, mismatches.load());

    // Every descriptor is back once and only once.
    std::set<SqlCData*> distinct;
    // Read once before the loop, because each Get takes a descriptor out. The vector keeps them
    // all alive, so no freed address can come back and look like a duplicate.
    const std::size_t idle = pool.GetIdleCount();
    std::vector<AutoPtr<SqlCData>> all;
    for (std::size_t i = 0; i < idle; ++i)
    {
        all.push_back(pool.Get(SQL_C_CHAR));
        distinct.insert(all.back().Get());
    }
    EXPECT_EQ(idle, distinct.size());
    EXPECT_LE(idle, 12u);
    SingletonWrapperT<SqlCDataTypeUtilities>::DeleteInstance();
}
} // namespace
