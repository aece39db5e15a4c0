// The exports SQLAllocHandle and SQLFreeHandle: the driver is made with the first environment and destroyed with
// the last.
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include "ODBC/CInterface/ExportFrame.h"
#include "ODBC/CInterface/ExportTable.h"
#include "ODBC/CInterface/HandleRelease.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/ConditionalCriticalSectionLock.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/Variant.h"

#include <cstdlib>
#include <cstring>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;
namespace CIS = Ovrin::ODBC::CInterfaceState;

namespace
{
/// The INFO records of allocation and release: the log above WARNING or the trace at 3 or more.
void LogHandleInfo(ILogger* in_log, const char* in_function, const char* in_text) noexcept
{
    // The text is passed as an argument to "%s" and not as the format itself, so a percent sign in
    // it is printed as it stands.
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(in_log, "", CINTERFACE_CLASS, in_function, "%s", in_text));
}

/// Deletes the driver this call created when the environment could not be made.
class DestroyDriverIfNeeded
{
public:
    // in_destroy is true only for the call that found the driver uninitialised; for any other call
    // the guard does nothing, as the driver then belongs to environments made earlier.
    explicit DestroyDriverIfNeeded(bool in_destroy) : m_destroy(in_destroy), m_success(false) {}
    ~DestroyDriverIfNeeded()
    {
        // This runs on early returns and while an exception unwinds. GetDriverIfSet is asked last
        // because GetDriver may itself have thrown, leaving no driver to take.
        if (m_destroy && !m_success && Driver::GetDriverIfSet())
            Driver::TakeDriver().Reset();
    }
    // Called as soon as CreateEnvironment has succeeded. From then on the driver goes with its
    // last environment, through DoSQLFreeHandle, and no longer through this guard.
    void SetSuccess() { m_success = true; }
    // A copy would carry the same flags and try to destroy the driver a second time.
    DestroyDriverIfNeeded(const DestroyDriverIfNeeded&) = delete;
    DestroyDriverIfNeeded& operator=(const DestroyDriverIfNeeded&) = delete;

private:
    bool m_destroy;
    bool m_success;
};

/// True when the handle or one of its statements holds a task that has not been collected (its object would be
/// destroyed under a pool thread).
bool HoldsPendingTask(SQLSMALLINT in_handleType, void* in_handle)
{
    // A handle that is not found gives false here, so the caller's own lookup decides what an
    // invalid handle returns.
    if (SQL_HANDLE_STMT == in_handleType)
    {
        Statement* statement = HandleLookup<Statement>::Find(in_handle);
        return statement && statement->GetTask();
    }
    if (SQL_HANDLE_DBC == in_handleType)
    {
        Connection* connection = HandleLookup<Connection>::Find(in_handle);
        std::uint32_t asyncCount = 0;
        std::uint32_t needDataCount = 0;
        // Only statements with asynchronous work count. With asyncCount 0 and needDataCount 2 the
        // call on the connection may report true, yet 0 < asyncCount fails and the connection may
        // be freed: a statement waiting for data has no pool thread working on it.
        return connection &&
               (connection->GetTask() ||
                (connection->HasStatementsInAsyncOrNeedData(asyncCount, needDataCount) && 0 < asyncCount));
    }
    // Environments and descriptors are not examined; DoSQLFreeHandle does not ask about them
    // either.
    return false;
}

[[noreturn]] void ThrowPendingTask()
{
    // Thrown from the body that MapFailures runs, before the parent is asked to free anything, so
    // the handle stays allocated and the application can free it once the task has been collected.
    throw ErrorException(DIAG_FUNC_SQNCE_ERR, ODBC_ERROR, Ovrin::Msg::ODBC::FreeHandleWithPendingTask.Key());
}

