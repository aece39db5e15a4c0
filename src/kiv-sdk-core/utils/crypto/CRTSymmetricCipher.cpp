// The runtime AES cipher adapter.
#include "kiv-sdk-core/utils/crypto/CRTSymmetricCipher.h"

#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/utils/crypto/BufferCursor.h"

#include "kiv-c-cal/symmetric_cipher.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
namespace
{
// Drives a runtime cipher through the SDK's cipher interface. The four data operations share two
// helpers, Run for input buffers and Finish for finalisation, which receive the runtime method as
// a member pointer and treat output and failure alike. Key, IV and tag are copied into the base
// class's buffers, so the getters work without asking the runtime again. Reset depends on that tag
// copy.
constexpr size_t kInitialOutputCapacity = 16;

// Wipes the buffer's old bytes, then makes it a copy of the cursor.
void replaceWith(CryptoBuffer& buffer, const Crt::ByteCursor& bytes)
{
    buffer.Zero();
    buffer = CryptoBuffer(bytes.ptr, bytes.len);
}
} // namespace

CRTSymmetricCipher::CRTSymmetricCipher(Crt::Crypto::SymmetricCipher&& cipher) : m_cipher(std::move(cipher))
{
    // Without a usable cipher the key, IV and tag stay empty.
    if (!m_cipher)
        return;
    replaceWith(m_initializationVector, m_cipher.GetIV());
    replaceWith(m_key, m_cipher.GetKey());
    if (m_cipher.GetTag().len > 0)
        replaceWith(m_tag, m_cipher.GetTag());
}

CRTSymmetricCipher::~CRTSymmetricCipher()
{
    m_lastFetchedTag.Zero();
}

CryptoBuffer CRTSymmetricCipher::Run(bool (Crt::Crypto::SymmetricCipher::*operation)(const Crt::ByteCursor&,
                                                                                     Crt::ByteBuf&),
                                     const CryptoBuffer& input)
{
    // The output starts small on the SDK's allocation functions; the runtime grows it to what the mode needs, and
    // the result takes the memory over without a copy.
    Crt::ByteBuf output = Crt::ByteBufInit(get_kiv_allocator(), kInitialOutputCapacity);
    if (!(m_cipher.*operation)(CursorOf(input), output))
    {
        // A failed step may already have written some output, possibly plaintext, so the bytes are
        // wiped as they are freed.
        kiv_byte_buf_clean_up_secure(&output);
        return CryptoBuffer();
    }
    // Ownership passes to the result here, so output must not be cleaned up afterwards. TakeOver
    // frees with the SDK's functions, which is why the buffer was allocated through
    // get_kiv_allocator.
    return CryptoBuffer::TakeOver(output.buffer, output.len);
}

CryptoBuffer CRTSymmetricCipher::Finish(bool (Crt::Crypto::SymmetricCipher::*operation)(Crt::ByteBuf&), bool takeTag)
{
    Crt::ByteBuf output = Crt::ByteBufInit(get_kiv_allocator(), kInitialOutputCapacity);
    if (!(m_cipher.*operation)(output))
    {
        kiv_byte_buf_clean_up_secure(&output);
        return CryptoBuffer();
    }
    // Only encryption produces a new tag. Decryption leaves m_tag alone, so it still holds the
    // expected tag that Reset hands back.
    if (takeTag)
        replaceWith(m_tag, m_cipher.GetTag());
    return CryptoBuffer::TakeOver(output.buffer, output.len);
}

CryptoBuffer CRTSymmetricCipher::EncryptBuffer(const CryptoBuffer& unEncryptedData)
{
    return Run(&Crt::Crypto::SymmetricCipher::Encrypt, unEncryptedData);
}

CryptoBuffer CRTSymmetricCipher::FinalizeEncryption()
{
    return Finish(&Crt::Crypto::SymmetricCipher::FinalizeEncryption, true);
}

CryptoBuffer CRTSymmetricCipher::DecryptBuffer(const CryptoBuffer& encryptedData)
{
    return Run(&Crt::Crypto::SymmetricCipher::Decrypt, encryptedData);
}

CryptoBuffer CRTSymmetricCipher::FinalizeDecryption()
{
    return Finish(&Crt::Crypto::SymmetricCipher::FinalizeDecryption, false);
}

void CRTSymmetricCipher::Reset()
{
    // The tag is saved before the runtime cipher is reset and set again afterwards, so the reset
    // cannot discard it. The cursor given to SetTag points into m_lastFetchedTag, a member that
    // outlives this call.
    replaceWith(m_lastFetchedTag, CursorOf(m_tag));
    m_cipher.Reset();
    m_cipher.SetTag(CursorOf(m_lastFetchedTag));
}

bool CRTSymmetricCipher::Good() const
{
    return m_cipher.GetState() == KIV_SYMMETRIC_CIPHER_FINALIZED || static_cast<bool>(m_cipher);
}
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
