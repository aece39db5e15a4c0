// KelmPingCredentialsProvider: the "Ping" plug-in: the start-SSO page's login form, filled with the user's name and
// password, with the identifier-first page's step before it where the provider shows one.
#pragma once

#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"

#include <map>
#include <string>
#include <vector>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// Validation is the SAML base's ("idp_host" required, "idp_port" 443 when absent, the host check).
class KelmPingCredentialsProvider : public KelmSamlPluginCredentialsProvider
{
public:
    /// The SAML base's construction, then this class's argument map.
    KelmPingCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                const std::map<std::string, std::string>& in_arguments);
    ~KelmPingCredentialsProvider() override;

    /// Ping's own field picker, by id and type and case-sensitively: a text field with the id "identifierInput" or
    /// "username" (the first of each) gets "user"; a password field whose name holds "pass" gets "password" (a
    /// second one raises "Duplicate password fields on login page."); otherwise the last text field whose name holds
    /// "user" (or "email") gets "user" unless an id "username" came; any other field with a name and a value keeps
    /// it. Without an identifier field, or a user field and a password field, raises "Failed to parse login form.".
    std::map<std::string, std::string> GetNameValuePairFromInputTag(const std::vector<std::string>& in_tags) override;

    /// The plug-in base's entries, then "partner_spid": the configured id, else one already in the map, else
    /// "urn:norvia:webservices", percent-encoded in every case.
    void InitArgumentsMap() override;

    /// GETs /idp/startSSO.ping?PartnerSpId=..., posts the identifier first when the page is the identifier-first
    /// page (then the login form of its answer, to its action), posts the login form to the start URI with
    /// "&skip.simultaneous.authn.req.check=true", and returns the answer's SAMLResponse value as written. Each step
    /// raises its own text with the status of an answer other than 200.
    std::string GetSamlAssertion() override;
};
} // namespace DriverKelmSupport
} // namespace Ovrin
