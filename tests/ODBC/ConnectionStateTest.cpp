// The connection's states C2 to C6 and the frame of its functions against the in-memory test driver: the state
// rule over the counters and flags, the state table over the cells that need no statement (result, SQLSTATE, DSI
// calls, following state), promotion of warnings, the exception mapping, the disconnect guard, the end of
// transactions and the cancel handshake.
#include "ODBC/ConnectionStateTestSupport.h"

#include <gtest/gtest.h>

#include <sqlext.h>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
using namespace ConnectionStateTestSupport;

namespace
{
// The rows spell out one rule. Not connected gives C3 if data is needed and C2 otherwise.
// Connected gives C6 for a manual transaction in progress or an open cursor, else C5 if statements
// exist, else C4. The C6 conditions outrank the statement count, so two statements with one cursor
// give 6, not 5.
TEST_F(ConnectionStateTest, StateFollowsTheCountersAndFlags)
{
    struct Case
    {
        bool connected;
        bool needsData;
        bool manualTransaction;
        int statements;
        int cursors;
        int expected;
        const char* pins;
    };
    const Case cases[] = {
        {false, false, false, 0, 0, 2, "allocated"},
        {false, true, false, 0, 0, 3, "a browse needs data"},
        {false, false, false, 1, 0, 2, "statements do not matter while not connected"},
        {true, false, false, 0, 0, 4, "connected without statements"},
        {true, true, false, 0, 0, 4, "connected through a browse: the need for data no longer counts"},
        {true, false, false, 2, 0, 5, "statements"},
        {true, false, false, 2, 1, 6, "an open cursor in autocommit mode"},
        {true, false, true, 0, 0, 6, "a manual transaction without statements"},
        {true, false, true, 1, 0, 6, "a manual transaction with statements"},
    };
    for (const Case& c : cases)
    {
        // Each row gets a new connection, so counters and flags left by one row cannot reach the
        // next.
        Connection& connection = NewConnection();
        ConnectionStateManager& manager = connection.GetStateManager();
        // The need for data is reported before the connect, the order a browse follows. The row
        // with both flags therefore shows that being connected outranks a need for data that was
        // raised earlier.
        if (c.needsData)
            manager.NotifyNeedData();
        if (c.connected)
            manager.NotifyConnected();
        // Statements are reported before cursors because NotifyCursorOpened asserts that at least
        // one child statement exists.
        for (int i = 0; i < c.statements; ++i)
            manager.NotifyStatementAllocated();
        for (int i = 0; i < c.cursors; ++i)
            manager.NotifyCursorOpened();
        // The mode and the progress flag are separate settings. The manual rows set both, so they
        // cover a transaction that is really open and not just autocommit being off.
        if (c.manualTransaction)
        {
            connection.GetTransactionManager().SetAutoCommitEnabled(false);
            connection.GetTransactionManager().SetTransactionInProgress(true);
        }
        EXPECT_EQ(c.expected, StateOf(connection)) << c.pins;
        EXPECT_EQ(0 != c.cursors, manager.HasOpenCursors()) << c.pins;
        // Ends the transaction set up above, so that no row leaves a connection behind with one
        // marked as in progress.
        connection.GetTransactionManager().SetTransactionInProgress(false);
    }
}

// Underflow is caught by assertions that surface as std::runtime_error. All rows share one
// connection whose counts start at zero, so each call breaks its condition at once.
TEST_F(ConnectionStateTest, CountsNeverGoBelowZero)
{
    Connection& connection = NewConnection();
    ConnectionStateManager& manager = connection.GetStateManager();
    struct Case
    {
        // A plain function pointer is enough because the lambdas below capture nothing; the
        // manager is passed in as the argument.
        void (*call)(ConnectionStateManager&);
        // Text expected inside the exception's message. It is the asserted expression itself, so
        // renaming a counter or rewording the assertion in the state manager means changing these
        // strings too.
        const char* condition;
    };
    const Case cases[] = {
        {[](ConnectionStateManager& m) { m.NotifyStatementFreed(1); }, "m_numChildStatements >= in_numFreed"},
        {[](ConnectionStateManager& m) { m.NotifyCursorOpened(); }, "0 != m_numChildStatements"},
        {[](ConnectionStateManager& m) { m.NotifyCursorClosed(1); }, "m_numChildStatements >= in_numClosed"},
    };
    for (const Case& c : cases)
    {
        try
        {
            c.call(manager);
            // Reached only if the call returned normally. It records the failure and lets the
            // remaining rows run.
            ADD_FAILURE() << c.condition << ": no assertion";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.condition)) << e.what();
        }
    }
    // With one statement allocated, closing one cursor satisfies m_numChildStatements >=
    // in_numClosed (1 >= 1). The exception expected next must therefore come from a check on the
    // open cursors and not on the statements.
    manager.NotifyStatementAllocated();
    EXPECT_THROW(manager.NotifyCursorClosed(1), std::runtime_error) << "no cursor is open";
    // Freeing one statement needs a count of at least 1, so this call also shows that the refused
    // cursor close left the statement count alone.
    manager.NotifyStatementFreed(1);
    EXPECT_EQ(2, StateOf(connection));

    // Both flags are raised here, in the opposite order to a browse, so that the disconnect has
    // two flags to clear.
    manager.NotifyConnected();
    manager.NotifyNeedData();
    manager.NotifyDisconnected();
    EXPECT_FALSE(manager.GetIsConnected());
    EXPECT_FALSE(manager.GetNeedsData()) << "a disconnect clears both flags";
}

