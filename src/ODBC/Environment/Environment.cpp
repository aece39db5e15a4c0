// Environment: the frame of the five environment functions, the connection list and the transaction count.
#include "ODBC/Environment/Environment.h"

#include "DSI/IEnvironment.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionTransactionManager.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Environment/EnvironmentAttributes.h"
#include "ODBC/Environment/EnvironmentState1Allocated.h"
#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/NoDataException.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <new>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
/// The environment attributes named in log lines.
struct EnvironmentAttributeName
{
    SQLINTEGER id;
    const char* name;
};
// Searched from front to back by GetAttributeName. The names serve logging only, so an identifier
// missing here changes the log text and not the handling of the attribute.
constexpr EnvironmentAttributeName ATTRIBUTE_NAMES[] = {
    {0, "SQL_MAX_DRIVER_CONNECTIONS"}, {200, "SQL_ATTR_ODBC_VERSION"},    {201, "SQL_ATTR_CONNECTION_POOLING"},
    {202, "SQL_ATTR_CP_MATCH"},        {203, "SQL_ATTR_APPLICATION_KEY"}, {204, "SQL_ATTR_PRIVATE_DRIVER_LOCATION"},
    {10001, "SQL_ATTR_OUTPUT_NTS"},
};
} // namespace

// The log and the message source are read from the member, because the parameter has been moved
// from by then. Members are initialised in declaration order, so m_dsiEnvironment must be declared
// ahead of m_log and m_diagManager. The DSI environment must not be null.
Environment::Environment(AutoPtr<DSI::IEnvironment> in_dsiEnvironment)
    : m_dsiEnvironment(std::move(in_dsiEnvironment)), m_transactionCount(0), m_log(m_dsiEnvironment->GetLog()),
      m_diagManager(*m_dsiEnvironment->GetMessageSource(), ovrin_wstring::Empty(), ovrin_wstring::Empty())
{
    // The state and the attributes keep a pointer back to this environment, so they are created in
    // the body, once the other members exist.
    m_state.Reset(new EnvironmentState1Allocated(this));
    m_attributes.Reset(new EnvironmentAttributes(this));
}

// The environment owns its listed connections. They go first, then the state and attributes, and
// the DSI environment last, since it supplied the log and message source used by the rest.
Environment::~Environment()
{
    // Connections still listed go with their handles, so that no handle maps to freed memory.
    Driver* driver = Driver::GetDriverIfSet();
    for (Connection* connection : m_connections)
    {
        // A connection that has no handle was not registered, and without a published driver there
        // is no map to clean.
        if (driver && ObjectWithHandle::InvalidHandle() != connection->GetHandle())
            driver->UnregisterConnection(connection->GetHandle());
        delete connection;
    }
    m_connections.clear();
    m_state.Reset();
    m_attributes.Reset();
    m_dsiEnvironment.Reset();
}

const char* Environment::GetAttributeName(SQLINTEGER in_attribute)
{
    for (const EnvironmentAttributeName& row : ATTRIBUTE_NAMES)
    {
        if (in_attribute == row.id)
            return row.name;
    }
    return "Unknown Attribute";
}

