// The container credentials endpoint's client: one GET of the endpoint followed by the resource path, with the
// "authorization" header only when a token is set; the body is the credential JSON, empty on any failure.
#pragma once

#include "kiv-sdk-core/internal/KIVHttpResourceClient.h"

#include <string>

namespace Kiv
{
namespace Internal
{
class ContixCredentialsClient : public KIVHttpResourceClient
{
public:
    /// The endpoint is a scheme and authority, or a bare host (the URI's default scheme then applies). Uses the
    /// resource-client defaults: at most one immediate retry.
    ContixCredentialsClient(const char* resourcePath, const char* endpoint, const char* token);
    ~ContixCredentialsClient() override;

    /// The answer's body; "" on any failure (the fetch loop logs it).
    virtual std::string GetContixCredentials() const;

    /// Replaces the token sent from the next fetch on; "" sends no header.
    void SetToken(const std::string& token) { m_token = token; }

private:
    std::string m_resourcePath;
    std::string m_endpoint;
    std::string m_token;
};
} // namespace Internal
} // namespace Kiv