// Each row puts a fresh connection into a state, makes one call and compares everything visible
// afterwards. A refused call must leave the state as it was, which is why the error rows repeat
// their starting state in the after column.
TEST_F(ConnectionStateTest, StateTableOfTheCellsWithoutStatements)
{
    struct Case
    {
        int state;
        Op op;
        SQLRETURN code;
        const char* sqlState; // "" for no record
        int after;            // the state afterwards
        // Counted separately from the return code, so a disconnect refused in C2 or C6 is also
        // shown not to have reached the driver.
        int disconnects;      // DSI Disconnect calls
        const char* pins;
    };
    // C3 has no browse row, because in ODBC a further SQLBrowseConnect is the regular way on from
    // C3. The commit in C6 ends in 5 and not 4 because the connection still holds a statement once
    // its transaction is gone.
    const Case cases[] = {
        // Connects and browsing once connected or browsing.
        {3, Op::CONNECT, SQL_ERROR, "08002", 3, 0, "C3 shares the connected layer's refusal of connects"},
        {3, Op::DRIVER_CONNECT, SQL_ERROR, "08002", 3, 0, "C3 driver connect"},
        {4, Op::CONNECT, SQL_ERROR, "08002", 4, 0, "C4 connect"},
        {4, Op::DRIVER_CONNECT, SQL_ERROR, "08002", 4, 0, "C4 driver connect"},
        {4, Op::BROWSE, SQL_ERROR, "08002", 4, 0, "C4 browse"},
        {5, Op::CONNECT, SQL_ERROR, "08002", 5, 0, "C5 connect"},
        {5, Op::DRIVER_CONNECT, SQL_ERROR, "08002", 5, 0, "C5 driver connect"},
        {5, Op::BROWSE, SQL_ERROR, "08002", 5, 0, "C5 browse"},
        {6, Op::CONNECT, SQL_ERROR, "08002", 6, 0, "C6 connect"},
        {6, Op::DRIVER_CONNECT, SQL_ERROR, "08002", 6, 0, "C6 driver connect"},
        {6, Op::BROWSE, SQL_ERROR, "08002", 6, 0, "C6 browse"},
        // Disconnect.
        {2, Op::DISCONNECT, SQL_ERROR, "08003", 2, 0, "C2: nothing to disconnect"},
        {3, Op::DISCONNECT, SQL_SUCCESS, "", 2, 1, "C3: the browse is abandoned, the DSI connection disconnects"},
        {4, Op::DISCONNECT, SQL_SUCCESS, "", 2, 1, "C4 disconnects"},
        {5, Op::DISCONNECT, SQL_SUCCESS, "", 2, 1, "C5 disconnects"},
        {6, Op::DISCONNECT, SQL_ERROR, "25000", 6, 0, "C6: the open transaction refuses"},
        // Ending transactions: the state is asked only while a transaction is open.
        {2, Op::END_TRAN_COMMIT, SQL_SUCCESS, "", 2, 0, "C2: nothing to end"},
        {4, Op::END_TRAN_COMMIT, SQL_SUCCESS, "", 4, 0, "C4: nothing to end"},
        {5, Op::END_TRAN_COMMIT, SQL_SUCCESS, "", 5, 0, "C5: nothing to end"},
        {6, Op::END_TRAN_COMMIT, SQL_SUCCESS, "", 5, 0, "C6: the commit ends the transaction"},
        {6, Op::END_TRAN_BAD_TYPE, SQL_ERROR, "HY012", 6, 0, "C6: an unknown completion type"},
        // SQLGetFunctions.
        {2, Op::GET_FUNCTIONS, SQL_ERROR, "HY010", 2, 0, "C2: not before connecting"},
        {3, Op::GET_FUNCTIONS, SQL_ERROR, "HY010", 3, 0, "C3: not while browsing"},
        {4, Op::GET_FUNCTIONS, SQL_SUCCESS, "", 4, 0, "C4"},
        {5, Op::GET_FUNCTIONS, SQL_SUCCESS, "", 5, 0, "C5"},
        {6, Op::GET_FUNCTIONS, SQL_SUCCESS, "", 6, 0, "C6"},
        // SQLGetInfoW in every state.
        {2, Op::GET_INFO, SQL_SUCCESS, "", 2, 0, "C2 answers from the values held before connecting"},
        {3, Op::GET_INFO, SQL_SUCCESS, "", 3, 0, "C3"},
        {4, Op::GET_INFO, SQL_SUCCESS, "", 4, 0, "C4"},
        {6, Op::GET_INFO, SQL_SUCCESS, "", 6, 0, "C6"},
        // SQLNativeSqlW.
        {2, Op::NATIVE_SQL, SQL_ERROR, "08003", 2, 0, "C2"},
        {3, Op::NATIVE_SQL, SQL_ERROR, "08003", 3, 0, "C3"},
        {4, Op::NATIVE_SQL, SQL_SUCCESS, "", 4, 0, "C4"},
        {5, Op::NATIVE_SQL, SQL_SUCCESS, "", 5, 0, "C5"},
        {6, Op::NATIVE_SQL, SQL_SUCCESS, "", 6, 0, "C6"},
        // Connection attributes.
        {2, Op::GET_ATTR_LOGIN_TIMEOUT, SQL_NO_DATA, "", 2, 0, "C2: the login time-out may be unset"},
        {2, Op::GET_ATTR_CATALOG, SQL_ERROR, "08003", 2, 0, "C2: the catalog without a value"},
        {3, Op::GET_ATTR_AUTOCOMMIT, SQL_ERROR, "HY010", 3, 0, "C3 reads nothing"},
        {4, Op::GET_ATTR_AUTOCOMMIT, SQL_SUCCESS, "", 4, 0, "C4"},
        {2, Op::SET_ATTR_TRANSLATE_LIB, SQL_ERROR, "08003", 2, 0, "C2: translation needs a connection"},
        {2, Op::SET_ATTR_LOGIN_TIMEOUT, SQL_SUCCESS, "", 2, 0, "C2: before connecting"},
        {3, Op::SET_ATTR_LOGIN_TIMEOUT, SQL_ERROR, "HY010", 3, 0, "C3 sets nothing"},
        {4, Op::SET_ATTR_PACKET_SIZE, SQL_ERROR, "HY011", 4, 0, "C4: packet size only before connecting"},
        {5, Op::SET_ATTR_PACKET_SIZE, SQL_ERROR, "HY011", 5, 0, "C5: packet size"},
        {6, Op::SET_ATTR_PACKET_SIZE, SQL_ERROR, "HY011", 6, 0, "C6: packet size"},
        {6, Op::SET_ATTR_ISOLATION, SQL_ERROR, "HY011", 6, 0, "C6: isolation inside a transaction"},
        // SQLCancelHandle with nothing running.
        {2, Op::CANCEL, SQL_SUCCESS, "", 2, 0, "C2"},
        {4, Op::CANCEL, SQL_SUCCESS, "", 4, 0, "C4"},
        {6, Op::CANCEL, SQL_SUCCESS, "", 6, 0, "C6"},
    };
    for (const Case& c : cases)
    {
        // Names the state, the operation's number and the row's purpose. Without it a failure
        // inside the loop would not tell which row it belongs to.
        const std::string where =
            "C" + std::to_string(c.state) + ", op " + std::to_string(static_cast<int>(c.op)) + ": " + c.pins;
        // Filled in by ConnectionIn with the test driver's side of the connection. The tests use
        // the pointer to inject behaviour and read counters, and do not delete it.
        CountingConnection* dsi = nullptr;
        Connection& connection = ConnectionIn(c.state, &dsi);
        // Makes the driver hold no value for these two keys. The C2 rows depend on it: the unset
        // login time-out must give SQL_NO_DATA, while the unset catalog must give 08003.
        dsi->unsetKeys = {Ovrin::DSI::DSI_CONN_LOGIN_TIMEOUT, Ovrin::DSI::DSI_CONN_CURRENT_CATALOG};
        EXPECT_EQ(c.code, Call(connection, c.op)) << where;
        EXPECT_EQ(c.sqlState, SqlState(connection)) << where;
        EXPECT_EQ(c.after, StateOf(connection)) << where;
        EXPECT_EQ(c.disconnects, dsi->disconnects.load()) << where;
        // Checked for all rows, the SQLCancelHandle ones included: a cancel on an idle connection
        // succeeds without being passed on to the driver.
        EXPECT_EQ(0, dsi->onCancels.load()) << where << ": nothing cancelable was running";
    }
}