// Frees a handle of any of the four types. The caller must hold the environment lock when the type
// is SQL_HANDLE_ENV, and the driver must exist, since it is fetched unchecked. The state need not
// be DRIVER_READY: AllocateHandle calls this to undo a start that failed before that state was
// set.
SQLRETURN DoSQLFreeHandle(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
{
    const char* function = OVRIN_EXPORT_NAME(SQLFreeHandle);
    // Declared outside the inner block so that it outlives the profile, the events and the log
    // pointer, all of which are used while the driver must still exist.
    AutoPtr<Driver> ownedDriver;
    SQLRETURN result = SQL_ERROR;
    {
        ProfileLogger profile(function);
        EventHandlerHelper events(OVRIN_EXPORT_ID(SQLFreeHandle));
        ILogger* log = Driver::GetDriverUnchecked()->GetDSILog();
        // Set by the body when a lookup fails, and logged only after MapFailures has returned.
        const char* invalidText = nullptr;
        // One body serves every handle type. It captures by reference, so it can hand ownedDriver
        // and invalidText back to the function around it.
        auto body = [&]() -> SQLRETURN
        {
            switch (in_handleType)
            {
            case SQL_HANDLE_ENV:
                LogHandleInfo(log, function, "Freeing environment handle.");
                {
                    const SQLRETURN freed = Driver::GetDriverUnchecked()->FreeEnvironment(in_handle, ownedDriver);
                    // ownedDriver is filled only when the environment just freed was the last. The
                    // state changes before the driver is destroyed, and both happen under the
                    // caller's environment lock, so a new first environment cannot start in
                    // between.
                    if (!ownedDriver.IsNull())
                        CIS::s_driverState.store(CIS::DRIVER_NOT_INITIALIZED);
                    return freed;
                }
            case SQL_HANDLE_DBC:
                LogHandleInfo(log, function, "Freeing connection handle.");
                if (Connection* connection = HandleLookup<Connection>::Find(in_handle))
                {
                    HandleLookup<Connection>::Start(events, *connection);
                    // The check comes before the parent's SQLFreeHandle because that call ends the
                    // object's life; afterwards there would be nothing left to ask.
                    if (HoldsPendingTask(in_handleType, in_handle))
                        ThrowPendingTask();
                    // The owner frees the child: an environment its connections, a connection its
                    // statements and descriptors. The child is used only to find its parent and is
                    // not touched after this call.
                    return connection->GetParentEnvironment()->SQLFreeHandle(in_handleType, in_handle);
                }
                invalidText = HandleLookup<Connection>::INVALID_TEXT;
                return SQL_INVALID_HANDLE;
            case SQL_HANDLE_STMT:
                LogHandleInfo(log, function, "Freeing statement handle.");
                if (Statement* statement = HandleLookup<Statement>::Find(in_handle))
                {
                    HandleLookup<Statement>::Start(events, *statement);
                    if (HoldsPendingTask(in_handleType, in_handle))
                        ThrowPendingTask();
                    return statement->GetParentConnection()->SQLFreeHandle(in_handleType, in_handle);
                }
                invalidText = HandleLookup<Statement>::INVALID_TEXT;
                return SQL_INVALID_HANDLE;
            case SQL_HANDLE_DESC:
                LogHandleInfo(log, function, "Freeing descriptor handle.");
                if (Descriptor* descriptor = HandleLookup<Descriptor>::Find(in_handle))
                {
                    HandleLookup<Descriptor>::Start(events, *descriptor);
                    // No pending-task check here: HoldsPendingTask knows only statements and
                    // connections.
                    return descriptor->GetParentConnection()->SQLFreeHandle(in_handleType, in_handle);
                }
                invalidText = HandleLookup<Descriptor>::INVALID_TEXT;
                return SQL_INVALID_HANDLE;
            default:
                // Not reached through the switch below, which runs the body for the four known
                // types only; it gives the lambda a result on every path.
                return SQL_ERROR;
            }
        };
        // MapFailures needs the object type at compile time, so the handle type is switched on
        // again here. An unknown type runs nothing and keeps the initial SQL_ERROR.
        switch (in_handleType)
        {
        case SQL_HANDLE_ENV:
            result = MapFailures<Environment>(FailureMapping::SHORT, in_handle, function, body);
            break;
        case SQL_HANDLE_DBC:
            result = MapFailures<Connection>(FailureMapping::SHORT, in_handle, function, body);
            break;
        case SQL_HANDLE_STMT:
            result = MapFailures<Statement>(FailureMapping::SHORT, in_handle, function, body);
            break;
        case SQL_HANDLE_DESC:
            result = MapFailures<Descriptor>(FailureMapping::SHORT, in_handle, function, body);
            break;
        default:
            break;
        }
        // Stays null for environments, whose result comes straight from FreeEnvironment.
        if (invalidText)
        {
            OVRIN_TRACE(1, "%s: %s", "DoSQLFreeHandle", invalidText);
            LogInvalidHandle(invalidText, function);
        }
    }
    // The driver goes after the records of the call, outside every handle lock.
    ownedDriver.Reset();
    return result;
}

/// Reads "RelaxedErrorReportingDuringUnload"; true when reading failed.
bool SetFakeCleanupDuringStaticDestruction(ILogger* in_log)
{
    try
    {
        const std::string value = OvrinSettingReader::ReadSetting("RelaxedErrorReportingDuringUnload");
        // An empty value means false and is never given to StringToBool. The flag decides whether
        // SQLFreeHandle_IMPL answers SQL_SUCCESS when the driver is not ready.
        CIS::s_fakeCleanupDuringStaticDestruction.store(!value.empty() && Variant::StringToBool(value));
        return false;
    }
    catch (...)
    {
        // Nothing may escape: the environment already exists, and AllocateHandle must get its
        // answer to be able to free it again.
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", ErrorException::LogCurrentException(
                                             in_log, __FILE__, "<ANONYMOUS NAMESPACE>", "<NAMESPACE SCOPE>",
                                             "SetFakeCleanupDuringStaticDestruction", __LINE__));
        return true;
    }
}

