// Statements under concurrent calls: SQLCancel from a second thread of a blocking execution and of a need-data
// sequence, SQLCancel while another thread holds the statement outside a cancelable section, and an end of
// transaction on one thread while another thread's statement operation, holding its statement lock, begins a
// transaction (both must finish).
#include "ODBC/Statement/Statement.h"

#include "ODBC/Connection/Connection.h"
#include "ODBC/DmTextTestSupport.h"
#include "ODBC/Statement/StatementState1.h"
#include "ODBC/StatementTestSupport.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace StatementCancelTestSupport
{
class StatementCancelTest : public StatementTestSupport::WithConnectedConnection
{
protected:
    /// The SQLSTATE of the statement's first record, "" without one.
    static std::string FirstSqlState(Ovrin::ODBC::Statement& in_statement)
    {
        std::vector<unsigned char> state(6 * 4, 0);
        SQLINTEGER native = 0;
        std::vector<unsigned char> text(512 * 4, 0);
        SQLSMALLINT length = 0;
        const SQLRETURN rc =
            in_statement.GetDiagManager().SQLGetDiagRecW(1, reinterpret_cast<wchar_t*>(state.data()), &native,
                                                         reinterpret_cast<wchar_t*>(text.data()), 512, &length);
        return SQL_SUCCEEDED(rc) ? DmTextTestSupport::DmText::Read(state) : "";
    }

    /// A cancelable function runs on the statement (read under the cancel lock).
    static bool IsRunning(Ovrin::ODBC::Statement& in_statement)
    {
        Ovrin::Support::CriticalSectionLock lock(in_statement.GetCancelCriticalSection());
        return in_statement.IsInCancelableFunction();
    }
};

// A second thread cancels SQLExecDirect of a 20-second SLEEP: the execution ends with HY008 (from the driver, or from
// the statement when the cancel came before the execution reached it) long before the sleep would; SQLCancel succeeds
// without touching the running function's diagnostics; the statement stays in S1.
TEST_F(StatementCancelTest, CancelOfABlockingExecutionFromAnotherThread)
{
    Ovrin::ODBC::Statement* statement = AllocStatement();
    ASSERT_NE(nullptr, statement);
    std::atomic<SQLRETURN> executed{SQL_SUCCESS};
    const auto start = std::chrono::steady_clock::now();
    std::thread executing(
        [&]
        {
            DmTextTestSupport::DmText text("SLEEP 20000");
            executed = statement->SQLExecDirectW(text.Get(), SQL_NTS);
        });
    while (!IsRunning(*statement))
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(SQL_SUCCESS, statement->SQLCancel());
    executing.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(SQL_ERROR, executed.load());
    EXPECT_EQ("HY008", FirstSqlState(*statement));
    EXPECT_NE(nullptr, dynamic_cast<Ovrin::ODBC::StatementState1*>(statement->GetCurrentState()));
}

// A cancel that arrives as soon as the execution's cancelable section begins reads the statement's execution while
// the executing thread replaces it: the replacement happens under the cancel lock, so the two never overlap
// (ThreadSanitizer reports the race otherwise). Every round ends with HY008.
TEST_F(StatementCancelTest, CancelAtTheStartOfTheCancelableSectionMeetsNoHalfReplacedExecution)
{
    Ovrin::ODBC::Statement* statement = AllocStatement();
    ASSERT_NE(nullptr, statement);
    for (int round = 0; round < 100; ++round)
    {
        std::atomic<SQLRETURN> executed{SQL_SUCCESS};
        std::thread executing(
            [&]
            {
                DmTextTestSupport::DmText text("SLEEP 20000");
                executed = statement->SQLExecDirectW(text.Get(), SQL_NTS);
            });
        while (!IsRunning(*statement))
            std::this_thread::yield();
        EXPECT_EQ(SQL_SUCCESS, statement->SQLCancel());
        executing.join();
        EXPECT_EQ(SQL_ERROR, executed.load()) << "round " << round;
        EXPECT_EQ("HY008", FirstSqlState(*statement)) << "round " << round;
    }
}

// A second thread cancels a need-data sequence that waits between SQLParamData and SQLPutData: the sequence is left
// (back to S1 after a direct execution) and the connection no longer counts the statement in need data.
TEST_F(StatementCancelTest, CancelOfANeedDataSequenceFromAnotherThread)
{
    Ovrin::ODBC::Statement* statement = AllocStatement();
    ASSERT_NE(nullptr, statement);
    char buffer[8] = {};
    long dataAtExec = SQL_DATA_AT_EXEC;
    ASSERT_EQ(SQL_SUCCESS, statement->SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0, buffer,
                                                       sizeof(buffer), &dataAtExec));
    DmTextTestSupport::DmText text("ECHO ?");
    ASSERT_EQ(SQL_NEED_DATA, statement->SQLExecDirectW(text.Get(), SQL_NTS));
    void* token = nullptr;
    ASSERT_EQ(SQL_NEED_DATA, statement->SQLParamData(&token));
    SQLRETURN cancelled = SQL_ERROR;
    std::thread cancelling([&] { cancelled = statement->SQLCancel(); });
    cancelling.join();
    EXPECT_EQ(SQL_SUCCESS, cancelled);
    EXPECT_NE(nullptr, dynamic_cast<Ovrin::ODBC::StatementState1*>(statement->GetCurrentState()));
    std::uint32_t async = 0;
    std::uint32_t needData = 0;
    EXPECT_FALSE(m_connection->HasStatementsInAsyncOrNeedData(async, needData));
    EXPECT_EQ(SQL_ERROR, statement->SQLPutData(buffer, 1)) << "the sequence is over";
    EXPECT_EQ("HY010", FirstSqlState(*statement));
}