// A connection string kept after the disconnect would describe a connection that no longer exists,
// so SQLDisconnect has to reset the property held by the DSI connection.
TEST_F(ConnectionStateTest, DisconnectForgetsTheConnectionString)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(4, &dsi);
    dsi->SetProperty(Ovrin::DSI::DSI_CONN_CONNECTION_STRING,
                     AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(L"DSN=x"))));
    ASSERT_EQ(SQL_SUCCESS, connection.SQLDisconnect());
    const Ovrin::DSI::DSIConnPropertyValue value = dsi->GetProperty(Ovrin::DSI::DSI_CONN_CONNECTION_STRING);
    // The property itself must still be there and hold a wide string; only its content becomes
    // null. The two assertions stop the test before a missing value is dereferenced.
    ASSERT_TRUE(value);
    ASSERT_TRUE(value->GetWStringValue());
    EXPECT_TRUE(value->GetWStringValue()->IsNull());
}

TEST_F(ConnectionStateTest, WarningsPromoteSuccessWhereTheFunctionSaysSo)
{
    Connection& connection = ConnectionIn(4);
    // A two-byte buffer cuts SQL_NEED_LONG_DATA_LEN's "N": 01004 makes SQL_SUCCESS_WITH_INFO.
    std::vector<unsigned char> buffer(8, 0);
    SQLSMALLINT length = 0;
    // The buffer holds exactly one character unit, and the terminator takes it. "N" needs two
    // units, so the text is cut while the length still reports the one unit that the full answer
    // has without its terminator.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, connection.SQLGetInfoW(SQL_NEED_LONG_DATA_LEN, buffer.data(),
                                                            static_cast<SQLSMALLINT>(DmText::Unit()), &length));
    EXPECT_EQ("01004", SqlState(connection));
    EXPECT_EQ(static_cast<SQLSMALLINT>(DmText::Unit()), length) << "the whole length in bytes";

    // Warnings only: a cut native text gives SQL_SUCCESS_WITH_INFO, an uncut one SQL_SUCCESS.
    DmText text("SELECT 1");
    // Room for 64 characters of up to four bytes each, since the width of a wide character depends
    // on the driver manager. DmText::Read turns the raw bytes back into narrow text.
    std::vector<unsigned char> out(64 * 4, 0);
    SQLINTEGER outLength = 0;
    // SQLNativeSqlW takes its capacity in characters, unlike SQLGetInfoW, which counts bytes. A
    // capacity of 4 leaves three characters and the terminator, hence "SEL".
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              connection.SQLNativeSqlW(text.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()), 4, &outLength));
    // The length is that of the uncut text, "SELECT 1" with 8 characters, so an application can
    // size its buffer for a second call.
    EXPECT_EQ(8, outLength);
    EXPECT_EQ("SEL", DmText::Read(out));
    EXPECT_EQ(SQL_SUCCESS,
              connection.SQLNativeSqlW(text.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()), 64, &outLength));
    // The cut call before left a warning. A count of 0 shows that it was dropped and did not turn
    // this success into SQL_SUCCESS_WITH_INFO.
    EXPECT_EQ(0, RecordCount(connection)) << "every function starts with an empty list";

    // An error after a warning stays an error.
    EXPECT_EQ(SQL_ERROR, connection.SQLGetInfoW(SQL_DTC_TRANSITION_COST, buffer.data(), 8, &length));
    EXPECT_EQ("HYC00", SqlState(connection));
}

