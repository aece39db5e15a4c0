// The built-in AES-256 cipher over a runtime cipher. A cipher that could not be made is kept as none: Good() is
// false, every operation gives an empty buffer and Reset changes nothing.
#pragma once

#include "kiv-sdk-core/utils/crypto/Cipher.h"

#include "kiv-crt/crypto/SymmetricCipher.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
class CRTSymmetricCipher : public SymmetricCipher
{
public:
    /// Takes the runtime cipher over and, when it is good, copies its IV, key and (non-empty) tag.
    explicit CRTSymmetricCipher(Crt::Crypto::SymmetricCipher&& cipher);
    /// Wipes the tag copy (the base wipes the rest).
    ~CRTSymmetricCipher() override;

    /// The bytes produced so far (CBC may produce fewer than it is given); empty on failure.
    CryptoBuffer EncryptBuffer(const CryptoBuffer& unEncryptedData) override;
    /// The final bytes (CBC's padded block, nothing for CTR and GCM, the whole wrapped key for key wrap); on
    /// success the runtime's tag becomes the tag (GCM's 16 bytes).
    CryptoBuffer FinalizeEncryption() override;
    CryptoBuffer DecryptBuffer(const CryptoBuffer& encryptedData) override;
    /// GCM compares the expected tag here: a mismatch gives an empty buffer and Good() turns false.
    CryptoBuffer FinalizeDecryption() override;
    /// Starts again with the same key, IV and AAD and gives the runtime cipher the tag back, so a GCM decryptor
    /// keeps its expected tag.
    void Reset() override;
    /// Finalised counts as good, so results can still be read; otherwise good when the runtime cipher is ready.
    bool Good() const override;

private:
    CryptoBuffer Run(bool (Crt::Crypto::SymmetricCipher::*operation)(const Crt::ByteCursor&, Crt::ByteBuf&),
                     const CryptoBuffer& input);
    CryptoBuffer Finish(bool (Crt::Crypto::SymmetricCipher::*operation)(Crt::ByteBuf&), bool takeTag);

    Crt::Crypto::SymmetricCipher m_cipher;
    CryptoBuffer m_lastFetchedTag;
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
