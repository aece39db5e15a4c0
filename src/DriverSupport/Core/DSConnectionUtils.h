// DSConnectionUtils: reading a connection's keys (connection settings, aliases, driver-wide configuration, product
// defaults), its boolean keys, the masked log of its settings and its "LOCALE".
#pragma once

#include "Support/VariantMap.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class ILogger;
class IWarningListener;
} // namespace Support

namespace DriverSupport
{
struct DSConnectionSettingProperties;

/// All static; no state of its own. The driver-wide configuration takes part in a read when the properties ask for
/// it or the product file's "UseDriverWideConfigurations" is exactly "1". A key present with an empty value counts
/// as found. The debug lines of a read are formatted only when the log admits them.
class DSConnectionUtils
{
public:
    /// Finds the key, else the alternative key (NULL: none). A required key found nowhere throws DSIException
    /// "DSIReqSettingNotFound" (28000) naming the primary key, and writes nothing.
    static bool ReadSetting(const Support::ovrin_wstring& in_key, const Support::VariantMap& in_settings,
                            Support::ovrin_wstring& out_value, Support::ILogger* in_log, bool in_isRequired,
                            const DSConnectionSettingProperties& in_properties,
                            Support::ovrin_wstring in_alternativeKey = Support::ovrin_wstring());

    /// ReadSetting, then true exactly for "1" and "true" in any case; io_value is untouched when not found (the
    /// caller's default).
    static bool ReadBooleanSetting(const Support::ovrin_wstring& in_key, const Support::VariantMap& in_settings,
                                   bool& io_value, bool in_isRequired, Support::ILogger* in_log,
                                   const DSConnectionSettingProperties& in_properties,
                                   Support::ovrin_wstring in_alternativeKey = Support::ovrin_wstring());

    /// One key through the product default and the sources in the order the properties give.
    static bool ReadSettingInternal(const Support::ovrin_wstring& in_key, const Support::VariantMap& in_settings,
                                    Support::ovrin_wstring& out_value, Support::ILogger* in_log, bool in_isRequired,
                                    const DSConnectionSettingProperties& in_properties);

    /// The key alone, with the settings map's own comparison.
    static bool ReadConnectionSetting(const Support::ovrin_wstring& in_key, const Support::VariantMap& in_settings,
                                      Support::ovrin_wstring& out_value, Support::ILogger* in_log);

    /// The key, else its aliases in order.
    static bool
    ReadConnectionSetting(const Support::ovrin_wstring& in_key, const Support::VariantMap& in_settings,
                          Support::ovrin_wstring& out_value,
                          const std::map<Support::ovrin_wstring, std::vector<Support::ovrin_wstring>>& in_aliases,
                          Support::ILogger* in_log);

    /// The same over the driver-wide configuration (NULL: absent, empty: a value).
    static bool
    ReadDriverWideSetting(const Support::ovrin_wstring& in_key, Support::ovrin_wstring& out_value,
                          const std::map<Support::ovrin_wstring, std::vector<Support::ovrin_wstring>>& in_aliases,
                          Support::ILogger* in_log);

    /// One debug line "<key>: <value>" per setting in the map's order, then the OpenSSL version. A value is masked as
    /// "*****" when its key is one of the library's sensitive names (with in_useDefaultKeysToBlur) or of
    /// in_extraKeysToBlur under the case behaviour, or when the support runtime's rule (IsSensitiveSettingName) calls
    /// it a secret, so every password, token and secret key is masked whatever list the caller gives.
    static void LogConnectionSettings(Support::ILogger* in_log, const Support::VariantMap& in_settings,
                                      const std::vector<std::string>* in_extraKeysToBlur,
                                      Support::ovrin_wstring::CaseInsensitiveBehaviour in_caseBehaviour,
                                      bool in_useDefaultKeysToBlur);

    /// "PWD", "PASSWORD", "ProxyPWD", "ClientPrivateKeyPWD", "KerberosPassword".
    static std::vector<std::string> GetSettingsToBlur();

    /// With "LOCALE" in the settings: out_locale, the listener's (when given), the process's message locale and
    /// the log's locale all become its value, and the answer is true. Without it nothing changes.
    static bool UpdateConnectionLocale(const Support::VariantMap& in_settings,
                                       Support::IWarningListener* in_warningListener, Support::ILogger* in_log,
                                       std::string& out_locale);
};
} // namespace DriverSupport
} // namespace Ovrin
