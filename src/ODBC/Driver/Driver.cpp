// Driver: start-up and teardown of the ODBC layer and the SDK, the environments and the handle registrations.
#include "ODBC/Driver/Driver.h"

#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/ODBCSemantics.h"
#include "DSI/SharedSingletonManager.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ConnectionState2.h"
#include "ODBC/Connection/ConnectionState3.h"
#include "ODBC/Connection/ConnectionState4.h"
#include "ODBC/Connection/ConnectionState5.h"
#include "ODBC/Connection/ConnectionState6.h"
#include "ODBC/Connection/ODBCIniReader.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Environment/Environment.h"
#include "ODBC/Handles/GeneratedHandleMap.h"
#include "ODBC/Handles/PointerToHandleMap.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/Statement/Statement.h"
#include "Support/Assertions.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/ICU/EncodingInfo.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/ThreadSafeLazy.h"
#include "Support/SingletonWrapperT.h"
#include "Support/Variant.h"
#include "Support/ovrin_wstring.h"

#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

// Runs the life cycle of the process's single driver object. A lazy holder builds it on first
// request; its constructor starts the SDK, reads the settings and picks the kind of handle map,
// and only then is the pointer published for the lock-free lookups. Environments are created and
// freed under the driver lock, and freeing the last one withdraws the driver and hands it to the
// caller for destruction. Handle registrations and lookups go straight to the per-type maps
// without that lock. The static switches are read again at each start-up, so they belong to the
// process rather than to one driver object.
bool Driver::s_disableOdbcAsyncExecution = false;
bool Driver::s_allowSqlGetDataToBeCancelledOrRunAsynchronously = false;
bool Driver::s_allowIncreasedStmtConc = true;
std::atomic<Driver*> Driver::s_current{nullptr};
std::atomic<bool> Driver::s_noAsynchronousMode{false};

/// The process's one holder of the driver; it never deletes a driver (the last environment's caller does).
class Driver::Holder : public ThreadSafeLazy<Driver, Driver::Holder, NonDeleter<Driver>, void>
{
protected:
    // Runs when the holder is asked for an instance it does not have. If the constructor throws,
    // the store below is not reached and GetDriverIfSet keeps returning null.
    Driver* DoCreateInstance() const override
    {
        Driver* const created = new Driver();
        // Publishing comes after the constructor has returned, and the release store pairs with
        // the acquire load in GetDriverIfSet. A thread that sees the pointer therefore also sees
        // the finished maps, log and semantics.
        s_current.store(created, std::memory_order_release);
        return created;
    }
};

namespace
{
Driver::Holder& TheHolder()
{
    // A function-local static is built on first use, so the holder does not depend on the
    // initialisation order of other translation units, and concurrent first calls still build it
    // once.
    static Driver::Holder holder;
    return holder;
}

constexpr const char* DRIVER_CLASS = "Driver";

/// True when the driver property exists and, read as unsigned 32-bit, is the value.
bool IsProperty(DSI::IDriver& in_driver, DSI::DSIDriverPropertyKey in_key, std::uint32_t in_value)
{
    // The null check keeps a missing property apart from one that holds zero. SQL_AM_NONE is 0, so
    // a property holding 0 matches it, while an absent property yields false.
    const AttributeData* value = in_driver.GetProperty(in_key);
    return value && in_value == value->GetUInt32Value();
}
} // namespace

// May run the whole start-up on the calling thread and let its exception through. Code that must
// not start a driver uses GetDriverIfSet instead.
Driver* Driver::GetDriver()
{
    return TheHolder().GetInstance();
}

// The return type exists only so that the call fits the conditional expression in
// GetDriverUnchecked; control never comes back. The assertion carries that caller's name, not this
// one's.
Driver* Driver::NoDriver()
{
    Support::Impl::throw_assertion_exception("GetDriverUnchecked", __FILE__, __LINE__, "%s", "result");
}

bool Internal::IsOdbcAsyncExecutionDisabled()
{
    return Driver::s_disableOdbcAsyncExecution;
}

// Gives null during start-up as well as without a driver, because the driver is published only
// after its constructor returns. Callers have to cope with a null log.
ILogger* Internal::GetDriverLogIfSet()
{
    Driver* driver = Driver::GetDriverIfSet();
    return driver ? driver->GetDSILog() : nullptr;
}

