// The runtime hash wrapper.
#include "kiv-crt/crypto/Hash.h"

#include "kiv-c-cal/hash.h"

#include "kiv-c-common/error.h"

#include <utility>

namespace Kiv
{
namespace Crt
{
namespace Crypto
{
// Wraps a runtime hash that the factory functions create and the wrapper owns until destruction or
// a move. Input goes in through any number of Update calls, then Digest finalises it. Both check
// IsUsable first and record the runtime's error when a call is refused.
Hash::Hash(kiv_hash* hash) noexcept : m_hash(hash), m_lastError(0)
{
    if (m_hash == nullptr)
        m_lastError = kiv_last_error();
}

Hash Hash::CreateMD5(kiv_allocator* allocator) noexcept
{
    return Hash(kiv_md5_new(allocator));
}

Hash Hash::CreateSHA1(kiv_allocator* allocator) noexcept
{
    return Hash(kiv_sha1_new(allocator));
}

Hash Hash::CreateSHA256(kiv_allocator* allocator) noexcept
{
    return Hash(kiv_sha256_new(allocator));
}

// Nulling the source's pointer leaves one owner, so the hash is not destroyed twice.
Hash::Hash(Hash&& toMove) noexcept
    : m_hash(std::exchange(toMove.m_hash, nullptr)), m_lastError(std::exchange(toMove.m_lastError, 0))
{
}

Hash::~Hash()
{
    kiv_hash_destroy(m_hash);
}

bool Hash::IsUsable() const noexcept
{
    // The runtime's good flag also ends use after a digest was taken, so a second Digest returns
    // false and leaves m_lastError as it was.
    return m_hash != nullptr && m_hash->good;
}

bool Hash::Update(const ByteCursor& toHash) noexcept
{
    if (!IsUsable())
        return false;
    if (kiv_hash_update(m_hash, &toHash) != KIV_OP_SUCCESS)
    {
        m_lastError = kiv_last_error();
        return false;
    }
    return true;
}

bool Hash::Digest(ByteBuf& output, size_t truncateTo) noexcept
{
    if (!IsUsable())
        return false;
    if (kiv_hash_finalize(m_hash, &output, truncateTo) != KIV_OP_SUCCESS)
    {
        m_lastError = kiv_last_error();
        return false;
    }
    return true;
}

bool Hash::ComputeOneShot(const ByteCursor& input, ByteBuf& output, size_t truncateTo) noexcept
{
    // A failed Update skips Digest. Earlier Update calls count too: after Update of "ab", passing
    // "c" here yields the digest of "abc".
    return Update(input) && Digest(output, truncateTo);
}

size_t Hash::DigestSize() const noexcept
{
    return m_hash != nullptr ? m_hash->digest_size : 0;
}
} // namespace Crypto
} // namespace Crt
} // namespace Kiv