// Runs on a connection that is not yet connected, so these answers have to come without a data
// source.
TEST_F(ConnectionStateTest, GetInfoAnswersItsOwnTypesAndRefusesUnknownOnes)
{
    Connection& connection = NewConnection();
    // 99 differs from the expected SQL_SO_FORWARD_ONLY, which is 1, so the later comparison passes
    // only if the call really writes the value.
    SQLUINTEGER value = 99;
    SQLSMALLINT length = 0;
    // The value pointer is null here, so the call must succeed without writing through it and
    // still report the length.
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(10024, nullptr, 0, &length));
    EXPECT_EQ(4, length) << "pooling support: only the length is written";
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), &length));
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_SO_FORWARD_ONLY), value);
    EXPECT_EQ(4, length);

    EXPECT_EQ(SQL_ERROR, connection.SQLGetInfoW(SQL_DATA_SOURCE_NAME, &value, sizeof(value), &length));
    EXPECT_EQ("HY096", SqlState(connection)) << "no data source name before the first connect";
    // SQL_DATA_SOURCE_NAME has the value 2, so that digit must appear in the message that names
    // the refused type.
    EXPECT_NE(std::string::npos, Message(connection).find("2")) << Message(connection);
    EXPECT_EQ(SQL_ERROR, connection.SQLGetInfoW(9999, &value, sizeof(value), &length));
    EXPECT_EQ("HY096", SqlState(connection));
    EXPECT_NE(std::string::npos, Message(connection).find("9999")) << "the type in decimal: " << Message(connection);
}

