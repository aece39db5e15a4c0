// The connection's states C2 to C6 and the frame of its functions against the in-memory test driver: the state
// rule over the counters and flags, the state table over the cells that need no statement (result, SQLSTATE, DSI
// calls, following state), promotion of warnings, the exception mapping, the disconnect guard, the end of
// transactions and the cancel handshake.
#include "DSI/DSIPropertyKeys.h"
#include "DSI/DSITestSupport.h"
#include "DSI/ITransactionStateListener.h"
#include "MemoryDriver/Driver/MemConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionState2.h"
#include "ODBC/Connection/ConnectionState3.h"
#include "ODBC/Connection/ConnectionState4.h"
#include "ODBC/Connection/ConnectionState5.h"
#include "ODBC/Connection/ConnectionState6.h"
#include "ODBC/DmTextTestSupport.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/EnvironmentTestSupport.h"
#include "ODBC/Statement/Statement.h"
#include "Support/AttributeData.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Security/ICredentials.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace ConnectionStateTestSupport
{
/// The in-memory connection with counts of the calls the connection's frame and states make, failures on request,
/// properties without a value on request, and a disconnect that rolls an open transaction back without reporting
/// it (the in-memory connection reports it, which the ODBC layer refuses outside an execution).
class CountingConnection : public Ovrin::MemoryDriver::MemConnection
{
public:
    enum class NativeFailure
    {
        NONE,
        BAD_ALLOC,
        RUNTIME_ERROR
    };

    using MemConnection::MemConnection;

    void OnCancel() override { ++onCancels; }
    void ClearCancel() override { ++clearCancels; }
    void Disconnect() override
    {
        ++disconnects;
        MemConnection::RegisterTransactionStateListener(nullptr);
        MemConnection::Disconnect();
        MemConnection::RegisterTransactionStateListener(m_listener);
    }
    void RegisterTransactionStateListener(Ovrin::DSI::ITransactionStateListener* in_listener) override
    {
        m_listener = in_listener;
        MemConnection::RegisterTransactionStateListener(in_listener);
    }
    Ovrin::DSI::DSIConnPropertyValue GetProperty(Ovrin::DSI::DSIConnPropertyKey in_key) const override
    {
        for (Ovrin::DSI::DSIConnPropertyKey key : unsetKeys)
        {
            if (key == in_key)
                return nullptr;
        }
        return MemConnection::GetProperty(in_key);
    }
    void BeginTransaction() override
    {
        if (failBegin)
            throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, ovrin_wstring(L"GenErr1"));
        MemConnection::BeginTransaction();
    }
    void Commit() override
    {
        if (failCommit)
            throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, ovrin_wstring(L"GenErr1"));
        MemConnection::Commit();
    }
    void ToNativeSQL(const ovrin_wstring& in_string, ovrin_wstring& out_string) override
    {
        if (NativeFailure::BAD_ALLOC == nativeFailure)
            throw std::bad_alloc();
        if (NativeFailure::RUNTIME_ERROR == nativeFailure)
            throw std::runtime_error("native form unavailable");
        ++nativeCalls;
        MemConnection::ToNativeSQL(in_string, out_string);
    }

    std::atomic<int> onCancels{0};
    std::atomic<int> clearCancels{0};
    std::atomic<int> disconnects{0};
    std::atomic<int> nativeCalls{0};
    bool failCommit = false;
    bool failBegin = false;
    NativeFailure nativeFailure = NativeFailure::NONE;
    std::vector<Ovrin::DSI::DSIConnPropertyKey> unsetKeys; // answered without a value

private:
    Ovrin::DSI::ITransactionStateListener* m_listener = nullptr;
};

using DmTextTestSupport::DmText;

