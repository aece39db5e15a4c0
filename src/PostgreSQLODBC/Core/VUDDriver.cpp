// VUDDriver: the driver's start-up steps and its property table.
#include "PostgreSQLODBC/Core/VUDDriver.h"

#include "DSI/DSIMessageSource.h"
#include "DSI/ODBCSemantics.h"
#include "DriverSupport/DSLogHelpers.h"
#include "DriverSupport/DSLogger.h"
#include "DriverSupport/DSLoggerFactory.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "PostgreSQLODBC/Core/VUDDriverVersion.h"
#include "PostgreSQLODBC/Core/VUDEnvironment.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/DataEngine/Metadata/PGODBCSemantics.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "TypedDataWrapper/UtilityFactory.h"
#include "libpq/pq_fe.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
using namespace Support;
using DriverSupport::DSProductHelper;

// Brings the driver up in its constructor and then hands out the objects that work on top of it.
// The log is made first, because the steps after it write to it; then come the TLS set-up of the
// protocol library, the property table, the error messages and the vendor name. A failure in these
// steps is logged and passed on, so no half-built driver remains. The Create methods return their
// objects in an AutoPtr, which makes the caller the owner.
const wchar_t* const VUD_DEFAULT_DRIVER_VERSION = VUDDriverVersion::TEXT;

namespace
{
const char* const DRIVER_LOG_CLASS = "VUDDriver";
} // namespace

VUDDriver::VUDDriver(const ovrin_wstring& in_driverName)
    : m_driverLog(DriverSupport::DSLoggerFactory::CreateLogger(DSProductHelper::GetStandardizedDriverLogFileName()))
{
    DS_LOG_FUNCTION_ENTRANCE(m_driverLog.Get(), VUD_LOG_NAMESPACE, DRIVER_LOG_CLASS, "VUDDriver");
    try
    {
        // The protocol library sets up the TLS library itself and leaves crypto locking alone.
        PQinitOpenSSL(1, 0);
        SetDriverPropertyValues(in_driverName);
        VUDProductUtils::RegisterErrorMessages(GetDSIMessageSource());
        const ovrin_wstring& vendor = DSProductHelper::GetVendorName();
        GetDSIMessageSource().SetVendorName(vendor);
        // The whole name must match, by the string's own equality; under another vendor the
        // setting is left untouched here.
        if (vendor == ovrin_wstring(L"Norvia"))
        {
            OvrinSettingReader::SetSetting(VUD_FAKE_CLEANUP_DURING_STATIC_DESTRUCTION, "Y", false);
            OVRIN_LOG_DEBUG(m_driverLog.Get(), VUD_LOG_NAMESPACE, DRIVER_LOG_CLASS, "VUDDriver", "Set setting: %s",
                            VUD_FAKE_CLEANUP_DURING_STATIC_DESTRUCTION);
        }
    }
    catch (...)
    {
        // Logging may itself throw. The inner handler absorbs that, so that the throw below still
        // passes on the start-up error and not the logging one.
        try
        {
            ErrorException::LogCurrentException(m_driverLog.Get(), __FILE__, VUD_LOG_NAMESPACE, DRIVER_LOG_CLASS,
                                                "VUDDriver", __LINE__);
        }
        catch (...)
        {
            OVRIN_TRACE(1, "%s", "Exception thrown during EXCEPTION_LOG_SWALLOW_EXCEPTIONS.");
        }
        // The bare throw keeps the original exception's type. As the constructor does not
        // complete, ~VUDDriver is not run, though members already built, the log among them, are
        // destroyed.
        throw;
    }
}

VUDDriver::~VUDDriver() = default;

AutoPtr<DSI::IEnvironment> VUDDriver::CreateEnvironment()
{
    DS_LOG_FUNCTION_ENTRANCE(m_driverLog.Get(), VUD_LOG_NAMESPACE, DRIVER_LOG_CLASS, "CreateEnvironment");
    // The environment gets a plain pointer to this driver, which gives it no ownership.
    return AutoPtr<DSI::IEnvironment>(new VUDEnvironment(this));
}

ILogger* VUDDriver::GetDriverLog()
{
    DS_LOG_FUNCTION_ENTRANCE(m_driverLog.Get(), VUD_LOG_NAMESPACE, DRIVER_LOG_CLASS, "GetDriverLog");
    // m_driverLog keeps the logger; the caller borrows the pointer and must not delete it or use
    // it after the driver is gone.
    return m_driverLog.Get();
}

AutoPtr<UtilityFactory> VUDDriver::CreateUtilityFactory()
{
    DS_LOG_FUNCTION_ENTRANCE(m_driverLog.Get(), VUD_LOG_NAMESPACE, DRIVER_LOG_CLASS, "CreateUtilityFactory");
    return MakeVUDUtilityFactory();
}

AutoPtr<DSI::ODBCSemantics> VUDDriver::CreateODBCSemantics()
{
    DS_LOG_FUNCTION_ENTRANCE(m_driverLog.Get(), VUD_LOG_NAMESPACE, DRIVER_LOG_CLASS, "CreateODBCSemantics");
    return AutoPtr<DSI::ODBCSemantics>(new PGODBCSemantics());
}

// Each value is wrapped in a new AttributeData that passes to SetProperty in an AutoPtr. The maker
// called fixes the stored type, such as Int16 for the encodings and UInt32 for the asynchronous
// properties, so a changed value should keep its maker.
void VUDDriver::SetDriverPropertyValues(const ovrin_wstring& in_driverName)
{
    DS_LOG_FUNCTION_ENTRANCE(m_driverLog.Get(), VUD_LOG_NAMESPACE, DRIVER_LOG_CLASS, "SetDriverPropertyValues");
    const ovrin_wstring& version = DSProductHelper::GetVersionNumber();
    SetProperty(DSI::DSI_DRIVER_DRIVER_NAME,
                AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(in_driverName)));
    SetProperty(DSI::DSI_DRIVER_RESERVED_FLAG_39, AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(1)));
    // An empty product version falls back to VUD_DEFAULT_DRIVER_VERSION, the text built into the
    // driver; one that is not empty is reported unchanged.
    SetProperty(DSI::DSI_DRIVER_DRIVER_VER,
                AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(
                    version.IsEmpty() ? ovrin_wstring(VUD_DEFAULT_DRIVER_VERSION) : version)));
    // UTF-8 for the protocol's narrow and wide text.
    SetProperty(DSI::DSI_DRIVER_STRING_DATA_ENCODING,
                AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(ENC_UTF_8)));
    SetProperty(DSI::DSI_DRIVER_WIDE_STRING_DATA_ENCODING,
                AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(ENC_UTF_8)));
    SetProperty(DSI::DSI_DRIVER_NATIVE_SQL_AT_PREPARE,
                AutoPtr<AttributeData>(AttributeData::MakeNewInt32AttributeData(0)));
    // No asynchronous execution: SQL_ASYNC_DBC_FUNCTIONS not capable, SQL_ASYNC_MODE none.
    SetProperty(DSI::DSI_DRIVER_ASYNC_DBC_FUNCTIONS,
                AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(0)));
    SetProperty(DSI::DSI_DRIVER_ASYNC_MODE, AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(0)));
    SetProperty(DSI::DSI_DRIVER_FORWARD_ONLY_CURSOR_MODE,
                AutoPtr<AttributeData>(AttributeData::MakeNewInt16AttributeData(1)));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
