// DSCommonConnection: the connect, update and reset sequences, the file DSN, the length limits, ignored transactions
// and the ConfigValToTest hook.
#include "DriverSupport/Core/DSCommonConnection.h"

#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIDriverSingleton.h"
#include "DSI/IDriver.h"
#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/DSConnectionKeys.h"
#include "DriverSupport/DSLogHelpers.h"
#include "DriverSupport/DSLogger.h"
#include "DriverSupport/DSLoggerFactory.h"
#include "DriverSupport/DSMessageKeys.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/PlatformAbstraction/IniFileConfigurationReader.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/SensitiveSettings.h"
#include "Support/StringUtilities.h"
#include "Support/ovrin_throw.h"

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;
using DSI::DSIConnSettingRequestMap;
using DSI::DSIConnSettingResponseMap;

namespace
{
const char* const CONNECTION_LOG_CLASS = "DSCommonConnection";

/// The driver log, while a driver is registered.
ILogger* DriverLog()
{
    DSI::IDriver* driver = DSI::DSIDriverSingleton::GetDSIDriver();
    return driver ? driver->GetDriverLog() : nullptr;
}

/// The value of a key read with the library's reader (not required), trimmed at both ends; NULL when absent.
ovrin_wstring ReadTrimmed(const wchar_t* in_key, const DSIConnSettingRequestMap& in_settings, ILogger* in_log,
                          const DSConnectionSettingProperties& in_properties)
{
    ovrin_wstring value;
    if (!DSConnectionUtils::ReadSetting(ovrin_wstring(in_key), in_settings, value, in_log, false, in_properties))
        return ovrin_wstring();
    value.Trim();
    return value.IsNull() ? ovrin_wstring::Empty() : value;
}
} // namespace

DSCommonConnection::DSCommonConnection(DSI::IEnvironment* in_environment)
    : DSIConnection(in_environment, true), m_isTransactionIgnored(false)
{
    DS_LOG_FUNCTION_ENTRANCE(DriverLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "DSCommonConnection");
}

DSCommonConnection::~DSCommonConnection()
{
    try
    {
        DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "~DSCommonConnection");
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
}

void DSCommonConnection::BeginTransaction()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "BeginTransaction");
    if (!m_isTransactionIgnored)
        DSIConnection::BeginTransaction();
}

void DSCommonConnection::Commit()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "Commit");
    if (!m_isTransactionIgnored)
        DSIConnection::Commit();
}

void DSCommonConnection::Rollback()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "Rollback");
    if (!m_isTransactionIgnored)
        DSIConnection::Rollback();
}

void DSCommonConnection::Connect(const DSI::ConnectionSettingsRequest& in_connSettingsRequest)
{
    const DSIConnSettingRequestMap& settings = in_connSettingsRequest.GetSettings();
    if (DSLogger* logger = GetDSLogger())
    {
        logger->UpdateLoggingConfigs(settings);
        WarnOfUnwritableLog(*logger);
    }
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "Connect");
    const AutoPtr<DSConnectionSettingProperties> properties = GetConnectionSettingProperties(&settings);
    DSIConnSettingRequestMap merged;
    const DSIConnSettingRequestMap& effective = ReadSettingsValuesFromFileDSN(settings, *properties, merged);
    TestConfigValue(effective, *properties);
    ReadMaxCatalogNameLen(effective, *properties);
    ReadMaxColumnNameLen(effective, *properties);
    ReadMaxSchemaNameLen(effective, *properties);
    ReadMaxTableNameLen(effective, *properties);
    ReadIgnoreTransactions(effective, *properties);
    HandleConnect(effective);
    SetIdentiferMaxNameLenProperies();
}

void DSCommonConnection::UpdateConnectionSettings(const DSI::ConnectionSettingsRequest& in_connSettingsRequest,
                                                  DSIConnSettingResponseMap& out_connectionSettings)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "UpdateConnectionSettings");
    const DSIConnSettingRequestMap& settings = in_connSettingsRequest.GetSettings();
    VerifyMaxCatalogNameLen(settings, out_connectionSettings);
    VerifyMaxColumnNameLen(settings, out_connectionSettings);
    VerifyMaxSchemaNameLen(settings, out_connectionSettings);
    VerifyMaxTableNameLen(settings, out_connectionSettings);
    VerifyIgnoreTransactions(settings, out_connectionSettings);
    HandleUpdateConnectionSettings(settings, out_connectionSettings);
}

