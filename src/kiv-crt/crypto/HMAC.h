// One-shot HMAC-SHA256 and device random bytes for the wrappers' users.
#pragma once

#include "kiv-crt/Types.h"

namespace Kiv
{
namespace Crt
{
namespace Crypto
{
/// Appends HMAC-SHA256 of input keyed with secret (its first truncateTo bytes when 0 < truncateTo < 32). False on
/// any failure; no last error is kept.
bool ComputeSHA256HMAC(kiv_allocator* allocator, const ByteCursor& secret, const ByteCursor& input, ByteBuf& output,
                       size_t truncateTo = 0) noexcept;
/// The same with ApiAllocator().
bool ComputeSHA256HMAC(const ByteCursor& secret, const ByteCursor& input, ByteBuf& output,
                       size_t truncateTo = 0) noexcept;
/// Appends count random bytes from the operating system; false when the buffer has too little room or the source
/// fails.
bool GenerateRandomBytes(ByteBuf& output, size_t count) noexcept;
} // namespace Crypto
} // namespace Crt
} // namespace Kiv