// SQLPrepare (and SQLMoreResults) hold the statement lock without the connection lock and then begin a manual-commit
// transaction, which takes the transaction manager's lock; SQLEndTran holds that lock while it tells every statement
// of the end, taking each statement's lock. Both orders used to meet in a deadlock; the ctest time-out guards it.
TEST_F(StatementCancelTest, EndTranAgainstPrepare)
{
    Ovrin::ODBC::Statement* statement = AllocStatement();
    ASSERT_NE(nullptr, statement);
    ASSERT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(
                               SQL_ATTR_AUTOCOMMIT, reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
    constexpr int ROUNDS = 20000;
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
    std::thread preparing(
        [&]
        {
            DmTextTestSupport::DmText text("ROWCOUNT 1");
            for (int i = 0; i < ROUNDS; ++i)
            {
                // The prepare holds its statement lock and begins the manual-commit transaction inside it.
                if (SQL_SUCCESS == statement->SQLPrepareW(text.Get(), SQL_NTS))
                    ++begun;
                std::this_thread::yield();
            }
        });
    std::thread ending(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
            {
                const SQLRETURN rc =
                    m_connection->SQLEndTran(SQL_HANDLE_DBC, i % 2 ? SQL_ROLLBACK : SQL_COMMIT, nullptr);
                if (SQL_SUCCEEDED(rc))
                    ++ended;
                std::this_thread::yield();
            }
        });
    preparing.join();
    ending.join();
    EXPECT_EQ(ROUNDS, begun.load());
    EXPECT_EQ(ROUNDS, ended.load());
    EXPECT_EQ(SQL_SUCCESS, m_connection->SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr));
}
// SQLSetCursorName holds its statement lock while the connection checks that the name is unique; telling the
// statements of an end of transaction (as SQLDisconnect and the execution mode do with their own walks) holds the
// connection's statement list and takes each statement's lock. The check must not wait for that list lock.
TEST_F(StatementCancelTest, SetCursorNameAgainstEndTran)
{
    Ovrin::ODBC::Statement* statement = AllocStatement();
    ASSERT_NE(nullptr, statement);
    ASSERT_EQ(SQL_SUCCESS, m_connection->SQLSetConnectAttr(
                               SQL_ATTR_AUTOCOMMIT, reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER));
    constexpr int ROUNDS = 20000;
    std::atomic<int> named{0};
    std::atomic<int> ended{0};
    std::thread naming(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
            {
                DmTextTestSupport::DmText name(i % 2 ? "CURSOR_A" : "CURSOR_B");
                if (SQL_SUCCESS == statement->SQLSetCursorNameW(name.Get(), SQL_NTS))
                    ++named;
            }
        });
    std::thread ending(
        [&]
        {
            for (int i = 0; i < ROUNDS; ++i)
            {
                m_connection->BeginTransaction();
                if (SQL_SUCCEEDED(m_connection->SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr)))
                    ++ended;
            }
        });
    naming.join();
    ending.join();
    EXPECT_EQ(ROUNDS, named.load());
    EXPECT_EQ(ROUNDS, ended.load());
}

/// StatementCancelTest with the test driver's journal of data-store calls and an ODBC 2 application's diagnostics.
class StatementCancelRuleTest : public StatementCancelTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(
            SQL_OV_ODBC3_80, {{"DriverProperty2", "1"}, {"EnableODBCHandleValidation", "1"}, {"RecordCalls", "1"}}));
        m_connection = &NewConnection();
        ASSERT_NO_FATAL_FAILURE(Connect(*m_connection));
    }

    /// A statement of an ODBC 2 application in S6 (one row of many fetched) or in S9 (a need-data sequence waiting
    /// for SQLPutData); the journal is emptied.
    Ovrin::ODBC::Statement* StatementIn(int in_state)
    {
        Ovrin::ODBC::Statement* statement = AllocStatement(*m_connection, &m_handle);
        statement->GetDiagManager().SetODBCVersion(SQL_OV_ODBC2);
        if (6 == in_state)
        {
            EXPECT_EQ(SQL_SUCCESS, statement->SQLExecDirectW(DmTextTestSupport::DmText("ROWS 100").Get(), SQL_NTS));
            EXPECT_EQ(SQL_SUCCESS, statement->SQLFetch());
        }
        else
        {
            EXPECT_EQ(SQL_SUCCESS, statement->SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 8, 0,
                                                               m_buffer, sizeof(m_buffer), &m_dataAtExec));
            EXPECT_EQ(SQL_NEED_DATA, statement->SQLExecDirectW(DmTextTestSupport::DmText("ECHO ?").Get(), SQL_NTS));
            void* token = nullptr;
            EXPECT_EQ(SQL_NEED_DATA, statement->SQLParamData(&token));
        }
        EXPECT_EQ(in_state, StatementTestSupport::StateNumber(*statement));
        StatementTestSupport::TakeCalls(*statement);
        return statement;
    }

    char m_buffer[8] = {};
    long m_dataAtExec = SQL_DATA_AT_EXEC;
    void* m_handle = nullptr; // of the last statement StatementIn made
};

