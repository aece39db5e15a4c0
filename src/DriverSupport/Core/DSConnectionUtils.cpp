// DSConnectionUtils: the read order of a connection key, boolean keys, the masked settings log and "LOCALE".
#include "DriverSupport/Core/DSConnectionUtils.h"

#include "DSI/DSIConnection.h"
#include "DSI/DSIEnvironment.h"
#include "DriverSupport/Core/DSConnectionSettingProperties.h"
#include "DriverSupport/DSConnectionKeys.h"
#include "DriverSupport/DSLogHelpers.h"
#include "DriverSupport/DSODBCSemantics.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "Support/ILogger.h"
#include "Support/IWarningListener.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/SensitiveSettings.h"

#include <openssl/crypto.h>

namespace Ovrin
{
namespace DriverSupport
{
using namespace Support;

namespace
{
const char* const UTILS_LOG_CLASS = "DSConnectionUtils";

/// Built when the library loads, only read afterwards.
const std::vector<std::string> s_settingsToBlur = {"PWD", "PASSWORD", "ProxyPWD", "ClientPrivateKeyPWD",
                                                   "KerberosPassword"};

typedef std::map<ovrin_wstring, std::vector<ovrin_wstring>> AliasMap;

std::string Utf8(const ovrin_wstring& in_text)
{
    return in_text.GetAsUTF8();
}

/// The lookup with aliases over one source; in_lookup finds one name, in_sourceName ends every debug line.
template <typename Lookup>
bool ReadWithAliases(const ovrin_wstring& in_key, ovrin_wstring& out_value, const AliasMap& in_aliases, ILogger* in_log,
                     const char* in_function, const char* in_sourceName, const Lookup& in_lookup)
{
    if (in_lookup(in_key, out_value))
    {
        OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, in_function, "Successfully read %s from %s.",
                        Utf8(in_key).c_str(), in_sourceName);
        return true;
    }
    OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, in_function,
                    "%s not available from %s. Trying the aliases if any.", Utf8(in_key).c_str(), in_sourceName);
    const auto aliases = in_aliases.find(in_key);
    if (in_aliases.end() == aliases)
    {
        OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, in_function, "No alias available for %s.",
                        Utf8(in_key).c_str());
        return false;
    }
    for (const ovrin_wstring& alias : aliases->second)
    {
        OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, in_function,
                        "Attempting to read alias %s of %s from %s.", Utf8(alias).c_str(), Utf8(in_key).c_str(),
                        in_sourceName);
        if (in_lookup(alias, out_value))
        {
            OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, in_function,
                            "Successfully read alias %s of %s from %s.", Utf8(alias).c_str(), Utf8(in_key).c_str(),
                            in_sourceName);
            return true;
        }
    }
    return false;
}
} // namespace

bool DSConnectionUtils::ReadSetting(const ovrin_wstring& in_key, const VariantMap& in_settings,
                                    ovrin_wstring& out_value, ILogger* in_log, bool in_isRequired,
                                    const DSConnectionSettingProperties& in_properties, ovrin_wstring in_alternativeKey)
{
    DS_LOG_FUNCTION_ENTRANCE(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, "ReadSetting");
    const bool hasAlternative = !in_alternativeKey.IsNull();
    if (ReadSettingInternal(in_key, in_settings, out_value, in_log, in_isRequired && !hasAlternative, in_properties))
        return true;
    if (!hasAlternative)
        return false;
    if (ReadSettingInternal(in_alternativeKey, in_settings, out_value, in_log, false, in_properties))
        return true;
    if (!in_isRequired)
        return false;
    return ReadSettingInternal(in_key, in_settings, out_value, in_log, true, in_properties);
}

bool DSConnectionUtils::ReadBooleanSetting(const ovrin_wstring& in_key, const VariantMap& in_settings, bool& io_value,
                                           bool in_isRequired, ILogger* in_log,
                                           const DSConnectionSettingProperties& in_properties,
                                           ovrin_wstring in_alternativeKey)
{
    DS_LOG_FUNCTION_ENTRANCE(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, "ReadBooleanSetting");
    ovrin_wstring text;
    if (!ReadSetting(in_key, in_settings, text, in_log, in_isRequired, in_properties, std::move(in_alternativeKey)))
        return false;
    io_value = text.IsEqual(ovrin_wstring(L"1"), true) || text.IsEqual(ovrin_wstring(L"true"), false);
    return true;
}

bool DSConnectionUtils::ReadSettingInternal(const ovrin_wstring& in_key, const VariantMap& in_settings,
                                            ovrin_wstring& out_value, ILogger* in_log, bool in_isRequired,
                                            const DSConnectionSettingProperties& in_properties)
{
    const char* const function = "ReadSettingInternal";
    DS_LOG_FUNCTION_ENTRANCE(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, function);
    bool found = false;
    if (in_properties.m_useDriverIDValues)
    {
        const ovrin_wstring& productDefault = DSProductHelper::GetDriverIDValue(in_key);
        if (!productDefault.IsNull())
        {
            out_value = productDefault;
            found = true;
        }
    }
    const bool useDriverWide =
        in_properties.m_useDriverWideConfigurations ||
        DSProductHelper::GetDriverIDValue(ovrin_wstring(L"UseDriverWideConfigurations")) == ovrin_wstring(L"1");
    const std::string key = Utf8(in_key);
    if (useDriverWide && in_properties.m_preferDriverWideConfigurations)
    {
        OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, function,
                        "Reading %s from driver-wide configurations.", key.c_str());
        if (ReadDriverWideSetting(in_key, out_value, in_properties.m_aliases, in_log))
            return true;
        OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, function,
                        "%s not available from driver-wide configurations. Reading it from connection string/DSN.",
                        key.c_str());
        found = ReadConnectionSetting(in_key, in_settings, out_value, in_properties.m_aliases, in_log) || found;
    }
    else
    {
        OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, function, "Reading %s from connection string/DSN.",
                        key.c_str());
        if (ReadConnectionSetting(in_key, in_settings, out_value, in_properties.m_aliases, in_log))
            return true;
        if (useDriverWide)
        {
            OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, function,
                            "%s not available from connection string/DSN. Reading it from driver wide configurations.",
                            key.c_str());
            found = ReadDriverWideSetting(in_key, out_value, in_properties.m_aliases, in_log) || found;
        }
    }
    if (!found && in_isRequired)
        DSI::DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(in_key);
    return found;
}

