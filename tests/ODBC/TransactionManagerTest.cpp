// The connection transaction manager against the in-memory test driver: lazy begin in manual-commit mode, the end
// over the environment, the environment's count, how a failed end is classified, and the end refused while a
// statement waits for data at execution.
#include "DSI/DSITestSupport.h"
#include "MemoryDriver/Driver/MemConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/DmTextTestSupport.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/EnvironmentTestSupport.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/StatementTestSupport.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace TransactionManagerTestSupport
{
/// One environment with two connected connections on the in-memory test driver.
class TransactionManagerTest : public EnvironmentTestSupport::WithEnvironment
{
protected:
    // The DSI connections are opened directly, without SQLConnect, so the test has to report the
    // connected state itself. An ASSERT that fails here returns from SetUp at once.
    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in, so without this wrapper SetUp
        // would go on with an environment that failed to start.
        ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3));
        for (int i = 0; i < 2; ++i)
        {
            void* handle = nullptr;
            ASSERT_EQ(SQL_SUCCESS, m_environment->SQLAllocHandle(SQL_HANDLE_DBC, m_environmentHandle, &handle));
            // The new connection is picked up as the last of the environment's list, which holds
            // only while SQLAllocHandle appends; the handle itself serves no lookup.
            Connection* connection = m_environment->GetConnections().back();
            VariantMap settings;
            settings.emplace(ovrin_wstring(L"Database"), Variant(ovrin_wstring(L"main")));
            connection->GetDSIConnection()->Connect(settings);
            connection->GetStateManager().NotifyConnected(); // as the connect functions' frame does
        }
    }

    void TearDown() override { StopEnvironment(); }

    // Valid for 0 and 1, the two connections SetUp made, in the order of their allocation.
    Connection& Conn(int in_index) { return *m_environment->GetConnections()[static_cast<std::size_t>(in_index)]; }

    // Returns a copy, so a state taken before a call can be compared with one taken after it. The
    // cast is unchecked and relies on the environment running on the in-memory driver.
    Ovrin::MemoryDriver::MemTransactionState DataSource(int in_index)
    {
        return static_cast<Ovrin::MemoryDriver::MemConnection*>(Conn(in_index).GetDSIConnection())
            ->GetTransactionState();
    }
};
} // namespace TransactionManagerTestSupport

using namespace TransactionManagerTestSupport;

