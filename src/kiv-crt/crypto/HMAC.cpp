// One-shot HMAC-SHA256 and device random bytes over the runtime.
#include "kiv-crt/crypto/HMAC.h"

#include "kiv-c-cal/hash.h"

#include "kiv-c-common/device_random.h"
#include "kiv-c-common/error.h"

namespace Kiv
{
namespace Crt
{
namespace Crypto
{
// Computes a SHA-256 HMAC by creating a keyed runtime hash, feeding it the input once and
// finalising it into the caller's buffer; random bytes are likewise appended to a caller's buffer
// by the runtime.
bool ComputeSHA256HMAC(kiv_allocator* allocator, const ByteCursor& secret, const ByteCursor& input, ByteBuf& output,
                       size_t truncateTo) noexcept
{
    kiv_hash* hmac = kiv_sha256_hmac_new(allocator, &secret);
    if (hmac == nullptr)
        return false;
    // A failed update skips the finalise. With truncateTo 16, a buffer that held 4 bytes ends with
    // 20.
    bool computed = kiv_hash_update(hmac, &input) == KIV_OP_SUCCESS &&
                    kiv_hash_finalize(hmac, &output, truncateTo) == KIV_OP_SUCCESS;
    // Reached after success and failure alike, so the hash is not leaked when a step fails.
    kiv_hash_destroy(hmac);
    return computed;
}

bool ComputeSHA256HMAC(const ByteCursor& secret, const ByteCursor& input, ByteBuf& output, size_t truncateTo) noexcept
{
    return ComputeSHA256HMAC(ApiAllocator(), secret, input, output, truncateTo);
}

bool GenerateRandomBytes(ByteBuf& output, size_t count) noexcept
{
    return kiv_device_random_buffer_append(&output, count) == KIV_OP_SUCCESS;
}
} // namespace Crypto
} // namespace Crt
} // namespace Kiv
