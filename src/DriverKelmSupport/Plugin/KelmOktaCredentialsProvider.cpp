// KelmOktaCredentialsProvider: the authentication answer, the application page and their masked log lines.
#include "DriverKelmSupport/Plugin/KelmOktaCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmHttpClient.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "kiv-sdk-core/http/SecretMask.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

#include <string_view>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char OKTA_LOG_CLASS[] = "KelmOktaCredentialsProvider";
constexpr char OKTA_SESSION_TOKEN_STATUS[] = "status";
constexpr char OKTA_SESSION_TOKEN_STATUS_SUCCESS[] = "SUCCESS";
constexpr char OKTA_SESSION_TOKEN[] = "sessionToken";
constexpr char OKTA_DEFAULT_APP_NAME[] = "norvia_kiv";
constexpr char ARG_APP_ID[] = "app_id";
constexpr char ARG_APP_NAME[] = "app_name";
// The members of an authentication answer that carry a token: the session token, and the state token of a
// transaction that asks for more factors.
constexpr std::string_view TOKEN_MEMBERS[] = {"sessionToken", "stateToken"};

constexpr char NO_APP_ID[] = "Missing required connection attribute: app_id";
constexpr char NO_CLIENT[] = "Invalid HttpClient Exception.";
constexpr char AUTHN_REFUSED[] =
    "Connection or authentication failed to the Okta server. Please check the IdP Host, user and password.";
constexpr char AUTHN_NOT_JSON[] = "Failed to retrieve Okta session token. Please verify the connection settings.";
constexpr char APP_PAGE_REFUSED[] =
    "Failed to retrieve SAML assertion from the Okta server. Please check App ID and App Name.";

/// The JSON text with the string value of each token member replaced by the mask, wherever it stands.
std::string MaskTokenMembers(std::string in_json)
{
    for (const std::string_view member : TOKEN_MEMBERS)
    {
        const std::string quoted = "\"" + std::string(member) + "\"";
        for (std::size_t at = in_json.find(quoted); std::string::npos != at; at = in_json.find(quoted, at + 1))
        {
            std::size_t next = in_json.find_first_not_of(" \t\r\n", at + quoted.size());
            if (std::string::npos == next || ':' != in_json[next])
                continue;
            next = in_json.find_first_not_of(" \t\r\n", next + 1);
            if (std::string::npos == next || '"' != in_json[next])
                continue;
            std::size_t end = next + 1;
            while (end < in_json.size() && '"' != in_json[end])
                end += '\\' == in_json[end] ? 2 : 1;
            in_json.replace(next + 1, std::min(end, in_json.size()) - next - 1, Kiv::Http::SECRET_MASK);
        }
    }
    return in_json;
}
} // namespace

KelmOktaCredentialsProvider::KelmOktaCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                                         const std::map<std::string, std::string>& in_arguments)
    : KelmSamlPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OKTA_LOG_CLASS, "KelmOktaCredentialsProvider");
    InitArgumentsMap();
}

KelmOktaCredentialsProvider::~KelmOktaCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OKTA_LOG_CLASS, "~KelmOktaCredentialsProvider");
}

void KelmOktaCredentialsProvider::ValidateArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OKTA_LOG_CLASS, "ValidateArgumentsMap");
    KelmSamlPluginCredentialsProvider::ValidateArgumentsMap();
    if (m_argsMap.end() == m_argsMap.find(ARG_APP_ID))
        KelmUtils::ThrowConnectionError(NO_APP_ID);
}

void KelmOktaCredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OKTA_LOG_CLASS, "InitArgumentsMap");
    KelmSamlPluginCredentialsProvider::InitArgumentsMap();
    if (const std::string appId = m_config.GetAppId(); !appId.empty())
        m_argsMap[ARG_APP_ID] = appId;
    SetArgumentKeyValuePair(ARG_APP_NAME, m_config.GetAppName(), OKTA_DEFAULT_APP_NAME, true);
}

