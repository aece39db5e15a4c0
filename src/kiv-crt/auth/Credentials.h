// The wrapper of runtime credentials: an access key id, a secret key, an optional session token and an expiration.
#pragma once

#include "kiv-crt/Types.h"

#include <cstdint>

struct kiv_credentials;

namespace Kiv
{
namespace Crt
{
namespace Auth
{
class Credentials
{
public:
    /// Holds no runtime credentials (and the runtime raised KIV_ERROR_INVALID_ARGUMENT) when the access key id or the
    /// secret key is empty. The expiration is seconds since the epoch.
    Credentials(ByteCursor accessKeyId, ByteCursor secretAccessKey, ByteCursor sessionToken,
                uint64_t expirationTimepointInSeconds, kiv_allocator* allocator = ApiAllocator()) noexcept;
    ~Credentials();
    Credentials(const Credentials&) = delete;
    Credentials& operator=(const Credentials&) = delete;

    const kiv_credentials* GetUnderlyingHandle() const noexcept { return m_credentials; }
    explicit operator bool() const noexcept { return m_credentials != nullptr; }

private:
    const kiv_credentials* m_credentials;
};
} // namespace Auth
} // namespace Crt
} // namespace Kiv
