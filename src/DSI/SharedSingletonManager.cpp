// SharedSingletonManager: the first start in its order with three layers of unwinding, nested starts, the version
// lines, and the clean-up of the last stop.
#include "DSI/SharedSingletonManager.h"

#include "DSI/DSIDriverFactory.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DSI/Internal/SafeLog.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/DMCharacteristics.h"
#include "Support/PlatformAbstraction/DirectoryUtil.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/Security/OvrinSecurity.h"
#include "Support/SingletonWrapperT.h"
#include "Support/StepUtilities.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlCDataPool.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/UtilityFactory.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// Counts the starts and stops of the SDK in this process and keeps its shared objects alive from
// the first start to the last stop. Initialize sends the first start through FirstStart and
// StartUp, which set up the platform, the settings, the driver, the thread pool and the type
// factories in that order; later starts only raise the count and add their driver type. The
// Uninitialize that brings the count back to 0 runs DoCleanup, which also serves to undo a StartUp
// that failed halfway. Initialize, Uninitialize and GetInitCount all take the same lock, which
// protects the count, the driver and the pool flag.
const char* const LOG_CLASS = "SharedSingletonManager";

/// The start-up lock, the count and the driver the SDK owns; never destroyed (pool threads may run at exit).
CriticalSection& StartupLock()
{
    static CriticalSection* s_lock = new CriticalSection();
    return *s_lock;
}

// Starts not yet matched by a stop; read and written under StartupLock(). Two starts followed by
// two stops take it through 1, 2, 1, 0, and only the steps to the first 1 and to the last 0 build
// or destroy anything.
std::uint32_t g_initCount = 0;

// Holds the only owning pointer to the driver. DSIDriverSingleton gets the bare pointer, so it has
// to be unregistered before this one is reset.
AutoPtr<IDriver>& OwnedDriver()
{
    static AutoPtr<IDriver>* s_driver = new AutoPtr<IDriver>();
    return *s_driver;
}

/// Whether the installed thread pool was started by a start-up and not stopped since.
bool g_poolStarted = false;

bool TraceIsOff()
{
    // A mode that has not been read from any setting yet counts as off, as does one whose level
    // bits are all zero.
    const int mode = ovrin_trace_mode.load(std::memory_order_relaxed);
    return OVRIN_TRACE_UNREAD == mode || 0 == (mode & OVRIN_TRACE_LEVEL_MASK);
}

/// One INFO line of the version report; a failure is logged and the next line is still tried.
template <typename... Args>
void VersionLine(ILogger* in_log, int in_line, const char* in_format, Args... in_args) noexcept
{
    // Being noexcept matters to LogVersionsAndLocation: a line that fails cannot skip the later
    // lines or the step that restores the log level.
    try
    {
        Impl::LogAndOrTr4ce(in_log, Impl::LAT_INFO, true, __FILE__, Internal::LOG_NAMESPACE, LOG_CLASS,
                            "LogVersionsAndLocation", in_line, in_format, in_args...);
    }
    catch (...)
    {
        try
        {
            ErrorException::LogCurrentException(in_log, __FILE__, Internal::LOG_NAMESPACE, LOG_CLASS,
                                                "LogVersionsAndLocation", in_line);
        }
        catch (...)
        {
            OVRIN_TRACE(1, "Exception thrown during %s", "INFO_LOG");
        }
    }
}
} // namespace

std::uint32_t SharedSingletonManager::GetInitCount()
{
    CriticalSectionLock lock(StartupLock());
    return g_initCount;
}

void SharedSingletonManager::InitDmCharacteristics()
{
    OVRIN_ASSERT_MSG(DMCharacteristicsSingleton::GetInstance(), "%s", "DMCharacteristicsSingleton::GetInstance()");
}

