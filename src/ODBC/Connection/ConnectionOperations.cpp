// Connection operations: the frame every connection function runs in, and the functions handed to the current state.
#include "ODBC/Connection/Connection.h"

#include "DSI/DSIConnProperties.h"
#include "DSI/DSIPropertyKeys.h"
#include "DSI/IConnection.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "ODBC/Catalog/CatalogFunctionInfo.h"
#include "ODBC/Connection/ConnAttrStrings.h"
#include "ODBC/Connection/ConnectionAttributes.h"
#include "ODBC/Connection/ConnectionState.h"
#include "ODBC/Connection/InfoTypeStrings.h"
#include "ODBC/ConnectionSettings/ConnectionSettings.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Statement/Statement.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/ConditionalCriticalSectionLock.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/Security/ICredentials.h"
#include "Support/StepUtilities.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// The cancelable flag of an execution for its scope, set and cleared under the cancel lock; a pending cancel is
/// left for the statement's execution to see.
class ConnectionExecutionFlag
{
public:
    // The cancel lock is held just for the assignment, not for the guard's lifetime, so
    // SQLCancelHandle can take the same lock while the execution is still running.
    ConnectionExecutionFlag(CriticalSection& in_cancelLock, bool& io_flag)
        : m_cancelLock(in_cancelLock), m_flag(io_flag)
    {
        CriticalSectionLock lock(m_cancelLock);
        m_flag = true;
    }
    // Runs on a normal return and when an exception unwinds the scope, so the flag cannot stay
    // true after a failed execution.
    ~ConnectionExecutionFlag()
    {
        CriticalSectionLock lock(m_cancelLock);
        m_flag = false;
    }
    // A copy would clear the flag when it is destroyed, while the execution guarded by the
    // original is still under way.
    ConnectionExecutionFlag(const ConnectionExecutionFlag&) = delete;
    ConnectionExecutionFlag& operator=(const ConnectionExecutionFlag&) = delete;

private:
    // Both are references into the owner, which has to outlive the guard; RunFrameOn passes two
    // members of the connection.
    CriticalSection& m_cancelLock;
    bool& m_flag;
};

/// The arguments of a catalog function as its information record lists them: in order, separated by ", "; a null
/// string is NULL, text is UTF-8 with every NUL written as backslash and zero, quoted when the value is a string.
std::string CatalogArgumentList(const std::vector<Variant>& in_arguments)
{
    // Three arguments, a null, the string abc and a non-string value whose text is 1, give: NULL,
    // "abc", 1. The quotes let a reader of the log tell the string "NULL" from a null argument.
    std::string list;
    for (const Variant& argument : in_arguments)
    {
        // The separator depends on what is already in the list, not on an index. An empty string
        // still leaves its two quotes there, so the argument after it gets its comma.
        if (!list.empty())
            list += ", ";
        // Tested before any conversion, so a null argument never reaches the UTF-8 step and is
        // written without quotes.
        if (argument.GetWStringValue().IsNull())
        {
            list += "NULL";
            continue;
        }
        // Built byte by byte because the caller logs the finished list through "%s", which would
        // end at the first real NUL and lose the arguments after it.
        std::string text;
        for (const char c : argument.GetWStringValue().GetAsAnsiString(Support::ENC_UTF_8))
            text += '\0' == c ? std::string("\\0") : std::string(1, c);
        // The quotes follow the variant's own type, not the text: every value is read as a wide
        // string here, so the text alone no longer shows what it was.
        const bool quoted =
            Variant::TYPE_WSTRING == argument.GetValueType() || Variant::TYPE_STRING == argument.GetValueType();
        list += quoted ? "\"" + text + "\"" : text;
    }
    return list;
}
} // namespace