/// One environment (ODBC 3) and connections made around counting DSI connections.
class ConnectionStateTest : public EnvironmentTestSupport::WithOwnConnections
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3)); }

    void TearDown() override
    {
        m_connections.clear();
        StopEnvironment();
    }

    /// A new connection in C2; out_dsi is its DSI connection.
    Connection& NewConnection(CountingConnection** out_dsi = nullptr) { return NewConnectionAround(out_dsi); }

    /// Brings a new connection into the state (2 to 6) the way the functions around it would: a browse that needs
    /// data (C3), a connect (C4), a statement counted (C5), a manual transaction begun (C6).
    Connection& ConnectionIn(int in_state, CountingConnection** out_dsi = nullptr)
    {
        Connection& connection = NewConnection(out_dsi);
        if (3 == in_state)
            connection.GetStateManager().NotifyNeedData();
        if (in_state >= 4)
        {
            VariantMap settings;
            settings.emplace(ovrin_wstring(L"Database"), Variant(ovrin_wstring(L"main")));
            connection.GetDSIConnection()->Connect(settings);
            connection.GetStateManager().NotifyConnected();
        }
        if (in_state >= 5)
            connection.GetStateManager().NotifyStatementAllocated();
        if (6 == in_state)
        {
            EXPECT_EQ(SQL_SUCCESS, connection.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT,
                                                                reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), 0));
            EXPECT_TRUE(connection.BeginTransaction());
        }
        EXPECT_EQ(in_state, StateOf(connection));
        return connection;
    }

    /// The SQLSTATE of the record, "" without one.
    static std::string SqlState(Connection& in_connection, SQLSMALLINT in_record = 1)
    {
        std::vector<unsigned char> state(6 * 4, 0);
        if (!SQL_SUCCEEDED(in_connection.GetDiagManager().SQLGetDiagRecW(
                in_record, reinterpret_cast<wchar_t*>(state.data()), nullptr, nullptr, 0, nullptr)))
            return "";
        return DmText::Read(state);
    }

    /// The message text of the record, "" without one.
    static std::string Message(Connection& in_connection, SQLSMALLINT in_record = 1)
    {
        std::vector<unsigned char> text(1024 * 4, 0);
        if (!SQL_SUCCEEDED(in_connection.GetDiagManager().SQLGetDiagRecW(
                in_record, nullptr, nullptr, reinterpret_cast<wchar_t*>(text.data()), 1000, nullptr)))
            return "";
        return DmText::Read(text);
    }

    /// A statement allocated on the connection through SQLAllocHandle.
    static Statement* AllocStatementOn(Connection& in_connection)
    {
        void* handle = nullptr;
        EXPECT_EQ(SQL_SUCCESS, in_connection.SQLAllocHandle(SQL_HANDLE_STMT, in_connection.GetHandle(), &handle));
        return Driver::GetDriverUnchecked()->GetStatement(handle);
    }

    /// The statement ran: only an executed statement has a row count.
    static bool Executed(Statement& in_statement)
    {
        long count = 0;
        return SQL_SUCCEEDED(in_statement.SQLRowCount(&count));
    }

    static int RecordCount(Connection& in_connection)
    {
        SQLINTEGER count = -1;
        in_connection.GetDiagManager().SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &count, 0, nullptr);
        return count;
    }
};

/// The connection functions a state-table case calls.
enum class Op
{
    BROWSE,
    CONNECT,
    DRIVER_CONNECT,
    DISCONNECT,
    END_TRAN_COMMIT,
    END_TRAN_BAD_TYPE,
    GET_FUNCTIONS,
    GET_INFO,
    NATIVE_SQL,
    GET_ATTR_LOGIN_TIMEOUT,
    GET_ATTR_CATALOG,
    GET_ATTR_AUTOCOMMIT,
    SET_ATTR_TRANSLATE_LIB,
    SET_ATTR_PACKET_SIZE,
    SET_ATTR_ISOLATION,
    SET_ATTR_LOGIN_TIMEOUT,
    CANCEL
};

SQLRETURN Call(Connection& in_connection, Op in_op)
{
    DmText in("DSN=x");
    std::vector<unsigned char> out(256 * 4, 0);
    auto* outText = reinterpret_cast<wchar_t*>(out.data());
    SQLSMALLINT outLength = 0;
    SQLUSMALLINT functions[100] = {};
    SQLINTEGER value = 0;
    switch (in_op)
    {
    case Op::BROWSE:
        return in_connection.SQLBrowseConnectW(in.Get(), SQL_NTS, outText, 256, &outLength);
    case Op::CONNECT:
        return in_connection.SQLConnectW(in.Get(), SQL_NTS, nullptr, 0, nullptr, 0);
    case Op::DRIVER_CONNECT:
        return in_connection.SQLDriverConnectW(nullptr, in.Get(), SQL_NTS, outText, 256, &outLength,
                                               SQL_DRIVER_NOPROMPT);
    case Op::DISCONNECT:
        return in_connection.SQLDisconnect();
    case Op::END_TRAN_COMMIT:
        return in_connection.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr);
    case Op::END_TRAN_BAD_TYPE:
        return in_connection.SQLEndTran(SQL_HANDLE_DBC, 5, nullptr);
    case Op::GET_FUNCTIONS:
        return in_connection.SQLGetFunctions(SQL_API_ALL_FUNCTIONS, functions);
    case Op::GET_INFO:
        return in_connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), &outLength);
    case Op::NATIVE_SQL:
        return in_connection.SQLNativeSqlW(in.Get(), SQL_NTS, outText, 256, nullptr);
    case Op::GET_ATTR_LOGIN_TIMEOUT:
        return in_connection.SQLGetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, &value, 0, nullptr);
    case Op::GET_ATTR_CATALOG:
        return in_connection.SQLGetConnectAttr(SQL_ATTR_CURRENT_CATALOG, outText, 256, nullptr);
    case Op::GET_ATTR_AUTOCOMMIT:
        return in_connection.SQLGetConnectAttr(SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr);
    case Op::SET_ATTR_TRANSLATE_LIB:
        return in_connection.SQLSetConnectAttr(SQL_ATTR_TRANSLATE_LIB, in.Get(), SQL_NTS);
    case Op::SET_ATTR_PACKET_SIZE:
        return in_connection.SQLSetConnectAttr(SQL_ATTR_PACKET_SIZE, reinterpret_cast<void*>(4096), 0);
    case Op::SET_ATTR_ISOLATION:
        return in_connection.SQLSetConnectAttr(SQL_ATTR_TXN_ISOLATION, reinterpret_cast<void*>(SQL_TXN_READ_COMMITTED),
                                               0);
    case Op::SET_ATTR_LOGIN_TIMEOUT:
        return in_connection.SQLSetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<void*>(7), 0);
    case Op::CANCEL:
        return in_connection.SQLCancelHandle();
    }
    return SQL_INVALID_HANDLE;
}
} // namespace ConnectionStateTestSupport