// A plain function without arguments or result, as std::atexit requires.
void MarkDriverDestroyedAtExit()
{
    CIS::MarkDriverDestroyed();
}

/// Registers the exit hook once per load of the library; true once it is registered. The driver is made again after
/// each last environment (unixODBC frees it at every disconnect), and a hook registered at each start grew the C
/// library's list of exit handlers by an entry per connection. Called under the environment lock.
bool RegisterExitHookOnce()
{
    static bool s_registered = false;
    // std::atexit returns 0 on success. After a failure s_registered stays false, so the next
    // first environment tries again; after a success later starts skip the call.
    if (!s_registered)
        s_registered = 0 == std::atexit(&MarkDriverDestroyedAtExit);
    return s_registered;
}

// Does the work of SQLAllocHandle once the gate is passed. in_stateAtEntry tells whether this call
// is starting the driver; if so, each return before io_destroy.SetSuccess() makes the guard
// destroy the driver again.
SQLRETURN AllocateHandle(SQLSMALLINT in_handleType, SQLHANDLE in_inputHandle, SQLHANDLE* out_outputHandle,
                         unsigned in_stateAtEntry, DestroyDriverIfNeeded& io_destroy)
{
    const char* function = OVRIN_EXPORT_NAME(SQLAllocHandle);
    // GetDriver is used only for the start; in any other state the driver is already there and is
    // fetched unchecked.
    Driver* driver =
        CIS::DRIVER_NOT_INITIALIZED != in_stateAtEntry ? Driver::GetDriverUnchecked() : Driver::GetDriver();
    ILogger* log = driver->GetDSILog();
    if (!log)
    {
        // Without a log the message can only go to standard error.
        Platform::LogToStdErr("[ODBC] Failed to initialize IDriver log, check that a non-null log is being returned "
                              "for your IDriver instance.");
        return SQL_ERROR;
    }
    // Read at each start of the driver, not for each environment, so a changed setting has no
    // effect while an environment is still allocated.
    if (CIS::DRIVER_NOT_INITIALIZED == in_stateAtEntry)
    {
        const std::string skip = OvrinSettingReader::ReadSetting("SkipFPExceptionDisable");
        const bool skipGuard = !skip.empty() && Variant::StringToBool(skip);
        // The setting is phrased as a skip and the flag as an enable, hence the negation:
        // "SkipFPExceptionDisable" true stores false, while an empty setting stores true.
        CIS::g_enableFPExceptionDisabler.store(!skipGuard);
        if (skipGuard)
            LogHandleInfo(log, function, "FPExceptionDisabler disabled by config.");
    }
    ProfileLogger profile(function);
    EventHandlerHelper events(OVRIN_EXPORT_ID(SQLAllocHandle));
    SQLRETURN result = SQL_ERROR;
    switch (in_handleType)
    {
    case SQL_HANDLE_ENV:
        LogHandleInfo(log, function, "Allocating environment handle.");
        // An environment has no parent, so ODBC wants a null input handle here.
        if (in_inputHandle)
        {
            LogInvalidHandle("Invalid non-null handle.", function);
            return SQL_INVALID_HANDLE;
        }
        // Nowhere to write the handle: refused, and a driver this call made goes again.
        if (!out_outputHandle)
            return SQL_ERROR;
        result = driver->CreateEnvironment(out_outputHandle);
        if (!SQL_SUCCEEDED(result))
            return result;
        // Must come before the remaining start-up steps. Should one of them fail, freeing the
        // environment takes the driver along, and the guard must not act as well.
        io_destroy.SetSuccess();
        if (CIS::DRIVER_NOT_INITIALIZED != in_stateAtEntry)
            return result;
        // The function returns true on failure, so the negated call means the setting was read.
        if (!SetFakeCleanupDuringStaticDestruction(log))
        {
            if (RegisterExitHookOnce())
            {
                // Stored last, after the setting and the exit hook. Until then SQLFreeHandle_IMPL
                // and requests for connections, statements or descriptors are turned away.
                CIS::s_driverState.store(CIS::DRIVER_READY);
                return result;
            }
            OVRIN_TRACE(1, "%s: %s", "SQLAllocHandle", "atexit() failed:");
            LogInvalidHandle("atexit() failed:", function);
        }
        // Undo: freeing the only environment destroys the driver again.
        OVRIN_ASSERT(SQL_SUCCEEDED(DoSQLFreeHandle(SQL_HANDLE_ENV, *out_outputHandle)));
        *out_outputHandle = SQL_NULL_HANDLE;
        return SQL_ERROR;
    case SQL_HANDLE_DBC:
        LogHandleInfo(log, function, "Allocating connection handle.");
        if (Environment* environment = HandleLookup<Environment>::Find(in_inputHandle))
        {
            HandleLookup<Environment>::Start(events, *environment);
            result = environment->SQLAllocHandle(in_handleType, in_inputHandle, out_outputHandle);
            break;
        }
        LogInvalidHandle(HandleLookup<Environment>::INVALID_TEXT, function);
        return SQL_INVALID_HANDLE;
    case SQL_HANDLE_STMT:
    case SQL_HANDLE_DESC:
        // Descriptors share the statement path because both have a connection as parent; only the
        // log record is limited to statements.
        if (SQL_HANDLE_STMT == in_handleType)
            LogHandleInfo(log, function, "Allocating statement handle.");
        if (Connection* connection = HandleLookup<Connection>::Find(in_inputHandle))
        {
            HandleLookup<Connection>::Start(events, *connection);
            result = connection->SQLAllocHandle(in_handleType, in_inputHandle, out_outputHandle);
            break;
        }
        LogInvalidHandle(HandleLookup<Connection>::INVALID_TEXT, function);
        return SQL_INVALID_HANDLE;
    default:
        return SQL_ERROR;
    }
    // SQLAllocHandle cleared the output at entry, but the parent may have written to it before
    // failing. An application must not be left with a handle that was never completed.
    if (SQL_ERROR == result && out_outputHandle)
        *out_outputHandle = SQL_NULL_HANDLE;
    return result;
}

