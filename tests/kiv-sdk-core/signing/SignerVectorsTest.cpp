// The SDK's signer against the signing reference, stage by stage, so that a mismatch names its step: canonical
// headers, canonical request, its hash, string to sign, signing key, signature, and the request as it leaves the
// signer. The runtime signer, handed the same requests through ToCrtHttpRequest, is checked against its own
// expected stages and, where the two canonical forms agree, against the SDK's signer.
#include "kiv-sdk-core/signing/SignerStages.h"

#include "kiv-sdk-core/auth/KIVAuthHelper.h"

#include "cloud/TestSupport.h"

#include "kiv-crt/auth/Credentials.h"
#include "kiv-crt/auth/Sigv4Signing.h"
#include "kiv-crt/http/HttpRequestResponse.h"

#include <gtest/gtest.h>

namespace signer_vectors_test
{
using namespace SdkSigningTest;
using Kiv::Utils::HashingUtils;

// Takes each reference case through the signer and compares the result with recorded values, using
// lowercase hex text for binary stages. The symmetric test first checks the finished request, then
// calls the stages one by one on the reference's own inputs, so one wrong stage does not make the
// later ones fail too. RuntimeSignature converts an unsigned request for the runtime signer and
// brings back its signature, which is held against the runtime's expected value and, where the
// case says so, the SDK's. Asymmetric signatures are checked by an external verifier instead of by
// comparison.
std::string Hex(const Kiv::Utils::ByteBuffer& bytes)
{
    return HashingUtils::HexEncode(bytes);
}

std::string CursorText(const Kiv::Crt::ByteCursor& cursor)
{
    return std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

class KivSignerVectors : public SigningFixture
{
};

TEST_F(KivSignerVectors, TheSigningKeyChainMatchesOpenssl)
{
    // ComputeHash gets the secret and the date as arguments, so neither a provider nor a real
    // signing time is needed.
    StagedSigner signer(nullptr, "vrel", "xx-test-1", 0);
    for (const CloudTest::VectorObject& keyCase : CloudTest::SigningVectors::Get().KeyCases())
    {
        SCOPED_TRACE(keyCase.Text("name"));
        EXPECT_EQ(Hex(signer.ComputeHash(keyCase.Text("secret"), keyCase.Text("date"), keyCase.Text("region"),
                                         keyCase.Text("service"))),
                  keyCase.Text("k_signing"));
    }
}

TEST_F(KivSignerVectors, EveryStageOfEverySymmetricCase)
{
    // Counts the cases that got through all stages, for the lower bound after the loop.
    size_t checked = 0;
    for (const CloudTest::SigningCase& signingCase : CloudTest::SigningVectors::Get().Cases())
    {
        // Cases without expected SDK values are skipped.
        if (!signingCase.sdk)
            continue;
        SCOPED_TRACE(signingCase.name);
        const CloudTest::VectorObject& input = signingCase.input;
        const CloudTest::VectorObject& expected = signingCase.sdk;
        std::shared_ptr<StagedSigner> signer = SignerOf(input);
        auto request = RequestOf(input);
        // Signing changes the request in place, so what is read from it below is the signed form.
        ASSERT_TRUE(Apply(*signer, input, *request));

        // The request as it leaves the signer.
        std::vector<std::pair<std::string, std::string>> expectedMembers = expected.Members("headers");
        // Put into the same collection type as the request's headers, so the order in which the
        // reference lists them does not matter.
        Kiv::Http::HeaderValueCollection expectedHeaders(expectedMembers.begin(), expectedMembers.end());
        Kiv::Http::HeaderValueCollection headers = request->GetHeaders();
        EXPECT_EQ(headers, expectedHeaders) << "stage: the signed request's headers";
        // Presigning puts the signature into the query, while header signing leaves the query with
        // its parameters in canonical order.
        if (input.Text("mode") == "presign")
        {
            EXPECT_EQ(request->GetUri().GetQueryString(), expected.Text("presigned_query")) << "stage: presigned query";
        }
        else
        {
            EXPECT_EQ(request->GetUri().GetQueryString(), expected.Text("query")) << "stage: canonical query order";
        }

        // The stages, each from the reference's own inputs to it.
        const std::string region = input.Text("region");
        const std::string service = input.Text("service");
        const std::string toSign = expected.Text("string_to_sign");
        // The second line of the string to sign is the timestamp, 16 characters such as
        // 20240131T123456Z; its first eight, 20240131, are the date used in the scope and the key.
        const std::string longDate = toSign.substr(toSign.find('\n') + 1, 16);
        const std::string shortDate = longDate.substr(0, 8);
        std::string canonicalHeaders;
        std::string signedHeaders;
        // The signed request without its authorization header, as it stood when the signer canonicalised it.
        Kiv::Http::Standard::StandardHttpRequest unsignedCopy(Kiv::Http::URI(input.Text("url")), request->GetMethod());
        // The authorization header is the result of signing and was not there when the headers
        // were canonicalised; leaving it in would add a header to the signed list.
        for (const auto& [name, value] : expectedMembers)
            if (name != "authorization")
                unsignedCopy.SetHeaderValue(name, value);
        // The copy has the original URL without the parameters that presigning adds, so these
        // stages can be rebuilt for header signing alone. Presigned cases join in again at the
        // canonical request's hash.
        if (input.Text("mode") == "sign")
        {
            signer->BuildCanonicalHeaders(unsignedCopy, canonicalHeaders, signedHeaders);
            EXPECT_EQ(canonicalHeaders, expected.Text("canonical_headers")) << "stage: canonical headers";
            EXPECT_EQ(signedHeaders, expected.Text("signed_headers")) << "stage: signed headers";
            // The helper supplies the part before the headers. The payload hash is read from the
            // request's own header, and at() throws if the signer did not set it.
            std::string canonicalRequest =
                Kiv::Auth::KIVAuthHelper::CanonicalizeRequestSigningString(unsignedCopy,
                                                                           input.Flag("url_escape_path", true)) +
                canonicalHeaders + "\n" + signedHeaders + "\n" + headers.at("x-nrv-content-sha256");
            EXPECT_EQ(canonicalRequest, expected.Text("canonical_request")) << "stage: canonical request";
        }
        EXPECT_EQ(Hex(HashingUtils::CalculateSHA256(expected.Text("canonical_request"))),
                  expected.Text("canonical_request_hash"))
            << "stage: canonical request hash";
        // Uses the expected hash and not one computed above, so a failure here points to this
        // stage.
        EXPECT_EQ(
            signer->GenerateStringToSign(longDate, shortDate, expected.Text("canonical_request_hash"), region, service),
            toSign)
            << "stage: string to sign";
        Kiv::Utils::ByteBuffer key = signer->ComputeHash(input.Text("secret"), shortDate, region, service);
        EXPECT_EQ(Hex(key), expected.Text("k_signing")) << "stage: signing key";
        EXPECT_EQ(signer->GenerateSignature(toSign, key), expected.Text("signature")) << "stage: signature";
        ++checked;
    }
    // A reference that loaded empty or lost its SDK cases would run the loop without a single
    // check; the bound turns that into a failure.
    EXPECT_GE(checked, 15u);
}

// Signs the request with the runtime signer, configured as the asymmetric hand-over configures it but with the
// symmetric algorithm, and returns the signature it added.
std::string RuntimeSignature(Kiv::Http::HttpRequest& request, const CloudTest::VectorObject& in,
                             const CloudTest::VectorObject& input)
{
    // Credentials come from the SDK's input, while the settings below come from the runtime's own
    // input. The cursors point into temporary strings that live until the end of this statement,
    // so they must not be kept for later use.
    auto credentials = std::make_shared<Kiv::Crt::Auth::Credentials>(
        Kiv::Crt::ByteCursorFromCString(input.Text("access_key_id").c_str()),
        Kiv::Crt::ByteCursorFromCString(input.Text("secret").c_str()),
        Kiv::Crt::ByteCursorFromCString(input.OptionalText("token").value_or("").c_str()), 0);
    Kiv::Crt::Auth::KivSigningConfig config;
    config.SetSignatureType(static_cast<Kiv::Crt::Auth::SignatureType>(in.Number("signature_type")));
    config.SetRegion(Kiv::Crt::String(in.Text("region").c_str()));
    config.SetService(Kiv::Crt::String(in.Text("service").c_str()));
    // The time is fixed in milliseconds by the case; with the current time the signature could not
    // match a recorded one.
    config.SetSigningTimepoint(
        Kiv::Crt::DateTime(std::chrono::system_clock::time_point(std::chrono::milliseconds(in.Number("time_ms")))));
    config.SetUseDoubleUriEncode(in.Flag("double_encode", true));
    config.SetSignedBodyValue(Kiv::Crt::String(in.Text("signed_body_value").c_str()));
    config.SetSignedBodyHeader(static_cast<Kiv::Crt::Auth::SignedBodyHeaderType>(in.Number("signed_body_header")));
    config.SetExpirationInSeconds(static_cast<uint64_t>(in.Number("expires")));
    // Returning false leaves a header out of the signature. Names are lowered first, so
    // "User-Agent" is excluded just like "user-agent".
    config.SetShouldSignHeaderCallback(
        [](const kiv_byte_cursor* name, void*)
        {
            std::string lower = Kiv::Utils::StringUtils::ToLower(CursorText(*name).c_str());
            return lower != "user-agent" && lower != "x-nrvn-trace-id";
        });
    config.SetCredentials(credentials);

    std::string signature;
    Kiv::Crt::Auth::SigKiv4HttpRequestSigner signer;
    // The callback writes to the local string by reference, and the string is read straight after
    // this call with no waiting. This relies on the callback having run before SignRequest
    // returns.
    bool started =
        signer.SignRequest(request.ToCrtHttpRequest(), config,
                           [&](const std::shared_ptr<Kiv::Crt::Http::HttpRequest>& signedRequest, int errorCode)
                           {
                               // On an error the signature stays empty, and the caller's
                               // comparison with the expected value then fails.
                               if (errorCode != 0)
                                   return;
                               for (size_t i = 0; i < signedRequest->GetHeaderCount(); ++i)
                                   if (CursorText(signedRequest->GetHeader(i)->name) == "Authorization")
                                       signature = CursorText(signedRequest->GetHeader(i)->value);
                               std::string path = CursorText(*signedRequest->GetPath());
                               // A presigned request carries its signature in the path's query.
                               // The name and its '=' take 16 characters, and the value runs to
                               // the end.
                               if (size_t at = path.find("X-Nrv-Signature="); at != std::string::npos)
                                   signature = path.substr(at + 16);
                           });
    EXPECT_TRUE(started);
    // Handles both forms: a header value is cut after its last '=', while a bare signature has
    // none, so rfind gives npos, adding 1 wraps to 0, and the whole string is kept.
    return signature.substr(signature.rfind('=') + 1);
}

TEST_F(KivSignerVectors, TheRuntimeSignerGetsTheSameRequestsThroughTheHandOver)
{
    size_t agreeing = 0;
    for (const CloudTest::SigningCase& signingCase : CloudTest::SigningVectors::Get().Cases())
    {
        // The comparison needs expected values for both signers.
        if (!signingCase.sdk || !signingCase.runtime)
            continue;
        SCOPED_TRACE(signingCase.name);
        // Built anew and not signed by the SDK first, so the runtime signer starts from the plain
        // request.
        auto request = RequestOf(signingCase.input);
        std::string runtimeSignature = RuntimeSignature(*request, signingCase.runtimeInput, signingCase.input);
        EXPECT_EQ(runtimeSignature, signingCase.runtime.Text("signature"));
        // Where the canonical forms agree, both signers sign alike.
        if (signingCase.agree)
        {
            EXPECT_EQ(runtimeSignature, signingCase.sdk.Text("signature"));
            ++agreeing;
        }
        else
        {
            // A case marked as not agreeing must really differ in its canonical request; otherwise
            // the mark would hide a comparison that should be made.
            EXPECT_NE(signingCase.runtime.Text("canonical_request"), signingCase.sdk.Text("canonical_request"));
        }
    }
    // Keeps the test from passing when few or no cases are marked as agreeing.
    EXPECT_GE(agreeing, 10u);
}

// An ECDSA signature need not come out the same each time, so it cannot be compared with a
// recorded one and is verified instead.
TEST_F(KivSignerVectors, AsymmetricSignaturesVerifyWithTheReferencesScalar)
{
    for (const char* name : {"asymmetric-sign", "asymmetric-presign"})
    {
        SCOPED_TRACE(name);
        const CloudTest::SigningCase& signingCase = CloudTest::SigningVectors::Get().Case(name);
        std::shared_ptr<StagedSigner> signer = SignerOf(signingCase.input);
        EXPECT_STREQ(signer->GetName(), "AsymmetricSignatureV4");
        auto request = RequestOf(signingCase.input);
        ASSERT_TRUE(Apply(*signer, signingCase.input, *request));

        std::string signature;
        if (signingCase.input.Text("mode") == "sign")
        {
            std::string authorization = request->GetHeaderValue("authorization");
            // The scope names the date, the service and the terminator but no region; the region
            // travels in the region set, as a header here and as a query parameter when presigned.
            std::string prefix = "KIV4-ECDSA-P256-SHA256 Credential=OVRINTESTKEYID0001/20240131/vrel/kiv4_request, "
                                 "SignedHeaders=" +
                                 signingCase.runtime.Text("signed_headers") + ", Signature=";
            ASSERT_EQ(authorization.substr(0, prefix.size()), prefix); // a scope of three parts
            signature = authorization.substr(prefix.size());
            EXPECT_EQ(request->GetHeaderValue("x-nrv-region-set"), "xx-test-1");
        }
        else
        {
            const std::string& query = request->GetUri().GetQueryString();
            EXPECT_EQ(query.find("X-Nrv-Expires"), std::string::npos) << query; // expiry 0
            EXPECT_NE(query.find("X-Nrv-Region-Set=xx-test-1"), std::string::npos) << query;
            signature = query.substr(query.find("X-Nrv-Signature=") + 16);
        }
        // The script gets the curve, the private scalar, the hash of the expected string to sign
        // and the signature. Since the hash comes from the reference, verification succeeds only
        // if the signer signed that same string with the matching key.
        CloudTest::CommandResult verified = CloudTest::RunCommand(
            std::string(CloudTest::Python3()) + " " + CloudTest::TestScript("kiv-c-cal/python/verify_ecdsa.py") +
            " P-256 " + signingCase.runtime.Text("private_scalar") + " " +
            signingCase.runtime.Text("string_to_sign_sha256") + " " + signature);
        EXPECT_EQ(verified.exitCode, 0) << verified.output;
    }
}
} // namespace signer_vectors_test