using namespace ConnectionStateTestSupport;

namespace
{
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
        Connection& connection = NewConnection();
        ConnectionStateManager& manager = connection.GetStateManager();
        if (c.needsData)
            manager.NotifyNeedData();
        if (c.connected)
            manager.NotifyConnected();
        for (int i = 0; i < c.statements; ++i)
            manager.NotifyStatementAllocated();
        for (int i = 0; i < c.cursors; ++i)
            manager.NotifyCursorOpened();
        if (c.manualTransaction)
        {
            connection.GetTransactionManager().SetAutoCommitEnabled(false);
            connection.GetTransactionManager().SetTransactionInProgress(true);
        }
        EXPECT_EQ(c.expected, StateOf(connection)) << c.pins;
        EXPECT_EQ(0 != c.cursors, manager.HasOpenCursors()) << c.pins;
        connection.GetTransactionManager().SetTransactionInProgress(false);
    }
}

TEST_F(ConnectionStateTest, CountsNeverGoBelowZero)
{
    Connection& connection = NewConnection();
    ConnectionStateManager& manager = connection.GetStateManager();
    struct Case
    {
        void (*call)(ConnectionStateManager&);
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
            ADD_FAILURE() << c.condition << ": no assertion";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_NE(std::string::npos, std::string(e.what()).find(c.condition)) << e.what();
        }
    }
    manager.NotifyStatementAllocated();
    EXPECT_THROW(manager.NotifyCursorClosed(1), std::runtime_error) << "no cursor is open";
    manager.NotifyStatementFreed(1);
    EXPECT_EQ(2, StateOf(connection));

    manager.NotifyConnected();
    manager.NotifyNeedData();
    manager.NotifyDisconnected();
    EXPECT_FALSE(manager.GetIsConnected());
    EXPECT_FALSE(manager.GetNeedsData()) << "a disconnect clears both flags";
}

TEST_F(ConnectionStateTest, StateTableOfTheCellsWithoutStatements)
{
    struct Case
    {
        int state;
        Op op;
        SQLRETURN code;
        const char* sqlState; // "" for no record
        int after;            // the state afterwards
        int disconnects;      // DSI Disconnect calls
        const char* pins;
    };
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
        const std::string where =
            "C" + std::to_string(c.state) + ", op " + std::to_string(static_cast<int>(c.op)) + ": " + c.pins;
        CountingConnection* dsi = nullptr;
        Connection& connection = ConnectionIn(c.state, &dsi);
        dsi->unsetKeys = {Ovrin::DSI::DSI_CONN_LOGIN_TIMEOUT, Ovrin::DSI::DSI_CONN_CURRENT_CATALOG};
        EXPECT_EQ(c.code, Call(connection, c.op)) << where;
        EXPECT_EQ(c.sqlState, SqlState(connection)) << where;
        EXPECT_EQ(c.after, StateOf(connection)) << where;
        EXPECT_EQ(c.disconnects, dsi->disconnects.load()) << where;
        EXPECT_EQ(0, dsi->onCancels.load()) << where << ": nothing cancelable was running";
    }
}