/// After a failed allocation in the ready state: the error goes on the parent's diagnostics (environments: the
/// start-up message channel).
void ReportAllocationFailure(SQLSMALLINT in_handleType, SQLHANDLE in_inputHandle) noexcept
{
    // Called from a catch block, because it reads the exception in flight. The function is
    // noexcept, so anything thrown while reporting has to be caught here or the process would
    // terminate.
    try
    {
        const ErrorException error = ErrorException::GetCurrentExceptionAsErrorException();
        OVRIN_ERROR_TRACE();
        switch (in_handleType)
        {
        case SQL_HANDLE_DBC:
            LogErrorMessage<Environment>(in_inputHandle, error, "SQLAllocHandle");
            break;
        case SQL_HANDLE_STMT:
        case SQL_HANDLE_DESC:
            LogErrorMessage<Connection>(in_inputHandle, error, "SQLAllocHandle");
            break;
        case SQL_HANDLE_ENV:
            // A failed environment has neither a handle nor a parent that could carry a diagnostic
            // record.
            Platform::LogToStdErr("[ODBC] Failed to allocate environment handle: " + error.ToString().GetAsUTF8());
            break;
        default:
            break;
        }
    }
    catch (...)
    {
        // Building the message string can itself throw, for instance when memory is exhausted, so
        // even this last report has its own handler.
        try
        {
            Platform::LogToStdErr("[ODBC] Unknown error.");
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
    }
}
} // namespace