// Turns the body's code into the one the application gets. With PROMOTED, only SQL_SUCCESS
// changes, to SQL_SUCCESS_WITH_INFO when the call warned; SQL_NEED_DATA, SQL_NO_DATA and SQL_ERROR
// pass through even with a warning. The other two modes ignore in_code.
SQLRETURN Connection::Promote(SQLRETURN in_code, FrameResult in_result, bool in_warned)
{
    // Neither the code nor a warning counts in this mode, so a body that runs in it can report a
    // failure only by throwing.
    if (FrameResult::SUCCESS_ONLY == in_result)
        return SQL_SUCCESS;
    // The code is dropped here too and only the warning decides. A body that returned SQL_ERROR
    // would come out as a success, so its failures have to be exceptions.
    if (FrameResult::WARNINGS_ONLY == in_result)
        return in_warned ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    return SQL_SUCCESS == in_code && in_warned ? SQL_SUCCESS_WITH_INFO : in_code;
}

// The usual form of the frame: it works on the connection's own records and empties them first.
// Calls that report on a statement, or must keep the records, use RunFrameOn directly.
template <typename Body>
SQLRETURN Connection::RunFrame(const char* in_function, FrameLock in_lock, FrameSection in_section,
                               FrameResult in_result, Body&& in_body)
{
    return RunFrameOn(m_diagManager, FrameRecords::CLEARED, in_function, in_lock, in_section, in_result,
                      std::forward<Body>(in_body));
}

// Order matters here: the connection lock, then the section, then the clearing of the records,
// then the warning tracker, then the body. Exceptions from the body end here and become return
// codes, so a body may throw instead of posting its error itself.
template <typename Body>
SQLRETURN Connection::RunFrameOn(DiagManager& io_records, FrameRecords in_records, const char* in_function,
                                 FrameLock in_lock, FrameSection in_section, FrameResult in_result, Body&& in_body)
{
    // A CONDITIONAL caller takes the lock only while Driver::s_allowIncreasedStmtConc is off; with
    // it on, such calls run beside others on the same connection. An ALWAYS caller takes it
    // whatever the setting.
    ConditionalCriticalSectionLock lock(m_connectionLock,
                                        FrameLock::ALWAYS == in_lock || !Driver::s_allowIncreasedStmtConc);
    // One of the three is filled, according to in_section. They are optionals so that an object
    // made inside a branch lives until the function returns, and they are declared after the lock
    // so that the section ends before the lock is released.
    std::optional<NonCancelableConnectionSection> nonCancelable;
    std::optional<CancelableConnectionSection> cancelable;
    std::optional<ConnectionExecutionFlag> executionFlag;
    if (FrameSection::NON_CANCELABLE == in_section)
        nonCancelable.emplace(*this);
    else if (FrameSection::CANCELABLE == in_section)
        cancelable.emplace(*this);
    else
        executionFlag.emplace(m_cancelLock, m_isInCancelableFunction);
    OVRIN_ODBC_ENTRANCE(m_log, CLASS_NAME, in_function);
    // Only the records of the handle the function was called with: a statement's call never empties the
    // connection's, which another thread may be about to read after a failed call of its own.
    if (FrameRecords::CLEARED == in_records)
        io_records.Clear();
    // The call's own warnings: another thread's call on the connection may post on the same records meanwhile.
    const DiagManager::ThreadWarnings warnings(io_records);
    try
    {
        // The body runs with the lock and the section held, and both stay held until the return
        // code has been worked out and any exception has been posted.
        const SQLRETURN code = in_body();
        // Comes before Promote so that a warning posted here still counts for this call's return
        // code.
        io_records.PostLogWriteFailure(m_log);
        return Promote(code, in_result, warnings.HasPosted());
    }
    catch (const NoDataException&)
    {
        // Having no data is an answer, not an error: nothing is posted and Promote is not applied.
        // This handler has to stand before the general one, which would otherwise turn the case
        // into SQL_ERROR.
        return SQL_NO_DATA;
    }
    catch (...)
    {
        // Works on the exception being handled, so it has to be called inside the handler. Control
        // then falls out of the try block to the SQL_ERROR below.
        Internal::PostCurrentException(io_records, m_log, CLASS_NAME, in_function);
    }
    return SQL_ERROR;
}

