// ConnectionState2: C2's refusals and its attribute rules before connecting.
#include "ODBC/Connection/ConnectionState2.h"

#include "DSI/DSIPropertyKeys.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/ODBCSemantics.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/ConnectionSettings/ConnectionSettings.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ICU/IODBCStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/SQLState.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr const char* STATE2_CLASS = "ConnectionState2";

/// The SQLSTATE of a data source that cannot be found; no DiagState carries it.
constexpr const char* DATA_SOURCE_NOT_FOUND = "IM002";

/// SQLConnect, SQLDriverConnect and a browse connect as the driver's semantics are told of them.
enum ConnectionMethod
{
    // The enumerator goes unchanged to the DSI semantics object, so renumbering these changes what
    // that object is told.
    BROWSE_CONNECT = 0,
    CONNECT = 1,
    DRIVER_CONNECT = 2
};

// Turns text from the driver manager into the internal string type. The length is handed on
// untouched, so SQL_NTS is left for the converter to interpret. There is no null check here: the
// two functions that take a connection string refuse null before they call it.
ovrin_wstring FromDriverManager(const wchar_t* in_text, SQLSMALLINT in_length)
{
    ovrin_wstring text;
    Platform::GetInstance()->GetODBCStringConverter()->ConvertSQLWCHARCharsToWString(
        reinterpret_cast<const unsigned char*>(in_text), in_length, false, text, false);
    return text;
}

// Each connect function calls this before it builds its settings. Browse and driver connect call
// it after their null check, so a null connection string is never announced; SQLConnectW calls it
// before looking at the name, so an attempt with an empty name is.
void NotifyConnectionMethod(Connection& in_connection, ConnectionMethod in_method)
{
    Driver::GetDriverUnchecked()->GetSemantics()->NotifyConnectionMethod(*in_connection.GetDSIConnection(), in_method);
}

/// Driver property 34: whether SQLConnect and a no-prompt driver connect ask what is missing before connecting.
bool ChecksSettingsBeforeConnecting(Connection& in_connection)
{
    const AttributeData* value =
        in_connection.GetParentEnvironment()->GetDSIEnvironment()->GetParentDriver()->GetProperty(
            DSI::DSI_DRIVER_MERGE_CONNECT_SETTINGS);
    // An absent property counts as off, the same as 0; any other value, such as 1, is on.
    return value && 0 != value->GetUInt32Value();
}

/// Posts 28000 "CredentialMissing" when credentials are missing and returns 08001 "UnableToEstConn" with every
/// missing key.
ErrorException GetAndPostErrorsOnCannotConnect(ConnectionSettings& in_settings, Connection& in_connection)
{
    // The two errors leave by different routes: the credentials error is posted here, the general
    // one is returned so that the caller chooses between throwing and posting it. With only the
    // password missing, the application sees 28000 first and 08001 after it.
    const ovrin_wstring credentials = in_settings.GetMissingCredentialsAsString(in_connection);
    if (0 != credentials.GetLength())
    {
        in_connection.GetDiagManager().PostError(
            ErrorException(DIAG_INVALID_AUTH_SPEC, ODBC_ERROR, Msg::ODBC::CredentialMissing,
                           MakeMessageParams(Msg::ODBC::CredentialMissing, credentials)));
    }
    // Built even when no credentials are missing, since some other required setting may be the one
    // that is absent.
    return ErrorException(
        DIAG_CLIENT_CANT_CONNECT, ODBC_ERROR, Msg::ODBC::UnableToEstConn,
        MakeMessageParams(Msg::ODBC::UnableToEstConn, in_settings.GetMissingRequiredSettingsAsString()));
}

/// The error check after a connect: SQL_ERROR when an error was posted since the frame cleared the diagnostics.
SQLRETURN ErrorCheck(Connection& in_connection, SQLRETURN in_result)
{
    // An error can be posted without being thrown, and a plain success code would then hide it. It
    // also outranks a warning result: SQL_SUCCESS_WITH_INFO becomes SQL_ERROR.
    return in_connection.GetDiagManager().HasError() ? SQL_ERROR : in_result;
}