// Each call that returns normally needs one Uninitialize. A call that throws has taken its own
// count back and must not be matched by a stop.
void SharedSingletonManager::Initialize(Platform::DriverType in_driverType)
{
    CriticalSectionLock lock(StartupLock());
    OVRIN_ASSERT_MSG(OVRIN_UINT32_MAX != g_initCount, "%s", "g_initCount != OVRIN_UINT32_MAX");
    if (0 == g_initCount)
    {
        FirstStart(in_driverType);
        return;
    }

    // Counted before the work is done, so the catch block has to take it back.
    ++g_initCount;
    bool createdDmCharacteristics = false;
    bool addingType = false;
    try
    {
        Platform* platform = Platform::GetInstance();
        // The first start may have been for another driver type, in which case the driver manager
        // characteristics were not set up and have to be when ODBC joins.
        if (!platform->IsDriverType(Platform::ODBC) && (in_driverType & Platform::ODBC))
        {
            // Has to be asked before InitDmCharacteristics(), or the answer would always be that
            // they existed already.
            createdDmCharacteristics = !DMCharacteristicsSingleton::IsSet();
            InitDmCharacteristics();
        }
        addingType = true;
        platform->AddDriverType(in_driverType);
    }
    catch (...)
    {
        // Undone only if this call created them and got past creating them. addingType tells a
        // failure in AddDriverType from one in InitDmCharacteristics, where
        // createdDmCharacteristics is already true.
        if (createdDmCharacteristics && addingType)
            DMCharacteristicsSingleton::DestroyInstance();
        --g_initCount;
        OVRIN_RETHROW();
    }
}

// Each nested try undoes what was built just before it and rethrows to the next: the inner one
// cleans up the registered driver and all that StartUp made, the middle one drops the driver and
// the platform, the outer one traces the error and resets the count. A new step belongs in the
// layer whose catch block can undo it.
void SharedSingletonManager::FirstStart(Platform::DriverType in_driverType)
{
    g_initCount = 1;
    try
    {
        Platform::InitializePlatform(false, in_driverType);
        try
        {
            if (Platform::GetInstance()->IsDriverType(Platform::SERVER))
            {
                OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrinserver.ini"), ovrin_wstring(L"OVRININI"),
                                                       ovrin_wstring(L"Server"));
            }
            else
            {
                OvrinSettingReader::InitializeInstance(ovrin_wstring(L"ovrin.ini"), ovrin_wstring(L"OVRININI"),
                                                       ovrin_wstring(L"Driver"));
                StepUtilities::GetStepKey();
            }
            unsigned long instanceID = 0;
            OwnedDriver() = DSIDriverFactory(instanceID);
            OVRIN_ASSERT_MSG(OwnedDriver(), "%s", "dsiDriver");
            try
            {
                // Registered before StartUp, so that DoCleanup finds the driver and can mark it as
                // unloading if StartUp fails.
                DSIDriverSingleton::SetInstance(OwnedDriver().Get(), instanceID);
                StartUp(in_driverType);
            }
            catch (...)
            {
                DoCleanup(0 != (in_driverType & Platform::ODBC));
                OVRIN_RETHROW();
            }
        }
        catch (...)
        {
            // Needed when the driver was made but the inner try was never entered; after DoCleanup
            // the pointer is already empty.
            OwnedDriver().Reset();
            Platform::UninitializePlatform();
            OVRIN_RETHROW();
        }
    }
    catch (...)
    {
        // Tracing can throw too. Its own try keeps that failure from replacing the start-up error,
        // which the bare throw below passes on to the caller.
        try
        {
            Impl::TraceError(nullptr, "Initialize", __FILE__, __LINE__,
                             ErrorException::GetCurrentExceptionAsErrorException());
        }
        catch (...)
        {
            OVRIN_TRACE(1, "%s", "OVRIN_ERROR_TRACE(ErrorException::GetCurrentExceptionAsErrorException()) threw!");
        }
        g_initCount = 0;
        throw;
    }
}

