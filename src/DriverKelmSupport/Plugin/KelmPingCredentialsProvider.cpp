// KelmPingCredentialsProvider: the start page, the identifier step, the login form and its field picker.
#include "DriverKelmSupport/Plugin/KelmPingCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverKelmSupport/Http/HttpClientConfig.h"
#include "DriverKelmSupport/Http/KelmHttpClient.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"

#include <optional>
#include <utility>

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char PING_LOG_CLASS[] = "KelmPingCredentialsProvider";
constexpr char ARG_PARTNER_SPID[] = "partner_spid";
constexpr char DEFAULT_PARTNER_SPID[] = "urn:norvia:webservices";
constexpr char SKIP_SIMULTANEOUS_AUTH_CHECK[] = "skip.simultaneous.authn.req.check=true";
constexpr char IDENTIFIER_FIRST_MARK[] = "template name: identifier.first.template.html";

constexpr char START_FAILED[] =
    "Connection to the Ping server failed. Please check the IdP Host, IdP Port and Partner SPID.";
constexpr char IDENTIFIER_REFUSED[] = "Authentication failed on the Ping server. Please check the user.";
constexpr char LOGIN_REFUSED[] = "Authentication failed on the Ping server. Please check the user and password.";
constexpr char NO_ACTION[] = "Failed to parse login form: action not found.";
constexpr char DUPLICATE_PASSWORD[] = "Duplicate password fields on login page.";
constexpr char UNPARSED_FORM[] = "Failed to parse login form.";

bool Holds(const std::string& in_text, const char* in_part)
{
    return std::string::npos != in_text.find(in_part);
}
} // namespace

KelmPingCredentialsProvider::KelmPingCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                                         const std::map<std::string, std::string>& in_arguments)
    : KelmSamlPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PING_LOG_CLASS, "KelmPingCredentialsProvider");
    InitArgumentsMap();
}

KelmPingCredentialsProvider::~KelmPingCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PING_LOG_CLASS, "~KelmPingCredentialsProvider");
}

void KelmPingCredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PING_LOG_CLASS, "InitArgumentsMap");
    KelmSamlPluginCredentialsProvider::InitArgumentsMap();
    SetArgumentKeyValuePair(ARG_PARTNER_SPID, m_config.GetPartnerSpId(), DEFAULT_PARTNER_SPID, true);
}

std::map<std::string, std::string>
KelmPingCredentialsProvider::GetNameValuePairFromInputTag(const std::vector<std::string>& in_tags)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PING_LOG_CLASS, "GetNameValuePairFromInputTag");
    std::map<std::string, std::string> fields;
    bool identifierFound = false;
    bool userFound = false;
    bool passwordFound = false;
    std::string passwordField;
    std::optional<std::pair<std::string, std::string>> userCandidate; // field name and the user name for it
    for (const std::string& tag : in_tags)
    {
        const std::string name = GetValueByKeyFromInput(tag, "name");
        const std::string value = GetValueByKeyFromInput(tag, "value");
        const std::string id = GetValueByKeyFromInput(tag, "id");
        const std::string type = GetValueByKeyFromInput(tag, "type");
        const bool text = "text" == type;
        const bool password = "password" == type;
        if (!identifierFound && "identifierInput" == id && text)
        {
            fields[name] = m_argsMap[ARG_USER];
            identifierFound = true;
        }
        else if (!userFound && "username" == id && text)
        {
            fields[name] = m_argsMap[ARG_USER];
            userFound = true;
        }
        else if (Holds(name, "pass") && password)
        {
            if (passwordFound)
            {
                OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PING_LOG_CLASS, "GetNameValuePairFromInputTag",
                                "pass field: %s, has conflict with field: %s", passwordField.c_str(), name.c_str());
                KelmUtils::ThrowConnectionError(DUPLICATE_PASSWORD);
            }
            fields[name] = m_argsMap[ARG_PASSWORD];
            passwordFound = true;
            passwordField = name;
        }
        else if ((Holds(name, "user") || Holds(name, "email")) && text)
        {
            userCandidate.emplace(name, m_argsMap[ARG_USER]);
        }
        else if (!name.empty() && !value.empty())
        {
            fields[name] = value;
        }
    }
    if (!userFound && userCandidate)
    {
        fields.insert(*userCandidate);
        userFound = true;
    }
    if (identifierFound || (userFound && passwordFound))
        return fields;
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PING_LOG_CLASS, "GetNameValuePairFromInputTag",
                    "username found: %s, password found: %s, identifierInput found: %s", userFound ? "1" : "0",
                    passwordFound ? "1" : "0", identifierFound ? "1" : "0");
    KelmUtils::ThrowConnectionError(UNPARSED_FORM);
}

