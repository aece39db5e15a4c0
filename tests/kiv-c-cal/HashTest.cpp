// The crypto library's start-up and tables, and its hash objects: digests and HMACs against the published vectors,
// truncation, the room check and the one-digest rule.
#include "cloud/TestSupport.h"
#include "kiv-c-cal/CalLibraryGuard.h"
#include "kiv-c-common/unit/CursorText.h"
#include "kiv-c-common/unit/TestAllocator.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-cal/hash.h"

#include "kiv-c-common/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CloudTest::FromHex;
using CloudTest::ToHex;

// Runs the hash over the text and returns the hex digest, or "failed".
std::string digestHex(kiv_hash* hash, const std::string& text, size_t truncateTo = 0)
{
    // Takes over the hash: it is destroyed on success and on failure alike, so the caller must not
    // touch it afterwards. The 64 bytes of room exceed the largest digest used here, 32 bytes, so
    // a "failed" result does not come from a lack of space.
    uint8_t storage[64] = {};
    kiv_byte_buf out = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    kiv_byte_cursor input = cursorOf(text);
    // The finalisation runs only if the update succeeded. A truncation of 0 asks for the whole
    // digest.
    bool ok =
        kiv_hash_update(hash, &input) == KIV_OP_SUCCESS && kiv_hash_finalize(hash, &out, truncateTo) == KIV_OP_SUCCESS;
    kiv_hash_destroy(hash);
    return ok ? ToHex(storage, out.len) : "failed";
}

std::string bytesOf(std::string_view hex)
{
    // The string is built from a range instead of a C string, so a zero byte inside the data would
    // not end it early.
    std::vector<uint8_t> bytes = FromHex(hex);
    return std::string(bytes.begin(), bytes.end());
}

TEST(CalLibrary, StartsOnceRegistersTwelveErrorsAndSevenSubjects)
{
    // No guard is used here, because the test has to look at the tables both while the library
    // runs and after its clean-up.
    kiv_cal_library_init(kiv_default_allocator());
    kiv_cal_library_init(kiv_default_allocator()); // a second start does nothing
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_CAL_BUFFER_TOO_LARGE_FOR_ALGORITHM),
                 "The input passed to a cipher algorithm was too large for that algorithm. Consider breaking the input "
                 "into smaller chunks.");
    // The codes start at 7168, so this one is the eighth row: 7168 + 7 = 7175.
    EXPECT_EQ(KIV_ERROR_CAL_BUFFER_TOO_LARGE_FOR_ALGORITHM, 7175);
    EXPECT_STREQ(kiv_error_debug_str(KIV_ERROR_CAL_SIGNATURE_VALIDATION_FAILED),
                 "kiv-c-cal: KIV_ERROR_CAL_SIGNATURE_VALIDATION_FAILED, Verify on a cryptographic signature failed.");
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_CAL_CRYPTO_OPERATION_FAILED),
                 "Unknown error when calling underlying Crypto library.");
    // Twelve codes starting at 7168 end at 7179, which makes 7180 the first number without an
    // entry.
    EXPECT_STREQ(kiv_error_str(7180), "Unknown Error Code"); // past the last code
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_CAL_GENERAL), "kiv-c-cal");
    EXPECT_STREQ(kiv_log_subject_name(KIV_LS_CAL_LIBCRYPTO_RESOLVE), "libcrypto_resolve");
    // Subjects count from 7168 as well, but in a table of their own: 7174 is the seventh subject
    // here, while the same number as an error code belongs to the seventh error.
    EXPECT_STREQ(kiv_log_subject_name(7174), "rsa");
    EXPECT_STREQ(kiv_error_str(KIV_ERROR_OOM), "Out of memory."); // the common library started underneath

    // One clean-up is enough after two starts, so starts are not counted. Code that shares the
    // library must not expect its own start to keep it alive after another caller's clean-up.
    kiv_cal_library_clean_up();
    // Both tables must be gone: the error and the subject lookups fall back to their texts for
    // unknown numbers.
    EXPECT_STREQ(kiv_error_str(7175), "Unknown Error Code");
    EXPECT_STREQ(kiv_log_subject_name(7168), "Unknown");
    kiv_cal_library_clean_up(); // a second clean-up does nothing
}