// Raises an assertion both when no driver is published and when the driver has no semantics
// object, so it cannot be used from code that runs during Initialize.
DSI::ODBCSemantics* Internal::GetDriverSemantics()
{
    return Driver::GetDriverUnchecked()->GetSemantics();
}

ThreadEventHandler Internal::GetDriverEventHandler()
{
    return Driver::GetDriverUnchecked()->GetEventHandler();
}

// Ownership moves from the holder to the returned pointer. The environment list must already be
// empty, which FreeEnvironment ensures by calling this only after removing the last entry.
AutoPtr<Driver> Driver::TakeDriver()
{
    Holder& holder = TheHolder();
    // Without this check GetInstance on an empty holder would start a new driver merely to give it
    // away.
    OVRIN_ASSERT_MSG(holder.IsSet(), "HasInstance()");
    Driver* result = holder.GetInstance();
    // Withdrawn before the holder is emptied, so new lookups find no driver from here on. A
    // pointer loaded earlier by another thread stays usable only until the caller destroys the
    // driver.
    s_current.store(nullptr, std::memory_order_release);
    // The holder's deleter does nothing, so this only empties it and the object in result lives
    // on. The next GetDriver call builds a fresh driver.
    holder.DestroyInstance();
    OVRIN_ABORT_ASSERT(result->m_environments.empty());
    return AutoPtr<Driver>(result);
}

// m_sdkStarted has to be false before Initialize runs, since the cleanup uses it to decide whether
// there is an SDK count to release. When Initialize throws, the destructor does not run for the
// half-built object, which is why Initialize cleans up after itself.
Driver::Driver() : m_dsiLog(nullptr), m_eventHandler(nullptr), m_sdkStarted(false)
{
    Initialize();
}

Driver::~Driver()
{
    // An exception leaving a destructor would terminate the process, so failures here are traced
    // and dropped, and the maps are still released afterwards.
    try
    {
        ODBCIniReader::UnloadODBCInstLib();
        DestroySingletons();
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
    m_appDescriptorMap.Reset();
    m_implDescriptorMap.Reset();
    m_environmentMap.Reset();
    m_connectionMap.Reset();
    m_statementMap.Reset();
}

// An empty setting counts as off and is not passed to the boolean parser.
bool Driver::ReadSwitch(const char* in_name)
{
    const std::string text = OvrinSettingReader::ReadSetting(in_name);
    return !text.empty() && Variant::StringToBool(text);
}

// Two nested try blocks split the failure work: the inner one reports the error while the SDK and
// its log are still up, the outer one then tears down what was started. The exception reaches the
// caller of GetDriver in the end.
void Driver::Initialize()
{
    // Stands outside the try block: if it throws, nothing has been started, m_sdkStarted stays
    // false and there is nothing to undo.
    DSI::SharedSingletonManager::Initialize(Platform::ODBC);
    m_sdkStarted = true;
    try
    {
        try
        {
            // Comes first because it sets m_dsiLog. The log lines below need it, and the error
            // path uses it to choose between the log and standard error.
            InitializeSingletons();
            DSI::IDriver* dsiDriver = DSI::DSIDriverSingleton::GetDSIDriver();
            OVRIN_ASSERT(dsiDriver);
            m_odbcSemantics = dsiDriver->CreateODBCSemantics();
            m_eventHandler = dsiDriver->GetEventHandler();
            // An absent property turns this switch off, although its static initial value is true.
            s_allowIncreasedStmtConc = IsProperty(*dsiDriver, DSI::DSI_DRIVER_ALLOW_INCREASED_STMT_CONCURRENCY, 1);
            s_noAsynchronousMode.store(IsProperty(*dsiDriver, DSI::DSI_DRIVER_ASYNC_MODE, SQL_AM_NONE),
                                       std::memory_order_release);
            s_allowSqlGetDataToBeCancelledOrRunAsynchronously =
                ReadSwitch("SqlGetDataCanBeCancelledOrRunAsynchronously");
            if (s_allowSqlGetDataToBeCancelledOrRunAsynchronously)
            {
                OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                                    OVRIN_LOG_INFO(m_dsiLog, Internal::LOG_NAMESPACE, DRIVER_CLASS, "Initialize", "%s",
                                                   "SqlGetDataCanBeCancelledOrRunAsynchronously enabled by config."));
            }
            s_disableOdbcAsyncExecution = ReadSwitch("DisableOdbcAsyncExecution");
            if (s_disableOdbcAsyncExecution)
            {
                OVRIN_ODBC_SAFE_LOG(
                    "INFO_LOG",
                    OVRIN_LOG_INFO(m_dsiLog, Internal::LOG_NAMESPACE, DRIVER_CLASS, "Initialize", "%s",
                                   "DisableOdbcAsyncExecution enabled by config (async execution support disabled)."));
            }
            LogStartUp();
            // Last step of the start-up. The maps are null until here, so no handle can be
            // registered or looked up before the rest has succeeded.
            InitializeHandleMaps(OvrinSettingReader::GetEnableODBCHandleValidation());
        }
        catch (...)
        {
            // A null log means the failure came before the DSI driver supplied one, so standard
            // error is the only place left for the message.
            if (!m_dsiLog)
            {
                Platform::SetLogToStdErr(true);
                std::string message = "[ODBC] Driver initialization error: ";
                bool failed = false;
                char* text = ovrin_getCurrentExceptionMessageNoFail(&failed);
                // The exception text may need converting to the application's encoding. While that
                // is unset, the message says so, to explain text that may be unreadable.
                if (ENC_INVALID == ovrin_wstring::s_appCharEncoding)
                    message += "Initialization failed before the ANSI character encoding was set. Therefore the "
                               "driver cannot print the error message properly: ";
                message += text;
                // The text belongs to this function only when fetching it succeeded; after a
                // failure it must not be passed to free.
                if (!failed)
                    free(text);
                Platform::LogToStdErr(message);
            }
            else
            {
                OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                                    ErrorException::LogCurrentException(m_dsiLog, __FILE__, Internal::LOG_NAMESPACE,
                                                                        DRIVER_CLASS, "Initialize", __LINE__));
                // The log comes from the DSI driver, and the outer handler is about to release the
                // SDK, so the pointer is dropped once the error has been written.
                m_dsiLog = nullptr;
            }
            OVRIN_TRACE(1, "%s", "Rethrowing current exception");
            throw;
        }
    }
    catch (...)
    {
        // Does the destructor's share of the teardown, as no destructor will run for this object.
        DestroySingletons();
        throw;
    }
}

