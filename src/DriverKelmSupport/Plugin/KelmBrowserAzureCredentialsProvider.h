// KelmBrowserAzureCredentialsProvider: the "BrowserAzureAD" plug-in: the authorization-code sign-in at Azure AD in
// the user's browser, the code taken by the local redirect listener and exchanged for a SAML token.
#pragma once

#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// Both endpoints are on the product's fixed Azure AD sign-in host; the redirect URI is http://localhost on the port
/// the listener bound, the same text in the authorize URL and the token request.
class KelmBrowserAzureCredentialsProvider : public KelmSamlPluginCredentialsProvider
{
public:
    /// The SAML base's construction, then the plug-in base's argument map.
    KelmBrowserAzureCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                        const std::map<std::string, std::string>& in_arguments);
    ~KelmBrowserAzureCredentialsProvider() override;

    /// Requires "idp_tenant", then "client_id"; stores "120" as "idp_response_timeout" when absent.
    void ValidateArgumentsMap() override;

    /// The plug-in base's entries, nothing added.
    void InitArgumentsMap() override;

    /// BrowserOauthBasedAuthentication.
    std::string GetSamlAssertion() override;

    /// The code, the token and the SAML response; raises "Failed to retrieve authorization code token. Please
    /// verify the connection settings." without a code and "Failed to retrieve access token. Please verify the
    /// connection settings." without a token.
    std::string BrowserOauthBasedAuthentication();

    /// Listens on a port the system chooses (written into "listen_port"), opens the browser at the authorize URL
    /// and waits for the post: the code when its state is this sign-in's, else "". No connection within
    /// "idp_response_timeout" seconds raises "Connection timeout. Please verify the connection settings."; whatever
    /// fails while the listener runs is raised once it has ended.
    std::string RequestAuthorizationCode();

    /// One POST of the code to the token endpoint: the access token, or "" when the 200 answer is not JSON or holds
    /// none. Another status raises "Authentication failed on the Browser server. Please check the IdP Tenant and
    /// Client ID." with the status.
    std::string RequestAccessToken(const std::string& in_code);

    /// KelmAzureSaml::ResponseFromAccessToken.
    std::string RetrieveSamlFromAccessToken(const std::string& in_token);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
