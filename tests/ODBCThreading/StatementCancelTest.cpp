// Statements under concurrent calls: an end of transaction on one thread while another thread's statement operation,
// holding its statement lock, begins a transaction (both must finish).
#include "ODBC/Statement/Statement.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/StatementTestSupport.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <atomic>
#include <cstdint>
#include <thread>

namespace StatementCancelTestSupport
{
class StatementCancelTest : public StatementTestSupport::WithConnectedConnection
{
};

// SQLPrepare (and SQLMoreResults) hold the statement lock without the connection lock and then begin a manual-commit
// transaction, which takes the transaction manager's lock; SQLEndTran holds that lock while it tells every statement
// of the end, taking each statement's lock. Both orders used to meet in a deadlock; the ctest time-out guards it.
TEST_F(StatementCancelTest, EndTranAgainstPrepare)
{
    Ovrin::ODBC::Statement* statement = AllocStatement();
    ASSERT_NE(nullptr, statement);
    ASSERT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT,
                                                           reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
    constexpr int ROUNDS = 2000;
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
    std::thread preparing(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
            {
                // What the statement's prepare does: its lock for the whole operation, a transaction begun inside.
                Ovrin::Support::CriticalSectionLock lock(statement->GetCriticalSection());
                if (m_connection->BeginTransaction())
                    ++begun;
                std::this_thread::yield();
            }
        });
    std::thread ending(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
            {
                const SQLRETURN rc = m_connection->SQLEndTran(SQL_HANDLE_DBC, i % 2 ? SQL_ROLLBACK : SQL_COMMIT);
                if (SQL_SUCCEEDED(rc))
                    ++ended;
                std::this_thread::yield();
            }
        });
    preparing.join();
    ending.join();
    EXPECT_EQ(ROUNDS, begun.load());
    EXPECT_EQ(ROUNDS, ended.load());
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT));
}
} // namespace StatementCancelTestSupport
