// The forwarding digest classes.
#include "kiv-sdk-core/utils/crypto/ConvenienceHashes.h"

#include "kiv-sdk-core/utils/crypto/Factories.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
// Passes each digest operation on to an implementation obtained once, at construction, from the
// factory functions. The concrete classes differ only in which function they call, and the base
// handles a null implementation in one place. The HMAC class repeats the pattern by itself because
// its interface is a different one.
ForwardingHash::ForwardingHash(std::shared_ptr<Hash> implementation) : m_hashImpl(std::move(implementation)) {}

HashResult ForwardingHash::Calculate(const std::string& str)
{
    return m_hashImpl != nullptr ? m_hashImpl->Calculate(str) : HashResult(false);
}

HashResult ForwardingHash::Calculate(std::istream& stream)
{
    return m_hashImpl != nullptr ? m_hashImpl->Calculate(stream) : HashResult(false);
}

void ForwardingHash::Update(unsigned char* buffer, size_t bufferSize)
{
    if (m_hashImpl != nullptr)
        m_hashImpl->Update(buffer, bufferSize);
}

HashResult ForwardingHash::GetHash()
{
    return m_hashImpl != nullptr ? m_hashImpl->GetHash() : HashResult(false);
}

// The slot is read only here. An object made while the slot is empty goes on failing after
// InitCrypto fills it, and a factory set later does not affect existing objects.
MD5::MD5() : ForwardingHash(CreateMD5Implementation()) {}
Sha1::Sha1() : ForwardingHash(CreateSha1Implementation()) {}
Sha256::Sha256() : ForwardingHash(CreateSha256Implementation()) {}
CRC32::CRC32() : ForwardingHash(CreateCRC32Implementation()) {}
CRC32C::CRC32C() : ForwardingHash(CreateCRC32CImplementation()) {}

Sha256HMAC::Sha256HMAC() : m_hmacImpl(CreateSha256HMACImplementation()) {}

HashResult Sha256HMAC::Calculate(const ByteBuffer& toSign, const ByteBuffer& secret)
{
    return m_hmacImpl != nullptr ? m_hmacImpl->Calculate(toSign, secret) : HashResult(false);
}
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
