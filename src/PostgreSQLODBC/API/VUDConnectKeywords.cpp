// VUDConnectKeywords: one table row per connect keyword, with the condition under which it is sent.
#include "PostgreSQLODBC/API/VUDConnectKeywords.h"

#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Utils/VUDUtils.h"
#include "Support/PlatformAbstraction/NumberConverter.h"

#include <sys/utsname.h>

#include <array>
#include <strings.h>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::NumberConverter;

namespace
{
/// When a row is sent.
enum class SendWhen
{
    // An empty value passes too: the keyword is then listed with empty text, as idp_type is when
    // its function returns nothing.
    ALWAYS,
    NOT_ZERO,               // the value is not the number 0
    NOT_EMPTY,              // the value is not empty
    WITH_PROXY,             // a proxy host is set
    WITH_PROXY_CREDENTIALS, // a proxy host and proxy credentials are set
    MIN_TLS_1_3             // the minimum TLS version is 1.3
};

// Holds references only, so both records must outlive it; Build makes one on its stack for a
// single pass over the table.
struct KeywordInputs
{
    const VUDSettings& settings;
    const VUDConnectEnvironment& environment;
};

// The value function is a plain pointer, so a row's lambda can capture nothing and must take all
// it needs from KeywordInputs. That also lets the whole table be a compile-time constant.
struct KeywordRow
{
    const char* keyword;
    const char* ipKeyword; // the keyword when the server is an IP address; null: always keyword
    std::string (*value)(const KeywordInputs&);
    SendWhen when;
};

// SendWhen::NOT_ZERO compares this text with "0", so a row with that condition needs a plain
// decimal number here, without padding or sign for zero.
std::string Int32Text(std::int32_t in_value)
{
    return NumberConverter::ConvertInt32ToString(in_value);
}

// Compares the whole text, not a prefix: "jwt" matches "JWT", while "JWT2" does not.
bool IsOneOfIgnoringCase(const std::string& in_text, const char* in_first, const char* in_second)
{
    return strcasecmp(in_text.c_str(), in_first) == 0 || strcasecmp(in_text.c_str(), in_second) == 0;
}

/// The rows in the order they are sent. The library only knows minimum TLS versions 1.0 to 1.2 through "min_tls";
/// a minimum of 1.3 is also given as the protocol bound it does understand.
constexpr std::array<KeywordRow, 31> KEYWORD_ROWS = {{
    {"host", "hostaddr", [](const KeywordInputs& in) { return in.settings.m_server; }, SendWhen::ALWAYS},
    {"port", nullptr, [](const KeywordInputs& in) { return Int32Text(in.settings.m_port); }, SendWhen::ALWAYS},
    {"dbname", nullptr, [](const KeywordInputs& in) { return in.settings.m_database; }, SendWhen::ALWAYS},
    {"user", nullptr, [](const KeywordInputs& in) { return in.settings.m_user; }, SendWhen::ALWAYS},
    {"password", nullptr, [](const KeywordInputs& in) { return in.settings.m_password; }, SendWhen::ALWAYS},
    {"sslmode", nullptr, [](const KeywordInputs& in) { return in.settings.m_sslMode; }, SendWhen::ALWAYS},
    {"keepalives", nullptr, [](const KeywordInputs& in) { return Int32Text(in.settings.m_keepAlive); },
     SendWhen::ALWAYS},
    {"keepalives_idle", nullptr, [](const KeywordInputs& in) { return Int32Text(in.settings.m_keepAliveTime); },
     SendWhen::NOT_ZERO},
    {"keepalives_interval", nullptr, [](const KeywordInputs& in) { return Int32Text(in.settings.m_keepAliveInterval); },
     SendWhen::NOT_ZERO},
    {"keepalives_count", nullptr, [](const KeywordInputs& in) { return Int32Text(in.settings.m_keepAliveCount); },
     SendWhen::NOT_ZERO},
    {"proxyhost", nullptr, [](const KeywordInputs& in) { return in.settings.m_proxyHost; }, SendWhen::WITH_PROXY},
    {"proxyport", nullptr, [](const KeywordInputs& in) { return Int32Text(in.settings.m_proxyPort); },
     SendWhen::WITH_PROXY},
    {"proxyauthtype", nullptr, [](const KeywordInputs&) { return std::string("Basic"); },
     SendWhen::WITH_PROXY_CREDENTIALS},
    {"proxycredentials", nullptr, [](const KeywordInputs& in) { return in.settings.m_proxyCredentials; },
     SendWhen::WITH_PROXY_CREDENTIALS},
    {"options", nullptr, [](const KeywordInputs&) { return std::string("-c extra_float_digits=2"); }, SendWhen::ALWAYS},
    {"client_encoding", nullptr, [](const KeywordInputs&) { return std::string(VUD_CLIENT_ENCODING); },
     SendWhen::ALWAYS},
    {"driver_version", nullptr, [](const KeywordInputs& in) { return in.environment.driverVersion; }, SendWhen::ALWAYS},
    {"os_version", nullptr, [](const KeywordInputs& in) { return in.environment.osVersion; }, SendWhen::ALWAYS},
    {"plugin_name", nullptr,
     [](const KeywordInputs& in)
     {
         // The keyword goes out in every case, so a disabled m_kelmAuthentication or an empty
         // plugin name is told as "none" instead of by leaving the row out. A plugin name left in
         // the settings has no effect while the flag is off.
         return in.settings.m_kelmAuthentication && !in.settings.m_pluginName.empty() ? in.settings.m_pluginName
                                                                                      : std::string("none");
     },
     SendWhen::ALWAYS},
    {"idp_type", nullptr,
     [](const KeywordInputs& in)
     {
         // Both conditions must hold: with the flag on, "browserazureadoauth2" gives "AzureAD",
         // while another plugin name gives an empty value, which is still sent.
         return in.settings.m_kelmAuthentication &&
                        IsOneOfIgnoringCase(in.settings.m_pluginName, "JWT", "BrowserAzureADOAuth2")
                    ? std::string("AzureAD")
                    : std::string();
     },
     SendWhen::ALWAYS},
    {"provider_name", nullptr, [](const KeywordInputs& in) { return in.settings.m_providerName; }, SendWhen::NOT_EMPTY},
    {"aad_token", nullptr, [](const KeywordInputs& in) { return in.settings.m_webIdentityToken; }, SendWhen::NOT_EMPTY},
    {"client_protocol_version", nullptr,
     [](const KeywordInputs& in) { return Int32Text(in.settings.m_clientProtocolVersion); }, SendWhen::ALWAYS},
    {"sslrootcert", nullptr, [](const KeywordInputs& in) { return in.settings.m_sslCertPath.GetAsUTF8(); },
     SendWhen::NOT_EMPTY},
    {"ssldefaultrootcert", nullptr, [](const KeywordInputs& in) { return in.environment.defaultRootCert; },
     SendWhen::ALWAYS},
    {"sslcert", nullptr, [](const KeywordInputs& in) { return in.settings.m_sslClientCertPath.GetAsUTF8(); },
     SendWhen::NOT_EMPTY},
    {"sslkey", nullptr, [](const KeywordInputs& in) { return in.settings.m_sslClientKeyPath.GetAsUTF8(); },
     SendWhen::NOT_EMPTY},
    {"min_tls", nullptr,
     [](const KeywordInputs& in)
     { return NumberConverter::ConvertUInt16ToString(static_cast<std::uint16_t>(in.settings.m_minTls)); },
     SendWhen::ALWAYS},
    {"ssl_min_protocol_version", nullptr, [](const KeywordInputs&) { return std::string("TLSv1.3"); },
     SendWhen::MIN_TLS_1_3},
    {"gssencmode", nullptr, [](const KeywordInputs&) { return std::string("disable"); }, SendWhen::ALWAYS},
    {"connect_timeout", nullptr,
     [](const KeywordInputs& in) { return NumberConverter::ConvertUInt32ToString(in.settings.m_connectionTimeout); },
     SendWhen::NOT_ZERO},
}};

// Decides on the row's finished text for NOT_ZERO and NOT_EMPTY, but on the settings for the proxy
// and TLS conditions. A proxy port of 0 is therefore still sent when a proxy host is set.
bool IsSent(SendWhen in_when, const std::string& in_value, const VUDSettings& in_settings)
{
    switch (in_when)
    {
    case SendWhen::ALWAYS:
        return true;
    case SendWhen::NOT_ZERO:
        // A text comparison: a keep-alive time of 0 drops the keyword altogether instead of
        // sending "0", while 30 or -1 is sent.
        return in_value != "0";
    case SendWhen::NOT_EMPTY:
        return !in_value.empty();
    case SendWhen::WITH_PROXY:
        return !in_settings.m_proxyHost.empty();
    case SendWhen::WITH_PROXY_CREDENTIALS:
        // Credentials without a host are dropped, so proxyauthtype and proxycredentials never
        // appear without proxyhost and proxyport.
        return !in_settings.m_proxyHost.empty() && !in_settings.m_proxyCredentials.empty();
    case SendWhen::MIN_TLS_1_3:
        // Tests the setting, since the row's own value is the constant "TLSv1.3" and says nothing
        // about the configured minimum. The min_tls row is sent besides it.
        return in_settings.m_minTls == DriverSupport::DS_TLS_1_3;
    }
    // Reached only by a value that is no enumerator. The switch has no default, so a compiler that
    // warns about unhandled enumerators can point out a new condition without a case.
    return false;
}
} // namespace