/// Attributes whose missing value is reported as no data before connecting.
bool MayBeUnsetBeforeConnecting(SQLINTEGER in_attribute)
{
    // SQLGetConnectAttr uses this to choose the error. An unset SQL_ATTR_LOGIN_TIMEOUT stays "no
    // data", while an attribute that falls to the default, such as SQL_ATTR_CURRENT_CATALOG,
    // becomes 08003.
    switch (in_attribute)
    {
    case SQL_ATTR_ACCESS_MODE:
    case SQL_ATTR_AUTOCOMMIT:
    case SQL_ATTR_LOGIN_TIMEOUT:
    case SQL_ATTR_TRACE:
    case SQL_ATTR_TRACEFILE:
    case SQL_ATTR_ODBC_CURSORS:
        return true;
    default:
        return false;
    }
}
} // namespace

ConnectionState2::~ConnectionState2() = default;

SQLRETURN ConnectionState2::SQLAllocHandle(Connection& in_connection, SQLSMALLINT in_handleType, void*, void**)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState2", "SQLAllocHandle");
    // Does not return, so no result is needed after it and the output handle stays unwritten.
    RefuseAllocation(in_handleType);
}

SQLRETURN ConnectionState2::SQLFreeHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), "ConnectionState2", "SQLFreeHandle");
    return FreeWithoutStatements(in_connection, in_handleType, in_handle);
}

SQLRETURN ConnectionState2::SQLBrowseConnectW(Connection& in_connection, wchar_t* in_connStr, SQLSMALLINT in_length,
                                              wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                              SQLSMALLINT* out_length)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLBrowseConnectW");
    // Checked before the notification and before anything on the DSI connection is changed.
    if (!in_connStr)
        throw ODBCInternalException(Msg::ODBC::InvalidConnStr);
    NotifyConnectionMethod(in_connection, BROWSE_CONNECT);
    const ovrin_wstring connStr = FromDriverManager(in_connStr, in_length);
    DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
    // A browse asks through its result string, so the DSI connection is told that no dialog is
    // allowed and gets no window.
    dsiConnection->SetAppDialogInfo(false, nullptr);
    // Held on the heap because the settings may outlive this call: needMoreData hands them to the
    // connection, and on the other paths they are freed here.
    AutoPtr<ConnectionSettings> settings(new ConnectionSettings(connStr, in_connection));
    settings->UpdateSettings(&in_connection);
    bool truncated = false;
    // The step ends asking for more: the result string is written (01004 when cut) and the connection keeps the
    // settings for the next step.
    auto needMoreData = [&]() -> SQLRETURN
    {
        // The flag is captured by reference, so this sees the outcome of the latest
        // GetResultConnectionString and not the value at the time the lambda was made.
        if (truncated)
            PostTruncationWarning(in_connection);
        // Ownership moves to the connection, where ConnectionState3 picks the settings up for the
        // next step. The local pointer must not be used afterwards, so this has to be the last act
        // of the step.
        in_connection.SetSettings(std::move(settings));
        return SQL_NEED_DATA;
    };
    // For use after settings were removed: what is still needed is worked out again first, and the
    // output buffer is then rewritten to ask for it.
    auto rewriteAndNeedMoreData = [&]() -> SQLRETURN
    {
        settings->UpdateSettings(&in_connection);
        settings->GetResultConnectionString(in_connection, truncated, out_connStr, in_bufferLength, out_length);
        return needMoreData();
    };
    // Looks for a record posted earlier in this step, while the settings were built or updated. A
    // connection string with an invalid attribute does not fail the browse; it starts the
    // questions again from the DSN or driver alone.
    if (in_connection.GetDiagManager().HasRecordWithODBC3xState(SQLState(DIAG_INVALID_CONN_STR_ATTR)))
    {
        settings->RemoveExceptDSNOrDriver();
        return rewriteAndNeedMoreData();
    }
    const bool complete =
        settings->GetResultConnectionString(in_connection, truncated, out_connStr, in_bufferLength, out_length);
    // A complete but cut string also stops here, before connecting. With a 60-character result and
    // a 20-character buffer the application gets SQL_NEED_DATA and 01004, and the connection is
    // left to a later step. SQLDriverConnectW differs: it connects and only warns.
    if (!complete || truncated)
        return needMoreData();
    try
    {
        // Passed by reference while the local pointer keeps ownership, because the handler below
        // still needs the settings.
        in_connection.CompleteConnection(*settings);
    }
    catch (const ErrorException& e)
    {
        // Only refused credentials can be put right by asking again; every other failure ends the
        // browse with its own error.
        if (DIAG_INVALID_AUTH_SPEC != e.GetStateKey())
            throw;
        // The exception stops here, so without this post the application would not learn why it is
        // asked again. The step still returns SQL_NEED_DATA, since this path does not pass through
        // ErrorCheck.
        in_connection.GetDiagManager().PostError(e);
        // Without the removal the refused user and password would still count as given and would
        // not be asked for.
        settings->RemoveUidPwdSettings();
        return rewriteAndNeedMoreData();
    }
    return ErrorCheck(in_connection, SQL_SUCCESS);
}