std::string KelmOktaCredentialsProvider::GetSamlAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OKTA_LOG_CLASS, "GetSamlAssertion");
    const std::shared_ptr<KelmHttpClient> client = GetHttpClient(MakeHttpClientConfig());
    const std::string token = GetAuthSessionToken(client);
    const std::string page = "https://" + m_argsMap[ARG_IDP_HOST] + "/home/" + m_argsMap[ARG_APP_NAME] + "/" +
                             m_argsMap[ARG_APP_ID] + "?onetimetoken=";
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, OKTA_LOG_CLASS, "GetSamlAssertion", "Using URI: %s%s", page.c_str(),
                    token.empty() ? "" : Kiv::Http::SECRET_MASK);
    const std::string uri = page + token;
    ValidateURL(uri);

    const HttpResponse answer = client->MakeHttpRequest(uri, Kiv::Http::HttpMethod::HTTP_GET, {}, "");
    KelmHttpClient::CheckHttpResponseStatus(m_log, answer, APP_PAGE_REFUSED);
    std::string assertion = ExtractSamlAssertion(answer.m_responseBody, SAML_RESPONSE_PATTERN);
    Kiv::Utils::StringUtils::Replace(assertion, "&#x2b;", "+");
    Kiv::Utils::StringUtils::Replace(assertion, "&#x3d;", "=");
    return assertion;
}

std::string KelmOktaCredentialsProvider::GetAuthSessionToken(const std::shared_ptr<KelmHttpClient>& in_client)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, OKTA_LOG_CLASS, "GetAuthSessionToken");
    if (!in_client)
        KelmUtils::ThrowConnectionError(NO_CLIENT);
    const std::string uri = "https://" + m_argsMap[ARG_IDP_HOST] + "/api/v1/authn";
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, OKTA_LOG_CLASS, "GetAuthSessionToken", "Using URI: %s", uri.c_str());
    ValidateURL(uri);

    const std::map<std::string, std::string> headers = {
        {"Accept", "application/json"},
        {"Content-Type", "application/json; charset=utf-8"},
        {"Cache-Control", "no-cache"},
    };
    const std::string body = KelmHttpClient::CreateHttpJsonRequestBody(
        {{"username", m_argsMap[ARG_USER]}, {"password", m_argsMap[ARG_PASSWORD]}});
    const HttpResponse answer = in_client->MakeHttpRequest(uri, Kiv::Http::HttpMethod::HTTP_POST, headers, body);
    // The answer's cookies and tokens are credentials: their values are masked.
    OVRIN_LOG_TRACE(m_log, KELM_LOG_NAMESPACE, OKTA_LOG_CLASS, "GetAuthSessionToken",
                    "Response Code: %d, Response Header: %s, Response Body: %s",
                    static_cast<int>(answer.m_responseCode), Kiv::Http::MaskSecrets(answer.m_responseHeader).c_str(),
                    Kiv::Http::MaskPage(MaskTokenMembers(answer.m_responseBody), KELM_LOGGED_PAGE_BYTES).c_str());
    KelmHttpClient::CheckHttpResponseStatus(m_log, answer, AUTHN_REFUSED);

    const Kiv::Utils::Json::JsonValue json(answer.m_responseBody);
    if (!json.WasParseSuccessful())
        KelmUtils::ThrowConnectionError(AUTHN_NOT_JSON);
    const std::string status = GetValueByKeyFromJson(json, OKTA_SESSION_TOKEN_STATUS);
    if (!Support::ovrin_wstring::CreateFromUTF8(status).IsEqual(
            Support::ovrin_wstring(OKTA_SESSION_TOKEN_STATUS_SUCCESS), false))
    {
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, OKTA_LOG_CLASS, "GetAuthSessionToken",
                        "The authentication status is %s: no session token", status.c_str());
        return std::string();
    }
    return GetValueByKeyFromJson(json, OKTA_SESSION_TOKEN);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