// Walks the table once: each row's function makes the text, IsSent accepts or drops it, and an
// accepted one is appended under the name that suits the server. The result owns its strings and
// refers to neither argument afterwards.
std::vector<VUDConnectKeyword> VUDConnectKeywords::Build(const VUDSettings& in_settings,
                                                         const VUDConnectEnvironment& in_environment)
{
    const KeywordInputs inputs{in_settings, in_environment};
    std::vector<VUDConnectKeyword> keywords;
    // The table's size is the upper bound, as a row adds one pair at most, so the vector does not
    // reallocate while it is filled.
    keywords.reserve(KEYWORD_ROWS.size());
    for (const KeywordRow& row : KEYWORD_ROWS)
    {
        // Made before the condition is tested, because NOT_ZERO and NOT_EMPTY judge this very
        // text.
        std::string value = row.value(inputs);
        if (!IsSent(row.when, value, in_settings))
            continue;
        // The null test comes first, so the server text is examined only for a row with a second
        // name, which is the host row alone. A numeric address then goes out as hostaddr, which
        // libpq uses without a name lookup, and a name as host; the two are never sent together.
        const char* keyword =
            row.ipKeyword != nullptr && VUDUtils::IsIpAddress(in_settings.m_server) ? row.ipKeyword : row.keyword;
        // The value is moved out here, so it must not be read after this line; the next pass makes
        // a new one.
        keywords.emplace_back(keyword, std::move(value));
    }
    return keywords;
}

std::string VUDConnectKeywords::GetOsVersion()
{
    struct utsname name;
    // The structure is uninitialised until uname succeeds, so a failure has to return before its
    // fields are read.
    if (uname(&name) != 0)
        return "Unknown";
    return std::string(name.sysname) + " " + name.release + " " + name.machine;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
