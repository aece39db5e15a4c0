// Driver: the ODBC layer's process-wide object: SDK start-up, the handle maps and the environments.
#pragma once

#include "ODBC/Handles/HandleMap.h"
#include "Support/AutoPtr.h"
#include "Support/HandleGenerator.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/Threading/ThreadPool.h"

#include <sql.h>

#include <atomic>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class ODBCSemantics;
} // namespace DSI
namespace Support
{
class ILogger;
} // namespace Support
namespace ODBC
{
class AppDescriptor;
class Connection;
class Descriptor;
class Environment;
class Statement;

/// Created by the first environment allocation (which starts the SDK) and given up by the freeing of the last
/// environment; the next allocation builds a new one. Lookups and registrations rely on the maps' own locks; the
/// driver lock serialises only the creation and freeing of environments.
class Driver
{
public:
    /// Switches read at start-up and fixed until the next one.
    static bool s_disableOdbcAsyncExecution;                       // "DisableOdbcAsyncExecution"
    static bool s_allowSqlGetDataToBeCancelledOrRunAsynchronously; // "SqlGetDataCanBeCancelledOrRunAsynchronously"
    static bool s_allowIncreasedStmtConc;                          // driver property 29 is 1

    /// The data-store driver reports no asynchronous mode (SQL_ASYNC_MODE is SQL_AM_NONE): no handle can switch
    /// asynchronous execution on, so no task is ever posted. Read at start-up; false without a driver.
    static bool ReportsNoAsynchronousMode() { return s_noAsynchronousMode.load(std::memory_order_acquire); }

    /// The driver, started first when there is none; the start-up's exception leaves no driver.
    static Driver* GetDriver();
    /// The driver, which must exist (assertion "result").
    static Driver* GetDriverUnchecked()
    {
        Driver* result = GetDriverIfSet();
        return result ? result : NoDriver();
    }
    /// The driver, or null when there is none: one load and no lock. The driver is published when its start-up has
    /// finished and withdrawn when it is taken out of its holder.
    static Driver* GetDriverIfSet() { return s_current.load(std::memory_order_acquire); }
    /// Takes the driver out of its holder (assertion "HasInstance()" when empty); the caller destroys it.
    static Support::AutoPtr<Driver> TakeDriver();

    /// Stops what the start-up started: the SDK's count is released.
    ~Driver();

    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    Support::ILogger* GetDSILog() const { return m_dsiLog; }
    /// Assertion "!m_odbcSemantics.IsNull()" when there is none.
    DSI::ODBCSemantics* GetSemantics() const;
    Support::ThreadEventHandler GetEventHandler() const { return m_eventHandler; }

    /// Makes an environment and writes its handle; SQL_ERROR without a record (and the output untouched) when
    /// it cannot be made or registered.
    SQLRETURN CreateEnvironment(void** out_handle);
    /// Frees the environment; the last one hands the driver to out_driver. SQL_INVALID_HANDLE for a handle the
    /// map does not hold.
    SQLRETURN FreeEnvironment(void* in_handle, Support::AutoPtr<Driver>& out_driver);

    Environment* GetEnvironment(void* in_handle);
    /// An implementation descriptor, or null.
    Descriptor* GetImplDescriptor(void* in_handle);
    AppDescriptor* GetAppDescriptor(void* in_handle);

    void* RegisterEnvironment(Environment* in_environment);
    void* RegisterConnection(Connection* in_connection);
    /// The statement, implementation descriptor or application descriptor gets its handle (and OnHandleSet).
    void* RegisterStatement(Statement* in_statement);
    void* RegisterImplDescriptor(Descriptor* in_descriptor);
    void* RegisterAppDescriptor(AppDescriptor* in_descriptor);
    /// A statement, or null.
    Statement* GetStatement(void* in_handle);
    void UnregisterEnvironment(void* in_handle);
    void UnregisterConnection(void* in_handle);
    void UnregisterStatement(void* in_handle);
    void UnregisterImplDescriptor(void* in_handle);
    void UnregisterAppDescriptor(void* in_handle);

    HandleMap<Statement>& GetStatementMap() { return *m_statementMap; }
    HandleMap<Connection>& GetConnectionMap() { return *m_connectionMap; }

    /// The live environments in creation order.
    std::size_t GetEnvironmentCount() const { return m_environments.size(); }

    /// The process's holder of the driver.
    class Holder;

private:
    friend class Holder;

    /// Starts the SDK and the driver (Initialize).
    Driver();

    /// Raises the assertion "result" of a missing driver.
    [[noreturn]] static Driver* NoDriver();

    void Initialize();
    void InitializeSingletons();
    void InitializeHandleMaps(bool in_validate);
    void DestroySingletons();
    void LogStartUp();
    static bool ReadSwitch(const char* in_name);

    Support::CriticalSection m_driverLock;
    Support::ILogger* m_dsiLog; // the DSI driver's log; null until started
    Support::AutoPtr<DSI::ODBCSemantics> m_odbcSemantics;
    Support::ThreadEventHandler m_eventHandler;
    Support::HandleGenerator<void*> m_handleGenerator; // shared by the generated maps
    Support::AutoPtr<HandleMap<Statement>> m_statementMap;
    Support::AutoPtr<HandleMap<Connection>> m_connectionMap;
    Support::AutoPtr<HandleMap<Environment>> m_environmentMap;
    Support::AutoPtr<HandleMap<Descriptor>> m_implDescriptorMap;
    Support::AutoPtr<HandleMap<AppDescriptor>> m_appDescriptorMap;
    std::vector<Environment*> m_environments; // owned, in creation order
    bool m_sdkStarted;                        // SharedSingletonManager::Initialize succeeded

    static std::atomic<Driver*> s_current;          // the holder's driver, for the lookups of every call
    static std::atomic<bool> s_noAsynchronousMode; // ReportsNoAsynchronousMode()
};
} // namespace ODBC
} // namespace Ovrin