// SQLCancel first tries the statement lock. While another thread holds it outside a cancelable section (as a
// SQLGetData in no section does), the cancel only tells the DSI statement and leaves the cursor or the need-data
// sequence to that thread; with the statement idle, an ODBC 2 cursor is closed and a sequence is left.
TEST_F(StatementCancelRuleTest, CancelTriesTheStatementLockAndOnlyTellsTheDriverWhenItIsBusy)
{
    struct Case
    {
        int state;
        bool busy; // another thread holds the statement lock during SQLCancel
        SQLRETURN rc;
        const char* calls; // the data-store calls of SQLCancel
        int stateAfter;
    };
    const Case cases[] = {
        {6, true, SQL_SUCCESS, "OnCancel", 6},               // the cursor stays for the thread that reads it
        {6, false, SQL_SUCCESS_WITH_INFO, "CloseCursor", 1}, // with 01S05   // ODBC 2: the cancel closes the cursor
        {9, true, SQL_SUCCESS, "OnCancel", 9},               // the sequence stays
        {9, false, SQL_SUCCESS, "CancelExecute", 1},         // the sequence is left
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("S" + std::to_string(c.state) + (c.busy ? ", busy" : ", idle"));
        Ovrin::ODBC::Statement* statement = StatementIn(c.state);
        std::atomic<bool> holding{false};
        std::atomic<bool> cancelled{false};
        std::thread holder;
        if (c.busy)
        {
            holder = std::thread(
                [&]
                {
                    Ovrin::Support::CriticalSectionLock lock(statement->GetCriticalSection());
                    holding = true;
                    while (!cancelled)
                        std::this_thread::yield();
                });
            while (!holding)
                std::this_thread::yield();
        }
        EXPECT_EQ(c.rc, statement->SQLCancel());
        cancelled = true;
        if (holder.joinable())
            holder.join();
        EXPECT_EQ(c.calls, StatementTestSupport::TakeCalls(*statement));
        EXPECT_EQ(c.stateAfter, StatementTestSupport::StateNumber(*statement));
        if (6 == c.stateAfter)
        {
            EXPECT_EQ(SQL_SUCCESS, statement->SQLFetch()) << "the cursor is intact";
            EXPECT_EQ("ClearCancel, MoveToNextRow", StatementTestSupport::TakeCalls(*statement))
                << "the next section clears the pending cancel";
        }
    }
}

// A sectionless SQLGetData reads the open cursor in a loop while another thread cancels the ODBC 2 statement again
// and again: each cancel either finds the statement idle and closes the cursor, or finds it busy and only tells the
// driver; the reader sees data or a refusal, never a released cursor (ThreadSanitizer and AddressSanitizer watch).
TEST_F(StatementCancelRuleTest, SectionlessGetDataAgainstCancel)
{
    constexpr int ROUNDS = 300;
    for (int round = 0; round < ROUNDS; ++round)
    {
        Ovrin::ODBC::Statement* statement = StatementIn(6);
        std::atomic<bool> done{false};
        std::thread reading(
            [&]
            {
                std::int32_t value = 0;
                long indicator = 0;
                for (int i = 0; i < 20; ++i)
                {
                    const SQLRETURN rc = statement->SQLGetData(1, SQL_C_SLONG, &value, sizeof(value), &indicator);
                    // A cell, the cell read already, or the cursor closed meanwhile.
                    EXPECT_TRUE(SQL_SUCCESS == rc || SQL_NO_DATA == rc || SQL_ERROR == rc) << rc;
                }
                done = true;
            });
        SQLRETURN cancelled = SQL_SUCCESS;
        while (!done && SQL_SUCCEEDED(cancelled) && statement->HasCursor())
            cancelled = statement->SQLCancel();
        reading.join();
        EXPECT_TRUE(SQL_SUCCEEDED(cancelled)) << "round " << round; // 01S05 when it closed the cursor
        StatementTestSupport::TakeCalls(*statement);
        EXPECT_EQ(SQL_SUCCESS, m_connection->SQLFreeHandle(SQL_HANDLE_STMT, m_handle));
    }
}
} // namespace StatementCancelTestSupport
