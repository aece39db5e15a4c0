// The wrapper of a runtime AES-256 cipher (CBC, CTR, GCM or key wrap). It never throws: a cipher that could not be
// made holds none and reports the runtime's error.
#pragma once

#include "kiv-crt/Types.h"

#include <optional>

struct kiv_symmetric_cipher;

namespace Kiv
{
namespace Crt
{
namespace Crypto
{
class SymmetricCipher final
{
public:
    /// Absent key or IV (or AAD) is passed as null, so the runtime draws a key and IV; present ones are passed on
    /// whatever their length. LastError is the thread's runtime error when no cipher was made, else 0.
    static SymmetricCipher CreateAES_256_CBC_Cipher(const std::optional<ByteCursor>& key = std::nullopt,
                                                    const std::optional<ByteCursor>& iv = std::nullopt,
                                                    kiv_allocator* allocator = ApiAllocator()) noexcept;
    static SymmetricCipher CreateAES_256_CTR_Cipher(const std::optional<ByteCursor>& key = std::nullopt,
                                                    const std::optional<ByteCursor>& iv = std::nullopt,
                                                    kiv_allocator* allocator = ApiAllocator()) noexcept;
    static SymmetricCipher CreateAES_256_GCM_Cipher(const std::optional<ByteCursor>& key = std::nullopt,
                                                    const std::optional<ByteCursor>& iv = std::nullopt,
                                                    const std::optional<ByteCursor>& aad = std::nullopt,
                                                    kiv_allocator* allocator = ApiAllocator()) noexcept;
    static SymmetricCipher CreateAES_256_KeyWrap_Cipher(const std::optional<ByteCursor>& key = std::nullopt,
                                                        kiv_allocator* allocator = ApiAllocator()) noexcept;

    SymmetricCipher(SymmetricCipher&& toMove) noexcept;
    SymmetricCipher& operator=(SymmetricCipher&&) = delete;
    SymmetricCipher(const SymmetricCipher&) = delete;
    SymmetricCipher& operator=(const SymmetricCipher&) = delete;
    ~SymmetricCipher();

    /// A runtime cipher is held and is ready.
    explicit operator bool() const noexcept;
    /// The runtime state (kiv_symmetric_cipher_state), or the error state when no cipher is held.
    int GetState() const noexcept;

    /// When the wrapper is not ready: false with LastError KIV_ERROR_INVALID_STATE. Otherwise the runtime call, whose
    /// failure stores the thread's error code.
    bool Encrypt(const ByteCursor& toEncrypt, ByteBuf& out) noexcept;
    bool Decrypt(const ByteCursor& toDecrypt, ByteBuf& out) noexcept;
    bool FinalizeEncryption(ByteBuf& out) noexcept;
    bool FinalizeDecryption(ByteBuf& out) noexcept;
    /// Does not require the ready state; without a cipher LastError becomes KIV_ERROR_INVALID_STATE. Success sets
    /// LastError to 0.
    bool Reset() noexcept;

    /// Cursors into the runtime cipher; empty without one.
    ByteCursor GetKey() const noexcept;
    ByteCursor GetIV() const noexcept;
    ByteCursor GetTag() const noexcept;
    void SetTag(const ByteCursor& tag) noexcept;

    int LastError() const noexcept { return m_lastError; }

private:
    explicit SymmetricCipher(kiv_symmetric_cipher* cipher) noexcept;
    bool Run(int result) noexcept;

    kiv_symmetric_cipher* m_cipher;
    int m_lastError;
};
} // namespace Crypto
} // namespace Crt
} // namespace Kiv
