// KelmBrowserSamlCredentialsProvider: the login URL in the browser and the SAML response the listener takes.
#include "DriverKelmSupport/Plugin/KelmBrowserSamlCredentialsProvider.h"

#include "DriverKelmSupport/Core/KelmLogging.h"
#include "DriverKelmSupport/Http/WEBServer.h"
#include "DriverKelmSupport/Plugin/KelmArgumentKeys.h"
#include "DriverKelmSupport/Plugin/KelmRequiredArguments.h"
#include "kiv-sdk-core/utils/StringUtils.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
constexpr char BROWSER_SAML_LOG_CLASS[] = "KelmBrowserSamlCredentialsProvider";
constexpr char DEFAULT_LISTEN_PORT[] = "7890";

constexpr KelmRequiredArgument BROWSER_SAML_REQUIRED[] = {
    {ARG_LOGIN_URL, "Authentication failed, please verify that LOGIN_URL is provided."},
};
} // namespace

KelmBrowserSamlCredentialsProvider::KelmBrowserSamlCredentialsProvider(
    Support::ILogger* in_log, const KelmConfiguration& in_config,
    const std::map<std::string, std::string>& in_arguments)
    : KelmSamlPluginCredentialsProvider(in_log, in_config, in_arguments)
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_SAML_LOG_CLASS, "KelmBrowserSamlCredentialsProvider");
    InitArgumentsMap();
}

KelmBrowserSamlCredentialsProvider::~KelmBrowserSamlCredentialsProvider()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_SAML_LOG_CLASS, "~KelmBrowserSamlCredentialsProvider");
}

void KelmBrowserSamlCredentialsProvider::ValidateArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_SAML_LOG_CLASS, "ValidateArgumentsMap");
    RequireArguments(m_argsMap, BROWSER_SAML_REQUIRED);
    ValidateURL(m_argsMap[ARG_LOGIN_URL]);
    m_argsMap.try_emplace(ARG_IDP_RESPONSE_TIMEOUT, DEFAULT_RESPONSE_TIMEOUT);
    m_argsMap.try_emplace(ARG_LISTEN_PORT, DEFAULT_LISTEN_PORT);
}

void KelmBrowserSamlCredentialsProvider::InitArgumentsMap()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_SAML_LOG_CLASS, "InitArgumentsMap");
    KelmSamlPluginCredentialsProvider::InitArgumentsMap();
}

std::string KelmBrowserSamlCredentialsProvider::GetSamlAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_SAML_LOG_CLASS, "GetSamlAssertion");
    return RequestSamlAssertion();
}

std::string KelmBrowserSamlCredentialsProvider::RequestSamlAssertion()
{
    KELM_LOG_FUNCTION_ENTRANCE(m_log, BROWSER_SAML_LOG_CLASS, "RequestSamlAssertion");
    // The listener needs a state; a SAML response comes without one.
    std::string state = GenerateState();
    std::string port = m_argsMap[ARG_LISTEN_PORT];
    std::string timeout = m_argsMap[ARG_IDP_RESPONSE_TIMEOUT];
    WEBServer server(m_log, state, port, timeout);
    SignInThroughBrowser(server, [&](int) { return m_argsMap[ARG_LOGIN_URL]; });
    std::string response = Kiv::Utils::StringUtils::URLDecode(server.GetSamlResponse().c_str());
    EraseLineFeeds(response);
    return response;
}

void KelmBrowserSamlCredentialsProvider::EraseLineFeeds(std::string& io_text)
{
    // Removing pairs in any order ends in the same text: keep what is left, and drop a CR LF as soon as the LF
    // arrives after a kept CR.
    std::size_t kept = 0;
    for (const char c : io_text)
    {
        if ('\n' == c && kept > 0 && '\r' == io_text[kept - 1])
            --kept;
        else
            io_text[kept++] = c;
    }
    io_text.resize(kept);
}
} // namespace DriverKelmSupport
} // namespace Ovrin
