// ODBCTask: the task template every dispatched ODBC function shares: the handle it runs on, Run on a pool thread,
// and every failure turned into the handle's only diagnostic record.
#pragma once

#include "ODBC/Internal/CurrentException.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/Task/EventHandlerHelper.h"
#include "ODBC/Task/ODBCTaskBase.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"

#include <new>

namespace Ovrin
{
namespace ODBC
{
class Connection;
class Statement;

/// How a task finds its handle's diagnostics and sends the start event of its function; specialised per handle class
/// beside the driver's handle maps (Driver/HandleLookup.h), which the task classes include.
template <typename T> struct HandleLookup;

/// TaskT (the task class itself) gives FUNCTION_ID, CLASS_NAME and RunBody(), the function run on the task's own
/// copies. The handle must outlive the task; the task never touches it after Run.
template <typename HandleT, typename TaskT> class ODBCTask : public ODBCTaskBase
{
public:
    using HandleType = HandleT;

    explicit ODBCTask(HandleT& in_handle) : m_handle(in_handle) {}

    /// Runs the body between the start and end events; an exception becomes the handle's only record and the
    /// result SQL_ERROR. Nothing escapes to the pool.
    void Run() override
    {
        if (void (*hook)() = s_runStartHookForTesting.load())
            hook();
        EventHandlerHelper events(GetODBCFunctionID());
        SQLRETURN result = SQL_ERROR;
        try
        {
            HandleLookup<HandleT>::Start(events, m_handle);
            result = static_cast<TaskT*>(this)->RunBody();
        }
        catch (const Support::ErrorException& e)
        {
            LogErrorException(e);
        }
        catch (const std::bad_alloc&)
        {
            LogError(Support::DIAG_MEM_ALLOC_ERR, Msg::ODBC::MemAllocErr.Key());
        }
        catch (...)
        {
            try
            {
                LogErrorException(Internal::GeneralErrorOfCurrentException());
            }
            catch (...)
            {
                OVRIN_ODBC_SAFE_LOG("EXCEPTION_LOG_SWALLOW_EXCEPTIONS",
                                    Support::ErrorException::LogCurrentException(
                                        Log(), __FILE__, Internal::LOG_NAMESPACE, TaskT::CLASS_NAME, "Run", __LINE__));
            }
        }
        SetODBCResult(result);
    }

    SQLUSMALLINT GetODBCFunctionID() const override { return TaskT::FUNCTION_ID; }

    /// Logs the error and makes it the handle's only record; a failure while posting is traced and dropped.
    void LogErrorException(const Support::ErrorException& in_error) noexcept
    {
        try
        {
            if (Support::Impl::WillLogOrTr4ce(Log(), Support::LOG_ERROR))
                Support::Impl::LogAndOrTr4ce(Log(), Support::Impl::LAT_ERROR, true, __FILE__, Internal::LOG_NAMESPACE,
                                             TaskT::CLASS_NAME, "Run", __LINE__, in_error);
        }
        catch (...)
        {
            OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                                Support::ErrorException::LogCurrentException(Log(), __FILE__, Internal::LOG_NAMESPACE,
                                                                             TaskT::CLASS_NAME, "Run", __LINE__));
        }
        try
        {
            DiagManager& diagnostics = HandleLookup<HandleT>::Diagnostics(m_handle);
            diagnostics.Clear();
            diagnostics.PostError(in_error);
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
    }

    /// The same with an error of ODBC_ERROR built from the state and the key.
    void LogError(Support::DiagState in_state, const Support::ovrin_wstring& in_key) noexcept
    {
        try
        {
            LogErrorException(Support::ErrorException(in_state, Support::ODBC_ERROR, in_key));
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
    }

protected:
    HandleT& GetHandle() const { return m_handle; }

private:
    static Support::ILogger* Log() noexcept { return Internal::GetDriverLogIfSet(); }

    HandleT& m_handle; // not owned
};

/// The bases of the statement and connection task classes.
template <typename TaskT> using StatementTask = ODBCTask<Statement, TaskT>;
template <typename TaskT> using ConnectionTask = ODBCTask<Connection, TaskT>;
} // namespace ODBC
} // namespace Ovrin
