// The wrappers over the crypto and checksum libraries: hash objects and their last error, one-shot HMAC, random
// bytes, the AES cipher wrapper's state rules and the CRC functions.
#include "cloud/TestSupport.h"
#include "kiv-c-cal/CalLibraryGuard.h"
#include "kiv-c-common/unit/CursorText.h"

#include "kiv-crt/checksum/CRC.h"
#include "kiv-crt/crypto/HMAC.h"
#include "kiv-crt/crypto/Hash.h"
#include "kiv-crt/crypto/SymmetricCipher.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-cal/symmetric_cipher.h"

#include "kiv-c-common/error.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{
using namespace Kiv::Crt;
using CloudTest::ToHex;

// Checks the crypto and checksum wrappers against known results and against their own rules on
// state, buffer room and errors. Hash and cipher objects are used in sequence, with output
// appended to caller-owned buffers, and the tests then probe what is refused after a digest, a
// finalisation, a move or a failed creation. Where a library guard is used it is the first local,
// so it is destroyed after the objects that follow it. HMAC, random bytes and CRCs are plain
// function calls.
TEST(CrtHash, OneDigestThenRefusalsWithoutANewError)
{
    CalLibraryGuard library;
    Crypto::Hash sha256 = Crypto::Hash::CreateSHA256();
    EXPECT_EQ(sha256.DigestSize(), 32u);
    EXPECT_EQ(Crypto::Hash::CreateMD5().DigestSize(), 16u);
    EXPECT_EQ(Crypto::Hash::CreateSHA1().DigestSize(), 20u);

    // Eight bytes cannot hold the 32-byte digest. That failure does not use up the hash: the later
    // call with enough room still yields the digest of "abc".
    uint8_t small[8];
    ByteBuf tooSmall = ByteBufFromEmptyArray(small, sizeof(small));
    ASSERT_TRUE(sha256.Update(cursorOf("abc")));
    EXPECT_FALSE(sha256.Digest(tooSmall));
    EXPECT_EQ(sha256.LastError(), KIV_ERROR_SHORT_BUFFER); // the runtime's code is kept

    uint8_t storage[32];
    ByteBuf out = ByteBufFromEmptyArray(storage, sizeof(storage));
    ASSERT_TRUE(sha256.Digest(out));
    EXPECT_EQ(ToHex(storage, out.len), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // After the digest the wrapper refuses by itself: the last error stays what it was.
    EXPECT_FALSE(sha256.Update(cursorOf("more")));
    EXPECT_FALSE(sha256.Digest(out));
    EXPECT_EQ(sha256.LastError(), KIV_ERROR_SHORT_BUFFER);

    Crypto::Hash md5 = Crypto::Hash::CreateMD5();
    uint8_t md5Storage[16];
    ByteBuf md5Out = ByteBufFromEmptyArray(md5Storage, sizeof(md5Storage));
    ASSERT_TRUE(md5.ComputeOneShot(cursorOf(""), md5Out));
    EXPECT_EQ(ToHex(md5Storage, md5Out.len), "d41d8cd98f00b204e9800998ecf8427e");

    // Moving hands the usable hash to the new object. The old one reports a digest size of 0 and
    // refuses updates, while the new one keeps MD5's 16.
    Crypto::Hash moved(std::move(md5));
    EXPECT_EQ(md5.DigestSize(), 0u); // NOLINT(bugprone-use-after-move): the moved-from state is the subject
    EXPECT_FALSE(md5.Update(cursorOf("x")));
    EXPECT_EQ(moved.DigestSize(), 16u);
}

TEST(CrtHash, Sha256HmacAndTruncation)
{
    CalLibraryGuard library;
    uint8_t storage[32];
    ByteBuf out = ByteBufFromEmptyArray(storage, sizeof(storage));
    ASSERT_TRUE(Crypto::ComputeSHA256HMAC(cursorOf("Jefe"), cursorOf("what do ya want for nothing?"), out));
    EXPECT_EQ(ToHex(storage, out.len), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");

    // A new buffer over the same storage starts again at length 0, because the previous one is
    // already full. Truncation to 4 keeps the first 4 bytes, the leading 8 hex digits of the full
    // result above.
    ByteBuf truncated = ByteBufFromEmptyArray(storage, sizeof(storage));
    ASSERT_TRUE(Crypto::ComputeSHA256HMAC(kiv_default_allocator(), cursorOf("Jefe"),
                                          cursorOf("what do ya want for nothing?"), truncated, 4));
    EXPECT_EQ(ToHex(storage, truncated.len), "5bdcc146");

    // One byte less than the 32 the full HMAC needs, so the call must fail.
    ByteBuf noRoom = ByteBufFromEmptyArray(storage, 31);
    EXPECT_FALSE(Crypto::ComputeSHA256HMAC(cursorOf("k"), cursorOf("m"), noRoom));
}

TEST(CrtRandom, AppendsTheCountOrFailsOnShortRoom)
{
    uint8_t storage[16] = {};
    ByteBuf out = ByteBufFromEmptyArray(storage, sizeof(storage));
    ASSERT_TRUE(Crypto::GenerateRandomBytes(out, 12));
    EXPECT_EQ(out.len, 12u);
    // A request that does not fit is refused as a whole: the length stays at 12, with no partial
    // fill of the 4 free bytes.
    EXPECT_FALSE(Crypto::GenerateRandomBytes(out, 5)); // 4 free
    EXPECT_EQ(out.len, 12u);
    EXPECT_TRUE(Crypto::GenerateRandomBytes(out, 0));
}

TEST(CrtSymmetricCipher, StateRulesOfTheWrapper)
{
    CalLibraryGuard library;
    // AES-256 takes a 32-byte key. With 16 bytes the factory still returns an object, but one in
    // the error state that tests false and holds the reason.
    std::vector<uint8_t> shortKey(16, 1);
    Crypto::SymmetricCipher refused =
        Crypto::SymmetricCipher::CreateAES_256_CBC_Cipher(ByteCursorFromArray(shortKey.data(), shortKey.size()));
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.GetState(), KIV_SYMMETRIC_CIPHER_ERROR);
    EXPECT_EQ(refused.LastError(), KIV_ERROR_CAL_INVALID_KEY_LENGTH_FOR_ALGORITHM);
    uint8_t storage[64];
    ByteBuf out = ByteBufFromEmptyArray(storage, sizeof(storage));
    EXPECT_FALSE(refused.Encrypt(cursorOf("x"), out));
    // The refused call replaces the key-length error with the invalid-state one, so the reason for
    // a failed creation has to be read before the cipher is used again.
    EXPECT_EQ(refused.LastError(), KIV_ERROR_INVALID_STATE);
    // A reset does not revive a cipher that failed at creation.
    EXPECT_FALSE(refused.Reset());
    EXPECT_EQ(refused.GetKey().len, 0u);

    // An empty IV cursor is passed on (and refused); an absent one is drawn.
    Crypto::SymmetricCipher emptyIv =
        Crypto::SymmetricCipher::CreateAES_256_CBC_Cipher(std::nullopt, ByteCursorFromArray(nullptr, 0));
    EXPECT_EQ(emptyIv.LastError(), KIV_ERROR_CAL_INVALID_CIPHER_MATERIAL_SIZE_FOR_ALGORITHM);
    Crypto::SymmetricCipher cbc = Crypto::SymmetricCipher::CreateAES_256_CBC_Cipher();
    ASSERT_TRUE(cbc);
    EXPECT_EQ(cbc.LastError(), 0);
    EXPECT_EQ(cbc.GetIV().len, 16u);

    // Ten bytes are padded to one 16-byte block. Both calls append to the same buffer, which is
    // still empty here because the refused cipher wrote nothing to it.
    ASSERT_TRUE(cbc.Encrypt(cursorOf("0123456789"), out));
    ASSERT_TRUE(cbc.FinalizeEncryption(out));
    EXPECT_EQ(out.len, 16u);
    EXPECT_EQ(cbc.GetState(), KIV_SYMMETRIC_CIPHER_FINALIZED);
    EXPECT_FALSE(cbc); // only the ready state is good
    EXPECT_FALSE(cbc.Encrypt(cursorOf("x"), out));
    EXPECT_EQ(cbc.LastError(), KIV_ERROR_INVALID_STATE);
    // Reset takes the finalised cipher back to ready and clears the invalid-state error left by
    // the refused call.
    ASSERT_TRUE(cbc.Reset());
    EXPECT_EQ(cbc.LastError(), 0);
    EXPECT_TRUE(cbc);

    Crypto::SymmetricCipher gcm = Crypto::SymmetricCipher::CreateAES_256_GCM_Cipher();
    // This reuses the storage from its start, overwriting the CBC output, which is no longer
    // needed.
    ByteBuf gcmOut = ByteBufFromEmptyArray(storage, sizeof(storage));
    ASSERT_TRUE(gcm.Encrypt(cursorOf("secret"), gcmOut));
    ASSERT_TRUE(gcm.FinalizeEncryption(gcmOut));
    EXPECT_EQ(gcm.GetTag().len, 16u);
    // Setting a tag replaces the one that encryption produced.
    gcm.SetTag(cursorOf("0123456789abcdef"));
    EXPECT_EQ(textOf(gcm.GetTag()), "0123456789abcdef");

    Crypto::SymmetricCipher keyWrap = Crypto::SymmetricCipher::CreateAES_256_KeyWrap_Cipher();
    EXPECT_TRUE(keyWrap);
    // No key was passed in, so this is a generated one of the full 256 bits.
    EXPECT_EQ(keyWrap.GetKey().len, 32u);
}

TEST(CrtChecksum, ContinuesFromThePreviousValue)
{
    ByteCursor whole = kiv_byte_cursor_from_c_str("123456789");
    EXPECT_EQ(Checksum::ComputeCRC32(whole), 0xCBF43926u);
    EXPECT_EQ(Checksum::ComputeCRC32C(whole), 0xE3069283u);
    EXPECT_EQ(Checksum::ComputeCRC64NVME(whole), 0xAE8B14860A799888ull);
    // The checksum of "1234" is passed as the previous value for "56789", and the result equals
    // that of the whole text, so data can be checked in pieces.
    EXPECT_EQ(Checksum::ComputeCRC32(cursorOf("56789"), Checksum::ComputeCRC32(cursorOf("1234"))), 0xCBF43926u);
    // Empty input adds nothing, so the previous value 77 comes back unchanged.
    EXPECT_EQ(Checksum::ComputeCRC64NVME(cursorOf(""), 77), 77u);
}
} // namespace