namespace
{
// A connection starts in autocommit mode here, as nothing switches it off. The true of
// BeginTransaction then means that the execution may go on, not that a transaction was opened.
TEST_F(TransactionManagerTest, AutocommitBeginsNothing)
{
    ConnectionTransactionManager& manager = Conn(0).GetTransactionManager();
    EXPECT_TRUE(manager.BeginTransaction(Conn(0).GetDiagManager()));
    EXPECT_FALSE(manager.GetTransactionInProgress());
    EXPECT_EQ(0u, DataSource(0).begins);
    EXPECT_EQ(0, m_environment->GetTransactionCount());
}

// The data source's counters add up over the whole test: after the commit and the later rollback
// each stands at 1. Connection 1 stays in autocommit mode throughout and serves as the one that
// must be left alone.
TEST_F(TransactionManagerTest, ManualTransactionsBeginLazilyAndEndOverTheEnvironment)
{
    ConnectionTransactionManager& manager = Conn(0).GetTransactionManager();
    manager.SetAutoCommitEnabled(false);
    EXPECT_TRUE(manager.BeginTransaction(Conn(0).GetDiagManager()));
    EXPECT_TRUE(manager.BeginTransaction(Conn(0).GetDiagManager())) << "a second execution in the transaction";
    EXPECT_EQ(1u, DataSource(0).begins) << "begun once";
    EXPECT_EQ(1, m_environment->GetTransactionCount());
    EXPECT_TRUE(Conn(0).IsTransactionInProgress());

    EXPECT_EQ(SQL_SUCCESS, m_environment->SQLEndTran(SQL_COMMIT));
    EXPECT_EQ(1u, DataSource(0).commits);
    EXPECT_EQ(0u, DataSource(1).commits) << "a connection without a transaction is not asked";
    EXPECT_FALSE(Conn(0).IsTransactionInProgress());
    EXPECT_EQ(0, m_environment->GetTransactionCount());
    // No NotifyExecuting guard is alive here, so nothing delays telling the statements; the test
    // with a guard below shows the pending case.
    EXPECT_FALSE(manager.AreStatementTransactionsPending()) << "the statements are told at once";
    EXPECT_EQ(SQL_COMMIT, manager.GetCompletionType());

    EXPECT_TRUE(manager.BeginTransaction(Conn(0).GetDiagManager()));
    EXPECT_EQ(SQL_SUCCESS, m_environment->SQLEndTran(SQL_ROLLBACK));
    EXPECT_EQ(1u, DataSource(0).rollbacks);
    EXPECT_EQ(SQL_ROLLBACK, manager.GetCompletionType());
}

// Each round begins a transaction, feeds the manager one kind of failure and compares its progress
// flag, suspended flag and the environment's count. No real end is attempted; the failure is a
// thrown ErrorException.
TEST_F(TransactionManagerTest, FailedEndsAreClassifiedByTheirState)
{
    struct Case
    {
        DiagState state;
        bool stillOpen;
        bool suspended;
        const char* pins;
    };
    // For example, 40001 must leave no transaction and a count of 0, while a general error must
    // leave it in progress and suspended with a count of 1 until the rollback below.
    const Case cases[] = {
        {DIAG_TRANSACTION_ROLLED_BACK, false, false, "25S03: rolled back, ended"},
        {DIAG_TRANSACTION_SERIALIZATION_FAILURE, false, false, "40001: ended"},
        {DIAG_TRANSACTION_INTEG_CONSTRAINT_VIOLATION, false, false, "40002: ended"},
        {DIAG_TRANSACTION_STILL_ACTIVE, true, false, "25S02: still open, not suspended"},
        {DIAG_GENERAL_ERROR, true, true, "any other error: outcome open, suspended"},
    };
    ConnectionTransactionManager& manager = Conn(0).GetTransactionManager();
    manager.SetAutoCommitEnabled(false);
    for (const Case& c : cases)
    {
        ASSERT_TRUE(manager.BeginTransaction(Conn(0).GetDiagManager())) << c.pins;
        try
        {
            throw ErrorException(c.state, ODBC_ERROR, ovrin_wstring(L"GenErr1"));
        }
        catch (...)
        {
            // The call passes no error, so the manager can learn the state only from the exception
            // being handled; it has to be called inside the catch block.
            manager.OnEndTranError();
        }
        EXPECT_EQ(c.stillOpen, manager.GetTransactionInProgress()) << c.pins;
        EXPECT_EQ(c.suspended, manager.IsInSuspendedState()) << c.pins;
        EXPECT_EQ(c.stillOpen ? 1 : 0, m_environment->GetTransactionCount()) << c.pins;
        // Closes the transaction the failure left open, so that both kinds of case reach a count
        // of 0 and the next round begins from nothing.
        if (c.stillOpen)
            manager.RollbackAllTransactions(false);
        EXPECT_EQ(0, m_environment->GetTransactionCount()) << c.pins;
    }
}

// The expectation follows what the driver reports rather than a fixed answer: with "Y" both
// transactions run and the count is 2; otherwise the second begin returns false, the count stays 1
// and connection 1 holds an error.
TEST_F(TransactionManagerTest, SecondManualTransactionNeedsMultipleActiveTransactions)
{
    Conn(0).GetTransactionManager().SetAutoCommitEnabled(false);
    Conn(1).GetTransactionManager().SetAutoCommitEnabled(false);
    ASSERT_TRUE(Conn(0).GetTransactionManager().BeginTransaction(Conn(0).GetDiagManager()));
    const AutoPtr<AttributeData> multiple = Conn(1).GetInfo(SQL_MULTIPLE_ACTIVE_TXN);
    ASSERT_TRUE(multiple);
    const bool allowed = L"Y" == multiple->GetWStringValue()->GetAsPlatformWString();
    EXPECT_EQ(allowed, Conn(1).GetTransactionManager().BeginTransaction(Conn(1).GetDiagManager()));
    EXPECT_EQ(allowed ? 2 : 1, m_environment->GetTransactionCount());
    EXPECT_EQ(allowed, Conn(1).GetDiagManager().HasError() == false) << "a refusal is posted on the connection";
    // One end over the environment must bring the count to 0 whether one or two transactions were
    // open.
    EXPECT_EQ(SQL_SUCCESS, m_environment->SQLEndTran(SQL_COMMIT));
    EXPECT_EQ(0, m_environment->GetTransactionCount());
}
} // namespace

