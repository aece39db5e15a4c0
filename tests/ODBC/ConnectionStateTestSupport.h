// Test support of the connection-state suites: the in-memory connection counting the calls the connection's frame
// and states make, the fixture that makes connections in each state, and the connection functions a state-table
// case calls.
#pragma once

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

namespace ConnectionStateTestSupport
{
using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

/// The in-memory connection with counts of the calls the connection's frame and states make, failures on request,
/// properties without a value on request, and a disconnect that rolls an open transaction back without reporting
/// it (the in-memory connection reports it, which the ODBC layer refuses outside an execution).
class CountingConnection : public Ovrin::MemoryDriver::MemConnection
{
public:
    // Chooses how ToNativeSQL ends: NONE lets the call through, and each other value makes it
    // throw the matching standard exception, neither of which is an ErrorException.
    enum class NativeFailure
    {
        NONE,
        BAD_ALLOC,
        RUNTIME_ERROR
    };

    using MemConnection::MemConnection;

    // Only counts. The base method is not called, so a cancel leaves the in-memory connection
    // untouched; ClearCancel works the same way.
    void OnCancel() override { ++onCancels; }
    void ClearCancel() override { ++clearCancels; }
    void Disconnect() override
    {
        ++disconnects;
        // The base must have no listener while it disconnects, or the rollback of an open
        // transaction would be reported. The base method is called directly because the override
        // would overwrite m_listener with null, leaving nothing to restore below.
        MemConnection::RegisterTransactionStateListener(nullptr);
        MemConnection::Disconnect();
        // Puts the remembered listener back, so transactions after a later connect are reported
        // again.
        MemConnection::RegisterTransactionStateListener(m_listener);
    }
    // Keeps a copy of the pointer on its way to the base, since Disconnect needs it to restore the
    // registration.
    void RegisterTransactionStateListener(Ovrin::DSI::ITransactionStateListener* in_listener) override
    {
        m_listener = in_listener;
        MemConnection::RegisterTransactionStateListener(in_listener);
    }
    // A key listed in unsetKeys yields a null value even if the base has one; any other key is
    // answered by the base.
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
        // Throws before the base is reached, so a failed begin leaves no transaction open in the
        // in-memory connection.
        if (failBegin)
            throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, ovrin_wstring(L"GenErr1"));
        MemConnection::BeginTransaction();
    }
    void Commit() override
    {
        // Throws before the base commits, so the open transaction is still there after the
        // failure. The flag stays set until the test clears it, so a repeated commit fails too.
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
        // Counts only calls that get past the requested failures; a call that throws above leaves
        // the counter unchanged.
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
    // Not owned. It holds whatever was registered last, null included.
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
        // Releases the fixture's hold on its connections before the environment they belong to is
        // stopped.
        m_connections.clear();
        StopEnvironment();
    }

    /// A new connection in C2; out_dsi is its DSI connection.
    Connection& NewConnection(CountingConnection** out_dsi = nullptr) { return NewConnectionAround(out_dsi); }

    /// Brings a new connection into the state (2 to 6) the way the functions around it would: a browse that needs
    /// data (C3), a connect (C4), a statement counted (C5), a manual transaction begun (C6).
    Connection& ConnectionIn(int in_state, CountingConnection** out_dsi = nullptr)
    {
        // The steps below build on each other: 2 takes none, 3 only the need-data notice, 4
        // connects, 5 also counts a statement, and 6 does all that 5 does and then begins a
        // transaction.
        Connection& connection = NewConnection(out_dsi);
        if (3 == in_state)
            connection.GetStateManager().NotifyNeedData();
        if (in_state >= 4)
        {
            VariantMap settings;
            settings.emplace(ovrin_wstring(L"Database"), Variant(ovrin_wstring(L"main")));
            // Connects the DSI connection directly, without SQLConnectW or a data source. The
            // state manager learns nothing from this, hence the notification that follows.
            connection.GetDSIConnection()->Connect(settings);
            connection.GetStateManager().NotifyConnected();
        }
        if (in_state >= 5)
            connection.GetStateManager().NotifyStatementAllocated();
        if (6 == in_state)
        {
            // Manual commit has to be on before the transaction is begun. The attribute is an
            // integer, so its value travels in the pointer argument itself.
            EXPECT_EQ(SQL_SUCCESS, connection.SQLSetConnectAttr(SQL_ATTR_AUTOCOMMIT,
                                                                reinterpret_cast<void*>(SQL_AUTOCOMMIT_OFF), 0));
            EXPECT_TRUE(connection.BeginTransaction());
        }
        // A mismatch is recorded as a failure but does not stop the test; the caller still
        // receives the connection.
        EXPECT_EQ(in_state, StateOf(connection));
        return connection;
    }

    /// The SQLSTATE of the record, "" without one.
    static std::string SqlState(Connection& in_connection, SQLSMALLINT in_record = 1)
    {
        // Five characters and a terminator at up to four bytes each, which is enough for UTF-16
        // and UTF-32 driver-manager text alike. DmText::Read turns the bytes back into a narrow
        // string.
        std::vector<unsigned char> state(6 * 4, 0);
        if (!SQL_SUCCEEDED(in_connection.GetDiagManager().SQLGetDiagRecW(
                in_record, reinterpret_cast<wchar_t*>(state.data()), nullptr, nullptr, 0, nullptr)))
            return "";
        return DmText::Read(state);
    }

    /// The message text of the record, "" without one.
    static std::string Message(Connection& in_connection, SQLSMALLINT in_record = 1)
    {
        // The call is told 1000 characters, at most 4000 of these 4096 zeroed bytes, so zeros
        // remain behind the text. A longer message is cut, and SQL_SUCCEEDED accepts that result
        // too.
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
        // Maps the handle back to the driver's Statement object. A failed allocation is only
        // recorded above, so this line still runs then.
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
        // Record 0 is the diagnostic header, which holds the number of records. The start value -1
        // tells a count that was never written from a true count of 0.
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
    // Passes 5 as completion type, which is neither SQL_COMMIT (0) nor SQL_ROLLBACK (1).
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

// Makes one call with fixed arguments and hands back only its return code. The output buffers are
// local and dropped, so a case checks effects through the connection, its diagnostics or the
// counters.
inline SQLRETURN Call(Connection& in_connection, Op in_op)
{
    // The same text serves as connection string, data source name, SQL text and translation
    // library name, depending on the operation.
    DmText in("DSN=x");
    // Room for 256 characters of up to four bytes, matching the length of 256 given to the
    // functions that count in characters.
    std::vector<unsigned char> out(256 * 4, 0);
    auto* outText = reinterpret_cast<wchar_t*>(out.data());
    SQLSMALLINT outLength = 0;
    // SQL_API_ALL_FUNCTIONS fills an array of 100 elements, so this must not be made smaller.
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
        // SQLGetConnectAttr takes its length in bytes, so this offers 256 of the buffer's 1024
        // bytes.
        return in_connection.SQLGetConnectAttr(SQL_ATTR_CURRENT_CATALOG, outText, 256, nullptr);
    case Op::GET_ATTR_AUTOCOMMIT:
        return in_connection.SQLGetConnectAttr(SQL_ATTR_AUTOCOMMIT, &value, 0, nullptr);
    case Op::SET_ATTR_TRANSLATE_LIB:
        return in_connection.SQLSetConnectAttr(SQL_ATTR_TRANSLATE_LIB, in.Get(), SQL_NTS);
    case Op::SET_ATTR_PACKET_SIZE:
        // Integer attributes carry the value in the pointer argument: 4096 here is the packet
        // size, not an address, and the length of 0 plays no part.
        return in_connection.SQLSetConnectAttr(SQL_ATTR_PACKET_SIZE, reinterpret_cast<void*>(4096), 0);
    case Op::SET_ATTR_ISOLATION:
        return in_connection.SQLSetConnectAttr(SQL_ATTR_TXN_ISOLATION, reinterpret_cast<void*>(SQL_TXN_READ_COMMITTED),
                                               0);
    case Op::SET_ATTR_LOGIN_TIMEOUT:
        return in_connection.SQLSetConnectAttr(SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<void*>(7), 0);
    case Op::CANCEL:
        return in_connection.SQLCancelHandle();
    }
    // Reached only by a value outside the enumeration, as each enumerator returns from its own
    // case; a new one needs a case above.
    return SQL_INVALID_HANDLE;
}
} // namespace ConnectionStateTestSupport