// The common end of the three connect functions, run inside their frame. What it throws is posted
// there and the application gets SQL_ERROR, even though the connect itself had succeeded.
SQLRETURN Connection::FinishConnect(SQLRETURN in_code, bool in_isBrowse, bool in_readLocale)
{
    // Every code but the two successes takes this way out, SQL_NEED_DATA and SQL_NO_DATA included.
    // The connection is not marked connected, and the code goes back unchanged.
    if (SQL_SUCCESS != in_code && SQL_SUCCESS_WITH_INFO != in_code)
    {
        // Only a browse connect goes on in steps, so only there does SQL_NEED_DATA move the state;
        // for the other connect functions the same code is merely returned.
        if (in_isBrowse && SQL_NEED_DATA == in_code)
            m_stateManager.NotifyNeedData();
        RefreshAfterConnect(in_readLocale);
        return in_code;
    }
    try
    {
        // The delayed autocommit setting is applied before the state becomes connected, and the
        // refresh comes last, so that it reads the autocommit value as it stands after that step.
        ApplyDelayedAutocommitSetting();
        m_stateManager.NotifyConnected();
        RefreshAfterConnect(in_readLocale);
    }
    catch (...)
    {
        // Any of the three steps may have failed with the DSI session already open. The cleanup is
        // noexcept, so the exception rethrown after it is still the one that caused the failure.
        AbandonSession();
        throw;
    }
    return in_code;
}

// Undoes a connect for FinishConnect: the state goes back first, then the DSI session is closed,
// and the stored connection string is replaced last. It is called while another exception is being
// handled, so none of its own may escape.
void Connection::AbandonSession() noexcept
{
    // A connect that fails after the DSI connection connected must not leave the session open: the application
    // sees SQL_ERROR, and a connection that is not connected refuses SQLDisconnect.
    OVRIN_ODBC_SAFE_LOG("EXCEPTION_LOG_SWALLOW_EXCEPTIONS.", {
        m_stateManager.NotifyDisconnected();
        m_dsiConnection->Disconnect();
        m_dsiConnection->SetProperty(
            DSI::DSI_CONN_CONNECTION_STRING,
            AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(ovrin_wstring())));
    });
}

// Brings what the connection keeps for itself in line with the attributes and the DSI connection.
// FinishConnect calls it after a failed or unfinished connect as well, so it must not assume an
// open session.
void Connection::RefreshAfterConnect(bool in_readLocale)
{
    // Autocommit on is the ODBC default and the answer whenever the attribute gives none: a null
    // value and a NoDataException both end up here as true.
    bool autoCommit = true;
    try
    {
        const DSI::DSIConnPropertyValue value = m_attributes->GetAttribute(SQL_ATTR_AUTOCOMMIT);
        autoCommit = !value || SQL_AUTOCOMMIT_ON == value->GetUInt32Value();
    }
    catch (const NoDataException&)
    {
        autoCommit = true;
    }
    // The transaction manager keeps its own copy of the setting, which SQLDisconnect reads to
    // decide whether to close the cursors; without this call it could differ from the attribute.
    m_transactionManager.SetAutoCommitEnabled(autoCommit);
    SetDataSourceName();
    // Of the connect functions here only SQLConnectW asks for this; after the other two, the
    // locale and that of the diagnostics stay as they were.
    if (in_readLocale)
    {
        // The DSI connection's locale wins; the driver-wide setting is read only when that one is
        // empty.
        m_locale = m_dsiConnection->GetLocale();
        if (m_locale.empty())
            m_locale = OvrinSettingReader::GetDriverLocale();
        m_diagManager.SetLocale(m_locale);
    }
    RefreshSqlCCharEncoding(*m_dsiConnection);
    // The data-store connection settles the character encoding of its C-type descriptions at the first call of its
    // factory. Settled here, before any statement exists: the statements' descriptions read it without the data-store
    // connection's lock, from any thread, and one statement's first execution must not change it while another
    // thread binds.
    (void)m_dsiConnection->GetSqlCTypeMetadataFactory();
}

