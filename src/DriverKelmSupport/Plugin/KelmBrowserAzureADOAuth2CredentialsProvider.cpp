// KelmBrowserAzureADOAuth2CredentialsProvider: the authorize URL with the API scope, the listener's code and the v2.0
// token request.
#include "DriverKelmSupport/Plugin/KelmBrowserAzureADOAuth2CredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmHttpClient.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "DriverKelmSupport/Plugin/KelmAzureSignIn.h"
#include "DriverKelmSupport/Plugin/KelmRequiredArguments.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char OAUTH2_LOG_CLASS[] = "KelmBrowserAzureADOAuth2CredentialsProvider";

constexpr KelmRequiredArgument OAUTH2_REQUIRED[] = {
    {ARG_IDP_TENANT, "Authentication failed, please verify that IDP_TENANT is provided."},
    {ARG_CLIENT_ID, "Authentication failed, please verify that CLIENT_ID is provided."},
    {ARG_SCOPE, "Authentication failed, please verify that SCOPE is provided."},
};
} // namespace

KelmBrowserAzureADOAuth2CredentialsProvider::KelmBrowserAzureADOAuth2CredentialsProvider(
    Support::ILogger* in_log, const KelmConfiguration& in_config,
    const std::map<std::string, std::string>& in_arguments)
    : KelmPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OAUTH2_LOG_CLASS, "KelmBrowserAzureADOAuth2CredentialsProvider");
    InitArgumentsMap();
}

KelmBrowserAzureADOAuth2CredentialsProvider::~KelmBrowserAzureADOAuth2CredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OAUTH2_LOG_CLASS, "~KelmBrowserAzureADOAuth2CredentialsProvider");
}

Kiv::Auth::KIVCredentials KelmBrowserAzureADOAuth2CredentialsProvider::GetKIVCredentials()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OAUTH2_LOG_CLASS, "GetKIVCredentials");
    // The token is for the warehouse server, not for the token service: no cloud credentials come of it.
    if (CanUseCachedKivCredentials())
        return m_cachedCredentials.GetKIVCredentials();
    return Kiv::Auth::KIVCredentials();
}

void KelmBrowserAzureADOAuth2CredentialsProvider::ValidateArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OAUTH2_LOG_CLASS, "ValidateArgumentsMap");
    RequireArguments(m_argsMap, OAUTH2_REQUIRED);
    m_argsMap.try_emplace(ARG_IDP_RESPONSE_TIMEOUT, DEFAULT_RESPONSE_TIMEOUT);
}

void KelmBrowserAzureADOAuth2CredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OAUTH2_LOG_CLASS, "InitArgumentsMap");
    KelmPluginCredentialsProvider::InitArgumentsMap();
}

std::string KelmBrowserAzureADOAuth2CredentialsProvider::BrowserOauthBasedAuthentication()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OAUTH2_LOG_CLASS, "BrowserOauthBasedAuthentication");
    ValidateArgumentsMap();
    const std::string code = RequestAuthorizationCode();
    if (code.empty())
        KelmUtils::ThrowConnectionError(KelmAzureSignIn::NO_CODE);
    const std::string token = RequestAccessToken(code);
    if (token.empty())
        KelmUtils::ThrowConnectionError(KelmAzureSignIn::NO_TOKEN);
    return token;
}

std::string KelmBrowserAzureADOAuth2CredentialsProvider::RequestAuthorizationCode()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OAUTH2_LOG_CLASS, "RequestAuthorizationCode");
    return RequestCodeThroughBrowser(
        [&](const std::string& in_port, const std::string& in_state)
        {
            const std::string url =
                KelmAzureSignIn::AuthorizeUrl(m_argsMap[ARG_IDP_TENANT], m_argsMap[ARG_CLIENT_ID], in_port,
                                              "openid%20" + m_argsMap[ARG_SCOPE], in_state);
            OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, OAUTH2_LOG_CLASS, "RequestAuthorizationCode",
                            "URI used to get an authorization code: %s", url.c_str());
            return url;
        });
}

std::string KelmBrowserAzureADOAuth2CredentialsProvider::RequestAccessToken(const std::string& in_code)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OAUTH2_LOG_CLASS, "RequestAccessToken");
    const std::map<std::string, std::string> fields = {
        {"client_id", m_argsMap[ARG_CLIENT_ID]},
        {"code", in_code},
        {"grant_type", "authorization_code"},
        {"redirect_uri", KelmAzureSignIn::RedirectUri(m_argsMap[ARG_LISTEN_PORT])},
        {"response_type", "token"},
        {"scope", "openid " + m_argsMap[ARG_SCOPE]},
    };
    const std::shared_ptr<KelmHttpClient> client = GetHttpClient(MakeHttpClientConfig());
    const std::string url = KelmAzureSignIn::TenantUrl(m_argsMap[ARG_IDP_TENANT]) + "/oauth2/v2.0/token";
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, OAUTH2_LOG_CLASS, "RequestAccessToken",
                    "URI used to retrieve access_token: %s", url.c_str());
    ValidateURL(url);
    const HttpResponse answer =
        client->MakeHttpRequest(url, Kiv::Http::HttpMethod::HTTP_POST,
                                {{"Accept", "application/json"}, {"Content-Type", IDP_FORM_CONTENT_TYPE}},
                                KelmHttpClient::CreateHttpFormRequestBody(fields));
    KelmHttpClient::CheckHttpResponseStatus(m_log, answer, KelmAzureSignIn::TOKEN_REFUSED);
    const Kiv::Utils::Json::JsonValue json(answer.m_responseBody);
    return json.WasParseSuccessful() ? GetValueByKeyFromJson(json, KelmAzureSignIn::ACCESS_TOKEN) : std::string();
}
} // namespace DriverKelmSupport
} // namespace Ovrin