// Exceptions thrown below the ODBC functions must not cross into the C caller. Each must end as
// SQL_ERROR with a single diagnostic record whose SQLSTATE depends on the exception's type.
TEST_F(ConnectionStateTest, ExceptionsBecomeOneRecordEach)
{
    struct Case
    {
        CountingConnection::NativeFailure failure;
        const char* sqlState;
        const char* text; // in the message
        const char* pins;
    };
    const Case cases[] = {
        {CountingConnection::NativeFailure::BAD_ALLOC, "HY001", "", "memory exhausted"},
        {CountingConnection::NativeFailure::RUNTIME_ERROR, "HY000", "native form unavailable",
         "any other exception: a general error with its text"},
    };
    for (const Case& c : cases)
    {
        CountingConnection* dsi = nullptr;
        Connection& connection = ConnectionIn(4, &dsi);
        // Makes the driver fail when asked for the native form of a statement, which is how
        // SQLNativeSqlW comes to meet the exception.
        dsi->nativeFailure = c.failure;
        DmText text("SELECT 1");
        std::vector<unsigned char> out(64 * 4, 0);
        EXPECT_EQ(SQL_ERROR,
                  connection.SQLNativeSqlW(text.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()), 64, nullptr))
            << c.pins;
        EXPECT_EQ(1, RecordCount(connection)) << c.pins;
        EXPECT_EQ(c.sqlState, SqlState(connection)) << c.pins;
        EXPECT_NE(std::string::npos, Message(connection).find(c.text)) << c.pins << ": " << Message(connection);
    }
}

// Children that run asynchronously and children that wait for data are counted separately, and
// either count blocks setting attributes. The test raises one at a time so that each is seen to
// refuse on its own.
TEST_F(ConnectionStateTest, AttributesAreRefusedWhileChildStatementsAreBusy)
{
    Connection& connection = ConnectionIn(4);
    connection.OnChildStatementStartAsync();
    // Integer attributes travel in the pointer argument itself: the 3 is the time-out in seconds,
    // not an address.
    EXPECT_EQ(SQL_ERROR, connection.SQLSetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<void*>(3), 0));
    EXPECT_EQ("HY010", SqlState(connection));
    connection.OnChildStatementFinishAsync();
    connection.OnChildStatementEnteringNeedData();
    EXPECT_EQ(SQL_ERROR, connection.SQLSetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<void*>(3), 0));
    connection.OnChildStatementExitingNeedData();
    // Both counts are back at zero, and the same call that was refused twice now succeeds. The
    // refusals therefore came from the children and not from the attribute or the state.
    EXPECT_EQ(SQL_SUCCESS, connection.SQLSetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<void*>(3), 0));

    EXPECT_THROW(connection.OnChildStatementFinishAsync(), std::runtime_error) << "no asynchronous child";
    // Starting at 9 makes the zeros below meaningful: the function must write both outputs even
    // when it returns false.
    std::uint32_t async = 9;
    std::uint32_t needData = 9;
    EXPECT_FALSE(connection.HasStatementsInAsyncOrNeedData(async, needData)) << "the count stayed at 0";
    EXPECT_EQ(0u, async);
    EXPECT_EQ(0u, needData);
}

TEST_F(ConnectionStateTest, AutocommitOffWithoutTransactionsIsKeptForTheConnect)
{
    // The in-memory driver supports transactions, so autocommit off is simply stored before connecting.
    Connection& connection = NewConnection();
    EXPECT_EQ(SQL_SUCCESS,
              connection.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), 0));
    EXPECT_FALSE(connection.GetTransactionManager().GetAutoCommitEnabled());
    // SQL_AUTOCOMMIT_OFF is 0, so a variable starting at 0 would pass even if nothing were
    // written. The 9 rules that out.
    SQLUINTEGER value = 9;
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetConnectAttr(SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr));
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_AUTOCOMMIT_OFF), value);
}

