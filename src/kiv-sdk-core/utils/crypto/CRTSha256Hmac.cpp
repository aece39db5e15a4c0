// The runtime HMAC-SHA256 adapter.
#include "kiv-sdk-core/utils/crypto/CRTSha256Hmac.h"

#include "kiv-sdk-core/utils/crypto/BufferCursor.h"

#include "kiv-crt/crypto/HMAC.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
namespace
{
// Computes an HMAC-SHA256 in one runtime call, writing through a window into a buffer of the exact
// size.
constexpr size_t kHmacSha256Size = 32;
} // namespace

HashResult CRTSha256Hmac::Calculate(const ByteBuffer& toSign, const ByteBuffer& secret)
{
    ByteBuffer digest(kHmacSha256Size);
    Crt::ByteBuf output = WindowOver(digest);
    // The runtime takes the key first, the reverse of this method's order; swapped cursors would
    // still compile.
    if (!Crt::Crypto::ComputeSHA256HMAC(CursorOf(secret), CursorOf(toSign), output))
        return HashResult(false);
    return HashResult(std::move(digest));
}
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
