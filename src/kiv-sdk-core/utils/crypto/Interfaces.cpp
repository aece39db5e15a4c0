// The key functions and default operations of the crypto interfaces.
#include "kiv-sdk-core/utils/crypto/Cipher.h"
#include "kiv-sdk-core/utils/crypto/HMAC.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"
#include "kiv-sdk-core/utils/crypto/SecureRandom.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
// The out-of-line destructors and do-nothing defaults of the crypto interfaces. A factory without
// process-wide state can leave InitStaticState and CleanupStaticState alone, and start-up and
// shutdown can still call both on it.
Hash::~Hash() = default;
HashFactory::~HashFactory() = default;
void HashFactory::InitStaticState() {}
void HashFactory::CleanupStaticState() {}

HMAC::~HMAC() = default;
HMACFactory::~HMACFactory() = default;
void HMACFactory::InitStaticState() {}
void HMACFactory::CleanupStaticState() {}

SymmetricCipher::~SymmetricCipher()
{
    // The derived destructor has already run here, but the members are not yet destroyed, so the
    // tag, initialization vector and key are overwritten while their buffers still exist.
    m_tag.Zero();
    m_initializationVector.Zero();
    m_key.Zero();
}

SymmetricCipher::operator bool() const
{
    return Good();
}

bool SymmetricCipher::Good() const
{
    return !m_failure;
}

SymmetricCipherFactory::~SymmetricCipherFactory() = default;

std::shared_ptr<SymmetricCipher> SymmetricCipherFactory::CreateImplementation(const CryptoBuffer& key,
                                                                              const CryptoBuffer*) const
{
    // The second buffer is dropped, so this default gives the same cipher as a call with the key
    // alone.
    return CreateImplementation(key);
}

void SymmetricCipherFactory::InitStaticState() {}
void SymmetricCipherFactory::CleanupStaticState() {}

SecureRandomBytes::~SecureRandomBytes() = default;
SecureRandomFactory::~SecureRandomFactory() = default;
void SecureRandomFactory::InitStaticState() {}
void SecureRandomFactory::CleanupStaticState() {}
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
