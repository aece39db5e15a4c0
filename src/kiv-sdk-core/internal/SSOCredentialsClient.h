// The single-sign-on client: role credentials from the portal for a bearer access token, and a refreshed access
// token from the OIDC token endpoint. Failures come back as empty fields.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentials.h"
#include "kiv-sdk-core/http/Scheme.h"
#include "kiv-sdk-core/internal/KIVHttpResourceClient.h"

#include <cstdint>
#include <string>

namespace Kiv
{
namespace Internal
{
struct SSOGetRoleCredentialsRequest
{
    std::string ssoAccountId;
    std::string ssoRoleName;
    std::string accessToken; // sent as the bearer header, never logged
};

struct SSOGetRoleCredentialsResult
{
    Auth::KIVCredentials creds; // empty and never expiring when the call failed
};

/// Fields left empty are not sent.
struct SSOCreateTokenRequest
{
    std::string clientId;
    std::string clientSecret;
    std::string grantType;
    std::string refreshToken;
};

/// Absent keys leave their field empty or 0.
struct SSOCreateTokenResult
{
    std::string accessToken;
    int64_t expiresIn = 0; // seconds
    std::string idToken;
    std::string refreshToken;
    std::string tokenType;
};

class SSOCredentialsClient : public KIVHttpResourceClient
{
public:
    /// The portal and OIDC hosts of the region with the given scheme (not the configuration's); the retry strategy
    /// is the configuration's, and error bodies are read as JSON.
    SSOCredentialsClient(const Client::ClientConfiguration& clientConfiguration, Http::Scheme scheme,
                         const std::string& region);
    ~SSOCredentialsClient() override;

    SSOGetRoleCredentialsResult GetSSOCredentials(const SSOGetRoleCredentialsRequest& request) const;
    SSOCreateTokenResult CreateToken(const SSOCreateTokenRequest& request) const;

    /// Reads the portal's answer: "roleCredentials" with its keys and "expiration" in milliseconds since the epoch.
    /// An answer that does not parse, or lacks "roleCredentials" or its "expiration", gives empty credentials; a
    /// failure is logged with the status and the body's length only, never the body.
    static SSOGetRoleCredentialsResult ReadRoleCredentials(const std::string& body, int status);
    /// Reads the token endpoint's answer; absent or mistyped keys stay empty or 0.
    static SSOCreateTokenResult ReadCreateTokenAnswer(const std::string& body);

    const std::string& GetEndpoint() const { return m_endpoint; }
    const std::string& GetOidcEndpoint() const { return m_oidcEndpoint; }

private:
    static std::string BuildEndpoint(Http::Scheme scheme, const std::string& region, const char* hostPrefix,
                                     const char* path);

    std::string m_endpoint;
    std::string m_oidcEndpoint;
};
} // namespace Internal
} // namespace Kiv