void Driver::LogStartUp()
{
    // The two arrays are matched by index and the loop is bounded by this one, so a new line needs
    // an encoding at the same position. Each text serves as the format string and must contain
    // exactly one %s.
    const char* lines[] = {"Default Database CHAR Encoding: %s", "Default Database WCHAR Encoding: %s",
                           "Driver ANSI CHAR Encoding: %s", "Driver Manager WCHAR Encoding: %s"};
    const EncodingType encodings[] = {ovrin_wstring::s_databaseCharEncoding, ovrin_wstring::s_databaseWCharEncoding,
                                      ovrin_wstring::s_appCharEncoding, ovrin_wstring::s_driverManagerEncoding};
    for (std::size_t i = 0; i < std::size(lines); ++i)
    {
        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_dsiLog, Internal::LOG_NAMESPACE, DRIVER_CLASS, "Initialize",
                                                       lines[i], EncodingInfo::GetEncodingName(encodings[i])));
    }
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", {
        const DMCharacteristics* manager = DMCharacteristicsSingleton::GetInstance();
        OVRIN_LOG_INFO(m_dsiLog, Internal::LOG_NAMESPACE, DRIVER_CLASS, "Initialize", "Detected Driver Manager: %s, %s",
                       manager->GetDriverManagerName().c_str(), manager->GetDriverManagerVersion().c_str());
    });
    OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                        OVRIN_LOG_INFO(m_dsiLog, Internal::LOG_NAMESPACE, DRIVER_CLASS, "Initialize", "Locale name: %s",
                                       Platform::GetInstance()->GetLocaleName().GetAsUTF8().c_str()));
    // Derived from the pointer size: 8 bytes give 64, 4 bytes give 32.
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_dsiLog, Internal::LOG_NAMESPACE, DRIVER_CLASS, "Initialize",
                                                   "Bitness: %d-bit", static_cast<int>(8 * sizeof(void*))));
}