// May be called several times for one connect: while the state answers SQL_NEED_DATA, the frame
// passes that code on unchanged and FinishConnect records that more input is expected. A success
// on a later call completes the connect.
SQLRETURN Connection::SQLBrowseConnectW(wchar_t* in_connStr, SQLSMALLINT in_length, wchar_t* out_connStr,
                                        SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length)
{
    return RunFrame("SQLBrowseConnectW", FrameLock::ALWAYS, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    [&]
                    {
                        const SQLRETURN code = m_stateManager.GetCurrentState()->SQLBrowseConnectW(
                            *this, in_connStr, in_length, out_connStr, in_bufferLength, out_length);
                        return FinishConnect(code, true, false);
                    });
}

// Does not go through RunFrame, which would wait for the connection lock: a running execution
// holds that lock until it ends, so the cancel would arrive too late. It takes only the cancel
// lock and therefore handles its exceptions itself.
SQLRETURN Connection::SQLCancelHandle()
{
    CriticalSectionLock lock(m_cancelLock);
    ClearPendingCancel();
    OVRIN_ODBC_ENTRANCE(m_log, CLASS_NAME, "SQLCancelHandle");
    try
    {
        // Set after the previous request was cleared and before the state is asked, so that the
        // function being cancelled can already see the request while the state acts on it.
        m_isCancelPending = true;
        return Promote(m_stateManager.GetCurrentState()->SQLCancelHandle(*this), FrameResult::PROMOTED,
                       m_diagManager.HasWarning());
    }
    catch (const ErrorException& e)
    {
        // An ErrorException already carries its state and message and is posted as it is. The
        // handlers below have to make a record first: a memory error for bad_alloc, a general
        // error for the rest.
        OVRIN_ODBC_SAFE_LOG("POST", m_diagManager.PostError(e));
    }
    catch (const std::bad_alloc&)
    {
        OVRIN_ODBC_SAFE_LOG("POST", m_diagManager.PostError(Internal::MemoryAllocationError()));
    }
    catch (...)
    {
        // The exception's own text goes only to the log; the application gets the general error
        // posted next.
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", ErrorException::LogCurrentException(m_log, __FILE__, Internal::LOG_NAMESPACE,
                                                                             CLASS_NAME, "SQLCancelHandle", __LINE__));
        OVRIN_ODBC_SAFE_LOG("POST",
                            m_diagManager.PostError(ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::GenErr)));
    }
    OVRIN_ERROR_TRACE();
    return SQL_ERROR;
}

// Differs from the other connect functions only in the last argument to FinishConnect, which makes
// it read the locale after the connect.
SQLRETURN Connection::SQLConnectW(wchar_t* in_serverName, SQLSMALLINT in_serverNameLength, wchar_t* in_userName,
                                  SQLSMALLINT in_userNameLength, wchar_t* in_authentication,
                                  SQLSMALLINT in_authenticationLength)
{
    return RunFrame("SQLConnectW", FrameLock::ALWAYS, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    [&]
                    {
                        const SQLRETURN code = m_stateManager.GetCurrentState()->SQLConnectW(
                            *this, in_serverName, in_serverNameLength, in_userName, in_userNameLength,
                            in_authentication, in_authenticationLength);
                        return FinishConnect(code, false, true);
                    });
}

