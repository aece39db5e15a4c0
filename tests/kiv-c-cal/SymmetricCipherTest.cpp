// The AES-256 ciphers: the published vectors of NIST SP 800-38A and RFC 3394, GCM round trips and tag checks, the
// material checks, the state machine and the size guard.
#include "cloud/TestSupport.h"
#include "kiv-c-cal/CalLibraryGuard.h"
#include "kiv-c-common/unit/CursorText.h"
#include "kiv-c-common/unit/TestAllocator.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-cal/symmetric_cipher.h"

#include "kiv-c-common/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CloudTest::FromHex;
using CloudTest::ToHex;

// The key is 32 bytes long, and the plaintext below it 64 bytes, which is four whole AES blocks.
// Whole blocks matter for the CBC case, where padding then adds a full block of its own.
const std::string kNistKey = "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
const std::string kNistPlain = "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                               "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const std::string kKek = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// A growing output buffer from the default allocator, released at the end of the scope.
struct Output
{
    // The buffer starts with room for 16 bytes, so the longer outputs in these tests also exercise
    // its growth.
    Output() { kiv_byte_buf_init(&buf, kiv_default_allocator(), 16); }
    ~Output() { kiv_byte_buf_clean_up(&buf); }
    std::string hex() const { return ToHex(buf.buffer, buf.len); }
    kiv_byte_buf buf;
};

// The cursor refers to the vector's own storage, so the vector must outlive it and must not be
// resized while it is in use.
kiv_byte_cursor cursorOf(const std::vector<uint8_t>& bytes)
{
    return kiv_byte_cursor_from_array(bytes.data(), bytes.size());
}

// Feeds the input in pieces of `piece` bytes (0: at once), then finalises; returns the hex output or "failed".
std::string run(kiv_symmetric_cipher* cipher, bool encrypt, const std::vector<uint8_t>& input, size_t piece = 0)
{
    // Each run writes to a fresh buffer, so the result holds this run's output alone. The cipher
    // is neither reset nor destroyed: it stays in the state the run left, which the tests inspect,
    // and the caller remains its owner.
    Output out;
    // For empty input with piece 0 the step is 0 too, but then the loop is not entered, so it
    // cannot spin.
    size_t step = piece == 0 ? input.size() : piece;
    for (size_t at = 0; at < input.size(); at += step)
    {
        // The last piece is cut to what is left: 64 bytes in pieces of 33 give 33 and 31.
        kiv_byte_cursor part = kiv_byte_cursor_from_array(input.data() + at, std::min(step, input.size() - at));
        int result = encrypt ? kiv_symmetric_cipher_encrypt(cipher, part, &out.buf)
                             : kiv_symmetric_cipher_decrypt(cipher, part, &out.buf);
        // A refused piece ends the run before the finalisation, so the last error and the state
        // are still those of the refusal.
        if (result != KIV_OP_SUCCESS)
            return "failed";
    }
    // The finalisation appends to the same buffer, so the result covers the bytes given out during
    // the updates and those held back to the end.
    int result = encrypt ? kiv_symmetric_cipher_finalize_encryption(cipher, &out.buf)
                         : kiv_symmetric_cipher_finalize_decryption(cipher, &out.buf);
    return result == KIV_OP_SUCCESS ? out.hex() : "failed";
}