void Driver::InitializeSingletons()
{
    DSI::IDriver* dsiDriver = DSI::DSIDriverSingleton::GetDSIDriver();
    OVRIN_ASSERT(dsiDriver);
    // Set before the state objects are created, so that a failure in one of them goes to the
    // driver's log.
    m_dsiLog = dsiDriver->GetDriverLog();
    SingletonWrapperT<ConnectionState2>::SetInstance(AutoPtr<ConnectionState2>(new ConnectionState2()));
    SingletonWrapperT<ConnectionState3>::SetInstance(AutoPtr<ConnectionState3>(new ConnectionState3()));
    SingletonWrapperT<ConnectionState4>::SetInstance(AutoPtr<ConnectionState4>(new ConnectionState4()));
    SingletonWrapperT<ConnectionState5>::SetInstance(AutoPtr<ConnectionState5>(new ConnectionState5()));
    SingletonWrapperT<ConnectionState6>::SetInstance(AutoPtr<ConnectionState6>(new ConnectionState6()));
}

// With validation on, handles are generated values looked up in a map; otherwise the maps are the
// pointer-based kind. All five must be of the same kind, and the choice holds for the life of this
// driver, since handles already given out depend on it.
void Driver::InitializeHandleMaps(bool in_validate)
{
    if (in_validate)
    {
        m_statementMap.Reset(new GeneratedHandleMap<Statement>(&m_handleGenerator));
        m_connectionMap.Reset(new GeneratedHandleMap<Connection>(&m_handleGenerator));
        m_environmentMap.Reset(new GeneratedHandleMap<Environment>(&m_handleGenerator));
        // The generated maps draw from one generator. This matters for descriptors, because
        // HandleLookup tries this map first and the application map second, so a value present in
        // both would resolve to the implementation descriptor.
        m_implDescriptorMap.Reset(new GeneratedHandleMap<Descriptor>(&m_handleGenerator));
        m_appDescriptorMap.Reset(new GeneratedHandleMap<AppDescriptor>(&m_handleGenerator));
    }
    else
    {
        m_statementMap.Reset(new PointerToHandleMap<Statement>());
        m_connectionMap.Reset(new PointerToHandleMap<Connection>());
        m_environmentMap.Reset(new PointerToHandleMap<Environment>());
        m_implDescriptorMap.Reset(new PointerToHandleMap<Descriptor>());
        m_appDescriptorMap.Reset(new PointerToHandleMap<AppDescriptor>());
    }
}

// Used by both the destructor and a failed start-up. It releases things in the reverse order of
// their creation: the semantics object, the states from 6 down to 2, then the SDK they were built
// on.
void Driver::DestroySingletons()
{
    m_odbcSemantics.Reset();
    SingletonWrapperT<ConnectionState6>::DeleteInstance();
    SingletonWrapperT<ConnectionState5>::DeleteInstance();
    SingletonWrapperT<ConnectionState4>::DeleteInstance();
    SingletonWrapperT<ConnectionState3>::DeleteInstance();
    SingletonWrapperT<ConnectionState2>::DeleteInstance();
    if (m_sdkStarted)
    {
        // Cleared before the call, so that a repeated teardown cannot release the SDK's count
        // twice.
        m_sdkStarted = false;
        DSI::SharedSingletonManager::Uninitialize();
    }
}

DSI::ODBCSemantics* Driver::GetSemantics() const
{
    OVRIN_ASSERT(!m_odbcSemantics.IsNull());
    return m_odbcSemantics.Get();
}

// The environment is owned by the local pointer until its handle exists, so any failure before
// that destroys it. No exception leaves the try block: errors are logged and become SQL_ERROR.
SQLRETURN Driver::CreateEnvironment(void** out_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "CreateEnvironment");
    CriticalSectionLock lock(m_driverLock);
    try
    {
        AutoPtr<Environment> environment(new Environment(DSI::DSIDriverSingleton::GetDSIDriver()->CreateEnvironment()));
        DSI::IEnvironment* dsiEnvironment = environment->GetDSIEnvironment();
        // From here on, warnings raised by the DSI environment land in this environment's
        // diagnostics. The listener lives inside the environment object, which also owns the DSI
        // side.
        dsiEnvironment->RegisterWarningListener(&environment->GetDiagManager());
        dsiEnvironment->SetProperty(DSI::DSI_ENV_DATA_ACCESS_API,
                                    AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(0)));
        // Listed before registration, so that a failing push_back happens while no handle exists
        // and leaves no handle to take back.
        m_environments.push_back(environment.Get());
        try
        {
            void* const handle = RegisterEnvironment(environment.Get());
            // Ownership passes to m_environments only now that registration has succeeded. Nothing
            // after this can throw, so the output is written only on success.
            environment.Detach();
            *out_handle = handle;
            return SQL_SUCCESS;
        }
        catch (...)
        {
            // The driver lock is still held, so the last entry is the one just added. It is
            // removed before unwinding deletes the environment, leaving no dangling pointer in the
            // list.
            m_environments.pop_back();
            throw;
        }
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                            ErrorException::LogCurrentException(m_dsiLog, __FILE__, Internal::LOG_NAMESPACE,
                                                                DRIVER_CLASS, "CreateEnvironment", __LINE__));
        return SQL_ERROR;
    }
}

