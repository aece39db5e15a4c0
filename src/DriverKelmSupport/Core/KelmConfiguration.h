// KelmConfiguration: the identity settings of one connection attempt: the user's credentials and a map of typed
// settings (Core/KelmSettings.def).
#pragma once

#include "DriverKelmSupport/Core/KelmCredentials.h"
#include "Support/Variant.h"

#include <cstdint>
#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// The kinds of value a setting holds, and the C++ types its setter takes, its getter returns and its default has.
enum class KelmSettingKind
{
    TEXT,   // UTF-8 text, stored as wide text
    UINT16, // stored as decimal text
    INT64,  // stored as decimal text
    BOOLEAN // stored as "1" or "0" (not BOOL: the ODBC headers define it as a macro)
};

template <KelmSettingKind Kind> struct KelmSettingType;
template <> struct KelmSettingType<KelmSettingKind::TEXT>
{
    using Argument = const std::string&;
    using Value = std::string;
    using Absent = const char*;
};
template <> struct KelmSettingType<KelmSettingKind::UINT16>
{
    using Argument = std::uint16_t;
    using Value = std::uint16_t;
    using Absent = std::uint16_t;
};
template <> struct KelmSettingType<KelmSettingKind::INT64>
{
    using Argument = std::int64_t;
    using Value = std::int64_t;
    using Absent = std::int64_t;
};
template <> struct KelmSettingType<KelmSettingKind::BOOLEAN>
{
    using Argument = bool;
    using Value = bool;
    using Absent = bool;
};
} // namespace DriverKelmSupport
} // namespace Ovrin

// KELM_SETTING_UNLESS(NAME)(text...): the text, unless KELM_SETTING_PROBE_<NAME> is defined as a probe: NONE (a key
// without getter) here, and the accessors written by hand in KelmConfiguration.cpp there.
#define KELM_SETTING_PROBE_NONE ~, 1
#define KELM_SETTING_SECOND(a, b, ...) b
#define KELM_SETTING_IS_PROBE(...) KELM_SETTING_SECOND(__VA_ARGS__, 0, ~)
#define KELM_SETTING_CAT(a, b) KELM_SETTING_CAT_(a, b)
#define KELM_SETTING_CAT_(a, b) a##b
#define KELM_SETTING_KEEP_0(...) __VA_ARGS__
#define KELM_SETTING_KEEP_1(...)
#define KELM_SETTING_UNLESS(NAME) KELM_SETTING_CAT(KELM_SETTING_KEEP_, KELM_SETTING_IS_PROBE(KELM_SETTING_PROBE_##NAME))

namespace Ovrin
{
namespace DriverKelmSupport
{
/// Filled once by the driver's connection and then only read. Setters and getters never fail: a missing key or an
/// unreadable number reads as the row's default, and a getter never adds a key.
class KelmConfiguration
{
public:
    /// A copy of the credentials; no settings; the HTTPS-proxy flag false.
    explicit KelmConfiguration(const KelmCredentials& in_credentials);

    std::string GetAccessId() const { return m_credentials.GetAccessId(); }
    std::string GetSecretKey() const { return m_credentials.GetSecretKey(); }
    std::string GetSessionToken() const { return m_credentials.GetSessionToken(); }
    std::string GetDbUser() const { return m_credentials.GetDbUser(); }
    void SetDbUser(const std::string& in_dbUser) { m_credentials.SetDbUser(in_dbUser); }
    std::string GetDbGroups() const { return m_credentials.GetDbGroups(); }
    void SetDbGroups(const std::string& in_dbGroups) { m_credentials.SetDbGroups(in_dbGroups); }
    bool GetForceLowercase() const { return m_credentials.GetForceLowercase(); }
    void SetForceLowercase(bool in_forceLowercase) { m_credentials.SetForceLowercase(in_forceLowercase); }
    bool GetAutoCreate() const { return m_credentials.GetAutoCreate(); }
    void SetAutoCreate(bool in_autoCreate) { m_credentials.SetAutoCreate(in_autoCreate); }
    void SetKIVCredentials(const Kiv::Auth::KIVCredentials& in_credentials)
    {
        m_credentials.SetKIVCredentials(in_credentials);
    }

    bool GetUsingHTTPSProxy() const { return m_usingHTTPSProxy; }
    void SetUsingHTTPSProxy(bool in_usingHTTPSProxy) { m_usingHTTPSProxy = in_usingHTTPSProxy; }

#define KELM_SETTING(KEY, KIND, SETTER, GETTER, ABSENT)                                                                \
    void SETTER(KelmSettingType<KelmSettingKind::KIND>::Argument in_value);                                            \
    KELM_SETTING_UNLESS(GETTER)(KelmSettingType<KelmSettingKind::KIND>::Value GETTER() const;)
#include "DriverKelmSupport/Core/KelmSettings.def"

    /// The settings as stored: key to value.
    const std::map<std::string, Support::Variant>& GetSettings() const
    {
        return m_settings;
    }

private:
    /// Replaces the key's value (a key holds only its last value).
    void Store(const char* in_key, Support::Variant&& in_value);

    /// The stored value of the key; null when it has none.
    const Support::Variant* Find(const char* in_key) const;

    /// The key's value, read as the kind; in_absent for a missing key or a number that cannot be read.
    template <KelmSettingKind Kind>
    typename KelmSettingType<Kind>::Value Read(const char* in_key,
                                               typename KelmSettingType<Kind>::Absent in_absent) const;

    KelmCredentials m_credentials;
    std::map<std::string, Support::Variant> m_settings;
    bool m_usingHTTPSProxy = false;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