TEST(CalAes, NistCbcAndCtrVectors)
{
    CalLibraryGuard library;
    std::vector<uint8_t> key = FromHex(kNistKey);
    kiv_byte_cursor keyCursor = cursorOf(key);
    struct Case
    {
        // The CBC and CTR constructors share this signature of allocator, key and IV, so both
        // modes run through the same loop.
        kiv_symmetric_cipher* (*make)(kiv_allocator*, const kiv_byte_cursor*, const kiv_byte_cursor*);
        std::string iv;
        // For the 64-byte plaintext CBC yields 64 + 16 = 80 bytes, while CTR yields 64, as a
        // stream mode needs no padding.
        std::string cipherText;
    } cases[] = {
        // SP 800-38A F.2.5 CBC-AES256.Encrypt, then the block of PKCS#7 padding that a whole-block input gets.
        {kiv_aes_cbc_256_new, "000102030405060708090a0b0c0d0e0f",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b3f461796d6b0d6b2e0c2a72b4d80e644"},
        // SP 800-38A F.5.5 CTR-AES256.Encrypt.
        {kiv_aes_ctr_256_new, "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
         "601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
         "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6"},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> iv = FromHex(c.iv);
        kiv_byte_cursor ivCursor = cursorOf(iv);
        // The sizes cover the whole input at once, pieces that split blocks (1 and 7), exact
        // blocks (16), and pieces that span two blocks and one byte more (33). The output must not
        // depend on how the input was cut.
        for (size_t piece : {0, 1, 7, 16, 33})
        {
            kiv_symmetric_cipher* encryptor = c.make(kiv_default_allocator(), &keyCursor, &ivCursor);
            ASSERT_NE(encryptor, nullptr);
            EXPECT_EQ(run(encryptor, true, FromHex(kNistPlain), piece), c.cipherText) << piece;
            kiv_symmetric_cipher_destroy(encryptor);

            // Decryption uses a new object made from the same key and IV, so it relies on nothing
            // that the encryptor still holds.
            kiv_symmetric_cipher* decryptor = c.make(kiv_default_allocator(), &keyCursor, &ivCursor);
            EXPECT_EQ(run(decryptor, false, FromHex(c.cipherText), piece), kNistPlain) << piece;
            kiv_symmetric_cipher_destroy(decryptor);
        }
    }
}

TEST(CalAes, Rfc3394KeyWrapWithA256BitKek)
{
    CalLibraryGuard library;
    std::vector<uint8_t> kek = FromHex(kKek);
    kiv_byte_cursor kekCursor = cursorOf(kek);
    struct Case
    {
        const char* section;
        std::string keyData;
        // Wrapping adds 8 bytes of integrity data: 16 bytes of key data become 24, 24 become 32
        // and 32 become 40.
        std::string wrapped;
    } cases[] = {
        {"4.3", "00112233445566778899aabbccddeeff", "64e8c3f9ce0f5ba263e9777905818a2a93c8191e7d6e8ae7"},
        {"4.5", "00112233445566778899aabbccddeeff0001020304050607",
         "a8f9bc1612c68b3ff6e6f4fbe30e71e4769c8b80a32cb8958cd5d17d6b254da1"},
        {"4.6", "00112233445566778899aabbccddeeff000102030405060708090a0b0c0d0e0f",
         "28c9f404c4b810f4cbccb35cfb87f8263f5786e2d80ed326cbc7f0e71a99f43bfb988b9b7a02dd21"},
    };
    for (const Case& c : cases)
    {
        // The pieces of 5 bytes do not line up with the 8-byte units of key wrap, so input that
        // arrives unaligned has to be joined correctly.
        for (size_t piece : {0, 8, 5})
        {
            kiv_symmetric_cipher* wrapper = kiv_aes_keywrap_256_new(kiv_default_allocator(), &kekCursor);
            ASSERT_NE(wrapper, nullptr);
            EXPECT_STREQ(wrapper->vtable->alg_name, "AES-KEYWRAP 256");
            // Key wrap counts in units of 8 bytes, half an AES block, and the size guard tested at
            // the end of this file uses this smaller number.
            EXPECT_EQ(wrapper->block_size, 8u);
            EXPECT_EQ(run(wrapper, true, FromHex(c.keyData), piece), c.wrapped) << c.section << " " << piece;
            EXPECT_EQ(run(wrapper, true, FromHex(c.keyData), piece), "failed"); // finalised: no second run
            // The reset makes the finalised object usable again, and in the other direction too:
            // the next line unwraps with the object that has just wrapped.
            ASSERT_EQ(kiv_symmetric_cipher_reset(wrapper), KIV_OP_SUCCESS);
            EXPECT_EQ(run(wrapper, false, FromHex(c.wrapped), piece), c.keyData) << c.section;
            kiv_symmetric_cipher_destroy(wrapper);
        }
    }

    // The wrapped bytes go after what the output holds; without input the finalisation is an error.
    kiv_symmetric_cipher* wrapper = kiv_aes_keywrap_256_new(kiv_default_allocator(), &kekCursor);
    // This buffer is shared by the steps below, so its length shows which call writes and which
    // only takes input.
    Output out;
    kiv_byte_buf_append_byte_dynamic(&out.buf, 0xAB);
    std::vector<uint8_t> keyData = FromHex(cases[0].keyData);
    ASSERT_EQ(kiv_symmetric_cipher_encrypt(wrapper, cursorOf(keyData), &out.buf), KIV_OP_SUCCESS);
    // The single byte is the 0xAB put there beforehand. Key wrap passes over its data repeatedly
    // and so cannot give out anything before the whole input is known.
    EXPECT_EQ(out.buf.len, 1u); // key wrap only collects
    ASSERT_EQ(kiv_symmetric_cipher_finalize_encryption(wrapper, &out.buf), KIV_OP_SUCCESS);
    EXPECT_EQ(out.hex(), "ab" + cases[0].wrapped);
    ASSERT_EQ(kiv_symmetric_cipher_reset(wrapper), KIV_OP_SUCCESS);
    // The reset also dropped the key data collected earlier; otherwise this call would wrap it
    // again instead of failing.
    EXPECT_EQ(kiv_symmetric_cipher_finalize_encryption(wrapper, &out.buf), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_STATE);
    EXPECT_EQ(kiv_symmetric_cipher_get_state(wrapper), KIV_SYMMETRIC_CIPHER_ERROR);

    // A wrapped key that was tampered with fails its integrity check.
    ASSERT_EQ(kiv_symmetric_cipher_reset(wrapper), KIV_OP_SUCCESS);
    std::vector<uint8_t> tampered = FromHex(cases[0].wrapped);
    // One changed bit is enough: unwrapping recomputes the integrity value from all the bytes, and
    // the run must return no key data at all.
    tampered[5] ^= 1;
    EXPECT_EQ(run(wrapper, false, tampered), "failed");
    // The failed integrity check reports the same code as a finalisation without input, so the
    // code alone does not tell a caller which of the two happened.
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_STATE);
    EXPECT_EQ(kiv_symmetric_cipher_get_state(wrapper), KIV_SYMMETRIC_CIPHER_ERROR);
    kiv_symmetric_cipher_destroy(wrapper);
}