bool DSConnectionUtils::ReadConnectionSetting(const ovrin_wstring& in_key, const VariantMap& in_settings,
                                              ovrin_wstring& out_value, ILogger* in_log)
{
    DS_LOG_FUNCTION_ENTRANCE(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, "ReadConnectionSetting");
    const auto found = in_settings.find(in_key);
    if (in_settings.end() == found)
        return false;
    out_value = found->second.GetWStringValue();
    return true;
}

bool DSConnectionUtils::ReadConnectionSetting(const ovrin_wstring& in_key, const VariantMap& in_settings,
                                              ovrin_wstring& out_value, const AliasMap& in_aliases, ILogger* in_log)
{
    DS_LOG_FUNCTION_ENTRANCE(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, "ReadConnectionSetting");
    return ReadWithAliases(in_key, out_value, in_aliases, in_log, "ReadConnectionSetting", "connection string/DSN",
                           [&](const ovrin_wstring& in_name, ovrin_wstring& out_found)
                           { return ReadConnectionSetting(in_name, in_settings, out_found, in_log); });
}

bool DSConnectionUtils::ReadDriverWideSetting(const ovrin_wstring& in_key, ovrin_wstring& out_value,
                                              const AliasMap& in_aliases, ILogger* in_log)
{
    DS_LOG_FUNCTION_ENTRANCE(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, "ReadDriverWideSetting");
    const ovrin_wstring::CaseInsensitiveBehaviour behaviour = DSODBCSemantics::GetCaseInsensitiveBehaviourForDriver();
    return ReadWithAliases(in_key, out_value, in_aliases, in_log, "ReadDriverWideSetting", "driver-wide configurations",
                           [behaviour](const ovrin_wstring& in_name, ovrin_wstring& out_found)
                           {
                               ovrin_wstring value = DSProductHelper::GetDriverConfiguration(in_name, behaviour);
                               if (value.IsNull())
                                   return false;
                               out_found = std::move(value);
                               return true;
                           });
}

void DSConnectionUtils::LogConnectionSettings(ILogger* in_log, const VariantMap& in_settings,
                                              const std::vector<std::string>* in_extraKeysToBlur,
                                              ovrin_wstring::CaseInsensitiveBehaviour in_caseBehaviour,
                                              bool in_useDefaultKeysToBlur)
{
    const char* const function = "LogConnectionSettings";
    DS_LOG_FUNCTION_ENTRANCE(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, function);
    if (!Impl::WillLogOrTr4ce(in_log, LOG_DEBUG))
        return;
    std::vector<ovrin_wstring> keysToBlur;
    if (in_useDefaultKeysToBlur)
    {
        for (const std::string& key : s_settingsToBlur)
            keysToBlur.push_back(ovrin_wstring::CreateFromUTF8(key));
    }
    if (in_extraKeysToBlur)
    {
        for (const std::string& key : *in_extraKeysToBlur)
            keysToBlur.push_back(ovrin_wstring::CreateFromUTF8(key));
    }
    for (const VariantMap::value_type& setting : in_settings)
    {
        bool masked = IsSensitiveSettingName(Utf8(setting.first));
        for (const ovrin_wstring& key : keysToBlur)
            masked = masked || setting.first.IsEqual(key, in_caseBehaviour);
        OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, function, "%s: %s", Utf8(setting.first).c_str(),
                        masked ? SENSITIVE_VALUE_MASK : setting.second.GetStringValue().c_str());
    }
    OVRIN_LOG_DEBUG(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, function, "OpenSSL Version: %s",
                    OpenSSL_version(OPENSSL_VERSION));
}

std::vector<std::string> DSConnectionUtils::GetSettingsToBlur()
{
    return s_settingsToBlur;
}

bool DSConnectionUtils::UpdateConnectionLocale(const VariantMap& in_settings, IWarningListener* in_warningListener,
                                               ILogger* in_log, std::string& out_locale)
{
    DS_LOG_FUNCTION_ENTRANCE(in_log, DS_LOG_NAMESPACE, UTILS_LOG_CLASS, "UpdateConnectionLocale");
    const Variant* value = nullptr;
    if (!DSI::DSIConnection::GetOptionalSetting(ovrin_wstring(DS_KEY_LOCALE), in_settings, value))
        return false;
    out_locale = value->GetStringValue();
    if (in_warningListener)
        in_warningListener->SetLocale(out_locale);
    OvrinSettingReader::SetDriverLocale(out_locale);
    if (in_log)
        in_log->SetLocale(out_locale);
    return true;
}
} // namespace DriverSupport
} // namespace Ovrin
