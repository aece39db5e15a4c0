// The runtime credentials wrapper.
#include "kiv-crt/auth/Credentials.h"

#include "kiv-c-auth/credentials.h"

namespace Kiv
{
namespace Crt
{
namespace Auth
{
Credentials::Credentials(ByteCursor accessKeyId, ByteCursor secretAccessKey, ByteCursor sessionToken,
                         uint64_t expirationTimepointInSeconds, kiv_allocator* allocator) noexcept
    : m_credentials(
          kiv_credentials_new(allocator, accessKeyId, secretAccessKey, sessionToken, expirationTimepointInSeconds))
{
}

Credentials::~Credentials()
{
    kiv_credentials_release(m_credentials);
    m_credentials = nullptr;
}
} // namespace Auth
} // namespace Crt
} // namespace Kiv
