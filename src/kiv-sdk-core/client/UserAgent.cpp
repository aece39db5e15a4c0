// The user-agent text and the filter of its tokens.
#include "kiv-sdk-core/client/UserAgent.h"

#include "kiv-sdk-core/Version.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/client/RetryStrategy.h"
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/platform/OSVersionInfo.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <array>
#include <cstring>
#include <string_view>

namespace Kiv
{
namespace Client
{
namespace
{
const char* const USER_AGENT_LOG_TAG = "ClientConfiguration";

// Build constants of the text: the SDK's product token, the language token and the common runtime's version.
constexpr char SDK_PRODUCT_TOKEN[] = "kiv-sdk-cpp";
constexpr char LANGUAGE_TOKEN[] = "cpp";
constexpr char RUNTIME_VERSION_TEXT[] = "0.9.3";

constexpr std::string_view TOKEN_ALLOWED_CHARACTERS =
    "!#$%&'*+-.^_`|~ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890/";
static_assert(TOKEN_ALLOWED_CHARACTERS.size() == 78, "the token characters of RFC 9110 and '/'");
constexpr size_t MAX_TOKEN_LENGTH = 256;

constexpr std::array<bool, 256> MakeAllowedTable()
{
    std::array<bool, 256> table{};
    for (char c : TOKEN_ALLOWED_CHARACTERS)
        table[static_cast<unsigned char>(c)] = true;
    return table;
}
constexpr std::array<bool, 256> TOKEN_ALLOWED = MakeAllowedTable();

std::string Filtered(const std::string& token)
{
    return FilterUserAgentToken(token.c_str());
}
} // namespace

std::string FilterUserAgentToken(const char* token)
{
    if (token == nullptr)
        return std::string();
    std::string filtered(token, strnlen(token, MAX_TOKEN_LENGTH));
    for (char& c : filtered)
    {
        if (c == ' ')
            c = '_';
        else if (!TOKEN_ALLOWED[static_cast<unsigned char>(c)])
            c = '-';
    }
    return filtered;
}

std::string ComputeUserAgentString(const ClientConfiguration* config)
{
    if (config != nullptr && !config->userAgent.empty())
    {
        KIV_LOGSTREAM_INFO(USER_AGENT_LOG_TAG, "User agent is overridden in the config: " << config->userAgent);
        return config->userAgent;
    }

    std::string text = std::string(SDK_PRODUCT_TOKEN) + "/" + FilterUserAgentToken(Version::GetVersionString()) + " ";
    text += "ua/2.0 ";
    text += "md/kiv-crt#" + FilterUserAgentToken(RUNTIME_VERSION_TEXT) + " ";
    text += "os/" + Filtered(OSVersionInfo::ComputeOSVersionString());
    std::string architecture = OSVersionInfo::ComputeOSVersionArch();
    if (!architecture.empty())
        text += " md/arch#" + Filtered(architecture);
    text += std::string(" lang/") + LANGUAGE_TOKEN + "#" + FilterUserAgentToken(Version::GetLanguageStandard()) + " " +
            "md/" + FilterUserAgentToken(Version::GetCompilerVersionString());
    if (config != nullptr && config->retryStrategy)
    {
        const char* mode = config->retryStrategy->GetStrategyName();
        if (mode != nullptr)
            text += " cfg/retry-mode#" + FilterUserAgentToken(mode);
    }
    std::string executionEnvironment = Environment::GetEnv("KIV_EXECUTION_ENV");
    if (!executionEnvironment.empty())
        text += " exec-env/" + Filtered(executionEnvironment);
    std::string appId =
        config != nullptr
            ? config->appId
            : ClientConfiguration::LoadConfigFromEnvOrProfile("KIV_SDK_UA_APP_ID", "default", "sdk_ua_app_id", {}, "");
    if (!appId.empty())
        text += " app/" + appId;
    return text;
}
} // namespace Client
} // namespace Kiv