TEST(CalLibrary, ErrorTableIsWholeAndInOrder)
{
    const kiv_error_info_list* list = kiv_cal_error_info_list();
    // This stops the test on a wrong count, so the loop below cannot read past the end of a
    // shorter table.
    ASSERT_EQ(list->count, 12);
    const char* names[] = {"KIV_ERROR_CAL_SIGNATURE_VALIDATION_FAILED",
                           "KIV_ERROR_CAL_MISSING_REQUIRED_KEY_COMPONENT",
                           "KIV_ERROR_CAL_INVALID_KEY_LENGTH_FOR_ALGORITHM",
                           "KIV_ERROR_CAL_UNKNOWN_OBJECT_IDENTIFIER",
                           "KIV_ERROR_CAL_MALFORMED_ASN1_ENCOUNTERED",
                           "KIV_ERROR_CAL_MISMATCHED_DER_TYPE",
                           "KIV_ERROR_CAL_UNSUPPORTED_ALGORITHM",
                           "KIV_ERROR_CAL_BUFFER_TOO_LARGE_FOR_ALGORITHM",
                           "KIV_ERROR_CAL_INVALID_CIPHER_MATERIAL_SIZE_FOR_ALGORITHM",
                           "KIV_ERROR_CAL_DER_UNSUPPORTED_NEGATIVE_INT",
                           "KIV_ERROR_CAL_UNSUPPORTED_KEY_FORMAT",
                           "KIV_ERROR_CAL_CRYPTO_OPERATION_FAILED"};
    for (int i = 0; i < 12; ++i)
    {
        const kiv_error_info& row = list->error_list[i];
        // The row index and the code must advance together. A row that is inserted, dropped or
        // swapped shifts the numbers and fails here, even if its texts are right.
        EXPECT_EQ(row.code, 7168 + i);
        EXPECT_STREQ(row.name, names[i]);
        EXPECT_STREQ(row.library_name, "kiv-c-cal");
        // The debug text must agree with the row's other fields: library name, colon, error name,
        // comma and message. Changing a message in one place only breaks this comparison.
        EXPECT_EQ(std::string(row.debug_message), std::string("kiv-c-cal: ") + names[i] + ", " + row.message);
    }
    const kiv_log_subject_info_list* subjects = kiv_cal_log_subject_info_list();
    ASSERT_EQ(subjects->count, 7u);
    const char* subjectNames[] = {"kiv-c-cal", "ecc", "hash", "hmac", "der", "libcrypto_resolve", "rsa"};
    for (size_t i = 0; i < 7; ++i)
    {
        // As with the errors, the position in the table fixes the identifier, so "rsa" at index 6
        // must carry 7174.
        EXPECT_EQ(subjects->subject_list[i].subject_id, 7168 + i);
        EXPECT_STREQ(subjects->subject_list[i].subject_name, subjectNames[i]);
    }
}

