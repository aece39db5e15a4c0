// Runtime credentials, the asymmetric key derivation against the signing reference, and the constant-time compare.
#include "kiv-c-auth/RuntimeSigningFixture.h"

#include "cloud/SigningVectors.h"

#include "kiv-c-common/unit/TestAllocator.h"

#include "kiv-c-cal/ecc.h"
#include "kiv-c-common/encoding.h"

#include <thread>

namespace credentials_test
{
using namespace RuntimeSigningTest;

std::string ScalarHex(const kiv_ecc_key_pair* key_pair)
{
    std::string hex;
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < key_pair->priv_d.len; ++i)
    {
        // The high nibble goes first: 0xa7 gives 0xa7 >> 4 = 10, 'a', then 0xa7 & 15 = 7, '7'.
        hex.push_back(kDigits[key_pair->priv_d.buffer[i] >> 4]);
        hex.push_back(kDigits[key_pair->priv_d.buffer[i] & 15]);
    }
    return hex;
}

// Adds nothing to the fixture; it gives these tests their own suite name while SetUp and TearDown
// still run around each one.
class KivCredentials : public RuntimeSigningFixture
{
};

TEST_F(KivCredentials, KeyCredentialsNeedAnIdAndASecretAndKeepOnlyATokenThatIsThere)
{
    // The empty token is the case under test: creation still succeeds, and the token getter then
    // returns a cursor of length 0.
    kiv_credentials* credentials =
        kiv_credentials_new(kiv_default_allocator(), Cursor("id"), Cursor("secret"), Cursor(""), 42);
    ASSERT_NE(credentials, nullptr);
    EXPECT_EQ(Text(kiv_credentials_get_access_key_id(credentials)), "id");
    EXPECT_EQ(Text(kiv_credentials_get_secret_access_key(credentials)), "secret");
    EXPECT_EQ(kiv_credentials_get_session_token(credentials).len, 0u);
    EXPECT_EQ(kiv_credentials_get_expiration_timepoint_seconds(credentials), 42u);
    EXPECT_EQ(kiv_credentials_get_ecc_key_pair(credentials), nullptr);
    EXPECT_FALSE(kiv_credentials_is_anonymous(credentials));
    kiv_credentials_release(credentials);

    // Each pair leaves one of the two required values empty. The error is reset in every round, so
    // the second cannot pass on the code raised by the first.
    for (auto [id, secret] : {std::pair{"", "secret"}, std::pair{"id", ""}})
    {
        kiv_reset_error();
        EXPECT_EQ(kiv_credentials_new(kiv_default_allocator(), Cursor(id), Cursor(secret), Cursor("t"), 0), nullptr);
        EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
    }

    // The loop above left KIV_ERROR_INVALID_ARGUMENT behind; without this reset the check for 0
    // below would see that old code.
    kiv_reset_error();
    EXPECT_EQ(kiv_credentials_new_ecc(kiv_default_allocator(), Cursor(""), nullptr, Cursor(""), 0), nullptr);
    EXPECT_EQ(kiv_last_error(), 0); // logged, not raised
}

// Creation and the acquire give two references, and each thread gives up one. Which thread comes
// last is left open, so the outcome must not depend on the order.
TEST_F(KivCredentials, ReleasingFromTwoThreadsDestroysOnce)
{
    TestAllocator allocator;
    kiv_credentials* credentials = kiv_credentials_new(allocator.get(), Cursor("id"), Cursor("secret"), Cursor("t"), 0);
    kiv_credentials_acquire(credentials);
    std::thread first([credentials] { kiv_credentials_release(credentials); });
    std::thread second([credentials] { kiv_credentials_release(credentials); });
    // Both joins must come before the count is read, because either thread may be the one that
    // frees the credentials.
    first.join();
    second.join();
    EXPECT_EQ(allocator.outstanding, 0u);
}