// Checks first and ends the session last: a refusal returns before the state is asked to
// disconnect, so the application can finish its work or its transaction and call again.
SQLRETURN Connection::SQLDisconnect()
{
    return RunFrame(
        "SQLDisconnect", FrameLock::ALWAYS, FrameSection::CANCELABLE, FrameResult::PROMOTED,
        [&]
        {
            // A function still running on one of the statements (on another thread, or asynchronously)
            // keeps the statements and the session: neither is ended under it.
            if (IsStatementFunctionRunning())
            {
                // Posted and returned instead of thrown; Promote leaves SQL_ERROR alone, so the
                // application sees the same result as with an exception.
                m_diagManager.PostError(ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr));
                return static_cast<SQLRETURN>(SQL_ERROR);
            }
            // A transaction the data source does not hold (a call that sent no statement, the
            // application's own COMMIT) holds nothing to lose.
            m_transactionManager.ForgetTransactionNotHeld();
            // Asked only after a transaction the data source no longer holds has been forgotten;
            // otherwise such a leftover would refuse the disconnect.
            if (m_transactionManager.GetTransactionInProgress())
            {
                // An open transaction normally stops the disconnect, because the application has
                // to commit or roll back first. The suspended state is the one exception, and
                // there the transaction is given up.
                if (!m_transactionManager.IsInSuspendedState())
                {
                    m_diagManager.PostError(ErrorException(DIAG_INVALID_TRANSACTION_STATE, ODBC_ERROR,
                                                           Msg::ODBC::OutstandingTransDuringDisconn));
                    return static_cast<SQLRETURN>(SQL_ERROR);
                }
                OVRIN_ODBC_SAFE_LOG("WARNING_LOG",
                                    OVRIN_LOG_WARNING(m_log, Internal::LOG_NAMESPACE, CLASS_NAME, "SQLDisconnect", "%s",
                                                      "Allowing disconnect because connection is in suspended state"));
                // The environment counted the transaction: it ends here, or the environment's next
                // manual-commit transaction would be refused as a second one.
                m_transactionManager.SetTransactionInProgress(false);
                m_parentEnvironment->FinishTransaction();
                m_transactionManager.SetAutoCommitEnabled(true);
            }
            // Also true after a suspended transaction was dropped, since that branch has just
            // switched autocommit on. The cursors are closed before the state's disconnect, while
            // the session they belong to still exists.
            if (m_transactionManager.GetAutoCommitEnabled())
                CloseOpenCursors();
            // The state is told about the disconnect whatever code comes back, but not when the
            // call throws: the exception then goes straight to the frame.
            const SQLRETURN code = m_stateManager.GetCurrentState()->SQLDisconnect(*this);
            m_stateManager.NotifyDisconnected();
            return code;
        });
}

// SQL_NO_DATA, the ODBC answer when the user cancels the dialog, reaches the application unchanged
// and leaves the connection unconnected.
SQLRETURN Connection::SQLDriverConnectW(void* in_windowHandle, wchar_t* in_connStr, SQLSMALLINT in_length,
                                        wchar_t* out_connStr, SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length,
                                        SQLUSMALLINT in_driverCompletion)
{
    return RunFrame("SQLDriverConnectW", FrameLock::ALWAYS, FrameSection::CANCELABLE, FrameResult::PROMOTED,
                    [&]
                    {
                        const SQLRETURN code = m_stateManager.GetCurrentState()->SQLDriverConnectW(
                            *this, in_windowHandle, in_connStr, in_length, out_connStr, in_bufferLength, out_length,
                            in_driverCompletion);
                        return FinishConnect(code, false, false);
                    });
}