bool DSCommonConnection::IsSensitiveAttribute(const ovrin_wstring& in_key)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "IsSensitiveAttribute");
    for (const std::string& name : DSConnectionUtils::GetSettingsToBlur())
    {
        if (in_key.IsEqual(ovrin_wstring::CreateFromUTF8(name), false))
            return true;
    }
    return IsSensitiveSettingName(in_key.GetAsUTF8()) || DSIConnection::IsSensitiveAttribute(in_key);
}

AutoPtr<DSConnectionSettingProperties>
DSCommonConnection::GetConnectionSettingProperties(const DSIConnSettingRequestMap*)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "GetConnectionSettingProperties");
    return AutoPtr<DSConnectionSettingProperties>(new DSConnectionSettingProperties());
}

DSLogger* DSCommonConnection::GetDSLogger()
{
    return nullptr;
}

void DSCommonConnection::WarnOfUnwritableLog(DSLogger& io_logger)
{
    std::string file;
    std::string error;
    IWarningListener* listener = GetWarningListener();
    if (!listener || io_logger.CanWriteLogFile(file, error))
        return;
    listener->PostWarning(DIAG_GENERAL_WARNING, DS_ERROR, Msg::DriverSupport::DSLogFileUnwritable.Key(),
                          MakeMessageParams(Msg::DriverSupport::DSLogFileUnwritable,
                                            ovrin_wstring::CreateFromUTF8(file), ovrin_wstring::CreateFromUTF8(error)),
                          -1, -1);
}

void DSCommonConnection::ReadIgnoreTransactions(const DSIConnSettingRequestMap& in_settings,
                                                const DSConnectionSettingProperties& in_properties)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "ReadIgnoreTransactions");
    DSConnectionUtils::ReadBooleanSetting(ovrin_wstring(DS_KEY_IGNORE_TRANSACTIONS), in_settings,
                                          m_isTransactionIgnored, DS_DEFAULT_IGNORE_TRANSACTIONS, GetLog(),
                                          in_properties);
}

void DSCommonConnection::ReadMaxCatalogNameLen(const DSIConnSettingRequestMap& in_settings,
                                               const DSConnectionSettingProperties& in_properties)
{
    ReadMaxNameLen(in_settings, in_properties, DS_KEY_MAX_CATALOG_NAME_LEN, "catalog", m_maxCatalogNameLen);
}

void DSCommonConnection::ReadMaxColumnNameLen(const DSIConnSettingRequestMap& in_settings,
                                              const DSConnectionSettingProperties& in_properties)
{
    ReadMaxNameLen(in_settings, in_properties, DS_KEY_MAX_COLUMN_NAME_LEN, "column", m_maxColumnNameLen);
}

void DSCommonConnection::ReadMaxSchemaNameLen(const DSIConnSettingRequestMap& in_settings,
                                              const DSConnectionSettingProperties& in_properties)
{
    ReadMaxNameLen(in_settings, in_properties, DS_KEY_MAX_SCHEMA_NAME_LEN, "schema", m_maxSchemaNameLen);
}

void DSCommonConnection::ReadMaxTableNameLen(const DSIConnSettingRequestMap& in_settings,
                                             const DSConnectionSettingProperties& in_properties)
{
    ReadMaxNameLen(in_settings, in_properties, DS_KEY_MAX_TABLE_NAME_LEN, "table", m_maxTableNameLen);
}

void DSCommonConnection::ReadMaxNameLen(const DSIConnSettingRequestMap& in_settings,
                                        const DSConnectionSettingProperties& in_properties, const wchar_t* in_key,
                                        const char* in_nameKind, ovrin_wstring& io_field)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "ReadMaxNameLen");
    ovrin_wstring value;
    if (!DSConnectionUtils::ReadSetting(ovrin_wstring(in_key), in_settings, value, GetLog(), false, in_properties))
        return;
    try
    {
        NumberConverter::ConvertWStringToUInt16(value, true);
        io_field = value;
    }
    catch (ErrorException& e)
    {
        OVRIN_LOG_WARNING(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "ReadMaxNameLen",
                          "Invalid max %s name length value %s. Error: %s", in_nameKind, value.GetAsUTF8().c_str(),
                          DSLoggerFactory::GetErrorMessageEnUS(e).GetAsUTF8().c_str());
    }
}

