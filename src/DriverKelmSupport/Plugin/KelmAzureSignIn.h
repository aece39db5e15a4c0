// KelmAzureSignIn: what the Azure AD sign-ins share: the endpoints on the product's fixed sign-in host, the redirect
// URI of the browser sign-ins and the texts of their failures.
#pragma once

#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// All static; no state.
class KelmAzureSignIn
{
public:
    /// "https://" + the sign-in host + "/" + the tenant, as it stands.
    static std::string TenantUrl(const std::string& in_tenant);

    /// "http://localhost:<port>/zelvane/": the same host name, byte for byte, in the authorize URL and the token
    /// request.
    static std::string RedirectUri(const std::string& in_port);

    /// The tenant's authorize URL of a browser sign-in whose answer the browser posts to the listener on the port:
    /// client id, code, the redirect URI percent-encoded, form_post, then in_scope as it stands after "scope=", and
    /// the state. The tenant and client id are inserted as they stand.
    static std::string AuthorizeUrl(const std::string& in_tenant, const std::string& in_clientId,
                                    const std::string& in_port, const std::string& in_scope,
                                    const std::string& in_state);

    /// The browser sign-ins' texts: a post without a code of this sign-in's state, a token answer without a token,
    /// and the status check's text of a token answer other than 200.
    static constexpr char NO_CODE[] =
        "Failed to retrieve authorization code token. Please verify the connection settings.";
    static constexpr char NO_TOKEN[] = "Failed to retrieve access token. Please verify the connection settings.";
    static constexpr char TOKEN_REFUSED[] =
        "Authentication failed on the Browser server. Please check the IdP Tenant and Client ID.";
    /// The member of a token answer that holds the token.
    static constexpr char ACCESS_TOKEN[] = "access_token";
};
} // namespace DriverKelmSupport
} // namespace Ovrin