// Common frame of the public functions: it clears the old diagnostics, runs the body under the
// environment lock and turns the outcome into a return code. Exceptions end here as a posted and
// logged record with SQL_ERROR, except for no-data when in_wrapEveryError is false. That flag
// replaces every exception with the general error.
template <typename Body>
SQLRETURN Environment::RunFrame(const char* in_function, FrameResult in_result, bool in_wrapEveryError, Body&& in_body)
{
    OVRIN_ODBC_ENTRANCE(m_log, "Environment", in_function);
    m_diagManager.Clear();
    try
    {
        // Scoped to the try block, so the lock is already released when a handler below posts and
        // logs the error.
        CriticalSectionLock lock(m_environmentLock);
        const SQLRETURN code = in_body();
        switch (in_result)
        {
        case FrameResult::STATE_CODE:
            // Only a plain success is upgraded: SQL_SUCCESS with a warning becomes
            // SQL_SUCCESS_WITH_INFO, while SQL_ERROR with a warning stays SQL_ERROR.
            return SQL_SUCCESS == code && m_diagManager.HasWarning() ? SQL_SUCCESS_WITH_INFO : code;
        case FrameResult::WARNING_ONLY:
            // The body's own code is ignored here; only the presence of a warning decides.
            return m_diagManager.HasWarning() ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
        case FrameResult::ALWAYS_SUCCESS:
            // Warnings stay in the diagnostics but do not show in the return code.
            break;
        }
        return SQL_SUCCESS;
    }
    catch (const NoDataException&)
    {
        // No data is an outcome rather than an error, so no record is posted and nothing is
        // logged.
        if (!in_wrapEveryError)
            return SQL_NO_DATA;
        m_diagManager.PostError(Internal::GeneralErrorOfCurrentException());
        Internal::LogCurrentException(m_log, "Environment", in_function);
    }
    catch (const ErrorException& e)
    {
        if (in_wrapEveryError)
            m_diagManager.PostError(Internal::GeneralErrorOfCurrentException());
        else
            m_diagManager.PostError(e);
        Internal::LogCurrentException(m_log, "Environment", in_function);
    }
    catch (const std::bad_alloc&)
    {
        m_diagManager.PostError(in_wrapEveryError ? Internal::GeneralErrorOfCurrentException()
                                                  : Internal::MemoryAllocationError());
        Internal::LogCurrentException(m_log, "Environment", in_function);
    }
    catch (...)
    {
        m_diagManager.PostError(Internal::GeneralErrorOfCurrentException());
        Internal::LogCurrentException(m_log, "Environment", in_function);
    }
    return SQL_ERROR;
}

// A null next state means the current one stays. Replacing a state may destroy it, so callers let
// the state's method return first and only then call this.
void Environment::Transition(AutoPtr<EnvironmentState> in_next)
{
    if (in_next && in_next.Get() != m_state.Get())
        m_state = std::move(in_next);
}

// The only function here that wraps every error, so even no-data and memory failures are reported
// as the general error.
SQLRETURN Environment::SQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle, void** out_outputHandle)
{
    return RunFrame("SQLAllocHandle", FrameResult::STATE_CODE, true,
                    [&]
                    {
                        // The result pairs the next state with the return code. If the state
                        // throws, no transition happens and the current state remains.
                        EnvironmentState::Result result =
                            m_state->SQLAllocHandle(in_handleType, in_inputHandle, out_outputHandle);
                        Transition(std::move(result.first));
                        return result.second;
                    });
}

// Success is reported even when warnings were posted; an exception still gives SQL_ERROR.
SQLRETURN Environment::SQLFreeHandle(SQLSMALLINT in_handleType, void* in_handle)
{
    return RunFrame("SQLFreeHandle", FrameResult::ALWAYS_SUCCESS, false,
                    [&]
                    {
                        Transition(m_state->SQLFreeHandle(in_handleType, in_handle));
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Environment::SQLEndTran(SQLSMALLINT in_completionType)
{
    return RunFrame("SQLEndTran", FrameResult::STATE_CODE, false,
                    [&]
                    {
                        EnvironmentState::Result result = m_state->SQLEndTran(in_completionType);
                        Transition(std::move(result.first));
                        return result.second;
                    });
}

SQLRETURN Environment::SQLGetEnvAttr(SQLINTEGER in_attribute, void* out_value, SQLINTEGER in_bufferLength,
                                     SQLINTEGER* out_stringLength)
{
    // Logged ahead of the frame, so the attribute is on record even when the call fails. The cast
    // matches %ld whatever the width of SQLINTEGER.
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, "Environment", "SQLGetEnvAttr",
                                                   "Attribute: %s (%ld)", GetAttributeName(in_attribute),
                                                   static_cast<long>(in_attribute)));
    return RunFrame("SQLGetEnvAttr", FrameResult::WARNING_ONLY, false,
                    [&]
                    {
                        m_state->SQLGetEnvAttr(in_attribute, out_value, in_bufferLength, out_stringLength);
                        return SQL_SUCCESS;
                    });
}

SQLRETURN Environment::SQLSetEnvAttr(SQLINTEGER in_attribute, void* in_value, SQLINTEGER in_stringLength)
{
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_log, Internal::LOG_NAMESPACE, "Environment", "SQLSetEnvAttr",
                                                   "Attribute: %s (%ld)", GetAttributeName(in_attribute),
                                                   static_cast<long>(in_attribute)));
    return RunFrame("SQLSetEnvAttr", FrameResult::WARNING_ONLY, false,
                    [&]
                    {
                        m_state->SQLSetEnvAttr(in_attribute, in_value, in_stringLength);
                        return SQL_SUCCESS;
                    });
}

