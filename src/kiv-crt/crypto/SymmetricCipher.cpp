// The runtime AES cipher wrapper.
#include "kiv-crt/crypto/SymmetricCipher.h"

#include "kiv-c-cal/symmetric_cipher.h"

#include "kiv-c-common/error.h"

#include <utility>

namespace Kiv
{
namespace Crt
{
namespace Crypto
{
namespace
{
// Drives a runtime AES-256 cipher through creation, encryption or decryption, finalising and
// reset. The factories turn optional arguments into nullable pointers and hand the new cipher to
// the private constructor, which records the error if there is none. The data methods test
// readiness first and pass the runtime's result through Run, which turns it into a bool and stores
// the error. Output goes to the caller's buffer, and a finalise call ends the message.
const ByteCursor* pointerOrNull(const std::optional<ByteCursor>& cursor)
{
    return cursor.has_value() ? &*cursor : nullptr;
}
} // namespace

// The error is read right after the factory's runtime call, before another call on this thread can
// replace it.
SymmetricCipher::SymmetricCipher(kiv_symmetric_cipher* cipher) noexcept : m_cipher(cipher), m_lastError(0)
{
    if (m_cipher == nullptr)
        m_lastError = kiv_last_error();
}

SymmetricCipher SymmetricCipher::CreateAES_256_CBC_Cipher(const std::optional<ByteCursor>& key,
                                                          const std::optional<ByteCursor>& iv,
                                                          kiv_allocator* allocator) noexcept
{
    // The pointers refer into the caller's optionals, which outlive this call. An absent key
    // becomes null, whereas a present but empty one is still passed as a cursor.
    return SymmetricCipher(kiv_aes_cbc_256_new(allocator, pointerOrNull(key), pointerOrNull(iv)));
}

SymmetricCipher SymmetricCipher::CreateAES_256_CTR_Cipher(const std::optional<ByteCursor>& key,
                                                          const std::optional<ByteCursor>& iv,
                                                          kiv_allocator* allocator) noexcept
{
    return SymmetricCipher(kiv_aes_ctr_256_new(allocator, pointerOrNull(key), pointerOrNull(iv)));
}

SymmetricCipher SymmetricCipher::CreateAES_256_GCM_Cipher(const std::optional<ByteCursor>& key,
                                                          const std::optional<ByteCursor>& iv,
                                                          const std::optional<ByteCursor>& aad,
                                                          kiv_allocator* allocator) noexcept
{
    return SymmetricCipher(kiv_aes_gcm_256_new(allocator, pointerOrNull(key), pointerOrNull(iv), pointerOrNull(aad)));
}

SymmetricCipher SymmetricCipher::CreateAES_256_KeyWrap_Cipher(const std::optional<ByteCursor>& key,
                                                              kiv_allocator* allocator) noexcept
{
    return SymmetricCipher(kiv_aes_keywrap_256_new(allocator, pointerOrNull(key)));
}

// The source is left without a cipher and with error 0, so its operator bool gives false and its
// GetState the error state.
SymmetricCipher::SymmetricCipher(SymmetricCipher&& toMove) noexcept
    : m_cipher(std::exchange(toMove.m_cipher, nullptr)), m_lastError(std::exchange(toMove.m_lastError, 0))
{
}

SymmetricCipher::~SymmetricCipher()
{
    kiv_symmetric_cipher_destroy(m_cipher);
}

SymmetricCipher::operator bool() const noexcept
{
    // The null test has to come first, as a wrapper whose creation failed or that was moved from
    // holds no cipher.
    return m_cipher != nullptr && kiv_symmetric_cipher_is_good(m_cipher);
}

int SymmetricCipher::GetState() const noexcept
{
    return m_cipher != nullptr ? kiv_symmetric_cipher_get_state(m_cipher) : KIV_SYMMETRIC_CIPHER_ERROR;
}

// Success leaves m_lastError alone, so an older code stays readable after later calls that
// succeed; callers should go by the returned bool. Reset is the method that clears it.
bool SymmetricCipher::Run(int result) noexcept
{
    if (result != KIV_OP_SUCCESS)
    {
        m_lastError = kiv_last_error();
        return false;
    }
    return true;
}

bool SymmetricCipher::Encrypt(const ByteCursor& toEncrypt, ByteBuf& out) noexcept
{
    if (!*this)
    {
        // The runtime is not called on this path, so the code is set here instead of being read
        // from the thread's last error.
        m_lastError = KIV_ERROR_INVALID_STATE;
        return false;
    }
    return Run(kiv_symmetric_cipher_encrypt(m_cipher, toEncrypt, &out));
}

bool SymmetricCipher::Decrypt(const ByteCursor& toDecrypt, ByteBuf& out) noexcept
{
    if (!*this)
    {
        m_lastError = KIV_ERROR_INVALID_STATE;
        return false;
    }
    return Run(kiv_symmetric_cipher_decrypt(m_cipher, toDecrypt, &out));
}

bool SymmetricCipher::FinalizeEncryption(ByteBuf& out) noexcept
{
    if (!*this)
    {
        m_lastError = KIV_ERROR_INVALID_STATE;
        return false;
    }
    return Run(kiv_symmetric_cipher_finalize_encryption(m_cipher, &out));
}

bool SymmetricCipher::FinalizeDecryption(ByteBuf& out) noexcept
{
    if (!*this)
    {
        m_lastError = KIV_ERROR_INVALID_STATE;
        return false;
    }
    return Run(kiv_symmetric_cipher_finalize_decryption(m_cipher, &out));
}

bool SymmetricCipher::Reset() noexcept
{
    // Tests for a cipher and not for readiness, because a cipher that has been finalised or has
    // failed is what Reset is meant to bring back.
    if (m_cipher == nullptr)
    {
        m_lastError = KIV_ERROR_INVALID_STATE;
        return false;
    }
    if (!Run(kiv_symmetric_cipher_reset(m_cipher)))
        return false;
    // Run leaves an earlier error in place on success, so it is cleared here by hand.
    m_lastError = 0;
    return true;
}

ByteCursor SymmetricCipher::GetKey() const noexcept
{
    return m_cipher != nullptr ? kiv_symmetric_cipher_get_key(m_cipher) : ByteCursor{};
}

ByteCursor SymmetricCipher::GetIV() const noexcept
{
    return m_cipher != nullptr ? kiv_symmetric_cipher_get_initialization_vector(m_cipher) : ByteCursor{};
}

ByteCursor SymmetricCipher::GetTag() const noexcept
{
    // The cursor refers to memory of the runtime cipher, so it must not be used after this wrapper
    // is destroyed.
    return m_cipher != nullptr ? kiv_symmetric_cipher_get_tag(m_cipher) : ByteCursor{};
}

void SymmetricCipher::SetTag(const ByteCursor& tag) noexcept
{
    // Without a cipher the tag is dropped silently and m_lastError does not change.
    if (m_cipher != nullptr)
        kiv_symmetric_cipher_set_tag(m_cipher, tag);
}
} // namespace Crypto
} // namespace Crt
} // namespace Kiv
