// The container credentials endpoint's client.
#include "kiv-sdk-core/internal/ContixCredentialsClient.h"

#include "kiv-sdk-core/client/ClientConfiguration.h"

namespace Kiv
{
namespace Internal
{
namespace
{
const char* const CONTIX_RESOURCE_CLIENT_LOG_TAG = "ContixCredentialsClient";
} // namespace

ContixCredentialsClient::ContixCredentialsClient(const char* resourcePath, const char* endpoint, const char* token)
    : KIVHttpResourceClient(MakeDefaultHttpResourceClientConfiguration(CONTIX_RESOURCE_CLIENT_LOG_TAG),
                            CONTIX_RESOURCE_CLIENT_LOG_TAG),
      m_resourcePath(resourcePath), m_endpoint(endpoint), m_token(token)
{
}

ContixCredentialsClient::~ContixCredentialsClient() = default;

std::string ContixCredentialsClient::GetContixCredentials() const
{
    return GetResource(m_endpoint.c_str(), m_resourcePath.c_str(), m_token.empty() ? nullptr : m_token.c_str());
}
} // namespace Internal
} // namespace Kiv
