// KelmBrowserAzureADOAuth2CredentialsProvider: the "BrowserAzureADOAuth2" plug-in: the authorization-code sign-in at
// Azure AD in the user's browser whose access token the warehouse server itself checks; no cloud credentials.
#pragma once

#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// One object serves one sign-in and keeps no token: each connect that reaches it opens the browser again. Both
/// endpoints are on the product's fixed Azure AD sign-in host.
class KelmBrowserAzureADOAuth2CredentialsProvider : public KelmPluginCredentialsProvider
{
public:
    /// The plug-in base's construction, then its argument map.
    KelmBrowserAzureADOAuth2CredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                                const std::map<std::string, std::string>& in_arguments);
    ~KelmBrowserAzureADOAuth2CredentialsProvider() override;

    /// The cached credentials while they can be used, else empty ones: never the browser flow, never a request.
    Kiv::Auth::KIVCredentials GetKIVCredentials() override;

    /// Requires "idp_tenant", "client_id", then "scope"; stores "120" as "idp_response_timeout" when absent.
    void ValidateArgumentsMap() override;

    /// The plug-in base's entries, nothing added.
    void InitArgumentsMap() override;

    /// The whole sign-in: the access token, never empty. Raises "Failed to retrieve authorization code token. Please
    /// verify the connection settings." without a code and "Failed to retrieve access token. Please verify the
    /// connection settings." without a token.
    std::string BrowserOauthBasedAuthentication();

    /// Listens on a port the system chooses (written into "listen_port"), opens the browser at the authorize URL
    /// with the scope "openid" and the setting, and waits for the post: the code when its state is this sign-in's,
    /// else "". No connection within "idp_response_timeout" seconds raises "Connection timeout. Please verify the
    /// connection settings."; whatever fails while the listener runs is raised once it has ended.
    std::string RequestAuthorizationCode();

    /// One POST of the code to the v2.0 token endpoint with the six fields of the sign-in (the redirect URI of
    /// "listen_port", which RequestAuthorizationCode wrote): the access token, or "" when the 200 answer is not JSON
    /// or holds none. Another status raises "Authentication failed on the Browser server. Please check the IdP Tenant
    /// and Client ID." with the status.
    std::string RequestAccessToken(const std::string& in_code);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