void SharedSingletonManager::StartUp(Platform::DriverType in_driverType)
{
    IDriver& driver = *OwnedDriver();

    // The low-level trace from the settings, unless it is already configured and on.
    if (TraceIsOff())
    {
        const std::string value = OvrinSettingReader::ReadSetting("TR4CE");
        // Checked again because the trace may have been turned on while the setting was being
        // read, and that choice is kept.
        if (TraceIsOff())
            _ovrin_trace_check(value.c_str());
    }
    // Comes after the trace set-up, since the report is skipped when both the log and the trace
    // are off.
    LogVersionsAndLocation(driver);
    if (in_driverType & Platform::ODBC)
        InitDmCharacteristics();
    Platform::SetLogToStdErr(OvrinSettingReader::GetTraceToStdErr());

    SingletonWrapperT<ThreadPool>::SetInstance(AutoPtr<ThreadPool>(new ThreadPool()));
    // Stays false until Start() has returned, so DoCleanup does not stop a pool whose start threw.
    // The event handler is set before Start() so that it is in place when the threads begin to
    // run.
    g_poolStarted = false;
    ThreadPool* pool = SingletonWrapperT<ThreadPool>::GetInstance();
    pool->SetThreadEventHandler(driver.GetEventHandler());
    pool->Start();
    g_poolStarted = true;

    SingletonWrapperT<OvrinSecurity>::SetInstance(AutoPtr<OvrinSecurity>(new OvrinSecurity()));

    // A local helper: it is deleted when StartUp returns, while the objects it makes live on in
    // their singletons.
    AutoPtr<UtilityFactory> factory = driver.CreateUtilityFactory();
    ovrin_wstring::SetDatabaseWCharEncoding(
        static_cast<EncodingType>(driver.GetProperty(DSI_DRIVER_WIDE_STRING_DATA_ENCODING)->GetInt16Value()));
    ovrin_wstring::SetDatabaseCharEncoding(
        static_cast<EncodingType>(driver.GetProperty(DSI_DRIVER_STRING_DATA_ENCODING)->GetInt16Value()));
    ovrin_wstring::SetDriverManagerEncoding(OvrinSettingReader::GetDriverManagerEncoding());
    ovrin_wstring::InitializeAppCharEncoding();

    // All six are made before any is installed; a failure deletes the ones made.
    AutoPtr<SqlConverterFactory> converterFactory = factory->CreateSqlConverterFactory();
    // The converter factory and the type metadata factory are tied to the driver here; DoCleanup
    // accordingly deletes both before it resets the driver.
    converterFactory->AssociateConversionFlagsSource(driver);
    AutoPtr<SqlDataFactory> dataFactory = factory->CreateSqlDataFactory();
    AutoPtr<SqlDataTypeUtilities> dataTypeUtilities = factory->CreateSqlDataTypeUtilities();
    AutoPtr<SqlTypeMetadataFactory> typeMetadataFactory = factory->CreateSqlTypeMetadataFactory();
    typeMetadataFactory->AssociateConversionFlagsSource(driver);
    AutoPtr<SqlCDataTypeUtilities> cDataTypeUtilities = factory->CreateSqlCDataTypeUtilities();
    AutoPtr<SqlCTypeMetadataFactory> cTypeMetadataFactory = factory->CreateSqlCTypeMetadataFactory();

    SingletonWrapperT<SqlConverterFactory>::SetInstance(std::move(converterFactory));
    SingletonWrapperT<SqlDataFactory>::SetInstance(std::move(dataFactory));
    SingletonWrapperT<SqlDataTypeUtilities>::SetInstance(std::move(dataTypeUtilities));
    SingletonWrapperT<SqlTypeMetadataFactory>::SetInstance(std::move(typeMetadataFactory));
    SingletonWrapperT<SqlCDataTypeUtilities>::SetInstance(std::move(cDataTypeUtilities));
    SingletonWrapperT<SqlCTypeMetadataFactory>::SetInstance(std::move(cTypeMetadataFactory));

    // Last: the pool binds itself to the C type metadata factory just installed.
    if (!SqlCDataPool::s_poolInstance)
        SqlCDataPool::s_poolInstance = new SqlCDataPool();
}