TEST(CalAes, GcmRoundTripAndTagChecks)
{
    CalLibraryGuard library;
    std::vector<uint8_t> key = FromHex(kNistKey);
    std::vector<uint8_t> aad = FromHex("feedfacedeadbeef");
    std::vector<uint8_t> plain = FromHex(kNistPlain);
    kiv_byte_cursor keyCursor = cursorOf(key);
    kiv_byte_cursor aadCursor = cursorOf(aad);
    // A null IV asks the library to draw one. The decryptors need that same value, so it is read
    // back below.
    kiv_symmetric_cipher* encryptor = kiv_aes_gcm_256_new(kiv_default_allocator(), &keyCursor, nullptr, &aadCursor);
    ASSERT_NE(encryptor, nullptr);
    EXPECT_STREQ(encryptor->vtable->alg_name, "AES-GCM 256");
    kiv_byte_cursor iv = kiv_symmetric_cipher_get_initialization_vector(encryptor);
    ASSERT_EQ(iv.len, 12u); // drawn at random
    // The copy gives the decryptors below an IV in the test's own storage, independent of the
    // encryptor.
    std::vector<uint8_t> ivBytes(iv.ptr, iv.ptr + iv.len);
    std::string cipherText = run(encryptor, true, plain);
    // Two hex digits stand for one byte, so equal lengths mean 128 digits for 64 bytes. The tag
    // has to be fetched separately and passed on along with the ciphertext.
    ASSERT_EQ(cipherText.size(), plain.size() * 2); // no tag in the output
    // The tag covers the whole message, so it is read only after the run has finalised the
    // encryption.
    kiv_byte_cursor tag = kiv_symmetric_cipher_get_tag(encryptor);
    ASSERT_EQ(tag.len, 16u);
    // The copy is needed because the reset further down drops the encryptor's tag, and the last
    // check compares the new tag with this one.
    std::vector<uint8_t> tagBytes(tag.ptr, tag.ptr + tag.len);

    struct Case
    {
        const char* what;
        int flipTagBit; // -1: the tag as computed
        bool sameAad;
        bool succeeds;
    } cases[] = {
        {"the same key, IV, tag and AAD", -1, true, true},
        {"one tag bit changed", 0, true, false},
        {"the last tag bit changed", 127, true, false},
        {"another AAD", -1, false, false},
    };
    kiv_byte_cursor ivCursor = cursorOf(ivBytes);
    // This differs from the first AAD in the lowest bit of the last byte only, so even the
    // smallest change must be noticed.
    std::vector<uint8_t> otherAad = FromHex("feedfacedeadbeee");
    for (const Case& c : cases)
    {
        kiv_byte_cursor aadUsed = c.sameAad ? aadCursor : cursorOf(otherAad);
        kiv_symmetric_cipher* decryptor = kiv_aes_gcm_256_new(kiv_default_allocator(), &keyCursor, &ivCursor, &aadUsed);
        std::vector<uint8_t> expected = tagBytes;
        // Bit numbers count from the lowest bit of byte 0. Bit 0 changes byte 0 with mask 1, and
        // bit 127 changes byte 127 / 8 = 15 with mask 1 << 7 = 0x80, so the first and the last
        // byte of the tag are both shown to be compared.
        if (c.flipTagBit >= 0)
            expected[c.flipTagBit / 8] ^= static_cast<uint8_t>(1 << (c.flipTagBit % 8));
        // The tag has to be set before the first piece is decrypted; without it the decryption is
        // refused, as the case after this loop shows.
        kiv_symmetric_cipher_set_tag(decryptor, cursorOf(expected));
        std::string result = run(decryptor, false, FromHex(cipherText));
        if (c.succeeds)
        {
            EXPECT_EQ(result, kNistPlain) << c.what;
            EXPECT_EQ(kiv_symmetric_cipher_get_state(decryptor), KIV_SYMMETRIC_CIPHER_FINALIZED);
        }
        else
        {
            // The helper reports "failed" and withholds the output buffer. Code that streams a
            // decryption must likewise not use what it received before the finalisation has
            // succeeded.
            EXPECT_EQ(result, "failed") << c.what;
            EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
            // A wrong tag is final for this object: it stays in the error state and is no longer
            // good.
            EXPECT_EQ(kiv_symmetric_cipher_get_state(decryptor), KIV_SYMMETRIC_CIPHER_ERROR) << c.what;
            EXPECT_FALSE(kiv_symmetric_cipher_is_good(decryptor));
        }
        kiv_symmetric_cipher_destroy(decryptor);
    }

    // Decrypting before any tag was set is refused and leaves the cipher ready.
    kiv_symmetric_cipher* untagged = kiv_aes_gcm_256_new(kiv_default_allocator(), &keyCursor, &ivCursor, &aadCursor);
    Output out;
    // The plaintext serves as arbitrary input here, since the refusal must come before any of it
    // is looked at.
    EXPECT_EQ(kiv_symmetric_cipher_decrypt(untagged, cursorOf(plain), &out.buf), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
    // Unlike a failed tag check, a missing tag does not spoil the cipher.
    EXPECT_EQ(kiv_symmetric_cipher_get_state(untagged), KIV_SYMMETRIC_CIPHER_READY);
    kiv_symmetric_cipher_destroy(untagged);

    // A reset drops the tag and runs again with the same key, IV and AAD: the same output.
    ASSERT_EQ(kiv_symmetric_cipher_reset(encryptor), KIV_OP_SUCCESS);
    EXPECT_EQ(kiv_symmetric_cipher_get_tag(encryptor).len, 0u);
    // The IV that was drawn at random survives the reset, so the result repeats exactly. To
    // encrypt another message, create a new cipher instead of resetting this one, because GCM must
    // not use a key and IV pair for two messages.
    EXPECT_EQ(run(encryptor, true, plain), cipherText);
    EXPECT_EQ(ToHex(kiv_symmetric_cipher_get_tag(encryptor).ptr, 16), ToHex(tagBytes));
    kiv_symmetric_cipher_destroy(encryptor);
}

TEST(CalAes, CtrIncrementsTheWholeCounterBlock)
{
    // The counter's low 32 bits wrap within the message: the carry goes on into byte 11, so the second block's key
    // stream is the first block of a run started from the carried counter.
    CalLibraryGuard library;
    std::vector<uint8_t> key = FromHex(kNistKey);
    // The last four bytes are at their maximum, so the next increment carries into the byte before
    // them, from 0x0b to 0x0c, which gives the second value below.
    std::vector<uint8_t> wrapping = FromHex("000102030405060708090a0bffffffff");
    std::vector<uint8_t> carried = FromHex("000102030405060708090a0c00000000");
    kiv_byte_cursor keyCursor = cursorOf(key);
    kiv_byte_cursor wrappingIv = cursorOf(wrapping);
    kiv_byte_cursor carriedIv = cursorOf(carried);
    kiv_symmetric_cipher* first = kiv_aes_ctr_256_new(kiv_default_allocator(), &keyCursor, &wrappingIv);
    kiv_symmetric_cipher* second = kiv_aes_ctr_256_new(kiv_default_allocator(), &keyCursor, &carriedIv);
    // Encrypting zero bytes returns the key stream itself, which lets the two runs be compared
    // directly.
    std::string twoBlocks = run(first, true, std::vector<uint8_t>(32, 0));
    std::string oneBlock = run(second, true, std::vector<uint8_t>(16, 0));
    // Skipping 32 hex digits skips the first 16-byte block. A counter confined to the low 32 bits
    // would continue with byte 11 still at 0x0b and produce a different second block.
    EXPECT_EQ(twoBlocks.substr(32), oneBlock);
    kiv_symmetric_cipher_destroy(first);
    kiv_symmetric_cipher_destroy(second);
}

TEST(CalAes, MaterialSizesAndRandomMaterial)
{
    CalLibraryGuard library;
    TestAllocator allocator;
    // The wrong sizes sit close to the right ones: 31 bytes against 32 for the key, and an IV of
    // 12 or 16 bytes given to the mode that wants the other.
    std::vector<uint8_t> key16(16, 1), key31(31, 1), key32(32, 1), iv12(12, 2), iv16(16, 2);
    kiv_byte_cursor k16 = cursorOf(key16), k31 = cursorOf(key31), k32 = cursorOf(key32);
    kiv_byte_cursor v12 = cursorOf(iv12), v16 = cursorOf(iv16);
    struct Case
    {
        const char* what;
        kiv_symmetric_cipher* (*make)(kiv_allocator*, const kiv_byte_cursor*, const kiv_byte_cursor*);
        const kiv_byte_cursor* key;
        const kiv_byte_cursor* iv;
        int error;
    } cases[] = {
        {"CBC with a 16-byte key", kiv_aes_cbc_256_new, &k16, &v16, KIV_ERROR_CAL_INVALID_KEY_LENGTH_FOR_ALGORITHM},
        {"CTR with a 31-byte key", kiv_aes_ctr_256_new, &k31, &v16, KIV_ERROR_CAL_INVALID_KEY_LENGTH_FOR_ALGORITHM},
        {"CBC with a 12-byte IV", kiv_aes_cbc_256_new, &k32, &v12,
         KIV_ERROR_CAL_INVALID_CIPHER_MATERIAL_SIZE_FOR_ALGORITHM},
    };
    for (const Case& c : cases)
    {
        // The error is cleared so that each row has to raise its own code, as two of them expect
        // the same one.
        kiv_reset_error();
        EXPECT_EQ(c.make(allocator.get(), c.key, c.iv), nullptr) << c.what;
        EXPECT_EQ(kiv_last_error(), c.error) << c.what;
    }
    // The 16-byte IV that CBC and CTR take is refused here, so an IV cannot be passed from one
    // mode to another without regard to its size.
    EXPECT_EQ(kiv_aes_gcm_256_new(allocator.get(), &k32, &v16, nullptr), nullptr); // GCM wants 12
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_CAL_INVALID_CIPHER_MATERIAL_SIZE_FOR_ALGORITHM);
    EXPECT_EQ(kiv_aes_keywrap_256_new(allocator.get(), &k31), nullptr);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_CAL_INVALID_KEY_LENGTH_FOR_ALGORITHM);
    // This is stricter than a balanced count: a refusal that allocated and then freed would show
    // up in the list.
    EXPECT_TRUE(allocator.acquired.empty()); // refused before anything was allocated

    // Missing key and IV are drawn: CBC's IV is all random, CTR's ends with the counter 1.
    kiv_symmetric_cipher* cbc = kiv_aes_cbc_256_new(allocator.get(), nullptr, nullptr);
    kiv_symmetric_cipher* ctr = kiv_aes_ctr_256_new(allocator.get(), nullptr, nullptr);
    ASSERT_NE(cbc, nullptr);
    ASSERT_NE(ctr, nullptr);
    EXPECT_EQ(kiv_symmetric_cipher_get_key(cbc).len, 32u);
    EXPECT_EQ(kiv_symmetric_cipher_get_initialization_vector(cbc).len, 16u);
    kiv_byte_cursor ctrIv = kiv_symmetric_cipher_get_initialization_vector(ctr);
    ASSERT_EQ(ctrIv.len, 16u);
    // Bytes 12 to 15 hold the counter with its highest byte first, so 00000001 is the value 1.
    EXPECT_EQ(ToHex(ctrIv.ptr + 12, 4), "00000001");
    // Two independently drawn 256-bit keys are equal with negligible probability, so a match would
    // mean that the keys are not random.
    EXPECT_NE(ToHex(kiv_symmetric_cipher_get_key(cbc).ptr, 32), ToHex(kiv_symmetric_cipher_get_key(ctr).ptr, 32));
    // The length is kept in bits: 32 bytes * 8 = 256.
    EXPECT_EQ(cbc->key_length_bits, 256u);
    kiv_symmetric_cipher_destroy(cbc);
    kiv_symmetric_cipher_destroy(ctr);
    // A null cipher is accepted by the destroy call.
    kiv_symmetric_cipher_destroy(nullptr);
    EXPECT_EQ(allocator.outstanding, 0u);
}