TEST_F(ConnectionStateTest, DisconnectForgetsTheConnectionString)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(4, &dsi);
    dsi->SetProperty(Ovrin::DSI::DSI_CONN_CONNECTION_STRING,
                     AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(L"DSN=x"))));
    ASSERT_EQ(SQL_SUCCESS, connection.SQLDisconnect());
    const Ovrin::DSI::DSIConnPropertyValue value = dsi->GetProperty(Ovrin::DSI::DSI_CONN_CONNECTION_STRING);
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
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, connection.SQLGetInfoW(SQL_NEED_LONG_DATA_LEN, buffer.data(),
                                                            static_cast<SQLSMALLINT>(DmText::Unit()), &length));
    EXPECT_EQ("01004", SqlState(connection));
    EXPECT_EQ(static_cast<SQLSMALLINT>(DmText::Unit()), length) << "the whole length in bytes";

    // Warnings only: a cut native text gives SQL_SUCCESS_WITH_INFO, an uncut one SQL_SUCCESS.
    DmText text("SELECT 1");
    std::vector<unsigned char> out(64 * 4, 0);
    SQLINTEGER outLength = 0;
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO,
              connection.SQLNativeSqlW(text.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()), 4, &outLength));
    EXPECT_EQ(8, outLength);
    EXPECT_EQ("SEL", DmText::Read(out));
    EXPECT_EQ(SQL_SUCCESS,
              connection.SQLNativeSqlW(text.Get(), SQL_NTS, reinterpret_cast<wchar_t*>(out.data()), 64, &outLength));
    EXPECT_EQ(0, RecordCount(connection)) << "every function starts with an empty list";

    // An error after a warning stays an error.
    EXPECT_EQ(SQL_ERROR, connection.SQLGetInfoW(SQL_DTC_TRANSITION_COST, buffer.data(), 8, &length));
    EXPECT_EQ("HYC00", SqlState(connection));
}

TEST_F(ConnectionStateTest, GetInfoAnswersItsOwnTypesAndRefusesUnknownOnes)
{
    Connection& connection = NewConnection();
    SQLUINTEGER value = 99;
    SQLSMALLINT length = 0;
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(10024, nullptr, 0, &length));
    EXPECT_EQ(4, length) << "pooling support: only the length is written";
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), &length));
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_SO_FORWARD_ONLY), value);
    EXPECT_EQ(4, length);

    EXPECT_EQ(SQL_ERROR, connection.SQLGetInfoW(SQL_DATA_SOURCE_NAME, &value, sizeof(value), &length));
    EXPECT_EQ("HY096", SqlState(connection)) << "no data source name before the first connect";
    EXPECT_NE(std::string::npos, Message(connection).find("2")) << Message(connection);
    EXPECT_EQ(SQL_ERROR, connection.SQLGetInfoW(9999, &value, sizeof(value), &length));
    EXPECT_EQ("HY096", SqlState(connection));
    EXPECT_NE(std::string::npos, Message(connection).find("9999")) << "the type in decimal: " << Message(connection);
}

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

TEST_F(ConnectionStateTest, AttributesAreRefusedWhileChildStatementsAreBusy)
{
    Connection& connection = ConnectionIn(4);
    connection.OnChildStatementStartAsync();
    EXPECT_EQ(SQL_ERROR, connection.SQLSetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<void*>(3), 0));
    EXPECT_EQ("HY010", SqlState(connection));
    connection.OnChildStatementFinishAsync();
    connection.OnChildStatementEnteringNeedData();
    EXPECT_EQ(SQL_ERROR, connection.SQLSetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<void*>(3), 0));
    connection.OnChildStatementExitingNeedData();
    EXPECT_EQ(SQL_SUCCESS, connection.SQLSetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<void*>(3), 0));

    EXPECT_THROW(connection.OnChildStatementFinishAsync(), std::runtime_error) << "no asynchronous child";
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
    SQLUINTEGER value = 9;
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetConnectAttr(SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr));
    EXPECT_EQ(static_cast<SQLUINTEGER>(SQL_AUTOCOMMIT_OFF), value);
}

