// KelmAzureCredentialsProvider: the required arguments, the password grant and its answer.
#include "DriverKelmSupport/Plugin/KelmAzureCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmHttpClient.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "DriverKelmSupport/Plugin/KelmAzureSaml.h"
#include "DriverKelmSupport/Plugin/KelmAzureSignIn.h"
#include "DriverKelmSupport/Plugin/KelmRequiredArguments.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/json/JsonSerializer.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char AZURE_LOG_CLASS[] = "KelmAzureCredentialsProvider";
constexpr char AZURE_ACCESS_TOKEN[] = "access_token";
constexpr char AZURE_ERROR_CODE[] = "error";
constexpr char AZURE_ERROR_DESCRIPTION[] = "error_description";

constexpr KelmRequiredArgument AZURE_REQUIRED[] = {
    {"idp_tenant", "Authentication failed, please verify that IDP_TENANT is provided."},
    {"user", "Authentication failed, please verify that USER is provided."},
    {"password", "Authentication failed, please verify that PASSWORD is provided."},
    {"client_secret", "Authentication failed, please verify that CLIENT_SECRET is provided."},
    {"client_id", "Authentication failed, please verify that CLIENT_ID is provided."},
};
constexpr char REJECTED[] = "Authentication failed on the Azure server. Please check the IdP Tenant, User, Password, "
                            "Client Secret and Client ID.";
constexpr char NOT_JSON[] = "Failed to retrieve Azure json response. Please verify the connection settings.";

/// The rejection's text: the answer's error and description when it is JSON with a description, else the fixed
/// text.
std::string RejectionText(const std::string& in_body)
{
    const Kiv::Utils::Json::JsonValue json(in_body);
    const Kiv::Utils::Json::JsonView view = json.View();
    if (!json.WasParseSuccessful() || !view.ValueExists(AZURE_ERROR_DESCRIPTION))
        return REJECTED;
    std::string description = view.GetString(AZURE_ERROR_DESCRIPTION);
    if (description.empty())
        return REJECTED;
    Kiv::Utils::StringUtils::Replace(description, "\r\n", " ");
    const std::string error = view.ValueExists(AZURE_ERROR_CODE) ? view.GetString(AZURE_ERROR_CODE) : std::string();
    return error.empty() ? description : error + ": " + description;
}
} // namespace

KelmAzureCredentialsProvider::KelmAzureCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                                           const std::map<std::string, std::string>& in_arguments)
    : KelmSamlPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, AZURE_LOG_CLASS, "KelmAzureCredentialsProvider");
    InitArgumentsMap();
}

KelmAzureCredentialsProvider::~KelmAzureCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, AZURE_LOG_CLASS, "~KelmAzureCredentialsProvider");
}

void KelmAzureCredentialsProvider::ValidateArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, AZURE_LOG_CLASS, "ValidateArgumentsMap");
    RequireArguments(m_argsMap, AZURE_REQUIRED);
}

void KelmAzureCredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, AZURE_LOG_CLASS, "InitArgumentsMap");
    KelmSamlPluginCredentialsProvider::InitArgumentsMap();
}

std::string KelmAzureCredentialsProvider::GetSamlAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, AZURE_LOG_CLASS, "GetSamlAssertion");
    return AzureOauthBasedAuthentication();
}

std::string KelmAzureCredentialsProvider::AzureOauthBasedAuthentication()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, AZURE_LOG_CLASS, "AzureOauthBasedAuthentication");
    const std::shared_ptr<KelmHttpClient> client = GetHttpClient(MakeHttpClientConfig());
    const std::string url = KelmAzureSignIn::TenantUrl(m_argsMap["idp_tenant"]) + "/oauth2/token";
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, AZURE_LOG_CLASS, "AzureOauthBasedAuthentication", "Using URI: %s",
                    url.c_str());
    ValidateURL(url);

    const std::map<std::string, std::string> fields = {
        {"client_id", m_argsMap["client_id"]},
        {"client_secret", m_argsMap["client_secret"]},
        {"grant_type", "password"},
        {"password", m_argsMap[ARG_PASSWORD]},
        {"requested_token_type", SAML2_TOKEN_TYPE},
        {"resource", m_argsMap["client_id"]},
        {"username", m_argsMap[ARG_USER]},
    };
    const HttpResponse answer =
        client->MakeHttpRequest(url, Kiv::Http::HttpMethod::HTTP_POST,
                                {{"Accept", "application/json"}, {"Content-Type", IDP_FORM_CONTENT_TYPE}},
                                KelmHttpClient::CreateHttpFormRequestBody(fields));
    if (200 != answer.m_responseCode)
        KelmHttpClient::CheckHttpResponseStatus(m_log, answer, RejectionText(answer.m_responseBody));

    const Kiv::Utils::Json::JsonValue json(answer.m_responseBody);
    if (!json.WasParseSuccessful())
        KelmUtils::ThrowConnectionError(NOT_JSON);
    return KelmAzureSaml::ResponseFromAccessToken(GetValueByKeyFromJson(json, AZURE_ACCESS_TOKEN));
}
} // namespace DriverKelmSupport
} // namespace Ovrin
