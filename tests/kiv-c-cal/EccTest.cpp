// ECDSA key pairs made from a private scalar: signatures that python3-cryptography verifies under the public key it
// derives from the same scalar, the refused scalars and curves, and the operations such a pair cannot do.
#include "cloud/TestSupport.h"
#include "kiv-c-cal/CalLibraryGuard.h"
#include "kiv-c-common/unit/CursorText.h"
#include "kiv-c-common/unit/TestAllocator.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-cal/ecc.h"
#include "kiv-c-cal/hash.h"

#include "kiv-c-common/error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using CloudTest::FromHex;
using CloudTest::ToHex;

// The DER sequence of two positive integers, each of at most coordinate size + 1 bytes.
bool isDerSignature(const std::vector<uint8_t>& der, size_t coordinateSize)
{
    // The shortest accepted input is 8 bytes: a two-byte sequence header and two integers of tag,
    // length and one value byte each. The length is read as a single byte, which holds for both
    // curves tested here, because the longest content is 102 bytes and lengths below 128 fit the
    // short DER form.
    if (der.size() < 8 || der[0] != 0x30 || der[1] != der.size() - 2)
        return false;
    size_t at = 2;
    for (int integer = 0; integer < 2; ++integer)
    {
        // The room for tag and length is tested first, so the reads after it stay inside the
        // vector. A coordinate whose top bit is set needs a leading zero byte to stay positive,
        // hence the one extra byte: 33 for P-256 and 49 for P-384.
        if (at + 2 > der.size() || der[at] != 0x02 || der[at + 1] == 0 || der[at + 1] > coordinateSize + 1)
            return false;
        // The value bytes are skipped without a bounds check here. A length that runs past the end
        // is caught by the next round's room test or by the final comparison.
        at += 2 + der[at + 1];
    }
    // Equality rejects both trailing bytes after the second integer and an integer that claims
    // more than is there.
    return at == der.size();
}

// The reported signature length is an upper bound, since DER integers vary in size, so the vector
// is allocated at that bound and then cut to the bytes really written. A failed signing only
// records a test failure; the caller still gets a vector back.
std::vector<uint8_t> sign(kiv_ecc_key_pair* pair, const std::vector<uint8_t>& digest)
{
    std::vector<uint8_t> storage(kiv_ecc_key_pair_signature_length(pair));
    kiv_byte_buf out = kiv_byte_buf_from_empty_array(storage.data(), storage.size());
    kiv_byte_cursor message = kiv_byte_cursor_from_array(digest.data(), digest.size());
    EXPECT_EQ(kiv_ecc_key_pair_sign_message(pair, &message, &out), KIV_OP_SUCCESS);
    storage.resize(out.len);
    return storage;
}