SQLRETURN ConnectionState2::SQLConnectW(Connection& in_connection, wchar_t* in_serverName,
                                        SQLSMALLINT in_serverNameLength, wchar_t* in_userName,
                                        SQLSMALLINT in_userNameLength, wchar_t* in_authentication,
                                        SQLSMALLINT in_authenticationLength)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLConnectW");
    NotifyConnectionMethod(in_connection, CONNECT);
    const ovrin_wstring dsn = FromDriverManager(in_serverName, in_serverNameLength);
    // Tested on the converted text, so a length of 0 and an empty terminated string are refused
    // alike.
    if (0 == dsn.GetLength())
        throw ErrorException(SQLState(DATA_SOURCE_NOT_FOUND), ODBC_ERROR, Msg::ODBC::InvalidDSN);
    const ovrin_wstring uid = FromDriverManager(in_userName, in_userNameLength);
    const ovrin_wstring pwd = FromDriverManager(in_authentication, in_authenticationLength);
    in_connection.GetDSIConnection()->SetAppDialogInfo(false, nullptr);
    ConnectionSettings settings(dsn, uid, pwd, in_connection);
    // When the property is off, nothing is checked here and CompleteConnection works with the
    // settings as they are.
    if (ChecksSettingsBeforeConnecting(in_connection))
    {
        settings.UpdateSettings(&in_connection);
        if (!settings.IsRequiredUnknownSettingsEmpty())
        {
            // Names all missing keys in one 08001 error; unlike a no-prompt driver connect, it
            // posts no separate 28000 for credentials.
            throw ErrorException(
                DIAG_CLIENT_CANT_CONNECT, ODBC_ERROR, Msg::ODBC::UnableToEstConn,
                MakeMessageParams(Msg::ODBC::UnableToEstConn, settings.GetMissingRequiredSettingsAsString()));
        }
    }
    in_connection.CompleteConnection(settings);
    return ErrorCheck(in_connection, SQL_SUCCESS);
}