TEST_F(KivCredentials, TheDerivedScalarIsTheReferencesAndDependsOnTheAccessKeyId)
{
    for (const CloudTest::SigningCase& signingCase : CloudTest::SigningVectors::Get().Cases())
    {
        // Only cases that carry a private scalar have something to compare the derivation with;
        // the others are passed over.
        if (!signingCase.runtime.Has("private_scalar"))
            continue;
        SCOPED_TRACE(signingCase.name);
        TestCredentials credentials(signingCase.input.Text("access_key_id"), signingCase.input.Text("secret"));
        // Two derivations from the same credentials must give the same scalar, which shows that
        // the result depends on the inputs and not on chance.
        kiv_ecc_key_pair* once =
            kiv_ecc_key_pair_new_ecdsa_p256_key_from_kiv_credentials(kiv_default_allocator(), credentials.Get());
        kiv_ecc_key_pair* twice =
            kiv_ecc_key_pair_new_ecdsa_p256_key_from_kiv_credentials(kiv_default_allocator(), credentials.Get());
        ASSERT_NE(once, nullptr);
        ASSERT_NE(twice, nullptr);
        EXPECT_EQ(ScalarHex(once), signingCase.runtime.Text("private_scalar"));
        EXPECT_EQ(ScalarHex(twice), ScalarHex(once));
        kiv_ecc_key_pair_release(once);
        kiv_ecc_key_pair_release(twice);

        // The secret stays the same and only the access key id changes, so a differing scalar can
        // come only from the id. The credentials made this way must also keep that id.
        TestCredentials other("ANOTHERKEYID", signingCase.input.Text("secret"));
        kiv_credentials* ecc = kiv_credentials_new_ecc_from_kiv_credentials(kiv_default_allocator(), other.Get());
        ASSERT_NE(ecc, nullptr);
        EXPECT_NE(ScalarHex(kiv_credentials_get_ecc_key_pair(ecc)), signingCase.runtime.Text("private_scalar"));
        EXPECT_EQ(Text(kiv_credentials_get_access_key_id(ecc)), "ANOTHERKEYID");
        kiv_credentials_release(ecc);
    }
    // Null credentials must raise an error of their own, so whatever an earlier call left is
    // cleared first.
    kiv_reset_error();
    EXPECT_EQ(kiv_ecc_key_pair_new_ecdsa_p256_key_from_kiv_credentials(kiv_default_allocator(), nullptr), nullptr);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
}

TEST_F(KivCredentials, BigEndianCompareInConstantTime)
{
    // Left and right have equal lengths in every row; result is -1, 0 or 1 for left smaller, equal
    // or greater. Row four shows that a later 255 does not outweigh the first byte: 0 against 1
    // already gives -1. Two empty buffers count as equal.
    const struct
    {
        std::vector<uint8_t> left;
        std::vector<uint8_t> right;
        int result;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3}, 0},
        {{1, 2, 3}, {1, 2, 4}, -1},
        {{2, 0, 0}, {1, 255, 255}, 1}, // the most significant byte decides
        {{0, 255, 0}, {1, 0, 0}, -1},
        {{255}, {0}, 1},
        {{}, {}, 0},
    };
    for (const auto& c : cases)
    {
        kiv_byte_buf left = kiv_byte_buf_from_array(c.left.data(), c.left.size());
        kiv_byte_buf right = kiv_byte_buf_from_array(c.right.data(), c.right.size());
        // 99 is none of the expected results, so a call that reported success without writing the
        // result would fail the comparison.
        int result = 99;
        ASSERT_EQ(kiv_be_bytes_compare_constant_time(&left, &right, &result), KIV_OP_SUCCESS);
        EXPECT_EQ(result, c.result) << testing::PrintToString(c.left);
    }
    // Both vectors hold only zeros and so the same number, yet 31 against 32 bytes must be refused
    // with an error rather than padded and compared.
    std::vector<uint8_t> shorter(31), longer(32);
    kiv_byte_buf left = kiv_byte_buf_from_array(shorter.data(), shorter.size());
    kiv_byte_buf right = kiv_byte_buf_from_array(longer.data(), longer.size());
    int result = 0;
    EXPECT_EQ(kiv_be_bytes_compare_constant_time(&left, &right, &result), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
}
} // namespace credentials_test
