// ConnectionState2: C2's refusals and its attribute rules before connecting.
#include "ODBC/Connection/ConnectionState2.h"

#include "DSI/DSIMessageKeys.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <sqlext.h>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr const char* STATE2_CLASS = "ConnectionState2";

[[noreturn]] void ThrowConnectNotAvailable()
{
    throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, DSI_ERROR, Msg::DSI::FuncNotSupported);
}

/// Attributes whose missing value is reported as no data before connecting.
bool MayBeUnsetBeforeConnecting(SQLINTEGER in_attribute)
{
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

SQLRETURN ConnectionState2::SQLBrowseConnectW(Connection& in_connection, wchar_t*, SQLSMALLINT, wchar_t*, SQLSMALLINT,
                                              SQLSMALLINT*)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLBrowseConnectW");
    ThrowConnectNotAvailable();
}

SQLRETURN ConnectionState2::SQLConnectW(Connection& in_connection, wchar_t*, SQLSMALLINT, wchar_t*, SQLSMALLINT,
                                        wchar_t*, SQLSMALLINT)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLConnectW");
    ThrowConnectNotAvailable();
}

SQLRETURN ConnectionState2::SQLDriverConnectW(Connection& in_connection, void*, wchar_t*, SQLSMALLINT, wchar_t*,
                                              SQLSMALLINT, SQLSMALLINT*, SQLUSMALLINT)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE2_CLASS, "SQLDriverConnectW");
    ThrowConnectNotAvailable();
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
    if (SQL_ATTR_TRANSLATE_LIB == in_attribute || SQL_ATTR_TRANSLATE_OPTION == in_attribute)
        throw ErrorException(DIAG_CONN_DOES_NOT_EXIST, ODBC_ERROR, Msg::ODBC::NoEstConn);
    ConnectionState::SQLSetConnectAttr(in_connection, in_attribute, in_value, in_stringLength);
}
} // namespace ODBC
} // namespace Ovrin