TEST_F(ConnectionStateTest, EndTranChecksItsOriginAndCopiesToTheEnvironment)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(6, &dsi);
    EXPECT_EQ(SQL_ERROR, connection.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, &m_environment->GetDiagManager()));
    EXPECT_EQ("HY000", SqlState(connection)) << "a connection origin with the environment's diagnostics";
    EXPECT_EQ(SQL_ERROR, connection.SQLEndTran(SQL_HANDLE_ENV, SQL_COMMIT, nullptr));
    EXPECT_EQ("HY000", SqlState(connection)) << "an environment origin without them";
    EXPECT_EQ(6, StateOf(connection));

    dsi->failCommit = true;
    EXPECT_EQ(SQL_ERROR, connection.SQLEndTran(SQL_HANDLE_ENV, SQL_COMMIT, &m_environment->GetDiagManager()));
    EXPECT_EQ("HY000", SqlState(connection));
    EXPECT_TRUE(m_environment->GetDiagManager().HasError()) << "the record is copied to the environment";
    EXPECT_TRUE(connection.GetTransactionManager().IsInSuspendedState()) << "a general error suspends";

    Connection& idle = ConnectionIn(4);
    m_environment->GetDiagManager().Clear();
    EXPECT_EQ(SQL_SUCCESS, idle.SQLEndTran(SQL_HANDLE_ENV, SQL_COMMIT, &m_environment->GetDiagManager()));
    EXPECT_FALSE(m_environment->GetDiagManager().HasError() || m_environment->GetDiagManager().HasWarning())
        << "no transaction: nothing is copied";
}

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
    ASSERT_EQ(SQL_ERROR, connection.SQLEndTran(SQL_HANDLE_DBC, SQL_COMMIT, nullptr));
    ASSERT_TRUE(connection.GetTransactionManager().IsInSuspendedState());
    ASSERT_EQ(1, m_environment->GetTransactionCount());

    EXPECT_EQ(SQL_SUCCESS, connection.SQLDisconnect()) << SqlState(connection) << " " << Message(connection);
    EXPECT_EQ(1, dsi->disconnects.load());
    EXPECT_EQ(2, StateOf(connection));
    EXPECT_TRUE(connection.GetTransactionManager().GetAutoCommitEnabled());
    EXPECT_FALSE(connection.IsTransactionInProgress());
    EXPECT_EQ(0, m_environment->GetTransactionCount()) << "the environment no longer counts it";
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
    EXPECT_EQ(5, StateOf(connection));

    Connection& failing = ConnectionIn(6, &dsi);
    dsi->failCommit = true;
    EXPECT_EQ(SQL_ERROR, failing.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<void*>(SQL_AUTOCOMMIT_ON), 0));
    EXPECT_FALSE(failing.GetTransactionManager().GetAutoCommitEnabled()) << "nothing stored";
    EXPECT_TRUE(failing.GetTransactionManager().IsInSuspendedState()) << "the failed commit was classified";
}

TEST_F(ConnectionStateTest, CancelIsClearedByTheNextSectionAndKeepsDiagnostics)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(4, &dsi);
    std::vector<unsigned char> buffer(8, 0);
    ASSERT_EQ(SQL_SUCCESS_WITH_INFO, connection.SQLGetInfoW(SQL_NEED_LONG_DATA_LEN, buffer.data(),
                                                            static_cast<SQLSMALLINT>(DmText::Unit()), nullptr));
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, connection.SQLCancelHandle()) << "the previous warning is kept";
    EXPECT_EQ("01004", SqlState(connection));
    EXPECT_EQ(0, dsi->onCancels.load()) << "nothing was running";
    EXPECT_EQ(0, dsi->clearCancels.load());

    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, connection.SQLCancelHandle()) << "still kept";
    EXPECT_EQ(1, dsi->clearCancels.load()) << "a second cancel clears the pending one first";

    SQLUINTEGER value = 0;
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), nullptr));
    EXPECT_EQ(2, dsi->clearCancels.load()) << "the next section clears the pending cancel";
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), nullptr));
    EXPECT_EQ(2, dsi->clearCancels.load()) << "once";
}
} // namespace

namespace
{
TEST_F(ConnectionStateTest, AttributeRulesOfTheStates)
{
    struct Case
    {
        int state;
        bool transactions;       // SQL_TXN_CAPABLE is not SQL_TC_NONE
        const wchar_t* readOnly; // SQL_DATA_SOURCE_READ_ONLY
        SQLINTEGER attribute;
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
        dsi->SetProperty(Ovrin::DSI::DSI_CONN_TXN_CAPABLE,
                         AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(c.transactions ? 3 : 0)));
        dsi->SetProperty(Ovrin::DSI::DSI_CONN_DATA_SOURCE_READ_ONLY,
                         AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring(c.readOnly))));
        EXPECT_EQ(c.code, connection.SQLSetConnectAttr(c.attribute, reinterpret_cast<void*>(c.value), 0)) << c.pins;
        EXPECT_EQ(c.sqlState, SqlState(connection)) << c.pins;
        EXPECT_EQ(c.autocommitAfter, connection.GetTransactionManager().GetAutoCommitEnabled()) << c.pins;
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
    Connection& connection = ConnectionIn(5);
    connection.GetStateManager().NotifyCursorOpened();
    EXPECT_EQ(6, StateOf(connection)) << "an open cursor in autocommit mode";
    DmText catalog("other");
    EXPECT_EQ(SQL_ERROR, connection.SQLSetConnectAttr(SQL_ATTR_CURRENT_CATALOG, catalog.Get(), SQL_NTS));
    EXPECT_EQ("24000", SqlState(connection));
    std::vector<unsigned char> out(64 * 4, 0);
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetConnectAttr(SQL_ATTR_CURRENT_CATALOG, out.data(), 256, nullptr));
    EXPECT_EQ("main", DmText::Read(out)) << "unchanged";
    connection.GetStateManager().NotifyCursorClosed(1);
    EXPECT_EQ(5, StateOf(connection)) << "closing the cursor returns to C5";
}
} // namespace