// Purely informative, so nothing that goes wrong here may stop the start-up.
void SharedSingletonManager::LogVersionsAndLocation(IDriver& in_driver) noexcept
{
    ILogger* log = nullptr;
    try
    {
        log = in_driver.GetDriverLog();
        const LogLevel remembered = log->GetLogLevel();
        if (LOG_OFF == remembered && TraceIsOff())
            return;
        // The level is switched to LOG_INFO for the report, whatever it was, and put back at the
        // end. A log that is off stays off, and the lines then reach only the trace.
        if (LOG_OFF != remembered)
            log->SetLogLevel(LOG_INFO);
        // %02d pads to at least two digits, so this prints 10.03.08.1007.
        VersionLine(log, __LINE__, "SDK Version: %02d.%02d.%02d.%02d", 10, 3, 8, 1007);
        std::string version;
        // If the property cannot be read, the version stays empty and the line is still written;
        // the binary path below is handled the same way.
        try
        {
            version = in_driver.GetProperty(DSI_DRIVER_DRIVER_VER)->GetWStringValue()->GetAsUTF8();
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
        VersionLine(log, __LINE__, "DSII Version: %s", version.c_str());
        std::string location;
        try
        {
            location = DirectoryUtil::GetBinaryPath().GetAsUTF8();
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
        VersionLine(log, __LINE__, "Executing binary located at %s", location.c_str());
        if (LOG_OFF != remembered)
            log->SetLogLevel(remembered);
    }
    catch (...)
    {
        OVRIN_TRACE(1, "%s", "Wasn't able to log versions and/or location.");
        try
        {
            OVRIN_LOG_ERROR(log, Internal::LOG_NAMESPACE, LOG_CLASS, "LogVersionsAndLocation", "%s",
                            "Wasn't able to log versions and/or location.");
        }
        catch (...)
        {
            OVRIN_TRACE(1, "Exception thrown during %s", "ERROR_LOG");
        }
    }
}

// Takes down whatever exists, after a full run or a partial StartUp, and so cannot assume that any
// given object was installed.
void SharedSingletonManager::DoCleanup(bool in_destroyDMCharacteristics) noexcept
{
    if (IDriver* registered = DSIDriverSingleton::GetDSIDriver())
    {
        try
        {
            // The driver is unregistered first, so that lookups no longer find it while it is
            // being dismantled. The local pointer stays usable because OwnedDriver() is reset only
            // further down.
            DSIDriverSingleton::SetInstance(nullptr, 0);
            if (!registered->IsDriverUnloading())
                registered->SetDriverUnloadingFlag();
        }
        catch (...)
        {
            OVRIN_ERROR_TRACE();
        }
    }
    if (in_destroyDMCharacteristics)
        DMCharacteristicsSingleton::DestroyInstance();
    SingletonWrapperT<SqlCDataTypeUtilities>::DeleteInstance();
    SingletonWrapperT<SqlCTypeMetadataFactory>::DeleteInstance();
    SingletonWrapperT<SqlConverterFactory>::DeleteInstance();
    SingletonWrapperT<SqlDataFactory>::DeleteInstance();
    SingletonWrapperT<SqlDataTypeUtilities>::DeleteInstance();
    SingletonWrapperT<SqlTypeMetadataFactory>::DeleteInstance();
    SingletonWrapperT<OvrinSecurity>::DeleteInstance();
    SqlCDataPool::DestroyInstance();
    OwnedDriver().Reset();
    OvrinSettingReader::Finalize();
    // The flag shows whether there is a running pool to stop. The pool is deleted only if it
    // reports that it has really stopped; otherwise the object is left in place.
    if (SingletonWrapperT<ThreadPool>::HasInstance() && g_poolStarted)
    {
        ThreadPool* pool = SingletonWrapperT<ThreadPool>::GetInstance();
        pool->Stop();
        g_poolStarted = false;
        if (pool->IsStopped())
            SingletonWrapperT<ThreadPool>::DeleteInstance();
    }
}

void SharedSingletonManager::Uninitialize() noexcept
{
    CriticalSectionLock lock(StartupLock());
    // The count is unsigned: a stop without a start would wrap it from 0 to 4294967295, and the
    // clean-up would not run. The process is aborted instead.
    OVRIN_ABORT_ASSERT(g_initCount);
    if (0 == --g_initCount)
    {
        // Asks the platform rather than a parameter, because a nested start may have added ODBC
        // after the first one. The question has to come before UninitializePlatform().
        DoCleanup(Platform::GetInstance()->IsDriverType(Platform::ODBC));
        Platform::UninitializePlatform();
    }
}
} // namespace DSI
} // namespace Ovrin
