// KelmAdfsCredentialsProvider: the sign-on page, its form and the assertion of the answer.
#include "DriverKelmSupport/Plugin/KelmAdfsCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmHttpClient.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char ADFS_LOG_CLASS[] = "KelmAdfsCredentialsProvider";
constexpr char ARG_LOGIN_TO_RP[] = "loginToRp";
constexpr char DEFAULT_LOGINTORP[] = "urn:norvia:webservices";
constexpr char SIGN_ON_PATH[] = "/adfs/ls/IdpInitiatedSignOn.aspx?loginToRp=";

constexpr char INTEGRATED_NOT_SUPPORTED[] =
    "ADFS Integrated Authentication is only supported on Windows. Please use Form Based ADFS Authentication.";
constexpr char SIGN_ON_FAILED[] = "Connection to the AD FS server failed. Please check the IdP Host and IdP Port.";
constexpr char FORM_REFUSED[] =
    "Authentication failed on the AD FS server. Please check the user, password, or Login To RP.";
} // namespace

KelmAdfsCredentialsProvider::KelmAdfsCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                                         const std::map<std::string, std::string>& in_arguments)
    : KelmSamlPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, ADFS_LOG_CLASS, "KelmAdfsCredentialsProvider");
    InitArgumentsMap();
}

KelmAdfsCredentialsProvider::~KelmAdfsCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, ADFS_LOG_CLASS, "~KelmAdfsCredentialsProvider");
}

void KelmAdfsCredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, ADFS_LOG_CLASS, "InitArgumentsMap");
    KelmSamlPluginCredentialsProvider::InitArgumentsMap();
    SetArgumentKeyValuePair(ARG_LOGIN_TO_RP, m_config.GetLoginToRp(), DEFAULT_LOGINTORP, true);
}

std::string KelmAdfsCredentialsProvider::GetSamlAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, ADFS_LOG_CLASS, "GetSamlAssertion");
    if (!m_argsMap[ARG_USER].empty() && !m_argsMap[ARG_PASSWORD].empty())
        return FormBasedAuthentication();
    return WindowsIntegratedAuthentication();
}

std::string KelmAdfsCredentialsProvider::WindowsIntegratedAuthentication()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, ADFS_LOG_CLASS, "WindowsIntegratedAuthentication");
    KelmUtils::ThrowConnectionError(INTEGRATED_NOT_SUPPORTED);
}

std::string KelmAdfsCredentialsProvider::FormBasedAuthentication()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, ADFS_LOG_CLASS, "FormBasedAuthentication");
    const std::shared_ptr<KelmHttpClient> client = GetHttpClient(MakeHttpClientConfig());
    const std::string origin = "https://" + m_argsMap[ARG_IDP_HOST] + ":" + m_argsMap[ARG_IDP_PORT];
    const std::string signOnUrl = origin + SIGN_ON_PATH + m_argsMap[ARG_LOGIN_TO_RP];
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, ADFS_LOG_CLASS, "FormBasedAuthentication", "Using URI: %s",
                    signOnUrl.c_str());
    ValidateURL(signOnUrl);

    const HttpResponse page = client->MakeHttpRequest(signOnUrl, Kiv::Http::HttpMethod::HTTP_GET, {}, "");
    KelmHttpClient::CheckHttpResponseStatus(m_log, page, SIGN_ON_FAILED);
    const std::map<std::string, std::string> fields =
        GetNameValuePairFromInputTag(GetInputTagsFromHtml(page.m_responseBody));
    const std::string action = GetFormActionFromHtml(page.m_responseBody);

    std::string postUrl = signOnUrl;
    if (!action.empty() && '/' == action.front())
    {
        postUrl = origin + action;
        ValidateURL(postUrl);
    }
    const HttpResponse answer =
        client->MakeHttpRequest(postUrl, Kiv::Http::HttpMethod::HTTP_POST, {{"Content-Type", IDP_FORM_CONTENT_TYPE}},
                                KelmHttpClient::CreateHttpFormRequestBody(fields));
    KelmHttpClient::CheckHttpResponseStatus(m_log, answer, FORM_REFUSED);
    return ExtractSamlAssertion(answer.m_responseBody, SAML_RESPONSE_PATTERN);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