namespace
{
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
    const auto* context = dynamic_cast<const Ovrin::DSI::IConnection::OdbcContext*>(dsi->GetDataAccessApiContext());
    ASSERT_NE(nullptr, context) << "the connection is the DSI connection's context";
    EXPECT_EQ(static_cast<EncodingType>(dsi->GetProperty(Ovrin::DSI::DSI_CONN_APP_CHAR_ENCODING)->GetInt16Value()),
              context->GetSqlCCharEncoding());
    EXPECT_EQ(ovrin_wstring::s_driverManagerEncoding, context->GetSqlCWCharEncoding());
}
/// How an execution case enters the connection.
enum class ExecOp
{
    EXECUTE,             // SQLExecute of "ROWCOUNT 3" prepared on the statement
    EXEC_DIRECT,         // SQLExecDirectW of "ROWCOUNT 3"
    EXEC_DIRECT_ROWS,    // SQLExecDirectW of "ROWS 2": a cursor opens
    EXEC_DIRECT_FAILING, // SQLExecDirectW of a command the data store refuses
    CATALOG              // ExecuteCatalogFunction(SQLTables)
};

/// in_prepare false: the statement of EXECUTE was prepared already.
SQLRETURN CallExecution(Connection& in_connection, Statement& in_statement, ExecOp in_op, bool in_prepare = true)
{
    DmText rowCount("ROWCOUNT 3");
    DmText rows("ROWS 2");
    DmText failing("ERROR 22012 division by zero");
    switch (in_op)
    {
    case ExecOp::EXECUTE:
        if (in_prepare)
        {
            EXPECT_EQ(SQL_SUCCESS, in_statement.SQLPrepareW(rowCount.Get(), SQL_NTS));
        }
        return in_connection.SQLExecute(&in_statement);
    case ExecOp::EXEC_DIRECT:
        return in_connection.SQLExecDirectW(&in_statement, rowCount.Get(), SQL_NTS);
    case ExecOp::EXEC_DIRECT_ROWS:
        return in_connection.SQLExecDirectW(&in_statement, rows.Get(), SQL_NTS);
    case ExecOp::EXEC_DIRECT_FAILING:
        return in_connection.SQLExecDirectW(&in_statement, failing.Get(), SQL_NTS);
    case ExecOp::CATALOG:
        return in_connection.ExecuteCatalogFunction(&in_statement, CATALOG_FUNCTION_TABLES,
                                                    {Variant(), Variant(), Variant(ovrin_wstring(L"%")), Variant()});
    }
    return SQL_INVALID_HANDLE;
}