// With two environments, the first call leaves one in the list and out_driver untouched; the
// second empties the list and fills out_driver. The driver is handed out rather than deleted here
// because the lock guard still refers to its member m_driverLock. The caller must destroy it after
// this returns.
SQLRETURN Driver::FreeEnvironment(void* in_handle, AutoPtr<Driver>& out_driver)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "FreeEnvironment");
    CriticalSectionLock lock(m_driverLock);
    Environment* environment = GetEnvironment(in_handle);
    if (!environment)
        return SQL_INVALID_HANDLE;
    const auto it = std::find(m_environments.begin(), m_environments.end(), environment);
    if (m_environments.end() != it)
        m_environments.erase(it);
    // The handle goes before the object, so that no lookup can return a pointer to freed memory.
    UnregisterEnvironment(in_handle);
    // Must precede TakeDriver: the environment's destructor finds the driver through
    // GetDriverIfSet to unregister its remaining connections, and would skip that once the driver
    // is withdrawn.
    delete environment;
    if (m_environments.empty())
        out_driver = TakeDriver();
    return SQL_SUCCESS;
}

Environment* Driver::GetEnvironment(void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "GetEnvironment");
    return m_environmentMap->MapHandle(in_handle);
}

Descriptor* Driver::GetImplDescriptor(void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "GetImplDescriptor");
    return m_implDescriptorMap->MapHandle(in_handle);
}

AppDescriptor* Driver::GetAppDescriptor(void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "GetAppDescriptor");
    return m_appDescriptorMap->MapHandle(in_handle);
}

// Only creates the handle; listing and ownership of the environment are handled by
// CreateEnvironment.
void* Driver::RegisterEnvironment(Environment* in_environment)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "RegisterEnvironment");
    return m_environmentMap->GenerateHandle(in_environment);
}

void* Driver::RegisterConnection(Connection* in_connection)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "RegisterConnection");
    return m_connectionMap->GenerateHandle(in_connection);
}

void* Driver::RegisterStatement(Statement* in_statement)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "RegisterStatement");
    return m_statementMap->GenerateHandle(in_statement);
}

void* Driver::RegisterImplDescriptor(Descriptor* in_descriptor)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "RegisterImplDescriptor");
    return m_implDescriptorMap->GenerateHandle(in_descriptor);
}

void* Driver::RegisterAppDescriptor(AppDescriptor* in_descriptor)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "RegisterAppDescriptor");
    return m_appDescriptorMap->GenerateHandle(in_descriptor);
}

Statement* Driver::GetStatement(void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "GetStatement");
    return m_statementMap->MapHandle(in_handle);
}

// Removes the mapping only. The object is not deleted, so the caller remains responsible for it.
void Driver::UnregisterEnvironment(void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "UnregisterEnvironment");
    m_environmentMap->RemoveHandle(in_handle);
}

void Driver::UnregisterConnection(void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "UnregisterConnection");
    m_connectionMap->RemoveHandle(in_handle);
}

void Driver::UnregisterStatement(void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "UnregisterStatement");
    m_statementMap->RemoveHandle(in_handle);
}

void Driver::UnregisterImplDescriptor(void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "UnregisterImplDescriptor");
    m_implDescriptorMap->RemoveHandle(in_handle);
}

void Driver::UnregisterAppDescriptor(void* in_handle)
{
    OVRIN_ODBC_ENTRANCE(m_dsiLog, DRIVER_CLASS, "UnregisterAppDescriptor");
    m_appDescriptorMap->RemoveHandle(in_handle);
}
} // namespace ODBC
} // namespace Ovrin