namespace
{
TEST_F(TransactionManagerTest, StatementsHearOfAnEndReportedDuringAnExecutionAfterIt)
{
    ConnectionTransactionManager& manager = Conn(0).GetTransactionManager();
    manager.SetAutoCommitEnabled(false);
    {
        // The block sets the guard's lifetime: the end reported inside it must stay pending for
        // the statements, and the guard must be gone before CompleteStatementTransactions is
        // called.
        ConnectionTransactionManager::NotifyExecuting executing(manager);
        ASSERT_TRUE(manager.BeginTransaction(Conn(0).GetDiagManager()));
        Conn(0).GetDSIConnection()->Commit(); // the data store ends the transaction on its own and reports it
        // The manager drops the transaction at once, and only the news to the statements waits;
        // the two conditions are therefore checked separately.
        EXPECT_FALSE(manager.GetTransactionInProgress());
        EXPECT_TRUE(manager.AreStatementTransactionsPending()) << "not told during the execution";
        EXPECT_EQ(SQL_COMMIT, manager.GetCompletionType());
    }
    Conn(0).CompleteStatementTransactions();
    EXPECT_FALSE(manager.AreStatementTransactionsPending()) << "told after it";
    EXPECT_EQ(0, m_environment->GetTransactionCount());
    EXPECT_TRUE(manager.BeginTransaction(Conn(0).GetDiagManager())) << "the next transaction may begin";
    // Leaves no transaction open for TearDown.
    manager.RollbackAllTransactions(false);
}
} // namespace