// SQLEndTran is told both the handle type it was called on and where to copy diagnostics. The two
// must agree: a connection origin goes with a null pointer, an environment origin with the
// environment's diagnostics.
TEST_F(ConnectionStateTest, EndTranChecksItsOriginAndCopiesToTheEnvironment)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(6, &dsi);
    EXPECT_EQ(SQL_ERROR, connection.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, &m_environment->GetDiagManager()));
    EXPECT_EQ("HY000", SqlState(connection)) << "a connection origin with the environment's diagnostics";
    EXPECT_EQ(SQL_ERROR, connection.SQLEndTran(SQL_HANDLE_ENV, SQL_COMMIT, nullptr));
    EXPECT_EQ("HY000", SqlState(connection)) << "an environment origin without them";
    // Both mismatches are refused before any commit, so the transaction is still open.
    EXPECT_EQ(6, StateOf(connection));

    // From here the arguments agree and the failure comes from the driver's commit, which takes
    // the call past the origin check.
    dsi->failCommit = true;
    EXPECT_EQ(SQL_ERROR, connection.SQLEndTran(SQL_HANDLE_ENV, SQL_COMMIT, &m_environment->GetDiagManager()));
    EXPECT_EQ("HY000", SqlState(connection));
    EXPECT_TRUE(m_environment->GetDiagManager().HasError()) << "the record is copied to the environment";
    EXPECT_TRUE(connection.GetTransactionManager().IsInSuspendedState()) << "a general error suspends";

    Connection& idle = ConnectionIn(4);
    // The failed commit above left its copied record in the environment. Without this clearing,
    // the last check would see that old error and could not tell whether the idle connection had
    // copied something.
    m_environment->GetDiagManager().Clear();
    EXPECT_EQ(SQL_SUCCESS, idle.SQLEndTran(SQL_HANDLE_ENV, SQL_COMMIT, &m_environment->GetDiagManager()));
    EXPECT_FALSE(m_environment->GetDiagManager().HasError() || m_environment->GetDiagManager().HasWarning())
        << "no transaction: nothing is copied";
}

// The refusal must have no side effects: the driver is not asked to disconnect, and the
// environment goes on counting the transaction, which the application can still commit or roll
// back.
TEST_F(ConnectionStateTest, DisconnectGuardsAnOpenTransaction)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(6, &dsi);
    EXPECT_EQ(SQL_ERROR, connection.SQLDisconnect());
    EXPECT_EQ("25000", SqlState(connection));
    EXPECT_EQ(1, RecordCount(connection));
    EXPECT_TRUE(connection.IsConnected()) << "still connected";
    EXPECT_EQ(0, dsi->disconnects.load());
    EXPECT_EQ(1, m_environment->GetTransactionCount());
}

// Regression: a suspended transaction given up at disconnect was still counted by the environment, so the next
// manual-commit transaction of the environment was refused as a second one.
TEST_F(ConnectionStateTest, DisconnectGivesUpASuspendedTransaction)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(6, &dsi);
    dsi->failCommit = true;
    // A failed commit is the way into the suspended state. The transaction stays in the
    // environment's count, and the disconnect has to release it.
    ASSERT_EQ(SQL_ERROR, connection.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr));
    ASSERT_TRUE(connection.GetTransactionManager().IsInSuspendedState());
    ASSERT_EQ(1, m_environment->GetTransactionCount());

    // In contrast to a transaction that is simply open, which gives 25000, a suspended one does
    // not block the disconnect.
    EXPECT_EQ(SQL_SUCCESS, connection.SQLDisconnect()) << SqlState(connection) << " " << Message(connection);
    EXPECT_EQ(1, dsi->disconnects.load());
    EXPECT_EQ(2, StateOf(connection));
    // The disconnect also returns the connection to autocommit, so it does not carry the manual
    // mode of the abandoned transaction into its next connect.
    EXPECT_TRUE(connection.GetTransactionManager().GetAutoCommitEnabled());
    EXPECT_FALSE(connection.IsTransactionInProgress());
    EXPECT_EQ(0, m_environment->GetTransactionCount()) << "the environment no longer counts it";
    // Reaching C6 requires a new manual transaction in the same environment, which works only if
    // the count really went back to 0.
    Connection& other = ConnectionIn(6);
    EXPECT_TRUE(other.IsTransactionInProgress()) << "the environment's next manual transaction begins";
}