TEST(CalEcc, SignaturesVerifyUnderThePublicKeyOfTheScalar)
{
    CalLibraryGuard library;
    struct Case
    {
        kiv_ecc_curve_name curve;
        const char* curveName;
        const char* scalar;
        // The bound is the sequence header plus two integers of full size: 2 + 2 * (2 + 33) = 72
        // for P-256 and 2 + 2 * (2 + 49) = 104 for P-384.
        size_t signatureLength;
    } cases[] = {
        {KIV_CAL_ECDSA_P256, "P-256", "c9afa9d845ba75166b5c215767b1d6934e50c3db36e89b127b8a622b120f6721", 72},
        {KIV_CAL_ECDSA_P256, "P-256", "0000000000000000000000000000000000000000000000000000000000000001", 72}, // 1
        {KIV_CAL_ECDSA_P384, "P-384",
         "6b9d3dad2e1b8c1c05b19875b6659f4de23c3b667bf297ba9aa47740787137d896d5724e4c70a825f872c9ea60d2edf5", 104},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> scalar = FromHex(c.scalar);
        kiv_byte_cursor priv = kiv_byte_cursor_from_array(scalar.data(), scalar.size());
        kiv_ecc_key_pair* pair = kiv_ecc_key_pair_new_from_private_key(kiv_default_allocator(), c.curve, &priv);
        ASSERT_NE(pair, nullptr) << c.scalar;
        EXPECT_EQ(kiv_ecc_key_pair_signature_length(pair), c.signatureLength);
        // The private scalar stays; the public coordinates are wiped once the key is imported.
        EXPECT_EQ(ToHex(pair->priv_d.buffer, pair->priv_d.len), c.scalar);
        EXPECT_EQ(pair->pub_x.len, 0u);
        EXPECT_EQ(pair->pub_y.len, 0u);
        // Byte 0 of the key buffer is skipped; the two coordinates take the next 2 * 32 = 64 bytes
        // on P-256 and 2 * 48 = 96 on P-384. Checking the bytes themselves matters because the
        // zero lengths above would not show whether the storage was cleared.
        EXPECT_EQ(std::vector<uint8_t>(pair->key_buf.buffer + 1, pair->key_buf.buffer + 1 + 2 * scalar.size()),
                  std::vector<uint8_t>(2 * scalar.size(), 0));

        uint8_t digest[32];
        kiv_byte_buf digestBuf = kiv_byte_buf_from_empty_array(digest, sizeof(digest));
        kiv_byte_cursor text = kiv_byte_cursor_from_c_str("the string to sign");
        // The last argument 0 asks for the whole 32-byte digest. P-384 signs the same SHA-256
        // digest, shorter than its own 48-byte scalar.
        ASSERT_EQ(kiv_sha256_compute(kiv_default_allocator(), &text, &digestBuf, 0), KIV_OP_SUCCESS);
        std::vector<uint8_t> digestBytes(digest, digest + 32);
        std::vector<uint8_t> signature = sign(pair, digestBytes);
        EXPECT_TRUE(isDerSignature(signature, scalar.size())) << ToHex(signature);
        EXPECT_LE(signature.size(), c.signatureLength);

        // The script receives the scalar rather than a public key from the pair, so a wrong
        // derivation inside the library cannot cancel itself out in the check.
        CloudTest::CommandResult verified = CloudTest::RunCommand(
            std::string(CloudTest::Python3()) + " " + CloudTest::TestScript("kiv-c-cal/python/verify_ecdsa.py") + " " +
            c.curveName + " " + c.scalar + " " + ToHex(digestBytes) + " " + ToHex(signature));
        EXPECT_EQ(verified.exitCode, 0) << verified.output;

        // A signature over another digest does not verify: the check above is not vacuous.
        digestBytes[0] ^= 1;
        CloudTest::CommandResult refused = CloudTest::RunCommand(
            std::string(CloudTest::Python3()) + " " + CloudTest::TestScript("kiv-c-cal/python/verify_ecdsa.py") + " " +
            c.curveName + " " + c.scalar + " " + ToHex(digestBytes) + " " + ToHex(signature));
        // The code must be exactly 2. A Python script that ends with an uncaught exception exits
        // with 1, so a broken call does not pass for a refused signature.
        EXPECT_EQ(refused.exitCode, 2) << refused.output;
        kiv_ecc_key_pair_release(pair);
    }
}

