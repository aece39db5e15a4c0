// ConnectionState3: C3's refusals and the abandoned browse.
#include "ODBC/Connection/ConnectionState3.h"

#include "DSI/DSIMessageKeys.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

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

SQLRETURN ConnectionState3::SQLBrowseConnectW(Connection& in_connection, wchar_t*, SQLSMALLINT, wchar_t*, SQLSMALLINT,
                                              SQLSMALLINT*)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLBrowseConnectW");
    throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, DSI_ERROR, Msg::DSI::FuncNotSupported);
}

SQLRETURN ConnectionState3::SQLDisconnect(Connection& in_connection)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLDisconnect");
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

SQLRETURN ConnectionState3::SQLGetConnectAttr(Connection& in_connection, SQLINTEGER, void*, SQLINTEGER, SQLINTEGER*)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLGetConnectAttr");
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}

void ConnectionState3::SQLSetConnectAttr(Connection& in_connection, SQLINTEGER, void*, SQLINTEGER)
{
    OVRIN_ODBC_ENTRANCE(in_connection.GetLog(), STATE3_CLASS, "SQLSetConnectAttr");
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
}
} // namespace ODBC
} // namespace Ovrin