// Ends the transaction for the connection's own call or for one made on the environment. In the
// second case the caller passes the environment's records, and this connection's are copied there
// after the frame is done.
SQLRETURN Connection::SQLEndTran(SQLSMALLINT in_originHandleType, SQLSMALLINT in_completionType,
                                 DiagManager* in_parentEnvDiagManager)
{
    SQLRETURN result = RunFrame(
        "SQLEndTran", FrameLock::ALWAYS, FrameSection::CANCELABLE, FrameResult::PROMOTED,
        [&]
        {
            // Handle type and records belong together: an environment call brings the
            // environment's records, a connection call passes null.
            OVRIN_ASSERT_MSG((SQL_HANDLE_ENV == in_originHandleType) == (in_parentEnvDiagManager != nullptr), "%s",
                             "(SQL_HANDLE_ENV == OriginHandleType) == (in_parentEnvDiagManager != nullptr)");
            // Stands outside both try blocks below: a refusal here is no failed commit or
            // rollback, so OnEndTranError is not called for it.
            RefuseEndWhileStatementsNeedData();
            if (!m_transactionManager.GetTransactionInProgress())
            {
                // No transaction of the driver's: one the server holds all the same (the application's own BEGIN
                // in autocommit mode) is ended with the server's answer; without one nothing is sent, and the
                // statements apply the cursor behaviour all the same (a statement whose cursor a rollback closes has
                // it closed, as the driver manager records it).
                if (SQL_COMMIT != in_completionType && SQL_ROLLBACK != in_completionType)
                    return static_cast<SQLRETURN>(SQL_SUCCESS);
                try
                {
                    m_transactionManager.EndTransactionNotRecorded(in_completionType);
                }
                catch (...)
                {
                    // The transaction manager learns of the failure first; the rethrow then lets
                    // the frame post the error and answer SQL_ERROR.
                    m_transactionManager.OnEndTranError();
                    OVRIN_TRACE(1, "%s", "Rethrowing current exception");
                    throw;
                }
                return static_cast<SQLRETURN>(SQL_SUCCESS);
            }
            try
            {
                return m_stateManager.GetCurrentState()->SQLEndTran(*this, in_originHandleType, in_completionType);
            }
            catch (...)
            {
                m_transactionManager.OnEndTranError();
                OVRIN_TRACE(1, "%s", "Rethrowing current exception");
                throw;
            }
        });
    // Runs after the frame, so the records it copies include an error the frame has just posted.
    // The pointer comparison keeps the connection's records from being copied onto themselves.
    if (in_parentEnvDiagManager && in_parentEnvDiagManager != &m_diagManager)
    {
        try
        {
            m_diagManager.CopyDiagnosticsTo(*in_parentEnvDiagManager);
        }
        catch (...)
        {
            // The environment's caller would look for the diagnostics in vain, so a failed copy
            // makes the whole call an error, whatever became of the transaction.
            result = SQL_ERROR;
            OVRIN_ODBC_SAFE_LOG(
                "EXCEPTION_LOG_SWALLOW_EXCEPTIONS.",
                in_parentEnvDiagManager->PostError(ErrorException::GetCurrentExceptionAsErrorException()));
        }
    }
    return result;
}

// With increased statement concurrency allowed, this runs without the connection lock, so
// allocating a statement need not wait for an execution on another one.
SQLRETURN Connection::SQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle, void** out_handle)
{
    return RunFrame("SQLAllocHandle", FrameLock::CONDITIONAL, FrameSection::NON_CANCELABLE, FrameResult::PROMOTED,
                    [&]
                    {
                        StepUtilities::SendStepMessage("GetConnectionLock_SQLAllocHandle");
                        const SQLRETURN code = m_stateManager.GetCurrentState()->SQLAllocHandle(
                            *this, in_handleType, in_inputHandle, out_handle);
                        StepUtilities::SendStepMessage("FreeConnectionLock_SQLAllocHandle");
                        return code;
                    });
}

SQLRETURN Connection::SQLFreeHandle(SQLSMALLINT in_handleType, void* in_handle)
{
    // Called with the handle being freed, whose records go with it: the connection's stay for its next function.
    // SQLFreeHandle answers no warning (SQL_SUCCESS or SQL_ERROR): one it posted stays among those records.
    return RunFrameOn(m_diagManager, FrameRecords::KEPT, "SQLFreeHandle", FrameLock::CONDITIONAL,
                      FrameSection::NON_CANCELABLE, FrameResult::SUCCESS_ONLY,
                      [&]
                      {
                          StepUtilities::SendStepMessage("GetConnectionLock_SQLFreeHandle");
                          // The frame answers SQL_SUCCESS whatever this code is; only an exception
                          // from the state becomes SQL_ERROR.
                          const SQLRETURN code =
                              m_stateManager.GetCurrentState()->SQLFreeHandle(*this, in_handleType, in_handle);
                          StepUtilities::SendStepMessage("FreeConnectionLock_SQLFreeHandle");
                          return code;
                      });
}