TEST(CalEcc, RefusedScalarsAndCurves)
{
    CalLibraryGuard library;
    // A valid scalar lies between 1 and the order minus 1, so the order itself is the smallest
    // value that is too large.
    const std::string p256Order = "ffffffff00000000ffffffffffffffffbce6faada7179e84f3b9cac2fc632551";
    struct Case
    {
        // The curve is a plain int so that the table can hold numbers outside the enumeration; the
        // cast happens at the call.
        int curve;
        std::string scalar;
        int error;
    } cases[] = {
        {KIV_CAL_ECDSA_P256, std::string(62, '1'), KIV_ERROR_INVALID_ARGUMENT}, // 31 bytes
        {KIV_CAL_ECDSA_P256, std::string(66, '1'), KIV_ERROR_INVALID_ARGUMENT}, // 33 bytes
        {KIV_CAL_ECDSA_P384, std::string(64, '1'), KIV_ERROR_INVALID_ARGUMENT}, // a P-256 size on P-384
        {KIV_CAL_ECDSA_P256, std::string(64, '0'), KIV_ERROR_INVALID_ARGUMENT}, // zero
        {KIV_CAL_ECDSA_P256, p256Order, KIV_ERROR_INVALID_ARGUMENT},            // the group order
        {2, std::string(64, '1'), KIV_ERROR_CAL_UNSUPPORTED_ALGORITHM},         // curve 2
        {-1, std::string(64, '1'), KIV_ERROR_CAL_UNSUPPORTED_ALGORITHM},        // curve -1
    };
    TestAllocator allocator;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> scalar = FromHex(c.scalar);
        kiv_byte_cursor priv = kiv_byte_cursor_from_array(scalar.data(), scalar.size());
        // Several rows expect the same code, so the last error is cleared first; otherwise a call
        // that failed without raising one could pass on the previous row's error.
        kiv_reset_error();
        EXPECT_EQ(
            kiv_ecc_key_pair_new_from_private_key(allocator.get(), static_cast<kiv_ecc_curve_name>(c.curve), &priv),
            nullptr)
            << c.scalar;
        EXPECT_EQ(kiv_last_error(), c.error) << c.scalar;
    }
    // Whatever the refused calls took from the allocator must have been given back.
    EXPECT_EQ(allocator.outstanding, 0u);
    EXPECT_EQ(kiv_ecc_key_coordinate_byte_size_from_curve_name(static_cast<kiv_ecc_curve_name>(2)), 0u);
}

TEST(CalEcc, APairFromAPrivateKeyNeitherVerifiesNorDerives)
{
    CalLibraryGuard library;
    TestAllocator allocator;
    // This scalar is in range: its first byte is 0x42, while the P-256 order starts with 0xff.
    std::vector<uint8_t> scalar(32, 0x42);
    kiv_byte_cursor priv = kiv_byte_cursor_from_array(scalar.data(), scalar.size());
    kiv_ecc_key_pair* pair = kiv_ecc_key_pair_new_from_private_key(allocator.get(), KIV_CAL_ECDSA_P256, &priv);
    ASSERT_NE(pair, nullptr);

    std::vector<uint8_t> digest(32, 7);
    std::vector<uint8_t> signature = sign(pair, digest);
    kiv_byte_cursor message = kiv_byte_cursor_from_array(digest.data(), digest.size());
    kiv_byte_cursor der = kiv_byte_cursor_from_array(signature.data(), signature.size());
    EXPECT_EQ(pair->vtable->verify_signature(pair, &message, &der), KIV_OP_ERR); // even its own signature
    // The code tells a missing public key apart from a signature that was checked and found wrong.
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_CAL_MISSING_REQUIRED_KEY_COMPONENT);
    EXPECT_EQ(pair->vtable->derive_pub_key(pair), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_UNSUPPORTED_OPERATION);

    // Too little room for the signature: the output keeps what it held.
    uint8_t storage[20] = {0xEE};
    // The buffer has 20 bytes of capacity and one counts as used, which leaves 19 free where a
    // P-256 signature may take up to 72.
    kiv_byte_buf small = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    small.len = 1;
    EXPECT_EQ(kiv_ecc_key_pair_sign_message(pair, &message, &small), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_SHORT_BUFFER);
    EXPECT_EQ(small.len, 1u);
    // The initialiser sets the bytes after the first to zero, so a partial write behind the held
    // byte would show here.
    EXPECT_EQ(storage[1], 0);

    // One acquire and two releases destroy the pair exactly once.
    kiv_ecc_key_pair_acquire(pair);
    kiv_ecc_key_pair_release(pair);
    // The acquire raised the count to two, so the first release must leave the memory in place;
    // the pair may still be used until the second.
    EXPECT_GT(allocator.outstanding, 0u);
    kiv_ecc_key_pair_release(pair);
    EXPECT_EQ(allocator.outstanding, 0u);
    // Releasing a null pair is accepted, so callers need no check of their own.
    kiv_ecc_key_pair_release(nullptr);
}
} // namespace