namespace
{
/// The SQLSTATEs of the records of a diagnostic manager, joined by " " ("" without one).
std::string States(DiagManager& in_records)
{
    std::string states;
    // Diagnostic records are numbered from 1. The loop has no condition of its own: the first
    // number without a record makes the call fail, and that ends it.
    for (SQLSMALLINT record = 1;; ++record)
    {
        // Room for the five characters of an SQLSTATE and the terminator, at up to four bytes
        // each, since the width of a character depends on the driver manager.
        std::vector<unsigned char> state(6 * 4, 0);
        if (!SQL_SUCCEEDED(in_records.SQLGetDiagRecW(record, reinterpret_cast<wchar_t*>(state.data()), nullptr, nullptr,
                                                     0, nullptr)))
            return states;
        // Two records give "HY010 01000", for example, so a comparison with "HY010" alone also
        // proves that there is exactly one record.
        states += (states.empty() ? "" : " ") + DmTextTestSupport::DmText::Read(state);
    }
}

// SQLEndTran, on a connection or on the environment, ends nothing while a statement waits for data at execution
// (SQL_NEED_DATA of SQLExecDirect, the sequence neither finished nor cancelled): HY010 on the handle it was called
// with, none on the statement, the manual-commit transaction of connection 0 still open; on the environment a statement
// of any connection refuses it, on a connection only one of its own (connection 1 runs in autocommit mode, with no
// transaction). Once the sequence is cancelled the same end ends the transaction. (The end committed and the statement
// got HY010 it never asked for.)
TEST_F(TransactionManagerTest, NoEndWhileAStatementWaitsForDataAtExecution)
{
    struct Case
    {
        const char* what;
        bool environment; // SQLEndTran on the environment; otherwise on the connection of `ended`
        // Not read in the environment rows, where the 0 is only a filler.
        int ended;        // the connection SQLEndTran is called on
        int waiting;      // the connection whose statement waits for data
        SQLSMALLINT completion;
        bool refused;
    };
    // The transaction belongs to connection 0 in every row. In the third row connection 1 is
    // refused although it has nothing to end; in the fourth, connection 0 may end because the
    // waiting statement is connection 1's.
    const Case cases[] = {
        {"the connection's own statement, commit", false, 0, 0, SQL_COMMIT, true},
        {"the connection's own statement, rollback", false, 0, 0, SQL_ROLLBACK, true},
        {"autocommit, no transaction: refused all the same", false, 1, 1, SQL_COMMIT, true},
        {"another connection's statement", false, 0, 1, SQL_COMMIT, false},
        {"environment, the transaction's connection", true, 0, 0, SQL_COMMIT, true},
        {"environment, another connection's statement", true, 0, 1, SQL_ROLLBACK, true},
    };
    ConnectionTransactionManager& manager = Conn(0).GetTransactionManager();
    manager.SetAutoCommitEnabled(false);
    // The binding stores the addresses of this indicator and of the buffer, and the execution
    // reads the indicator later, so both are declared outside the loop and outlive every
    // statement.
    long dataAtExec = SQL_DATA_AT_EXEC;
    char token[8] = {};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(manager.BeginTransaction(Conn(0).GetDiagManager()));
        void* handle = nullptr;
        ASSERT_EQ(SQL_SUCCESS, Conn(c.waiting).SQLAllocHandle(SQL_HANDLE_STMT, Conn(c.waiting).GetHandle(), &handle));
        Statement* statement = Driver::GetDriverUnchecked()->GetStatement(handle);
        ASSERT_EQ(SQL_SUCCESS, statement->SQLBindParameter(1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 10, 0, token,
                                                           sizeof(token), &dataAtExec));
        DmTextTestSupport::DmText text("ECHO ?");
        // No SQLParamData follows, so the statement rests in S8, the state checked after the
        // attempted end.
        ASSERT_EQ(SQL_NEED_DATA, Conn(c.waiting).SQLExecDirectW(statement, text.Get(), SQL_NTS));
        // The counters carry over from earlier rows, so the check compares before with after
        // instead of expecting fixed numbers.
        const Ovrin::MemoryDriver::MemTransactionState before = DataSource(0);
        DiagManager& records = c.environment ? m_environment->GetDiagManager() : Conn(c.ended).GetDiagManager();
        const SQLRETURN rc = c.environment ? m_environment->SQLEndTran(c.completion)
                                           : Conn(c.ended).SQLEndTran(SQL_HANDLE_DBC, c.completion, nullptr);
        const Ovrin::MemoryDriver::MemTransactionState after = DataSource(0);
        if (c.refused)
        {
            EXPECT_EQ(SQL_ERROR, rc);
            EXPECT_EQ("HY010", States(records)) << "the record is the handle's that was called";
            // The sum catches an end of either kind, even a commit carried out as a rollback.
            EXPECT_EQ(before.commits + before.rollbacks, after.commits + after.rollbacks) << "nothing ended";
            EXPECT_TRUE(manager.GetTransactionInProgress());
        }
        else
        {
            EXPECT_EQ(SQL_SUCCESS, rc) << States(records);
            EXPECT_FALSE(manager.GetTransactionInProgress());
        }
        EXPECT_EQ("", States(statement->GetDiagManager())) << "the waiting statement's records";
        EXPECT_EQ(8, StatementTestSupport::StateNumber(*statement)) << "its sequence goes on";
        // Has to come before the second attempt, which would otherwise be refused again, and also
        // takes the statement out of its sequence before it is freed.
        EXPECT_EQ(SQL_SUCCESS, statement->SQLCancel());
        if (c.refused)
        {
            // Connection 0 is named here instead of the row's `ended`: in the autocommit row that
            // is connection 1, and ending there would leave the transaction open for the next
            // round's begin.
            EXPECT_EQ(SQL_SUCCESS, c.environment ? m_environment->SQLEndTran(c.completion)
                                                 : Conn(0).SQLEndTran(SQL_HANDLE_DBC, c.completion, nullptr));
            EXPECT_FALSE(manager.GetTransactionInProgress()) << "ended once the sequence was cancelled";
        }
        EXPECT_EQ(SQL_SUCCESS, Conn(c.waiting).SQLFreeHandle(SQL_HANDLE_STMT, handle));
    }
}
} // namespace