TEST(CalAes, StateMachineAndOutputSizes)
{
    CalLibraryGuard library;
    std::vector<uint8_t> key(32, 3), ten(10, 'x'), block(16, 'y'), five(5, 'z');
    kiv_byte_cursor keyCursor = cursorOf(key);
    // The IV is drawn, so the ciphertext differs between test runs. The checks below therefore
    // look at lengths, or compare with an output of the same object.
    kiv_symmetric_cipher* cbc = kiv_aes_cbc_256_new(kiv_default_allocator(), &keyCursor, nullptr);

    Output out;
    ASSERT_EQ(kiv_symmetric_cipher_encrypt(cbc, cursorOf(ten), &out.buf), KIV_OP_SUCCESS);
    EXPECT_EQ(out.buf.len, 0u); // 10 bytes wait for the rest of their block
    ASSERT_EQ(kiv_symmetric_cipher_finalize_encryption(cbc, &out.buf), KIV_OP_SUCCESS);
    // The 10 bytes of input are filled up with 6 bytes of padding to one block of 16.
    EXPECT_EQ(out.buf.len, 16u); // one padded block
    std::string first = out.hex();
    EXPECT_EQ(kiv_symmetric_cipher_get_state(cbc), KIV_SYMMETRIC_CIPHER_FINALIZED);
    EXPECT_FALSE(kiv_symmetric_cipher_is_good(cbc));
    // A finalised cipher refuses both more input and a second finalisation, and only a reset makes
    // it usable again.
    EXPECT_EQ(kiv_symmetric_cipher_encrypt(cbc, cursorOf(ten), &out.buf), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_STATE);
    EXPECT_EQ(kiv_symmetric_cipher_finalize_encryption(cbc, &out.buf), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_STATE);
    ASSERT_EQ(kiv_symmetric_cipher_reset(cbc), KIV_OP_SUCCESS);
    EXPECT_EQ(run(cbc, true, ten), first); // the same key and IV again
    ASSERT_EQ(kiv_symmetric_cipher_reset(cbc), KIV_OP_SUCCESS);
    // The 64 hex digits are 32 bytes: the 16 of the input and 16 of padding. Padding is added even
    // when nothing is missing, because otherwise decryption could not tell data from padding.
    EXPECT_EQ(run(cbc, true, block).size(), 64u); // a whole block gains a whole padding block

    // A corrupt padding fails the decryption's finalisation and puts the cipher in its error state.
    std::vector<uint8_t> garbage(16, 0x5A);
    // The IV is fixed, not drawn, so that the outcome is the same each time. In CBC the IV is
    // combined with the decrypted first block, and a random one would now and then turn the last
    // byte into 1, which is valid padding.
    std::vector<uint8_t> iv(16, 0);
    kiv_byte_cursor ivCursor = cursorOf(iv);
    kiv_symmetric_cipher* decryptor = kiv_aes_cbc_256_new(kiv_default_allocator(), &keyCursor, &ivCursor);
    EXPECT_EQ(run(decryptor, false, garbage), "failed");
    EXPECT_EQ(kiv_symmetric_cipher_get_state(decryptor), KIV_SYMMETRIC_CIPHER_ERROR);
    ASSERT_EQ(kiv_symmetric_cipher_reset(decryptor), KIV_OP_SUCCESS); // reset leaves the error state
    EXPECT_TRUE(kiv_symmetric_cipher_is_good(decryptor));
    kiv_symmetric_cipher_destroy(decryptor);

    // CTR produces as many bytes as it is given, at once, and nothing more at the end.
    kiv_symmetric_cipher* ctr = kiv_aes_ctr_256_new(kiv_default_allocator(), &keyCursor, nullptr);
    Output ctrOut;
    ASSERT_EQ(kiv_symmetric_cipher_encrypt(ctr, cursorOf(five), &ctrOut.buf), KIV_OP_SUCCESS);
    // CTR does not wait for a full block: the 5 bytes come out with the call that brought them in.
    EXPECT_EQ(ctrOut.buf.len, 5u);
    ASSERT_EQ(kiv_symmetric_cipher_finalize_encryption(ctr, &ctrOut.buf), KIV_OP_SUCCESS);
    EXPECT_EQ(ctrOut.buf.len, 5u);

    // A fixed output without room: the growth fails with KIV_ERROR_SHORT_BUFFER.
    ASSERT_EQ(kiv_symmetric_cipher_reset(ctr), KIV_OP_SUCCESS);
    // The cipher needs 5 bytes of room and finds 4. The buffer lies over a plain array, so it
    // cannot grow the way the buffers from the allocator do.
    uint8_t fixed[4];
    kiv_byte_buf small = kiv_byte_buf_from_empty_array(fixed, sizeof(fixed));
    EXPECT_EQ(kiv_symmetric_cipher_encrypt(ctr, cursorOf(five), &small), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_SHORT_BUFFER);
    // Nothing of the 5 bytes was written, not even the 4 that would have fitted.
    EXPECT_EQ(small.len, 0u);
    kiv_symmetric_cipher_destroy(ctr);
    kiv_symmetric_cipher_destroy(cbc);
}