TEST_F(ConnectionStateTest, ExecutionCellsOfTheStateTable)
{
    struct Case
    {
        int state;         // 2 to 6; 6 is a manual-commit transaction already open
        bool manualCommit; // autocommit off (states 5 and 6)
        ExecOp op;
        SQLRETURN code;        // returned through the connection
        const char* connState; // SQLSTATE on the connection, "" for none
        bool executed;         // the statement ran
        unsigned begins;       // transactions the data store was asked to begin
        int stateAfter;
        const char* pins;
    };
    const Case cases[] = {
        {2, false, ExecOp::EXECUTE, SQL_INVALID_HANDLE, "", false, 0, 2, "C2: no statement can exist"},
        {2, false, ExecOp::EXEC_DIRECT, SQL_INVALID_HANDLE, "", false, 0, 2, "C2 direct"},
        {2, false, ExecOp::CATALOG, SQL_ERROR, "HY010", false, 0, 2, "C2 catalog: function sequence error"},
        {3, false, ExecOp::EXECUTE, SQL_INVALID_HANDLE, "", false, 0, 3, "C3"},
        {3, false, ExecOp::EXEC_DIRECT, SQL_INVALID_HANDLE, "", false, 0, 3, "C3 direct"},
        {3, false, ExecOp::CATALOG, SQL_ERROR, "HY010", false, 0, 3, "C3 catalog"},
        {4, false, ExecOp::EXECUTE, SQL_INVALID_HANDLE, "", false, 0, 4, "C4"},
        {4, false, ExecOp::EXEC_DIRECT, SQL_INVALID_HANDLE, "", false, 0, 4, "C4 direct"},
        {4, false, ExecOp::CATALOG, SQL_ERROR, "HY010", false, 0, 4, "C4 catalog"},
        {5, false, ExecOp::EXECUTE, SQL_SUCCESS, "", true, 0, 5, "C5 autocommit: no transaction begins"},
        {5, false, ExecOp::EXEC_DIRECT, SQL_SUCCESS, "", true, 0, 5, "C5 autocommit direct"},
        {5, false, ExecOp::EXEC_DIRECT_ROWS, SQL_SUCCESS, "", true, 0, 6, "C5 autocommit: an open cursor is C6"},
        {5, false, ExecOp::EXEC_DIRECT_FAILING, SQL_ERROR, "", false, 0, 5,
         "the statement's failure is returned; its record stays on the statement"},
        {5, false, ExecOp::CATALOG, SQL_SUCCESS, "", true, 0, 6, "C5 autocommit catalog: its cursor is C6"},
        {5, true, ExecOp::EXECUTE, SQL_SUCCESS, "", true, 1, 6, "C5 manual commit: the execution begins one"},
        {5, true, ExecOp::EXEC_DIRECT, SQL_SUCCESS, "", true, 1, 6, "C5 manual commit direct"},
        {5, true, ExecOp::EXEC_DIRECT_FAILING, SQL_ERROR, "", false, 1, 6,
         "a failed execution leaves the begun transaction open"},
        {5, true, ExecOp::CATALOG, SQL_SUCCESS, "", true, 1, 6, "C5 manual commit catalog begins one too"},
        {6, true, ExecOp::EXECUTE, SQL_SUCCESS, "", true, 1, 6, "C6: the open transaction is used"},
        {6, true, ExecOp::EXEC_DIRECT, SQL_SUCCESS, "", true, 1, 6, "C6 direct"},
        {6, true, ExecOp::CATALOG, SQL_SUCCESS, "", true, 1, 6, "C6 catalog"},
    };
    for (const Case& c : cases)
    {
        const std::string pins = std::to_string(c.state) + " " + c.pins;
        CountingConnection* dsi = nullptr;
        Connection& connection = ConnectionIn(c.state >= 5 ? 4 : c.state, &dsi);
        Statement* statement = nullptr;
        if (c.state >= 5)
        {
            if (c.manualCommit)
            {
                ASSERT_EQ(SQL_SUCCESS, connection.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT,
                                                                    reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), 0));
            }
            statement = AllocStatementOn(connection);
            if (6 == c.state)
            {
                ASSERT_TRUE(connection.BeginTransaction()) << pins;
            }
        }
        else
        {
            // No statement of this connection can exist: one of another connection stands in.
            statement = AllocStatementOn(ConnectionIn(4));
        }
        ASSERT_NE(nullptr, statement) << pins;
        ASSERT_EQ(c.state, StateOf(connection)) << pins;
        EXPECT_EQ(c.code, CallExecution(connection, *statement, c.op)) << pins;
        EXPECT_EQ(c.connState, SqlState(connection)) << pins << ": " << Message(connection);
        EXPECT_EQ(c.executed, Executed(*statement)) << pins;
        EXPECT_EQ(c.begins, dsi->GetTransactionState().begins) << pins;
        EXPECT_EQ(c.stateAfter, StateOf(connection)) << pins;
        EXPECT_FALSE(connection.IsInCancelableFunction()) << pins << ": the execution flag is down again";
    }
}

TEST_F(ConnectionStateTest, AFailedBeginRefusesTheExecutionOnTheStatement)
{
    const ExecOp ops[] = {ExecOp::EXECUTE, ExecOp::EXEC_DIRECT, ExecOp::CATALOG};
    for (ExecOp op : ops)
    {
        const int pins = static_cast<int>(op);
        CountingConnection* dsi = nullptr;
        Connection& connection = ConnectionIn(4, &dsi);
        ASSERT_EQ(SQL_SUCCESS,
                  connection.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT, reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), 0));
        Statement* statement = AllocStatementOn(connection);
        if (ExecOp::EXECUTE == op)
        {
            // Preparing asks for a transaction too: it happens before the data store refuses to begin one.
            DmText rowCount("ROWCOUNT 3");
            ASSERT_EQ(SQL_SUCCESS, statement->SQLPrepareW(rowCount.Get(), SQL_NTS));
            ASSERT_TRUE(connection.IsTransactionInProgress());
            ASSERT_EQ(SQL_SUCCESS, connection.SQLEndTran(SQL_HANDLE_DBC, SQL_ROLLBACK, nullptr));
        }
        dsi->failBegin = true;
        EXPECT_EQ(SQL_ERROR, CallExecution(connection, *statement, op, false)) << pins;
        EXPECT_EQ(0, RecordCount(connection)) << pins << ": the reason is on the statement";
        SQLINTEGER count = 0;
        statement->GetDiagManager().SQLGetDiagFieldW(0, SQL_DIAG_NUMBER, &count, 0, nullptr);
        EXPECT_EQ(1, count) << pins;
        EXPECT_FALSE(Executed(*statement)) << pins << ": not executed";
        EXPECT_FALSE(connection.IsTransactionInProgress()) << pins;
        EXPECT_EQ(5, StateOf(connection)) << pins;
    }
}