TEST(CalHash, PublishedDigests)
{
    CalLibraryGuard library;
    // The text has 56 bytes. SHA-1 and SHA-256 append at least one padding byte and an 8-byte
    // length, and 56 + 1 + 8 = 65 no longer fits a 64-byte block, so a second block is needed.
    const std::string twoBlocks = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    struct Case
    {
        // Each row carries its constructor, so one loop covers all three algorithms.
        kiv_hash* (*make)(kiv_allocator*);
        std::string text;
        const char* digest;
    } cases[] = {
        {kiv_md5_new, "", "d41d8cd98f00b204e9800998ecf8427e"},                 // RFC 1321 empty
        {kiv_md5_new, "abc", "900150983cd24fb0d6963f7d28e17f72"},              // RFC 1321 "abc"
        {kiv_sha1_new, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},        // FIPS 180-4 empty
        {kiv_sha1_new, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},     // FIPS 180-4 one block
        {kiv_sha1_new, twoBlocks, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"}, // FIPS 180-4 two blocks
        {kiv_sha256_new, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"}, // empty
        {kiv_sha256_new, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {kiv_sha256_new, twoBlocks, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const Case& c : cases)
    {
        kiv_hash* hash = c.make(kiv_default_allocator());
        ASSERT_NE(hash, nullptr);
        // An empty text still goes through one update with an empty cursor, which must succeed and
        // leave the digest of no input. The helper destroys the hash, so the loop does not.
        EXPECT_EQ(digestHex(hash, c.text), c.digest) << c.text;
    }
}

TEST(CalHash, NamesSizesAndPieces)
{
    CalLibraryGuard library;
    kiv_hash* md5 = kiv_md5_new(kiv_default_allocator());
    kiv_hash* sha1 = kiv_sha1_new(kiv_default_allocator());
    kiv_hash* sha256 = kiv_sha256_new(kiv_default_allocator());
    kiv_byte_cursor secret = kiv_byte_cursor_from_c_str("key");
    // The keyed hash is an ordinary hash object with its own name and the digest size of SHA-256,
    // so it is updated, finalised and destroyed through the same calls as the others.
    kiv_hash* hmac = kiv_sha256_hmac_new(kiv_default_allocator(), &secret);
    EXPECT_STREQ(md5->vtable->alg_name, "MD5");
    EXPECT_STREQ(sha1->vtable->alg_name, "SHA1");
    EXPECT_STREQ(sha256->vtable->alg_name, "SHA256");
    EXPECT_STREQ(hmac->vtable->alg_name, "SHA256 HMAC");
    EXPECT_EQ(md5->digest_size, 16u);
    EXPECT_EQ(sha1->digest_size, 20u);
    EXPECT_EQ(sha256->digest_size, 32u);
    EXPECT_EQ(hmac->digest_size, 32u);
    // A new object starts out good; the flag drops once the digest has been taken.
    EXPECT_TRUE(md5->good && sha1->good && sha256->good && hmac->good);
    kiv_hash_destroy(md5);
    kiv_hash_destroy(sha1);
    // The SHA-256 object is left alive on purpose: the pieces below are fed to it, and the last
    // call of the test destroys it.
    kiv_hash_destroy(hmac);

    // Three updates give the digest of their concatenation.
    for (const char* piece : {"a", "b", "c"})
    {
        kiv_byte_cursor cursor = kiv_byte_cursor_from_c_str(piece);
        ASSERT_EQ(kiv_hash_update(sha256, &cursor), KIV_OP_SUCCESS);
    }
    // The helper adds an update with empty text before it finalises. That contributes nothing, so
    // the result is the digest of "abc".
    EXPECT_EQ(digestHex(sha256, ""), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(CalHash, HmacSha256OfRfc4231AndAnEmptyKey)
{
    CalLibraryGuard library;
    // 131 bytes exceed the 64-byte block of SHA-256, which forces the path where HMAC replaces the
    // key by its digest.
    const std::string longKey(131, '\xaa');
    struct Case
    {
        std::string key;
        std::string data;
        // Zero stands for the full 32-byte result. The row with 16 expects the first 16 bytes
        // only, which are 32 hex digits.
        size_t truncateTo;
        const char* mac;
    } cases[] = {
        {std::string(20, '\x0b'), "Hi There", 0, "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {"Jefe", "what do ya want for nothing?", 0,
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"}, // key shorter than the block
        {std::string(20, '\xaa'), std::string(50, '\xdd'), 0,
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {bytesOf("0102030405060708090a0b0c0d0e0f10111213141516171819"), std::string(50, '\xcd'), 0,
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {std::string(20, '\x0c'), "Test With Truncation", 16, "a3b6167473100ee06e0c796c2955552b"}, // case 5
        {longKey, "Test Using Larger Than Block-Size Key - Hash Key First", 0,
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"}, // key hashed first
        {longKey,
         "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
         "hashed before being used by the HMAC algorithm.",
         0, "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        {"", "", 0, "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"}, // empty key, zero-padded
    };
    for (const Case& c : cases)
    {
        kiv_byte_cursor key = cursorOf(c.key);
        // Each row runs twice, first through the object and then through the one-shot function
        // below, so the two ways of computing the result are held to the same vectors, truncation
        // included.
        EXPECT_EQ(digestHex(kiv_sha256_hmac_new(kiv_default_allocator(), &key), c.data, c.truncateTo), c.mac) << c.data;

        uint8_t storage[32];
        kiv_byte_buf out = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
        kiv_byte_cursor data = cursorOf(c.data);
        ASSERT_EQ(kiv_sha256_hmac_compute(kiv_default_allocator(), &key, &data, &out, c.truncateTo), KIV_OP_SUCCESS);
        // The output length is part of the check: for the truncated row only 16 bytes may count as
        // written.
        EXPECT_EQ(ToHex(storage, out.len), c.mac);
    }
}

TEST(CalHash, TruncationAppendsTheFirstBytes)
{
    CalLibraryGuard library;
    // Cutting the expected text works in hex digits, two to a byte, so 32 characters stand for 16
    // bytes.
    const std::string whole = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    struct Case
    {
        size_t truncateTo;
        std::string digest;
    } cases[] = {
        {16, whole.substr(0, 32)}, // the first 16 bytes
        {32, whole},               // not smaller than the digest: all of it
        {40, whole},               // beyond the digest: all of it
        {0, whole},                // no truncation
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(digestHex(kiv_sha256_new(kiv_default_allocator()), "abc", c.truncateTo), c.digest) << c.truncateTo;

        // The one-shot form appends after what the output holds.
        uint8_t storage[40] = {0x11};
        kiv_byte_buf out = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
        // The first byte counts as used, leaving 39 free. With a truncation to 16 the output ends
        // at length 17. The request for 40 also succeeds, although only 39 bytes are free, because
        // the room needed is that of the 32-byte digest and not the number asked for.
        out.len = 1;
        kiv_byte_cursor input = kiv_byte_cursor_from_c_str("abc");
        ASSERT_EQ(kiv_sha256_compute(kiv_default_allocator(), &input, &out, c.truncateTo), KIV_OP_SUCCESS);
        EXPECT_EQ(ToHex(storage, out.len), "11" + c.digest);
    }
}

TEST(CalHash, ShortBufferKeepsTheObjectGoodAndInvalidStateFollowsTheDigest)
{
    CalLibraryGuard library;
    TestAllocator allocator;
    kiv_hash* hash = kiv_sha256_new(allocator.get());
    kiv_byte_cursor input = kiv_byte_cursor_from_c_str("abc");
    ASSERT_EQ(kiv_hash_update(hash, &input), KIV_OP_SUCCESS);

    // One byte less than a SHA-256 digest needs.
    uint8_t small[31];
    kiv_byte_buf tooSmall = kiv_byte_buf_from_empty_array(small, sizeof(small));
    EXPECT_EQ(kiv_hash_finalize(hash, &tooSmall, 0), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_SHORT_BUFFER);
    // A refusal for lack of room leaves the output untouched, with no partial digest in it.
    EXPECT_EQ(tooSmall.len, 0u);
    // That this second attempt again reports the missing room, and not an invalid state, shows
    // that the first refusal did not use up the hash.
    EXPECT_EQ(kiv_hash_finalize(hash, &tooSmall, 32), KIV_OP_ERR); // truncation to all 32 bytes: same room rule
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_SHORT_BUFFER);
    uint8_t fifteen[15];
    kiv_byte_buf room15 = kiv_byte_buf_from_empty_array(fifteen, sizeof(fifteen));
    // With truncation the room needed is the truncated size, so 16 bytes of space would have been
    // enough here.
    EXPECT_EQ(kiv_hash_finalize(hash, &room15, 16), KIV_OP_ERR); // 16 asked, 15 free
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_SHORT_BUFFER);
    EXPECT_TRUE(hash->good);

    uint8_t storage[32];
    kiv_byte_buf out = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    ASSERT_EQ(kiv_hash_finalize(hash, &out, 0), KIV_OP_SUCCESS); // the retry with room succeeds
    // The digest is still that of "abc": the three refused attempts did not disturb the data
    // already hashed.
    EXPECT_EQ(ToHex(storage, out.len), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Taking the digest ends the object's use. To hash something else, create a new one.
    EXPECT_FALSE(hash->good);

    // This buffer has room for the whole digest, so the refusal below can only come from the state
    // of the hash.
    kiv_byte_buf again = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    EXPECT_EQ(kiv_hash_finalize(hash, &again, 0), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_STATE);
    // Updates are refused after the digest as well, so later data cannot be added and then
    // silently ignored.
    EXPECT_EQ(kiv_hash_update(hash, &input), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_STATE);
    EXPECT_EQ(again.len, 0u);
    kiv_hash_destroy(hash);
    // Destroying a null hash is allowed and does nothing that the allocator's count would show.
    kiv_hash_destroy(nullptr);
    EXPECT_EQ(allocator.outstanding, 0u);
}
} // namespace
