// ConnectionState3: C3's refusals and the abandoned browse.
#include "ODBC/Connection/ConnectionState3.h"

#include "DSI/IConnection.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/ConnectionSettings/ConnectionSettings.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/Assertions.h"
#include "Support/AutoPtr.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr const char* STATE3_CLASS = "ConnectionState3";

} // namespace

ConnectionState3::~ConnectionState3() = default;

SQLRETURN ConnectionState3::SQLAllocHandle(Connection& in_connection, SQLSMALLINT in_handleType, void*, void**)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState3", "SQLAllocHandle");
    // Does not return; the handle type alone selects the error, as in C2.
    RefuseAllocation(in_handleType);
}

SQLRETURN ConnectionState3::SQLFreeHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState3", "SQLFreeHandle");
    return FreeWithoutStatements(in_connection, in_handleType, in_handle);
}

SQLRETURN ConnectionState3::SQLBrowseConnectW(Connection& in_connection, wchar_t* in_connStr, SQLSMALLINT in_length,
                                              wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                              SQLSMALLINT* out_length)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLBrowseConnectW");
    // Repeated on each step, since a browse must not open a dialog at any point.
    in_connection.GetDSIConnection()->SetAppDialogInfo(false, nullptr);
    ovrin_wstring connStr;
    Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
        reinterpret_cast<const unsigned char*>(in_connStr), in_length, false, connStr, false);
    // Left on the connection by the step that returned SQL_NEED_DATA. The connection owns it, so
    // the changes below carry over to the next step.
    ConnectionSettings* settings = in_connection.GetSettings();
    OVRIN_ASSERT(settings);
    // Taken before the new attributes are merged, so it holds exactly what the previous step asked
    // for and can be restored after a refused login.
    const AutoPtr<ConnectionSettings> backup = settings->Clone();
    OVRIN_ASSERT(!settings->IsSettingClear());
    bool truncated = false;
    // The attributes did not answer what was asked: the current list is written again and the
    // browse stays where it is, with no connection attempt.
    if (!settings->AddAdditionalSettings(&in_connection, connStr))
    {
        settings->GetResultConnectionString(in_connection, truncated, out_connStr, in_bufferLength, out_length);
        return SQL_NEED_DATA;
    }
    settings->UpdateSettings(&in_connection);
    // Only an incomplete string asks for more. A complete one that was cut goes on to connect and
    // is reported afterwards, whereas the first step in ConnectionState2 would stop on it.
    if (!settings->GetResultConnectionString(in_connection, truncated, out_connStr, in_bufferLength, out_length))
    {
        if (truncated)
            PostTruncationWarning(in_connection);
        return SQL_NEED_DATA;
    }
    try
    {
        in_connection.CompleteConnection(*settings);
    }
    catch (const ErrorException& e)
    {
        // Other errors leave at once, without going back to the backup.
        if (DIAG_INVALID_AUTH_SPEC != e.GetStateKey())
            throw;
        *settings = *backup;
        // The restored settings already hold the previous step's questions, so the string is
        // rewritten without another UpdateSettings. If that step asked for a password, the
        // application is asked for it again.
        settings->GetResultConnectionString(in_connection, truncated, out_connStr, in_bufferLength, out_length);
        // The exception ends here, so the post is what tells the application that the login was
        // refused; the result remains SQL_NEED_DATA and the browse can continue.
        in_connection.GetDiagManager().PostError(e);
        if (truncated)
            PostTruncationWarning(in_connection);
        return SQL_NEED_DATA;
    }
    // The connection is established by now, so a cut string is only a warning.
    if (truncated)
    {
        PostTruncationWarning(in_connection);
        return SQL_SUCCESS_WITH_INFO;
    }
    // Catches an error that was posted during the connect without being thrown.
    return in_connection.GetDiagManager().HasError() ? SQL_ERROR : SQL_SUCCESS;
}

SQLRETURN ConnectionState3::SQLDisconnect(Connection& in_connection)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLDisconnect");
    // The same helper ends an established connection, so an abandoned browse also makes the DSI
    // connection forget its connection string.
    return Disconnect(in_connection);
}

SQLRETURN ConnectionState3::SQLGetFunctions(Connection& in_connection, SQLUSMALLINT, SQLUSMALLINT*)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLGetFunctions");
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}

void ConnectionState3::SQLNativeSqlW(Connection& in_connection, wchar_t*, SQLINTEGER, wchar_t*, SQLINTEGER, SQLINTEGER*)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLNativeSqlW");
    throw ErrorException(DIAG_CONN_DOES_NOT_EXIST, ODBC_ERROR, Msg::ODBC::NoEstConn);
}

// Refused for every attribute without asking the store, so even a value set before the browse
// began cannot be read until the browse ends. C2 does answer from the store.
SQLRETURN ConnectionState3::SQLGetConnectAttr(Connection& in_connection, SQLINTEGER, void*, SQLINTEGER, SQLINTEGER*)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLGetConnectAttr");
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}

// Nothing is stored while the browse is open; attributes have to be set before its first step or
// after it ends.
void ConnectionState3::SQLSetConnectAttr(Connection& in_connection, SQLINTEGER, void*, SQLINTEGER)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLSetConnectAttr");
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}
} // namespace ODBC
} // namespace Ovrin
