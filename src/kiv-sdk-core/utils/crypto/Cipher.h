// The symmetric-cipher interface of the SDK core (AES-256 in CBC, CTR, GCM and key-wrap modes) and the factory
// interface of its implementations. An object encrypts or decrypts one message: buffers in order, then one
// finalisation; Reset starts again with the same key and IV.
#pragma once

#include "kiv-sdk-core/utils/crypto/CryptoBuffer.h"

#include <memory>

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
class SymmetricCipher
{
public:
    /// Wipes the tag, the IV and the key.
    virtual ~SymmetricCipher();

    /// Good().
    virtual operator bool() const;
    /// Every failure gives an empty buffer.
    virtual CryptoBuffer EncryptBuffer(const CryptoBuffer& unEncryptedData) = 0;
    virtual CryptoBuffer FinalizeEncryption() = 0;
    virtual CryptoBuffer DecryptBuffer(const CryptoBuffer& encryptedData) = 0;
    virtual CryptoBuffer FinalizeDecryption() = 0;
    virtual void Reset() = 0;
    /// True while the failure flag is clear, unless overridden.
    virtual bool Good() const;

    const CryptoBuffer& GetKey() const { return m_key; }
    const CryptoBuffer& GetIV() const { return m_initializationVector; }
    /// The GCM authentication tag; empty for the other modes.
    const CryptoBuffer& GetTag() const { return m_tag; }

protected:
    SymmetricCipher() = default;

    CryptoBuffer m_key;
    CryptoBuffer m_initializationVector;
    CryptoBuffer m_tag;
    bool m_failure = false;
};

class SymmetricCipherFactory
{
public:
    virtual ~SymmetricCipherFactory();
    /// Each returns a new cipher, or an empty pointer where a factory offers no such form.
    virtual std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key) const = 0;
    /// The base ignores the AAD and calls the key-only form.
    virtual std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key,
                                                                  const CryptoBuffer* aad) const;
    virtual std::shared_ptr<SymmetricCipher> CreateImplementation(const CryptoBuffer& key, const CryptoBuffer& iv,
                                                                  const CryptoBuffer& tag,
                                                                  const CryptoBuffer& aad) const = 0;
    virtual std::shared_ptr<SymmetricCipher> CreateImplementation(CryptoBuffer&& key, CryptoBuffer&& iv,
                                                                  CryptoBuffer&& tag, CryptoBuffer&& aad) const = 0;
    /// Both do nothing unless overridden.
    virtual void InitStaticState();
    virtual void CleanupStaticState();
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