// Errors and warnings go to the statement's records, where the application looks after calling
// with a statement handle. The turn is declared before the frame, so it is given back only after
// the connection lock is released; the frame sets the cancelable flag for the time of the
// execution.
SQLRETURN Connection::SQLExecute(Statement* in_statement)
{
    // The data source's turn first, without the connection lock (ExecutionTurn).
    const ExecutionTurn turn(*m_dsiConnection, *in_statement);
    return RunFrameOn(in_statement->GetDiagManager(), FrameRecords::CLEARED, "SQLExecute", FrameLock::ALWAYS,
                      FrameSection::EXECUTION, FrameResult::PROMOTED,
                      [&]
                      {
                          StepUtilities::SendStepMessage("GetConnectionLock_SQLExecute");
                          const SQLRETURN code = m_stateManager.GetCurrentState()->SQLExecute(*this, *in_statement);
                          StepUtilities::SendStepMessage("FreeConnectionLock_SQLExecute");
                          return code;
                      });
}

// The text and its length are handed on untouched, so a length of SQL_NTS is left for the state to
// resolve.
SQLRETURN Connection::SQLExecDirectW(Statement* in_statement, wchar_t* in_text, int in_textLength)
{
    // As SQLExecute: the turn before the connection lock.
    const ExecutionTurn turn(*m_dsiConnection, *in_statement);
    return RunFrameOn(in_statement->GetDiagManager(), FrameRecords::CLEARED, "SQLExecDirectW", FrameLock::ALWAYS,
                      FrameSection::EXECUTION, FrameResult::PROMOTED,
                      [&]
                      {
                          StepUtilities::SendStepMessage("GetConnectionLock_SQLExecDirect");
                          const SQLRETURN code = m_stateManager.GetCurrentState()->SQLExecDirectW(
                              *this, *in_statement, in_text, in_textLength);
                          StepUtilities::SendStepMessage("FreeConnectionLock_SQLExecDirect");
                          return code;
                      });
}

// Reports on the statement and takes its turn like an execution, but runs in the ordinary
// cancelable section instead of the execution one.
SQLRETURN Connection::ExecuteCatalogFunction(Statement* in_statement, CatalogFunctionId in_function,
                                             const std::vector<Variant>& in_arguments)
{
    // As SQLExecute: the turn before the connection lock.
    const ExecutionTurn turn(*m_dsiConnection, *in_statement);
    return RunFrameOn(
        in_statement->GetDiagManager(), FrameRecords::CLEARED, "ExecuteCatalogFunction", FrameLock::ALWAYS,
        FrameSection::CANCELABLE, FrameResult::PROMOTED,
        [&]
        {
            OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                                OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, CLASS_NAME, "ExecuteCatalogFunction",
                                               "%s(%s)", CatalogFunctionInfo::GetInstance().GetString(in_function),
                                               CatalogArgumentList(in_arguments).c_str()));
            StepUtilities::SendStepMessage("GetConnectionLock_ExecuteCatalogFunction");
            const SQLRETURN code = m_stateManager.GetCurrentState()->ExecuteCatalogFunction(*this, *in_statement,
                                                                                            in_function, in_arguments);
            StepUtilities::SendStepMessage("FreeConnectionLock_ExecuteCatalogFunction");
            return code;
        });
}

SQLRETURN Connection::SQLGetFunctions(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported)
{
    return RunFrame("SQLGetFunctions", FrameLock::ALWAYS, FrameSection::NON_CANCELABLE, FrameResult::PROMOTED,
                    [&]
                    { return m_stateManager.GetCurrentState()->SQLGetFunctions(*this, in_functionId, out_supported); });
}

// The number is logged beside the name, so an info type can still be identified when its name says
// little.
SQLRETURN Connection::SQLGetInfoW(SQLUSMALLINT in_infoType, void* out_value, SQLSMALLINT in_bufferLength,
                                  SQLSMALLINT* out_length)
{
    return RunFrame("SQLGetInfoW", FrameLock::ALWAYS, FrameSection::NON_CANCELABLE, FrameResult::PROMOTED,
                    [&]
                    {
                        OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                                            OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, CLASS_NAME, "SQLGetInfoW",
                                                           "InfoType: %s (%u)", InfoTypeStrings::GetName(in_infoType),
                                                           static_cast<unsigned>(in_infoType)));
                        return m_stateManager.GetCurrentState()->SQLGetInfoW(*this, in_infoType, out_value,
                                                                             in_bufferLength, out_length);
                    });
}