TEST_F(ConnectionStateTest, AutocommitOnCommitsFirstInC6)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(6, &dsi);
    EXPECT_EQ(SQL_SUCCESS,
              connection.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<void*>(SQL_AUTOCOMMIT_ON), 0));
    EXPECT_EQ(1u, dsi->GetTransactionState().commits);
    EXPECT_TRUE(connection.GetTransactionManager().GetAutoCommitEnabled());
    // The transaction is over but the statement remains, so the state falls to 5 and not 4.
    EXPECT_EQ(5, StateOf(connection));

    // ConnectionIn points dsi at the new connection's driver object, so failCommit below affects
    // this connection and not the first one.
    Connection& failing = ConnectionIn(6, &dsi);
    dsi->failCommit = true;
    EXPECT_EQ(SQL_ERROR, failing.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<void*>(SQL_AUTOCOMMIT_ON), 0));
    // The commit comes before the mode change. If it fails, the connection must stay in manual
    // mode, or its unfinished work would sit under a mode that claims each statement is committed.
    EXPECT_FALSE(failing.GetTransactionManager().GetAutoCommitEnabled()) << "nothing stored";
    EXPECT_TRUE(failing.GetTransactionManager().IsInSuspendedState()) << "the failed commit was classified";
}

// A cancel on an idle connection stays pending until something clears it. The test follows
// clearCancels from 0 to 2 to show that each pending cancel is cleared once, by the next cancel or
// by the next function.
TEST_F(ConnectionStateTest, CancelIsClearedByTheNextSectionAndKeepsDiagnostics)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(4, &dsi);
    std::vector<unsigned char> buffer(8, 0);
    // Leaves a 01004 warning on purpose, so that the following cancels have a record to preserve.
    ASSERT_EQ(SQL_SUCCESS_WITH_INFO, connection.SQLGetInfoW(SQL_NEED_LONG_DATA_LEN, buffer.data(),
                                                            static_cast<SQLSMALLINT>(DmText::Unit()), nullptr));
    // The cancel itself has nothing to report. Its return code reflects the old warning, because
    // SQLCancelHandle does not empty the diagnostic list as other functions do.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, connection.SQLCancelHandle()) << "the previous warning is kept";
    EXPECT_EQ("01004", SqlState(connection));
    EXPECT_EQ(0, dsi->onCancels.load()) << "nothing was running";
    EXPECT_EQ(0, dsi->clearCancels.load());

    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, connection.SQLCancelHandle()) << "still kept";
    EXPECT_EQ(1, dsi->clearCancels.load()) << "a second cancel clears the pending one first";

    SQLUINTEGER value = 0;
    // Plain SQL_SUCCESS also shows that an ordinary function, unlike the cancel, drops the old
    // warning.
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), nullptr));
    EXPECT_EQ(2, dsi->clearCancels.load()) << "the next section clears the pending cancel";
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), nullptr));
    EXPECT_EQ(2, dsi->clearCancels.load()) << "once";
}
} // namespace

namespace
{
// Whether autocommit can be turned off depends on the state, on transaction support and on the
// data source being read-only. The mode is checked beside the return code because the two can
// differ: the read-only row reports success and yet stays in autocommit.
TEST_F(ConnectionStateTest, AttributeRulesOfTheStates)
{
    struct Case
    {
        int state;
        bool transactions;       // SQL_TXN_CAPABLE is not SQL_TC_NONE
        const wchar_t* readOnly; // SQL_DATA_SOURCE_READ_ONLY
        SQLINTEGER attribute;
        // Held as an integer and cast to a pointer for the call, the form in which
        // SQLSetConnectAttr takes integer attributes.
        SQLULEN value;
        SQLRETURN code;
        const char* sqlState;
        bool autocommitAfter; // the transaction manager's mode afterwards
        const char* pins;
    };
    const Case cases[] = {
        {2, false, L"N", SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF, SQL_ERROR, "HYC00", true,
         "before connecting without transactions: refused, the request kept for the connect"},
        {4, false, L"Y", SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF, SQL_SUCCESS, "", true,
         "a read-only data source: accepted, autocommit stays on"},
        {4, false, L"N", SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF, SQL_ERROR, "HYC00", true,
         "connected without transactions and without faked ones"},
        {4, true, L"N", SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_OFF, SQL_SUCCESS, "", false, "with transactions"},
        {4, true, L"N", SQL_ATTR_ASYNC_DBC_FUNCTIONS_ENABLE, SQL_ASYNC_DBC_ENABLE_ON, SQL_ERROR, "HY092", true,
         "asynchronous connection functions need ODBC 3.80"},
    };
    for (const Case& c : cases)
    {
        Connection& connection = ConnectionIn(c.state);
        Ovrin::DSI::IConnection* dsi = connection.GetDSIConnection();
        // Set after ConnectionIn so that the row's capabilities replace those the connection was
        // set up with. 0 is SQL_TC_NONE; 3 serves only as a value that differs from it.
        dsi->SetProperty(Ovrin::DSI::DSI_CONN_TXN_CAPABLE,
                         AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(c.transactions ? 3 : 0)));
        dsi->SetProperty(Ovrin::DSI::DSI_CONN_DATA_SOURCE_READ_ONLY,
                         AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(c.readOnly))));
        EXPECT_EQ(c.code, connection.SQLSetConnectAttr(c.attribute, reinterpret_cast<void*>(c.value), 0)) << c.pins;
        EXPECT_EQ(c.sqlState, SqlState(connection)) << c.pins;
        EXPECT_EQ(c.autocommitAfter, connection.GetTransactionManager().GetAutoCommitEnabled()) << c.pins;
        // Only the first row starts in C2. Its refused request was remembered, so once the driver
        // reports transactions, applying the delayed setting turns autocommit off without a second
        // call by the application.
        if (2 == c.state)
        {
            dsi->SetProperty(Ovrin::DSI::DSI_CONN_TXN_CAPABLE,
                             AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(3)));
            connection.ApplyDelayedAutocommitSetting();
            EXPECT_FALSE(connection.GetTransactionManager().GetAutoCommitEnabled())
                << c.pins << ": the kept request applies once transactions are supported";
        }
    }
}