const DSIConnSettingRequestMap&
DSCommonConnection::ReadSettingsValuesFromFileDSN(const DSIConnSettingRequestMap& in_settings,
                                                  const DSConnectionSettingProperties& in_properties,
                                                  DSIConnSettingRequestMap& io_merged)
{
    const char* const function = "ReadSettingsValuesFromFileDSN";
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function);
    ILogger* log = GetLog();
    const ovrin_wstring configs = ReadTrimmed(DS_KEY_CONFIGS_FROM_FILE_DSN, in_settings, log, in_properties);
    if (configs.IsEmpty())
    {
        OVRIN_LOG_DEBUG(log, DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function, "%s",
                        "Unable to read a valid value for ConfigsFromFileDSN");
        return in_settings;
    }
    std::vector<std::string> names;
    Split(configs.GetAsUTF8(), ',', names);

    ovrin_wstring path = ReadTrimmed(DS_KEY_FILEDSN, in_settings, log, in_properties);
    if (path.IsNull())
        path = ReadTrimmed(DS_KEY_FILEDSNPATH, in_settings, log, in_properties);
    if (path.IsEmpty())
    {
        OVRIN_LOG_DEBUG(log, DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function, "%s",
                        "Unable to read a valid value for FILEDSN");
        return in_settings;
    }
    const int slash = path.FindLast(ovrin_wstring(L"/"));
    const ovrin_wstring directory = slash < 0 ? ovrin_wstring::Empty() : path.Substr(0, slash);
    const ovrin_wstring fileName = slash < 0 ? path : path.Substr(slash + 1);
    const std::string pathText = path.GetAsUTF8();

    const ovrin_wstring section(L"ODBC");
    VariantMap fileKeys;
    IniFileConfigurationReader reader(false);
    if (!reader.LoadConfiguration(fileKeys, directory, fileName, &section))
    {
        OVRIN_LOG_DEBUG(log, DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function, "Unable to open the file DSN %s.",
                        pathText.c_str());
        return in_settings;
    }
    OVRIN_LOG_DEBUG(log, DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function,
                    "Successfully read the section %s from the file DSN %s.", "ODBC", pathText.c_str());

    if (&io_merged != &in_settings)
        io_merged = in_settings;
    bool anyFound = false;
    for (std::string& name : names)
    {
        LTrim(RTrim(name));
        OVRIN_LOG_DEBUG(log, DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function,
                        "Attempting to read the value of the configuration, %s, from the file DSN.", name.c_str());
        const ovrin_wstring key = ovrin_wstring::CreateFromUTF8(name);
        const auto found = fileKeys.find(key);
        if (fileKeys.end() == found)
        {
            OVRIN_LOG_DEBUG(log, DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function,
                            "The configuration, %s, cannot be found in the file DSN.", name.c_str());
            continue;
        }
        OVRIN_LOG_DEBUG(log, DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function,
                        "The configuration, %s, can be found in the file DSN.", name.c_str());
        // The connection's own spelling of the key stays.
        io_merged[key] = Variant(found->second.GetStringValue());
        anyFound = true;
    }
    return anyFound ? io_merged : in_settings;
}

void DSCommonConnection::SetIdentiferMaxNameLenProperies()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "SetIdentiferMaxNameLenProperies");
    ApplyMaxNameLen(DSI::DSI_CONN_MAX_CATALOG_NAME_LEN, m_maxCatalogNameLen);
    ApplyMaxNameLen(DSI::DSI_CONN_MAX_SCHEMA_NAME_LEN, m_maxSchemaNameLen);
    ApplyMaxNameLen(DSI::DSI_CONN_MAX_TABLE_NAME_LEN, m_maxTableNameLen);
    ApplyMaxNameLen(DSI::DSI_CONN_MAX_COLUMN_NAME_LEN, m_maxColumnNameLen);
}