std::string KelmPingCredentialsProvider::GetSamlAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, PING_LOG_CLASS, "GetSamlAssertion");
    const std::shared_ptr<KelmHttpClient> client = GetHttpClient(MakeHttpClientConfig());
    const std::string origin = "https://" + m_argsMap[ARG_IDP_HOST] + ":" + m_argsMap[ARG_IDP_PORT];
    const std::string startUri = origin + "/idp/startSSO.ping?PartnerSpId=" + m_argsMap[ARG_PARTNER_SPID];
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PING_LOG_CLASS, "GetSamlAssertion", "Sending GET request using URI: %s",
                    startUri.c_str());
    ValidateURL(startUri);
    const HttpResponse start = client->MakeHttpRequest(startUri, Kiv::Http::HttpMethod::HTTP_GET, {}, "");
    KelmHttpClient::CheckHttpResponseStatus(m_log, start, START_FAILED);

    std::vector<std::string> tags = GetInputTagsFromHtml(start.m_responseBody);
    std::string formUri = startUri + "&" + SKIP_SIMULTANEOUS_AUTH_CHECK;
    const std::map<std::string, std::string> formHeaders = {{"Content-Type", IDP_FORM_CONTENT_TYPE}};
    if (Holds(start.m_responseBody, IDENTIFIER_FIRST_MARK))
    {
        const std::string identifierBody =
            KelmHttpClient::CreateHttpFormRequestBody(GetNameValuePairFromInputTag(tags));
        OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PING_LOG_CLASS, "GetSamlAssertion",
                        "Sending POST request using URI (Identifier First Adapter): %s", formUri.c_str());
        const HttpResponse identified =
            client->MakeHttpRequest(formUri, Kiv::Http::HttpMethod::HTTP_POST, formHeaders, identifierBody);
        KelmHttpClient::CheckHttpResponseStatus(m_log, identified, IDENTIFIER_REFUSED);
        tags = GetInputTagsFromHtml(identified.m_responseBody);
        const std::string action = GetFormActionFromHtml(identified.m_responseBody);
        if (action.empty())
        {
            OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PING_LOG_CLASS, "GetSamlAssertion", "action: %s",
                            action.c_str());
            KelmUtils::ThrowConnectionError(NO_ACTION);
        }
        formUri = origin + ('/' == action.front() ? "" : "/") + action;
        ValidateURL(formUri);
    }

    const std::string loginBody = KelmHttpClient::CreateHttpFormRequestBody(GetNameValuePairFromInputTag(tags));
    OVRIN_LOG_DEBUG(m_log, KELM_LOG_NAMESPACE, PING_LOG_CLASS, "GetSamlAssertion", "Sending POST request using URI: %s",
                    formUri.c_str());
    const HttpResponse answer =
        client->MakeHttpRequest(formUri, Kiv::Http::HttpMethod::HTTP_POST, formHeaders, loginBody);
    KelmHttpClient::CheckHttpResponseStatus(m_log, answer, LOGIN_REFUSED);
    return ExtractSamlAssertion(answer.m_responseBody, SAML_RESPONSE_PATTERN);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