SQLRETURN Ovrin::ODBC::SQLFreeHandle_IMPL(SQLSMALLINT in_handleType, SQLHANDLE in_handle)
{
    if (CIS::DRIVER_READY != CIS::s_driverState.load())
    {
        // With the relaxed setting, a free that arrives while the driver is not ready counts as
        // done although nothing is freed. Otherwise it is reported and fails.
        if (CIS::s_fakeCleanupDuringStaticDestruction.load())
            return SQL_SUCCESS;
        CIS::WriteDriverNotReadyLine("SQLFreeHandle_IMPL", __LINE__);
        return SQL_ERROR;
    }
    FPExceptionDisabler fpGuard;
    // Only environments take the lock, as only they can create or destroy the driver. It is held
    // until DoSQLFreeHandle returns, which covers the destruction of the driver too.
    ConditionalCriticalSectionLock lock(CIS::GetCriticalSection(), SQL_HANDLE_ENV == in_handleType);
    return DoSQLFreeHandle(in_handleType, in_handle);
}

// The exports are the library's interface (the version script keeps everything else local). C linkage makes a
// definition whose prototype differs from the ODBC headers' a compile error.
#pragma GCC visibility push(default)
extern "C"
{

    SQLRETURN SQL_API SQLAllocHandle(SQLSMALLINT HandleType, SQLHANDLE InputHandle, SQLHANDLE* OutputHandlePtr)
    {
        // A ready driver passes at once. Otherwise only an environment may pass, and only if the
        // driver was not destroyed at exit and static destructors have not run. So SQL_HANDLE_DBC
        // before any environment is refused, while SQL_HANDLE_ENV in that state starts the driver.
        if (CIS::DRIVER_READY != CIS::s_driverState.load() &&
            (SQL_HANDLE_ENV != HandleType || CIS::DRIVER_DESTROYED == CIS::s_driverState.load() ||
             CIS::s_staticDestructorsHaveRun.load()))
        {
            CIS::WriteDriverNotReadyLine("SQLAllocHandle", __LINE__);
            return SQL_ERROR;
        }
        FPExceptionDisabler fpGuard;
        // Cleared before any work, so a call that ends in an exception leaves a null handle
        // behind.
        if (OutputHandlePtr)
            *OutputHandlePtr = SQL_NULL_HANDLE;
        ConditionalCriticalSectionLock lock(CIS::GetCriticalSection(), SQL_HANDLE_ENV == HandleType);
        try
        {
            // Read again under the lock. Two threads may both pass the gate before the driver
            // exists; the second then waits, finds DRIVER_READY here and uses the driver the first
            // one made.
            const unsigned state = CIS::s_driverState.load();
            // Declared inside the try block and after the lock: a failed start destroys its driver
            // before the handler below runs and before another thread can enter.
            DestroyDriverIfNeeded destroy(CIS::DRIVER_NOT_INITIALIZED == state);
            return AllocateHandle(HandleType, InputHandle, OutputHandlePtr, state, destroy);
        }
        catch (...)
        {
            // After a failed start the state is not ready and the driver is already gone, so there
            // is no parent object to report on.
            if (CIS::DRIVER_READY == CIS::s_driverState.load())
                ReportAllocationFailure(HandleType, InputHandle);
        }
        return SQL_ERROR;
    }

    SQLRETURN SQL_API SQLFreeHandle(SQLSMALLINT HandleType, SQLHANDLE Handle)
    {
        return SQLFreeHandle_IMPL(HandleType, Handle);
    }

} // extern "C"
#pragma GCC visibility pop
