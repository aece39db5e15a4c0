// KelmAzureSignIn: the sign-in host's URLs and the redirect URI.
#include "DriverKelmSupport/Plugin/KelmAzureSignIn.h"

#include "kiv-endpoints/EndpointSettings.h"

namespace Ovrin
{
namespace DriverKelmSupport
{
namespace
{
// The redirect URI's host: one name, the same in both URIs, as the application's registration has it.
constexpr char REDIRECT_HOST[] = "localhost";
} // namespace

std::string KelmAzureSignIn::TenantUrl(const std::string& in_tenant)
{
    return std::string("https://") + Kiv::EndpointData::kAzureSignInHost + "/" + in_tenant;
}

std::string KelmAzureSignIn::RedirectUri(const std::string& in_port)
{
    return std::string("http://") + REDIRECT_HOST + ":" + in_port + "/zelvane/";
}

std::string KelmAzureSignIn::AuthorizeUrl(const std::string& in_tenant, const std::string& in_clientId,
                                          const std::string& in_port, const std::string& in_scope,
                                          const std::string& in_state)
{
    return TenantUrl(in_tenant) + "/oauth2/authorize?client_id=" + in_clientId +
           "&response_type=code&redirect_uri=http%3A%2F%2F" + REDIRECT_HOST + "%3A" + in_port +
           "%2Fzelvane%2F&response_mode=form_post&scope=" + in_scope + "&state=" + in_state;
}
} // namespace DriverKelmSupport
} // namespace Ovrin
