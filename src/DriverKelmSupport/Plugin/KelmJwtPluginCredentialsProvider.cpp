// KelmJwtPluginCredentialsProvider: the token's three parts, its claims, and the anonymous AssumeRoleWithWebIdentity.
#include "DriverKelmSupport/Plugin/KelmJwtPluginCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "DriverKelmSupport/Plugin/KelmVrelClientSettings.h"
#include "DriverSupport/DSEncryptionUtils.h"
#include "Support/AutoArrayPtr.h"
#include "Support/StringUtilities.h"
#include "kiv-sdk-core/auth/AnonymousKIVCredentialsProvider.h"
#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"
#include "kiv-vrel/VrelClient.h"
#include "kiv-vrel/model/AssumeRoleWithWebIdentityRequest.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char JWT_LOG_CLASS[] = "KelmJwtPluginCredentialsProvider";

constexpr char JWT_DBUSER[] = "DbUser";
constexpr char JWT_EMAIL[] = "email";
constexpr char JWT_PREFERRED_USERNAME[] = "preferred_username";
constexpr char JWT_UPN[] = "upn";
/// The claims that name the database user, the first non-empty winning.
constexpr const char* JWT_TOKEN_KEYS[] = {JWT_DBUSER, JWT_EMAIL, JWT_PREFERRED_USERNAME, JWT_UPN};

constexpr char NO_JWT_ASSERTION[] = "Failed to retrieve JWT assertion. Please verify the connection settings.";
constexpr char INVALID_JWT_ASSERTION[] = "Invalid JWT assertion. Please verify the connection settings.";

/// The claims part's text: Base64url to the standard alphabet, padded and decoded, up to its first zero byte.
std::string DecodeClaims(std::string in_claims)
{
    std::replace(in_claims.begin(), in_claims.end(), '-', '+');
    std::replace(in_claims.begin(), in_claims.end(), '_', '/');
    Support::AutoArrayPtr<unsigned char> decoded;
    DriverSupport::DSEncryptionUtils::Base64PadAndDecode(in_claims, decoded);
    return std::string(reinterpret_cast<const char*>(decoded.Get())); // the array ends in a zero byte
}
} // namespace

KelmJwtPluginCredentialsProvider::KelmJwtPluginCredentialsProvider(
    Support::ILogger* in_log, const KelmConfiguration& in_config,
    const std::map<std::string, std::string>& in_arguments)
    : KelmPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_LOG_CLASS, "KelmJwtPluginCredentialsProvider");
}

KelmJwtPluginCredentialsProvider::~KelmJwtPluginCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_LOG_CLASS, "~KelmJwtPluginCredentialsProvider");
}

Kiv::Auth::KIVCredentials KelmJwtPluginCredentialsProvider::GetKIVCredentials()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_LOG_CLASS, "GetKIVCredentials");
    if (CanUseCachedKivCredentials())
        return m_cachedCredentials.GetKIVCredentials();
    ValidateArgumentsMap();
    const Kiv::Auth::KIVCredentials credentials = GetKIVCredentialsWithJwt(GetJwtAssertion());
    SaveSettings(credentials);
    return credentials;
}

void KelmJwtPluginCredentialsProvider::ValidateArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_LOG_CLASS, "ValidateArgumentsMap");
}

Kiv::Auth::KIVCredentials KelmJwtPluginCredentialsProvider::GetKIVCredentialsWithJwt(const std::string& in_token)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_LOG_CLASS, "GetKIVCredentialsWithJwt");
    if (in_token.empty())
        KelmUtils::ThrowConnectionError(NO_JWT_ASSERTION);
    std::vector<std::string> parts;
    Support::Split(in_token, '.', parts);
    if (3 != parts.size())
        KelmUtils::ThrowConnectionError(INVALID_JWT_ASSERTION);

    // Claims that do not parse find nothing: the database user stays as configured.
    const Kiv::Utils::Json::JsonValue claims(DecodeClaims(parts[1]));
    for (const char* key : JWT_TOKEN_KEYS)
    {
        const std::string value = GetValueByKeyFromJson(claims, key);
        if (!value.empty())
        {
            m_argsMap[ARG_DBUSER] = value;
            break;
        }
    }
    if (const auto dbUser = m_argsMap.find(ARG_DBUSER); m_argsMap.end() != dbUser && !dbUser->second.empty())
        m_argsMap[ARG_AUTOCREATE] = "true";

    const auto argument = [&](const char* in_key)
    {
        const auto found = m_argsMap.find(in_key);
        return m_argsMap.end() == found ? std::string() : found->second;
    };
    return AssumeRoleWithJwtRequest(in_token, argument(ARG_ROLE_QOX), argument(ARG_ROLE_SESSION_NAME));
}

Kiv::Auth::KIVCredentials
KelmJwtPluginCredentialsProvider::AssumeRoleWithJwtRequest(const std::string& in_token, const std::string& in_roleQox,
                                                           const std::string& in_roleSessionName)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_LOG_CLASS, "AssumeRoleWithJwtRequest");
    const Kiv::Client::ClientConfiguration configuration =
        KelmVrelClientSettings::Make(m_log, m_config, KelmVrelClientSettings::Scope::COMMON);
    // Anonymous: the exchange goes out without a cloud signature.
    const Kiv::Vrel::VrelClient client(std::make_shared<Kiv::Auth::AnonymousKIVCredentialsProvider>(), configuration);
    Kiv::Vrel::Model::AssumeRoleWithWebIdentityRequest request;
    request.SetWebIdentityToken(in_token);
    request.SetRoleQox(in_roleQox);
    request.SetRoleSessionName(in_roleSessionName);
    if (const auto duration = m_argsMap.find(ARG_DURATION); m_argsMap.end() != duration)
    {
        const std::uint32_t seconds = KelmUtils::ParseNumberSetting(
            ARG_DURATION, duration->second, static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()));
        if (seconds > 0)
            request.SetDurationSeconds(static_cast<int>(seconds));
    }
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, JWT_LOG_CLASS, "AssumeRoleWithJwtRequest",
                    "Calling client.AssumeRoleWithWebIdentity with role_qox: %s and role_session_name: %s",
                    in_roleQox.c_str(), in_roleSessionName.c_str());
    const auto outcome = client.AssumeRoleWithWebIdentity(request);
    if (!outcome.IsSuccess())
        KelmUtils::ThrowConnectionError(KelmVrelClientSettings::FailureText(outcome.GetError()));
    const auto& result = outcome.GetResult().GetCredentials();
    return Kiv::Auth::KIVCredentials(result.GetAccessKeyId(), result.GetSecretAccessKey(), result.GetSessionToken());
}

std::string KelmJwtPluginCredentialsProvider::GetJwtAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, JWT_LOG_CLASS, "GetJwtAssertion");
    return std::string();
}
} // namespace DriverKelmSupport
} // namespace Ovrin
