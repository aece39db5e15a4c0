// KelmBrowserAzureCredentialsProvider: the authorize URL, the listener's code, the token request.
#include "DriverKelmSupport/Plugin/KelmBrowserAzureCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmHttpClient.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "DriverKelmSupport/Plugin/KelmAzureSaml.h"
#include "DriverKelmSupport/Plugin/KelmAzureSignIn.h"
#include "DriverKelmSupport/Plugin/KelmRequiredArguments.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char BROWSER_AZURE_LOG_CLASS[] = "KelmBrowserAzureCredentialsProvider";

constexpr KelmRequiredArgument BROWSER_AZURE_REQUIRED[] = {
    {ARG_IDP_TENANT, "Authentication failed, please verify that IDP_TENANT is provided."},
    {ARG_CLIENT_ID, "Authentication failed, please verify that CLIENT_ID is provided."},
};
} // namespace

KelmBrowserAzureCredentialsProvider::KelmBrowserAzureCredentialsProvider(
    Support::ILogger* in_log, const KelmConfiguration& in_config,
    const std::map<std::string, std::string>& in_arguments)
    : KelmSamlPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_AZURE_LOG_CLASS, "KelmBrowserAzureCredentialsProvider");
    InitArgumentsMap();
}

KelmBrowserAzureCredentialsProvider::~KelmBrowserAzureCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_AZURE_LOG_CLASS, "~KelmBrowserAzureCredentialsProvider");
}

void KelmBrowserAzureCredentialsProvider::ValidateArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_AZURE_LOG_CLASS, "ValidateArgumentsMap");
    RequireArguments(m_argsMap, BROWSER_AZURE_REQUIRED);
    m_argsMap.try_emplace(ARG_IDP_RESPONSE_TIMEOUT, DEFAULT_RESPONSE_TIMEOUT);
}

void KelmBrowserAzureCredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_AZURE_LOG_CLASS, "InitArgumentsMap");
    KelmSamlPluginCredentialsProvider::InitArgumentsMap();
}

std::string KelmBrowserAzureCredentialsProvider::GetSamlAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_AZURE_LOG_CLASS, "GetSamlAssertion");
    return BrowserOauthBasedAuthentication();
}

std::string KelmBrowserAzureCredentialsProvider::BrowserOauthBasedAuthentication()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_AZURE_LOG_CLASS, "BrowserOauthBasedAuthentication");
    const std::string code = RequestAuthorizationCode();
    if (code.empty())
        KelmUtils::ThrowConnectionError(KelmAzureSignIn::NO_CODE);
    const std::string token = RequestAccessToken(code);
    if (token.empty())
        KelmUtils::ThrowConnectionError(KelmAzureSignIn::NO_TOKEN);
    return RetrieveSamlFromAccessToken(token);
}

std::string KelmBrowserAzureCredentialsProvider::RequestAuthorizationCode()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_AZURE_LOG_CLASS, "RequestAuthorizationCode");
    return RequestCodeThroughBrowser(
        [&](const std::string& in_port, const std::string& in_state)
        {
            return KelmAzureSignIn::AuthorizeUrl(m_argsMap[ARG_IDP_TENANT], m_argsMap[ARG_CLIENT_ID], in_port, "openid",
                                                 in_state);
        });
}

std::string KelmBrowserAzureCredentialsProvider::RequestAccessToken(const std::string& in_code)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_AZURE_LOG_CLASS, "RequestAccessToken");
    const std::map<std::string, std::string> fields = {
        {"client_id", m_argsMap[ARG_CLIENT_ID]},
        {"code", in_code},
        {"grant_type", "authorization_code"},
        {"redirect_uri", KelmAzureSignIn::RedirectUri(m_argsMap[ARG_LISTEN_PORT])},
        {"requested_token_type", SAML2_TOKEN_TYPE},
        {"resource", m_argsMap[ARG_CLIENT_ID]},
        {"scope", "openid"},
    };
    const std::shared_ptr<KelmHttpClient> client = GetHttpClient(MakeHttpClientConfig());
    const std::string url = KelmAzureSignIn::TenantUrl(m_argsMap[ARG_IDP_TENANT]) + "/oauth2/token";
    ValidateURL(url);
    const HttpResponse answer =
        client->MakeHttpRequest(url, Kiv::Http::HttpMethod::HTTP_POST,
                                {{"Accept", "application/json"}, {"Content-Type", IDP_FORM_CONTENT_TYPE}},
                                KelmHttpClient::CreateHttpFormRequestBody(fields));
    KelmHttpClient::CheckHttpResponseStatus(m_log, answer, KelmAzureSignIn::TOKEN_REFUSED);
    const Kiv::Utils::Json::JsonValue json(answer.m_responseBody);
    return json.WasParseSuccessful() ? GetValueByKeyFromJson(json, KelmAzureSignIn::ACCESS_TOKEN) : std::string();
}

std::string KelmBrowserAzureCredentialsProvider::RetrieveSamlFromAccessToken(const std::string& in_token)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_AZURE_LOG_CLASS, "RetrieveSamlFromAccessToken");
    return KelmAzureSaml::ResponseFromAccessToken(in_token);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