// The list takes ownership: the connection is later deleted by DeleteConnection or by the
// destructor. No lock is taken here.
void Environment::AddConnection(Connection* in_connection)
{
    m_connections.push_back(in_connection);
}

// A pointer that is not in the list is ignored and not deleted. Erasing comes first, so the list
// does not hold a dangling pointer while the connection's destructor runs.
void Environment::DeleteConnection(Connection* in_connection)
{
    const auto it = std::find(m_connections.begin(), m_connections.end(), in_connection);
    if (m_connections.end() == it)
        return;
    m_connections.erase(it);
    delete in_connection;
}

SQLRETURN Environment::CompleteAllTransactions(SQLSMALLINT in_completionType)
{
    CriticalSectionLock lock(m_environmentLock);
    // Nothing is ended while a statement of any connection waits for data at execution.
    for (const Connection* connection : m_connections)
        connection->RefuseEndWhileStatementsNeedData();
    // One failure does not stop the loop. If the second of three open connections fails, the third
    // is still ended and the result is SQL_ERROR.
    bool failed = false;
    for (Connection* connection : m_connections)
    {
        // A transaction the server holds that the driver never began (the application's own BEGIN) is ended too.
        if (!connection->GetTransactionManager().IsAnyTransactionOpen())
            continue;
        // The environment's diagnostics are passed along, because the application called on the
        // environment handle and looks for the records there.
        const SQLRETURN result = connection->SQLEndTran(SQL_HANDLE_ENV, in_completionType, &m_diagManager);
        if (SQL_SUCCESS != result && SQL_SUCCESS_WITH_INFO != result)
            failed = true;
    }
    return failed ? SQL_ERROR : SQL_SUCCESS;
}

SQLRETURN Environment::CommitAllTransactions()
{
    return CompleteAllTransactions(SQL_COMMIT);
}

SQLRETURN Environment::RollbackAllTransactions()
{
    return CompleteAllTransactions(SQL_ROLLBACK);
}

// Reserves a place in the transaction count, or throws and leaves the count unchanged. Each
// successful call needs one FinishTransaction, or later transactions may be refused.
void Environment::BeginTransaction(Connection* in_connection)
{
    // Queried before the lock is taken, so the transaction lock covers only the check and the
    // increment. A missing value, another type or any text but "Y" counts as not allowed.
    const AutoPtr<AttributeData> multiple = in_connection->GetInfo(SQL_MULTIPLE_ACTIVE_TXN);
    const bool multipleAllowed = multiple && ATTR_WSTRING == multiple->GetType() && multiple->GetWStringValue() &&
                                 L"Y" == multiple->GetWStringValue()->GetAsPlatformWString();
    CriticalSectionLock lock(m_transactionLock);
    // With a count of 1 and "N" this throws; with a count of 0 the first transaction passes
    // whatever the answer is.
    if (m_transactionCount > 0 && !multipleAllowed)
        throw ODBCInternalException(Msg::ODBC::MultipleTransNotSupported);
    if (!in_connection->IsTransactionsSupported())
        throw ErrorException(DIAG_OPTL_FEAT_NOT_IMPLD, ODBC_ERROR, Msg::ODBC::TransNotSupported);
    ++m_transactionCount;
}

void Environment::FinishTransaction() noexcept
{
    CriticalSectionLock lock(m_transactionLock);
    // Keeps the count from going below zero when there was no matching begin; a negative count
    // would let a second transaction past the check in BeginTransaction.
    if (m_transactionCount > 0)
        --m_transactionCount;
}

// The value is a snapshot: another thread may change the count as soon as the lock is released.
int Environment::GetTransactionCount() const
{
    CriticalSectionLock lock(m_transactionLock);
    return m_transactionCount;
}
} // namespace ODBC
} // namespace Ovrin