TEST_F(ConnectionStateTest, DisconnectInAutocommitModeClosesTheOpenCursorsFirst)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(4, &dsi);
    Statement* withCursor = AllocStatementOn(connection);
    Statement* withoutCursor = AllocStatementOn(connection);
    DmText rows("ROWS 2");
    ASSERT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(withCursor, rows.Get(), SQL_NTS));
    ASSERT_EQ(6, StateOf(connection)) << "an open cursor in autocommit mode";
    ASSERT_TRUE(withCursor->HasCursor());
    ASSERT_FALSE(withoutCursor->HasCursor());

    connection.CloseOpenCursors();
    EXPECT_FALSE(withCursor->HasCursor());
    EXPECT_FALSE(connection.HasOpenCursors());
    EXPECT_EQ(5, StateOf(connection)) << "the cursors are closed; the statements stay";

    ASSERT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(withCursor, rows.Get(), SQL_NTS));
    ASSERT_EQ(6, StateOf(connection));
    EXPECT_EQ(SQL_SUCCESS, connection.SQLDisconnect()) << SqlState(connection) << ": " << Message(connection);
    EXPECT_EQ(2, StateOf(connection)) << "closed, the statements deleted, disconnected";
    EXPECT_EQ(1, dsi->disconnects.load());
}
TEST_F(ConnectionStateTest, AnExecutionLeavesAPendingCancelPending)
{
    CountingConnection* dsi = nullptr;
    Connection& connection = ConnectionIn(4, &dsi);
    Statement* statement = AllocStatementOn(connection);
    ASSERT_EQ(SQL_SUCCESS, connection.SQLCancelHandle());
    EXPECT_EQ(0, dsi->onCancels.load()) << "nothing was running";
    DmText rowCount("ROWCOUNT 3");
    EXPECT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(statement, rowCount.Get(), SQL_NTS));
    EXPECT_EQ(0, dsi->clearCancels.load()) << "an execution only raises the cancelable flag";
    SQLINTEGER value = 0;
    EXPECT_EQ(SQL_SUCCESS, connection.SQLGetInfoW(SQL_SCROLL_OPTIONS, &value, sizeof(value), nullptr));
    EXPECT_EQ(1, dsi->clearCancels.load()) << "the next section clears it";
}
} // namespace

namespace
{
/// ConnectionStateTest with every record of the log written (level 6).
class ConnectionStateLoggingTest : public ConnectionStateTest
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartEnvironment(SQL_OV_ODBC3, {{"LogLevel", "6"}})); }

    std::string LogText() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_logs.Path()))
        {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path());
            std::stringstream content;
            content << file.rdbuf();
            text += content.str();
        }
        return text;
    }
};

// A catalog call's information record names the function and lists its arguments: strings quoted, a null string
// NULL, numbers bare, a NUL inside a string written as backslash and zero.
TEST_F(ConnectionStateLoggingTest, CatalogCallsAreLoggedWithTheirArguments)
{
    Connection& connection = ConnectionIn(4);
    Statement* statement = AllocStatementOn(connection);
    ASSERT_NE(nullptr, statement);
    connection.ExecuteCatalogFunction(statement, CATALOG_FUNCTION_TABLES,
                                      {Variant(ovrin_wstring(L"cat")), Variant(ovrin_wstring()), Variant(short{5}),
                                       Variant(ovrin_wstring(L"a\0b", 3))});
    EXPECT_NE(std::string::npos, LogText().find("SQLTables(\"cat\", NULL, 5, \"a\\0b\")")) << LogText();
}

// C5 and C6 write their own entry line before the shared execution's.
TEST_F(ConnectionStateLoggingTest, ExecutionsEnterThroughTheCurrentState)
{
    Connection& connection = ConnectionIn(4);
    Statement* statement = AllocStatementOn(connection);
    ASSERT_NE(nullptr, statement);
    DmText rows("ROWS 2");
    ASSERT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(statement, rows.Get(), SQL_NTS));
    ASSERT_EQ(6, StateOf(connection)) << "an open cursor";
    DmText count("ROWCOUNT 1");
    Statement* second = AllocStatementOn(connection);
    ASSERT_NE(nullptr, second);
    ASSERT_EQ(SQL_SUCCESS, connection.SQLExecDirectW(second, count.Get(), SQL_NTS));
    const std::string log = LogText();
    for (const char* state : {"ConnectionState5", "ConnectionState6"})
    {
        const std::size_t entry = log.find(std::string(state) + "::SQLExecDirectW: +++++ enter");
        EXPECT_NE(std::string::npos, entry) << state << "\n" << log;
    }
}
} // namespace