SQLRETURN Connection::SQLNativeSqlW(wchar_t* in_text, SQLINTEGER in_length, wchar_t* out_text,
                                    SQLINTEGER in_bufferLength, SQLINTEGER* out_length)
{
    return RunFrame("SQLNativeSqlW", FrameLock::ALWAYS, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    [&]
                    {
                        // No result is taken from the state: a failure has to come as an
                        // exception, while a warning posted on the way, such as one for a
                        // shortened text, gives SQL_SUCCESS_WITH_INFO.
                        m_stateManager.GetCurrentState()->SQLNativeSqlW(*this, in_text, in_length, out_text,
                                                                        in_bufferLength, out_length);
                        return static_cast<SQLRETURN>(SQL_SUCCESS);
                    });
}

// The returned code does not matter, since only warnings decide. A text value that posts 01004
// gives SQL_SUCCESS_WITH_INFO, and a NoDataException, which the attribute store throws for an
// ODBC-layer attribute without a value, gives SQL_NO_DATA.
SQLRETURN Connection::SQLGetConnectAttr(SQLINTEGER in_attribute, void* out_value, SQLINTEGER in_bufferLength,
                                        SQLINTEGER* out_length)
{
    return RunFrame("SQLGetConnectAttr", FrameLock::ALWAYS, FrameSection::NON_CANCELABLE, FrameResult::WARNINGS_ONLY,
                    [&]
                    {
                        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, CLASS_NAME,
                                                                       "SQLGetConnectAttr", "Attribute: %s (%ld)",
                                                                       ConnAttrStrings::GetName(in_attribute),
                                                                       static_cast<long>(in_attribute)));
                        return m_stateManager.GetCurrentState()->SQLGetConnectAttr(*this, in_attribute, out_value,
                                                                                   in_bufferLength, out_length);
                    });
}

// Runs in the cancelable section, unlike the getter: the DSI connection may send the new value to
// the server.
SQLRETURN Connection::SQLSetConnectAttr(SQLINTEGER in_attribute, void* in_value, SQLINTEGER in_stringLength)
{
    return RunFrame(
        "SQLSetConnectAttr", FrameLock::ALWAYS, FrameSection::CANCELABLE, FrameResult::WARNINGS_ONLY,
        [&]
        {
            OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                                OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, CLASS_NAME, "SQLSetConnectAttr",
                                               "Attribute: %s (%ld)", ConnAttrStrings::GetName(in_attribute),
                                               static_cast<long>(in_attribute)));
            std::uint32_t asyncCount = 0;
            std::uint32_t needDataCount = 0;
            // Checked before the attribute is touched, because a change on the connection is
            // passed on to the statements' stores, which must not shift under a statement that is
            // in the middle of a call. The two counts serve only the log line.
            if (HasStatementsInAsyncOrNeedData(asyncCount, needDataCount))
            {
                OVRIN_ODBC_SAFE_LOG(
                    "ERROR_LOG",
                    OVRIN_LOG_ERROR(m_log, Internal::LOG_NAMESPACE, CLASS_NAME, "SQLSetConnectAttr",
                                    "Cannot set an attribute, since %u child statements are running asynchronously, "
                                    "and %u child statements are in a NEED DATA state.",
                                    asyncCount, needDataCount));
                // Thrown, not posted: the frame posts it and answers SQL_ERROR, which this result
                // mode could not deliver from a returned code.
                throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Msg::ODBC::FuncSeqErr);
            }
            // When the store replaces an unsupported value by a similar one it warns with 01S02,
            // and the frame turns the SQL_SUCCESS returned below into SQL_SUCCESS_WITH_INFO.
            m_stateManager.GetCurrentState()->SQLSetConnectAttr(*this, in_attribute, in_value, in_stringLength);
            return static_cast<SQLRETURN>(SQL_SUCCESS);
        });
}
} // namespace ODBC
} // namespace Ovrin
