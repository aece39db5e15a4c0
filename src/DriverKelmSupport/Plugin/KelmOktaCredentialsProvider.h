// KelmOktaCredentialsProvider: the "Okta" plug-in: the authentication API's session token for the user's name and
// password, then the application's sign-on page with the SAML response.
#pragma once

#include "DriverKelmSupport/Plugin/KelmSamlPluginCredentialsProvider.h"

#include <map>
#include <memory>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
class KelmHttpClient;

/// Both requests go to "idp_host" on the https port and run on one client, so the cookies of the first go with the
/// second. Session tokens and cookie values never reach the log.
class KelmOktaCredentialsProvider : public KelmSamlPluginCredentialsProvider
{
public:
    /// The SAML base's construction, then this class's argument map.
    KelmOktaCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                const std::map<std::string, std::string>& in_arguments);
    ~KelmOktaCredentialsProvider() override;

    /// The SAML base's checks, then "Missing required connection attribute: app_id" without an "app_id" key (one
    /// with an empty value passes).
    void ValidateArgumentsMap() override;

    /// The plug-in base's entries; "app_id" as configured and unencoded when it is not empty; "app_name" the
    /// configured name, else one already in the map, else "norvia_kiv", percent-encoded in every case.
    void InitArgumentsMap() override;

    /// The session token, then a GET of /home/<app_name>/<app_id>?onetimetoken=<token>: the SAMLResponse value with
    /// "&#x2b;" and "&#x3d;" as "+" and "=". A status other than 200 raises "Failed to retrieve SAML assertion from
    /// the Okta server. Please check App ID and App Name." with the status; a page without it "SAML assertion not
    /// found.".
    std::string GetSamlAssertion() override;

    /// One POST of the user and password to /api/v1/authn: the session token when the answer's status reads
    /// "SUCCESS" in any letter case, else "" (multi-factor answers among them). Raises "Invalid HttpClient
    /// Exception." without a client, "Connection or authentication failed to the Okta server. Please check the IdP
    /// Host, user and password." with the status, and "Failed to retrieve Okta session token. Please verify the
    /// connection settings." for an answer that is not JSON.
    std::string GetAuthSessionToken(const std::shared_ptr<KelmHttpClient>& in_client);
};
} // namespace DriverKelmSupport
} // namespace Ovrin