void DSCommonConnection::ApplyMaxNameLen(DSI::DSIConnPropertyKey in_key, const ovrin_wstring& in_field)
{
    if (in_field.IsNull())
        return;
    SetProperty(in_key, AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(
                            NumberConverter::ConvertWStringToUInt16(in_field, true))));
}

void DSCommonConnection::VerifyIgnoreTransactions(const DSIConnSettingRequestMap& in_settings,
                                                  DSIConnSettingResponseMap& out_connectionSettings)
{
    VerifyOptionalSetting(ovrin_wstring(DS_KEY_IGNORE_TRANSACTIONS), in_settings, out_connectionSettings, true);
}

void DSCommonConnection::VerifyMaxCatalogNameLen(const DSIConnSettingRequestMap& in_settings,
                                                 DSIConnSettingResponseMap& out_connectionSettings)
{
    VerifyOptionalSetting(ovrin_wstring(DS_KEY_MAX_CATALOG_NAME_LEN), in_settings, out_connectionSettings, true);
}

void DSCommonConnection::VerifyMaxColumnNameLen(const DSIConnSettingRequestMap& in_settings,
                                                DSIConnSettingResponseMap& out_connectionSettings)
{
    VerifyOptionalSetting(ovrin_wstring(DS_KEY_MAX_COLUMN_NAME_LEN), in_settings, out_connectionSettings, true);
}

void DSCommonConnection::VerifyMaxSchemaNameLen(const DSIConnSettingRequestMap& in_settings,
                                                DSIConnSettingResponseMap& out_connectionSettings)
{
    VerifyOptionalSetting(ovrin_wstring(DS_KEY_MAX_SCHEMA_NAME_LEN), in_settings, out_connectionSettings, true);
}

void DSCommonConnection::VerifyMaxTableNameLen(const DSIConnSettingRequestMap& in_settings,
                                               DSIConnSettingResponseMap& out_connectionSettings)
{
    VerifyOptionalSetting(ovrin_wstring(DS_KEY_MAX_TABLE_NAME_LEN), in_settings, out_connectionSettings, true);
}

void DSCommonConnection::DoReset()
{
    DS_LOG_FUNCTION_ENTRANCE(DriverLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "DoReset");
    HandleDoReset();
    SetIdentiferMaxNameLenProperies();
}

void DSCommonConnection::TestConfigValue(const DSIConnSettingRequestMap& in_settings,
                                         const DSConnectionSettingProperties& in_properties)
{
    const char* const function = "TestConfigValue";
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function);
    ILogger* log = GetLog();
    const ovrin_wstring tested = ReadTrimmed(DS_KEY_CONFIG_VAL_TO_TEST, in_settings, log, in_properties);
    if (tested.IsNull())
        return;
    if (tested.IsEmpty())
    {
        OVRIN_LOG_TRACE(log, DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function, "%s",
                        "An empty string was passed in via the ConfigValToTest configuration. The test will not "
                        "proceed. Please check if this is intended. The ConfigValToTest should only be used for "
                        "testing purposes.");
        return;
    }
    OVRIN_LOG_WARNING(log, DS_LOG_NAMESPACE, CONNECTION_LOG_CLASS, function,
                      "The configuration, %s, was passed in via the ConfigValToTest configuration. The "
                      "ConfigValToTest should only be used for testing purposes.",
                      tested.GetAsUTF8().c_str());
    if (IsSensitiveAttribute(tested))
    {
        OVRIN_THROW(ErrorException(DIAG_GENERAL_ERROR,
                                   MakeDiagnostic(Msg::DriverSupport::DSSensitiveConfigUsedInTestError, tested)));
    }
    ovrin_wstring value;
    if (DSConnectionUtils::ReadSetting(tested, in_settings, value, log, false, in_properties))
    {
        OVRIN_THROW(
            ErrorException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DriverSupport::DSConfigValTest, tested, value)));
    }
    OVRIN_THROW(
        ErrorException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DriverSupport::DSTestConfigNotPassedInError, tested)));
}
} // namespace DriverSupport
} // namespace Ovrin
