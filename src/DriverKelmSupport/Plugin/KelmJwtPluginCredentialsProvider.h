// KelmJwtPluginCredentialsProvider: the base of the plug-ins that sign in with a JSON Web Token: the database user
// from the token's claims, then the token exchanged for temporary cloud credentials.
#pragma once

#include "DriverKelmSupport/Plugin/KelmPluginCredentialsProvider.h"

#include <map>
#include <string>

namespace Ovrin
{
namespace DriverKelmSupport
{
/// A derived plug-in only says where the token comes from (GetJwtAssertion). The token's signature is not checked
/// here: the token service checks it. The token is a credential and never logged.
class KelmJwtPluginCredentialsProvider : public KelmPluginCredentialsProvider
{
public:
    /// The plug-in base's construction, nothing more.
    KelmJwtPluginCredentialsProvider(Support::ILogger* in_log, const KelmConfiguration& in_config,
                                     const std::map<std::string, std::string>& in_arguments);
    ~KelmJwtPluginCredentialsProvider() override;

    /// The cached credentials while they can be used; otherwise validates, takes the token, exchanges it and caches
    /// the result with the database settings of the argument map.
    Kiv::Auth::KIVCredentials GetKIVCredentials() override;

    /// Checks nothing.
    void ValidateArgumentsMap() override;

    /// Raises "Failed to retrieve JWT assertion. Please verify the connection settings." for an empty token and
    /// "Invalid JWT assertion. Please verify the connection settings." unless it has exactly three "."-separated
    /// parts. The claims part is Base64url (its length may not leave 1 over 4: the driver-support library's
    /// invalid-length error); the first non-empty of the claims "DbUser", "email", "preferred_username", "upn"
    /// replaces "dbuser", and a non-empty "dbuser" sets "autocreate" to "true". Claims that are not JSON count as
    /// none. Then the whole token is exchanged with "role_qox" and "role_session_name".
    virtual Kiv::Auth::KIVCredentials GetKIVCredentialsWithJwt(const std::string& in_token);

    /// One unsigned AssumeRoleWithWebIdentity through a new token-service client (the common settings: neither the
    /// configured region nor "ssl_insecure"), with DurationSeconds only for a "duration" above 0 (a text that is
    /// no number raises the number conversion's error). The result's keys and session token, never its expiration;
    /// a refusal raises "<exception name>: <message> (HTTP response code: <code>)".
    virtual Kiv::Auth::KIVCredentials AssumeRoleWithJwtRequest(const std::string& in_token,
                                                               const std::string& in_roleQox,
                                                               const std::string& in_roleSessionName);

    /// The token; here empty.
    virtual std::string GetJwtAssertion();
};
} // namespace DriverKelmSupport
} // namespace Ovrin
