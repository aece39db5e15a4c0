// The runtime signer against the signing reference: for each case the reference hands to the runtime, the canonical
// request, string to sign and signature stage by stage; asymmetric signatures, which are random, are verified with the
// public key python3-cryptography derives from the reference's private scalar.
#include "kiv-c-auth/RuntimeSigningFixture.h"

#include "cloud/SigningVectors.h"
#include "cloud/TestSupport.h"

#include "kiv-c-cal/ecc.h"
#include "kiv-c-common/encoding.h"

namespace reference_vectors_test
{
using namespace RuntimeSigningTest;

// The header filter the SDK hands the runtime: the listed names (lower case) are not signed.
bool NotInList(const kiv_byte_cursor* name, void* userData)
{
    // Only the incoming name is lowered; the list entries are compared as they are, so an entry
    // with a capital letter would never match. "X-Foo" is looked up as "x-foo".
    std::string lower = Text(*name);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 may become.
    for (char& c : lower)
        c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    // userData is the vector whose address the test puts in should_sign_header_ud, so that vector
    // has to live as long as the signing calls this filter.
    for (const std::string& unsignedName : *static_cast<std::vector<std::string>*>(userData))
        if (unsignedName == lower)
            return false;
    return true;
}

// Derives the key pair anew from the credentials and returns its scalar as hex. A failed
// derivation gives an empty string, which shows up as a mismatch in the caller's comparison.
std::string PrivateScalarHex(const kiv_credentials* credentials)
{
    kiv_ecc_key_pair* key_pair =
        kiv_ecc_key_pair_new_ecdsa_p256_key_from_kiv_credentials(kiv_default_allocator(), credentials);
    if (key_pair == nullptr)
        return "";
    kiv_byte_buf hex;
    // A P-256 scalar has 32 bytes, hence 64 hex digits.
    kiv_byte_buf_init(&hex, kiv_default_allocator(), 64);
    kiv_byte_cursor scalar = kiv_byte_cursor_from_buf(&key_pair->priv_d);
    kiv_hex_encode_append_dynamic(&scalar, &hex);
    std::string text = Text(hex);
    // The text is already a copy, so the buffer can go. The key pair is released after the
    // encoding because the cursor points into its priv_d.
    kiv_byte_buf_clean_up(&hex);
    kiv_ecc_key_pair_release(key_pair);
    return text;
}

// Takes its set-up from the fixture, whose signing tables have to exist before any stage runs.
class KivSigningReferenceVectors : public RuntimeSigningFixture
{
};

TEST_F(KivSigningReferenceVectors, EveryStageOfEveryRuntimeCase)
{
    size_t checked = 0;
    for (const CloudTest::SigningCase& signingCase : CloudTest::SigningVectors::Get().Cases())
    {
        // A case without runtime input was not handed to the runtime signer; it is skipped and not
        // counted.
        if (!signingCase.runtimeInput)
            continue;
        SCOPED_TRACE(signingCase.name);
        const CloudTest::VectorObject& in = signingCase.runtimeInput;
        const CloudTest::VectorObject& expected = signingCase.runtime;
        // A missing body and an empty one are kept apart: without the entry the request gets a
        // null stream, while an empty entry gives it a stream of length 0.
        std::optional<std::string> bodyText = in.OptionalText("body");
        StringBody body(bodyText.value_or(""));
        SignableRequest request(in.Text("method"), in.Text("path"), in.Pairs("headers"),
                                bodyText ? body.Stream() : nullptr);
        TestCredentials credentials(signingCase.input.Text("access_key_id"), signingCase.input.Text("secret"),
                                    signingCase.input.OptionalText("token").value_or(""));

        // The configuration holds cursors into these strings, so they need names that last until
        // signing ends. A cursor over the temporary returned by in.Text would dangle after its own
        // statement.
        const std::string region = in.Text("region");
        const std::string service = in.Text("service");
        const std::string signedBodyValue = in.Text("signed_body_value");
        std::vector<std::string> unsignedHeaders = in.Texts("unsigned_headers");
        // Starts from the shared defaults and then replaces whatever the case specifies, including
        // the date, region and service.
        kiv_signing_config_kiv config = BasicConfig(credentials.Get());
        config.algorithm = static_cast<kiv_signing_algorithm>(in.Number("algorithm"));
        config.signature_type = static_cast<kiv_signature_type>(in.Number("signature_type"));
        config.region = Cursor(region);
        config.service = Cursor(service);
        kiv_date_time_init_epoch_millis(&config.date, static_cast<uint64_t>(in.Number("time_ms")));
        // The second argument is the value for a case that does not mention the flag: double
        // encoding and normalisation are on, and omitting the token is off.
        config.flags.use_double_uri_encode = in.Flag("double_encode", true);
        config.flags.should_normalize_uri_path = in.Flag("normalize", true);
        config.flags.omit_session_token = in.Flag("omit_token", false);
        config.signed_body_value = Cursor(signedBodyValue);
        config.signed_body_header = static_cast<kiv_signed_body_header_type>(in.Number("signed_body_header"));
        config.expiration_in_seconds = static_cast<uint64_t>(in.Number("expires"));
        config.should_sign_header = NotInList;
        config.should_sign_header_ud = &unsignedHeaders;

        StagedSigning staged(request.Signable(), config);
        // 3 means that all three stages succeeded. A lower number names the stage that failed: 1
        // says the canonical request was built but the string to sign was not. The assertion stops
        // the test before unfinished buffers are compared.
        ASSERT_EQ(staged.Run(), 3) << kiv_error_debug_str(kiv_last_error());
        EXPECT_EQ(Text(staged.State()->canonical_request), expected.Text("canonical_request"));
        EXPECT_EQ(Text(staged.State()->signed_headers), expected.Text("signed_headers"));
        EXPECT_EQ(Text(staged.State()->string_to_sign), expected.Text("string_to_sign"));
        std::string signature = Text(staged.State()->signature);
        // A V4 signature is the same for the same input, so it can be compared as text.
        if (config.algorithm == KIV_SIGNING_ALGORITHM_V4)
        {
            EXPECT_EQ(signature, expected.Text("signature"));
        }
        else
        {
            // The scalar check ties the runtime's derived key to the reference's. The script then
            // checks the signature with the reference's scalar and digest, and exit code 0 means
            // it fits.
            EXPECT_EQ(PrivateScalarHex(credentials.Get()), expected.Text("private_scalar"));
            CloudTest::CommandResult verified = CloudTest::RunCommand(
                std::string(CloudTest::Python3()) + " " + CloudTest::TestScript("kiv-c-cal/python/verify_ecdsa.py") +
                " P-256 " + expected.Text("private_scalar") + " " + expected.Text("string_to_sign_sha256") + " " +
                signature);
            EXPECT_EQ(verified.exitCode, 0) << verified.output;
        }
        ++checked;
    }
    // Skipped cases do not count, so this keeps the test from passing when the vectors hold few or
    // no runtime cases.
    EXPECT_GE(checked, 10u);
}
} // namespace reference_vectors_test
