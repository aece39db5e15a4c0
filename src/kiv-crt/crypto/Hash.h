// The wrapper of a runtime hash object: MD5, SHA-1 or SHA-256, computing exactly one digest.
#pragma once

#include "kiv-crt/Types.h"

struct kiv_hash;

namespace Kiv
{
namespace Crt
{
namespace Crypto
{
class Hash final
{
public:
    /// A wrapper around a new runtime hash; when the runtime makes none, the wrapper holds none and LastError is the
    /// thread's runtime error.
    static Hash CreateMD5(kiv_allocator* allocator = ApiAllocator()) noexcept;
    static Hash CreateSHA1(kiv_allocator* allocator = ApiAllocator()) noexcept;
    static Hash CreateSHA256(kiv_allocator* allocator = ApiAllocator()) noexcept;

    /// Takes the runtime hash and its last error, leaving the source holding none.
    Hash(Hash&& toMove) noexcept;
    Hash& operator=(Hash&&) = delete;
    Hash(const Hash&) = delete;
    Hash& operator=(const Hash&) = delete;
    ~Hash();

    /// False without touching LastError when no runtime hash is held or its digest was taken; false with the
    /// runtime's code in LastError when the runtime refuses.
    bool Update(const ByteCursor& toHash) noexcept;
    /// Appends the digest (its first truncateTo bytes when 0 < truncateTo < the digest size); same failures.
    bool Digest(ByteBuf& output, size_t truncateTo = 0) noexcept;
    /// Update and Digest in one call.
    bool ComputeOneShot(const ByteCursor& input, ByteBuf& output, size_t truncateTo = 0) noexcept;
    /// 16, 20 or 32; 0 when no runtime hash is held.
    size_t DigestSize() const noexcept;

    /// The runtime code of the last failure; 0 when none was recorded.
    int LastError() const noexcept { return m_lastError; }

private:
    explicit Hash(kiv_hash* hash) noexcept;
    bool IsUsable() const noexcept;

    kiv_hash* m_hash;
    int m_lastError;
};
} // namespace Crypto
} // namespace Crt
} // namespace Kiv
