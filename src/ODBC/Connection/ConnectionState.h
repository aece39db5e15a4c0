// ConnectionState: the behaviour every ODBC connection state shares; the states C2 to C6 refine it.
#pragma once

#include "ODBC/Catalog/CatalogFunctionId.h"

#include <sql.h>

#include <vector>

namespace Ovrin
{
namespace Support
{
class Variant;
} // namespace Support
namespace ODBC
{
class Connection;
class Statement;

/// The states hold no data: one object of each concrete state serves every connection. An operation that the
/// state refuses throws an ErrorException, which the connection's operation frame posts; the state never names a
/// successor (the connection's state manager derives it).
class ConnectionState
{
public:
    virtual ~ConnectionState();

    ConnectionState(const ConnectionState&) = delete;
    ConnectionState& operator=(const ConnectionState&) = delete;

    /// A statement (made, registered, then added to the connection) or an explicit application descriptor on the
    /// connection; any other type HY000 "AllocNonStmtDescInConn". A step that fails undoes the earlier ones and
    /// writes no handle.
    virtual SQLRETURN SQLAllocHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_inputHandle,
                                     void** out_handle);

    virtual SQLRETURN SQLBrowseConnectW(Connection& in_connection, wchar_t* in_connStr, SQLSMALLINT in_length,
                                        wchar_t* out_connStr, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length) = 0;

    /// Asks the DSI connection to cancel when a cancelable operation is running; SQL_SUCCESS either way.
    virtual SQLRETURN SQLCancelHandle(Connection& in_connection);

    virtual SQLRETURN SQLConnectW(Connection& in_connection, wchar_t* in_serverName, SQLSMALLINT in_serverNameLength,
                                  wchar_t* in_userName, SQLSMALLINT in_userNameLength, wchar_t* in_authentication,
                                  SQLSMALLINT in_authenticationLength) = 0;

    virtual SQLRETURN SQLDisconnect(Connection& in_connection) = 0;

    virtual SQLRETURN SQLDriverConnectW(Connection& in_connection, void* in_windowHandle, wchar_t* in_connStr,
                                        SQLSMALLINT in_length, wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                        SQLSMALLINT* out_length, SQLUSMALLINT in_driverCompletion) = 0;

    /// Nothing to end: SQL_SUCCESS.
    virtual SQLRETURN SQLEndTran(Connection& in_connection, SQLSMALLINT in_originHandleType,
                                 SQLSMALLINT in_completionType);

    /// Runs the statement's own execution while the transaction manager counts it: a manual-commit transaction is
    /// begun first (SQL_ERROR without executing when that fails; the reason is on the statement), and the statements
    /// hear of a finished transaction afterwards, and when the execution throws.
    virtual SQLRETURN SQLExecute(Connection& in_connection, Statement& in_statement);
    virtual SQLRETURN SQLExecDirectW(Connection& in_connection, Statement& in_statement, wchar_t* in_text,
                                     int in_textLength);

    /// Frees an explicit application descriptor (HY000 "InvalidAppDesc" for no such handle, HY017
    /// "FreeImplicitAppDesc" for a statement's own) or a statement (HY000 "InvalidStmt"); any other type HY000
    /// "FreeNonStmtDescInConn".
    virtual SQLRETURN SQLFreeHandle(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle);

    /// SQL_API_ALL_FUNCTIONS fills the ODBC 2 array, SQL_API_ODBC3_ALL_FUNCTIONS the ODBC 3 bitmap, any other id
    /// answers for one function under the environment's ODBC version (no range check).
    virtual SQLRETURN SQLGetFunctions(Connection& in_connection, SQLUSMALLINT in_functionId,
                                      SQLUSMALLINT* out_supported);

    /// The connection's SQLGetInfo value in its own type. SQL_DTC_TRANSITION_COST posts HYC00 "DTCNotSupported"
    /// and an info type without a value HY096 "GetInfoPropNotFound" (both SQL_ERROR), whether the layer knows the
    /// type or not; a value of a type without an answer type raises HY000 "InvalidGetInfoField". Null outputs are
    /// skipped.
    virtual SQLRETURN SQLGetInfoW(Connection& in_connection, SQLUSMALLINT in_infoType, void* out_value,
                                  SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length);

    /// The DSI connection's native form of the text, copied with a terminator; truncation posts 01004.
    virtual void SQLNativeSqlW(Connection& in_connection, wchar_t* in_text, SQLINTEGER in_length, wchar_t* out_text,
                               SQLINTEGER in_bufferLength, SQLINTEGER* out_length);

    /// The attribute store's value; an attribute without a value raises NoDataException.
    virtual SQLRETURN SQLGetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* out_value,
                                        SQLINTEGER in_bufferLength, SQLINTEGER* out_length);

    /// Stores the attribute after the checks of autocommit, asynchronous connection functions and the current
    /// catalog; see the definition for the refusals.
    virtual void SQLSetConnectAttr(Connection& in_connection, SQLINTEGER in_attribute, void* in_value,
                                   SQLINTEGER in_stringLength);

    /// A catalog function of the statement; the states decide whether it may run and whether a transaction begins.
    virtual SQLRETURN ExecuteCatalogFunction(Connection& in_connection, Statement& in_statement,
                                             CatalogFunctionId in_function,
                                             const std::vector<Support::Variant>& in_arguments) = 0;

protected:
    ConnectionState() = default;

    /// The refusal of an allocation before the connection is established: 08003 "NoEstConn" for a statement or a
    /// descriptor, HY000 "AllocNonStmtDescInConn" for another type.
    [[noreturn]] static void RefuseAllocation(SQLSMALLINT in_handleType);

    /// Freeing while the connection has no statements: a descriptor as by default, a statement HY000
    /// "FreeStmtWithoutAllocStmt", another type HY000 "FreeNonStmtDescInConn".
    SQLRETURN FreeWithoutStatements(Connection& in_connection, SQLSMALLINT in_handleType, void* in_handle);

    /// The disconnect of a connected or browsing connection: the DSI connection disconnects and forgets its
    /// connection string. SQL_SUCCESS.
    static SQLRETURN Disconnect(Connection& in_connection);

    /// Posts 01004 "StrRightTruncWarn" for an output connection string that did not fit.
    static void PostTruncationWarning(Connection& in_connection);

    /// Before autocommit is switched on from manual commit: commits the open transaction, the connection's or one
    /// the data source holds by its own account (the application's own BEGIN); nothing without either, and nothing
    /// when autocommit is on already. Before a switch from autocommit to manual commit, only a transaction the data
    /// source lost with its session is ended so (the session's failure). A failed commit is classified by the
    /// transaction manager and thrown.
    static void CommitBeforeAutocommit(Connection& in_connection, SQLINTEGER in_attribute, void* in_value);
};
} // namespace ODBC
} // namespace Ovrin