TEST_F(ConnectionStateTest, CatalogStaysWhileACursorIsOpen)
{
    // C5 supplies the statement that NotifyCursorOpened requires; starting from C4 would trip its
    // assertion.
    Connection& connection = ConnectionIn(5);
    connection.GetStateManager().NotifyCursorOpened();
    EXPECT_EQ(6, StateOf(connection)) << "an open cursor in autocommit mode";
    DmText catalog("other");
    EXPECT_EQ(SQL_ERROR, connection.SQLSetConnectAttr(SQL_ATTR_CURRENT_CATALOG, catalog.Get(), SQL_NTS));
    EXPECT_EQ("24000", SqlState(connection));
    std::vector<unsigned char> out(64 * 4, 0);
    // The length here is in bytes, and 256 is the full size of the 64 * 4 buffer.
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetConnectAttr(SQL_ATTR_CURRENT_CATALOG, out.data(), 256, nullptr));
    EXPECT_EQ("main", DmText::Read(out)) << "unchanged";
    connection.GetStateManager().NotifyCursorClosed(1);
    EXPECT_EQ(5, StateOf(connection)) << "closing the cursor returns to C5";
}
} // namespace

namespace
{
// The connection has not been connected yet, so the encodings must already be in place once it has
// been created. Later conversions between application and data store rely on both sides reading
// the same settings.
TEST_F(ConnectionStateTest, NewConnectionsTellTheDataStoreTheApplicationsEncodings)
{
    Connection& connection = NewConnection();
    Ovrin::DSI::IConnection* dsi = connection.GetDSIConnection();
    SqlTypeMetadataFactory* factory = dsi->GetSqlTypeMetadataFactory();
    ASSERT_NE(nullptr, factory);
    EXPECT_EQ(static_cast<EncodingType>(dsi->GetProperty(Ovrin::DSI::DSI_CONN_STRING_DATA_ENCODING)->GetInt16Value()),
              factory->GetSqlCharEncoding())
        << "the type descriptions use the data store's narrow encoding";
    EXPECT_EQ(
        static_cast<EncodingType>(dsi->GetProperty(Ovrin::DSI::DSI_CONN_WIDE_STRING_DATA_ENCODING)->GetInt16Value()),
        factory->GetSqlWCharEncoding());
    // The context comes back under a more general type. The cast gives null if the driver was
    // handed something other than an OdbcContext, and the assertion below then stops the test
    // before it is used.
    const auto* context = dynamic_cast<const Ovrin::DSI::IConnection::OdbcContext*>(dsi->GetDataAccessApiContext());
    ASSERT_NE(nullptr, context) << "the connection is the DSI connection's context";
    EXPECT_EQ(static_cast<EncodingType>(dsi->GetProperty(Ovrin::DSI::DSI_CONN_APP_CHAR_ENCODING)->GetInt16Value()),
              context->GetSqlCCharEncoding());
    // Wide application text passes through the driver manager, so its encoding is compared with
    // the driver manager's and not with a property of the data store.
    EXPECT_EQ(ovrin_wstring::s_driverManagerEncoding, context->GetSqlCWCharEncoding());
}
} // namespace
