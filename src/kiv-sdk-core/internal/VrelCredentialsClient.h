// The token service's web-identity exchange without the service client: one unsigned form POST of
// AssumeRoleWithWebIdentity to the regional token-service host, its XML answer read into credentials.
#pragma once

#include "kiv-sdk-core/auth/KIVCredentials.h"
#include "kiv-sdk-core/internal/KIVHttpResourceClient.h"

#include <string>

namespace Kiv
{
namespace Internal
{
/// The three form values of the exchange, sent URL-encoded.
struct VrelAssumeRoleWithWebIdentityRequest
{
    std::string roleSessionName;
    std::string roleQox;
    std::string webIdentityToken; // sent byte for byte, a trailing line feed included
};

/// Empty credentials that never expire until an answer fills them.
struct VrelAssumeRoleWithWebIdentityResult
{
    Auth::KIVCredentials creds;
};

class VrelCredentialsClient : public KIVHttpResourceClient
{
public:
    /// The endpoint is the configuration's scheme and the token-service host of its region; the retry strategy is
    /// the configuration's, and error bodies are read as XML.
    explicit VrelCredentialsClient(const Client::ClientConfiguration& clientConfiguration);
    ~VrelCredentialsClient() override;

    /// Empty credentials when the call fails or its answer holds none.
    VrelAssumeRoleWithWebIdentityResult
    GetAssumeRoleWithWebIdentityCredentials(const VrelAssumeRoleWithWebIdentityRequest& request) const;

    /// Reads an answer body: the result element as the root or as a child of it, then its "Credentials"; every
    /// element is optional. Anything unreadable gives empty credentials.
    static VrelAssumeRoleWithWebIdentityResult ReadAnswer(const std::string& body);

    const std::string& GetEndpoint() const { return m_endpoint; }

private:
    std::string m_endpoint;
};
} // namespace Internal
} // namespace Kiv