// Works in three stages: decide whether a dialog is needed, let the dialog fill the settings if
// so, then write the completed string and connect.
SQLRETURN ConnectionState2::SQLDriverConnectW(Connection& in_connection, void* in_windowHandle, wchar_t* in_connStr,
                                              SQLSMALLINT in_length, wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                              SQLSMALLINT* out_length, SQLUSMALLINT in_driverCompletion)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLDriverConnectW");
    if (!in_connStr)
        throw ODBCInternalException(Msg::ODBC::InvalidConnStr);
    NotifyConnectionMethod(in_connection, DRIVER_CONNECT);
    DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
    // Every mode except SQL_DRIVER_NOPROMPT allows a dialog. The DSI connection is told before the
    // settings are built and before CanPrompt is asked.
    dsiConnection->SetAppDialogInfo(SQL_DRIVER_NOPROMPT != in_driverCompletion, in_windowHandle);
    ConnectionSettings settings(FromDriverManager(in_connStr, in_length), in_connection);
    SQLRETURN result = SQL_SUCCESS;
    bool prompt = false;
    // SQL_DRIVER_PROMPT goes straight to the dialog, even when nothing is missing. If the dialog
    // cannot be shown, it falls to the check below and may still connect, provided the string is
    // sufficient. Only a no-prompt connect with the driver property off skips both.
    if (SQL_DRIVER_PROMPT == in_driverCompletion && dsiConnection->CanPrompt(settings.GetConnectionSettingRequest()))
        prompt = true;
    else if (!(SQL_DRIVER_NOPROMPT == in_driverCompletion && !ChecksSettingsBeforeConnecting(in_connection)))
    {
        settings.UpdateSettings(&in_connection);
        if (!settings.IsRequiredUnknownSettingsEmpty())
        {
            // Nobody can be asked in this mode, so the missing settings are final.
            if (SQL_DRIVER_NOPROMPT == in_driverCompletion)
                throw GetAndPostErrorsOnCannotConnect(settings, in_connection);
            // SQL_DRIVER_PROMPT is left out because its CanPrompt was already refused above. The
            // completing modes ask only now, once something is known to be missing.
            if (SQL_DRIVER_PROMPT != in_driverCompletion &&
                dsiConnection->CanPrompt(settings.GetConnectionSettingRequest()))
                prompt = true;
            else
            {
                // Posted and not thrown, so that the dialog failure can follow it: the application
                // finds 28000 if credentials are missing, then 08001, then IM008.
                in_connection.GetDiagManager().PostError(GetAndPostErrorsOnCannotConnect(settings, in_connection));
                throw ErrorException(DIAG_DIALOG_FAILED, ODBC_ERROR, Msg::ODBC::UnableToOpenPromptDialog);
            }
        }
    }
    // The dialog opens only when prompt is set. A cancelled one returns before the output string
    // is written and before any connection attempt.
    if (prompt &&
        SQL_NO_DATA == settings.UpdateSettingsWithDialog(&in_connection, in_windowHandle, in_driverCompletion))
        return SQL_NO_DATA;
    bool truncated = false;
    // Completeness is not tested here; only the cut matters, and it does not prevent the
    // connection.
    settings.GetResultConnectionString(in_connection, truncated, out_connStr, in_bufferLength, out_length);
    in_connection.CompleteConnection(settings);
    // Posted after connecting, so a connect that throws reports its own error without a truncation
    // warning.
    if (truncated)
    {
        PostTruncationWarning(in_connection);
        result = SQL_SUCCESS_WITH_INFO;
    }
    return ErrorCheck(in_connection, result);
}

SQLRETURN ConnectionState2::SQLGetFunctions(Connection& in_connection, SQLUSMALLINT, SQLUSMALLINT*)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLGetFunctions");
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}

void ConnectionState2::SQLNativeSqlW(Connection& in_connection, wchar_t*, SQLINTEGER, wchar_t*, SQLINTEGER, SQLINTEGER*)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLNativeSqlW");
    throw ErrorException(DIAG_CONN_DOES_NOT_EXIST, ODBC_ERROR, Msg::ODBC::NoEstConn);
}

SQLRETURN ConnectionState2::SQLGetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* out_value,
                                              SQLINTEGER in_bufferLength, SQLINTEGER* out_length)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLGetConnectAttr");
    // The attribute store is asked first, so a value set before connecting is returned normally;
    // only its "no data" answer is translated.
    try
    {
        return ConnectionState::SQLGetConnectAttr(in_connection, in_attribute, out_value, in_bufferLength, out_length);
    }
    catch (const NoDataException&)
    {
        if (MayBeUnsetBeforeConnecting(in_attribute))
            throw;
        throw ErrorException(DIAG_CONN_DOES_NOT_EXIST, ODBC_ERROR, Msg::ODBC::NoEstConn);
    }
}

void ConnectionState2::SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                                         SQLINTEGER in_stringLength)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLSetConnectAttr");
    // Refused before the base class is called, so neither value reaches the attribute store.
    if (SQL_ATTR_TRANSLATE_LIB == in_attribute || SQL_ATTR_TRANSLATE_OPTION == in_attribute)
        throw ErrorException(DIAG_CONN_DOES_NOT_EXIST, ODBC_ERROR, Msg::ODBC::NoEstConn);
    ConnectionState::SQLSetConnectAttr(in_connection, in_attribute, in_value, in_stringLength);
}
} // namespace ODBC
} // namespace Ovrin