TEST(CalAes, InputsNearTheSignedLimitAreRefusedBeforeAnything)
{
    CalLibraryGuard library;
    std::vector<uint8_t> key(32, 4);
    kiv_byte_cursor keyCursor = cursorOf(key);
    uint8_t byte = 0;
    struct Case
    {
        const char* what;
        // The table creates the ciphers itself, and the loop destroys each one at its end.
        kiv_symmetric_cipher* cipher;
        // For CBC this is 2147483647 - 16 + 1 = 2147483632, and for key wrap 2147483647 - 8 + 1 =
        // 2147483640. One byte less, plus a block of extra output, still adds up to exactly
        // 2147483647, the largest 32-bit signed number.
        size_t refused; // the smallest refused length: 2147483647 - block size + 1
    } cases[] = {
        {"CBC, 16-byte blocks", kiv_aes_cbc_256_new(kiv_default_allocator(), &keyCursor, nullptr), 2147483632},
        {"key wrap, 8-byte blocks", kiv_aes_keywrap_256_new(kiv_default_allocator(), &keyCursor), 2147483640},
    };
    for (const Case& c : cases)
    {
        // A cursor of that length over one byte: the guard must refuse it without reading or allocating.
        kiv_byte_cursor huge = kiv_byte_cursor_from_array(&byte, c.refused);
        // One byte of room is far too little for any real output, yet the error must name the
        // input size and not the buffer.
        uint8_t storage[1];
        kiv_byte_buf out = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
        EXPECT_EQ(kiv_symmetric_cipher_encrypt(c.cipher, huge, &out), KIV_OP_ERR) << c.what;
        EXPECT_EQ(kiv_last_error(), KIV_ERROR_CAL_BUFFER_TOO_LARGE_FOR_ALGORITHM) << c.what;
        EXPECT_EQ(kiv_symmetric_cipher_decrypt(c.cipher, huge, &out), KIV_OP_ERR) << c.what;
        EXPECT_EQ(kiv_last_error(), KIV_ERROR_CAL_BUFFER_TOO_LARGE_FOR_ALGORITHM) << c.what;
        // Both refusals leave the cipher ready, so the caller can go on and pass the data in
        // smaller pieces.
        EXPECT_EQ(kiv_symmetric_cipher_get_state(c.cipher), KIV_SYMMETRIC_CIPHER_READY) << c.what;
        // The result is ignored, as only the effect on the state matters. For key wrap this is a
        // finalisation without input, which puts the cipher in its error state.
        kiv_symmetric_cipher_finalize_encryption(c.cipher, &out); // a guard refusal checks the state afterwards
        kiv_byte_cursor stillHuge = kiv_byte_cursor_from_array(&byte, c.refused);
        EXPECT_EQ(kiv_symmetric_cipher_encrypt(c.cipher, stillHuge, &out), KIV_OP_ERR);
        // If the state were looked at first, the key wrap cipher would report
        // KIV_ERROR_INVALID_STATE here. The order of the two checks is therefore something callers
        // can observe.
        EXPECT_EQ(kiv_last_error(), KIV_ERROR_CAL_BUFFER_TOO_LARGE_FOR_ALGORITHM); // the size before the state
        kiv_symmetric_cipher_destroy(c.cipher);
    }
}
} // namespace
