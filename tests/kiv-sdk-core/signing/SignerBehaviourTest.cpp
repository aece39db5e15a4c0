// The SDK signer's behaviour beyond the reference's vectors: the signer registry and the null signer, the runtime form
// of a request, anonymous signing, the signing key derived afresh for every request, a failed final HMAC, the payload
// hash's rewind, and logs at Trace that hold no signature, secret key or session token.
#include "kiv-sdk-core/signing/SignerStages.h"

#include "kiv-sdk-core/auth/DefaultAuthSignerProvider.h"
#include "kiv-sdk-core/auth/KIVNullSigner.h"
#include "kiv-sdk-core/utils/crypto/CRTSha256Hmac.h"
#include "kiv-sdk-core/utils/crypto/HMAC.h"
#include "kiv-sdk-core/utils/logging/CRTLogging.h"
#include "kiv-sdk-core/utils/logging/DefaultCRTLogSystem.h"

#include "kiv-sdk-core/CapturingLogSystem.h"

#include "kiv-crt/http/HttpRequestResponse.h"

#include "kiv-c-io/stream.h"

#include <gtest/gtest.h>

#include <atomic>

namespace signer_behaviour_test
{
using namespace SdkSigningTest;
using Kiv::Http::HttpMethod;
using Kiv::Http::URI;
using Kiv::Http::Standard::StandardHttpRequest;

// Checks the signer at its edges by comparing requests before and after a call, by counting or
// failing HMAC calls, and by reading captured log lines. Most tests build a request with Post, a
// provider with Keys and a StagedSigner pinned to kTime, so that results can be repeated.
// CountingHmacFactory takes the place of the process's HMAC factory and shares one counter among
// the objects it creates; it has to be installed before the signing whose calls it counts. Tests
// that sign for real use the crypto fixture, while the registry and conversion tests run without
// it.
const char kAccessKeyId[] = "OVRINTESTKEYID0001";
const char kSecret[] = "ovrin-test-secret-0123456789abcdef";
// The '/', '+' and '=' make the URL-encoded token differ from the plain one, so the log test can
// look for both spellings.
const char kToken[] = "ovrin/test+session=token";
const int64_t kTime = 1706704496000; // 2024-01-31T12:34:56Z

// An empty token stands for a long-term key without a session.
std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> Keys(const std::string& token = "")
{
    return std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(kAccessKeyId, kSecret, token);
}

// A null body leaves the request with no content stream at all, which is a different case from a
// stream that is empty.
std::shared_ptr<StandardHttpRequest> Post(const char* uri = "https://vrel.xx-test-1.test/", const char* body = "a=1")
{
    auto request = std::make_shared<StandardHttpRequest>(URI(uri), HttpMethod::HTTP_POST);
    request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    request->SetHeaderValue("content-type", "application/x-www-form-urlencoded");
    if (body != nullptr)
        request->AddContentBody(std::make_shared<std::stringstream>(body));
    return request;
}

std::string CursorText(const Kiv::Crt::ByteCursor& cursor)
{
    // A cursor is a pointer and a length with no terminating zero, so the length must be passed
    // along.
    return std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

// The runtime HMAC behind a counter that can make one chosen call fail.
class CountingHmac : public Kiv::Utils::Crypto::HMAC
{
public:
    // Calls are numbered from 1. The counter belongs to the factory, which must therefore outlive
    // the objects it hands out.
    CountingHmac(std::atomic<int>& calls, int failingCall) : m_calls(calls), m_failingCall(failingCall) {}
    Kiv::Utils::Crypto::HashResult Calculate(const Kiv::Utils::ByteBuffer& toSign,
                                             const Kiv::Utils::ByteBuffer& secret) override
    {
        // The count goes up before the comparison, so a failingCall of 0 never matches. With 5,
        // calls 1 to 4 are computed, the fifth reports failure, and a sixth would be computed
        // again.
        if (++m_calls == m_failingCall)
            return Kiv::Utils::Crypto::HashResult(false);
        return Kiv::Utils::Crypto::CRTSha256Hmac().Calculate(toSign, secret);
    }

private:
    std::atomic<int>& m_calls;
    int m_failingCall;
};

// Creates a new HMAC object on each request for one, yet they all add to the same counter, so the
// total does not depend on how many objects the signer asks for.
class CountingHmacFactory : public Kiv::Utils::Crypto::HMACFactory
{
public:
    explicit CountingHmacFactory(int failingCall = 0) : m_failingCall(failingCall) {}
    std::shared_ptr<Kiv::Utils::Crypto::HMAC> CreateImplementation() const override
    {
        return std::make_shared<CountingHmac>(calls, m_failingCall);
    }
    // Mutable because CreateImplementation is const but hands out a reference through which the
    // count is changed. It is public so that a test can read the total.
    mutable std::atomic<int> calls{0};

private:
    int m_failingCall;
};

class KivSigner : public SigningFixture
{
};

TEST(KivSignerRegistry, FindsSignersByExactNameAndAlwaysHoldsTheNullSigner)
{
    CloudTest::ScopedCapturingLog log;
    Kiv::Auth::DefaultAuthSignerProvider onlyNull(nullptr);
    ASSERT_NE(onlyNull.GetSigner("NullSigner"), nullptr);
    EXPECT_EQ(onlyNull.GetSigner("SignatureV4"), nullptr);
    std::vector<std::string> errors = log->LinesContaining("[ERROR]");
    // Two lookups have been made by now, and just the failed one may log an error; the successful
    // lookup of the null signer must stay silent.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("AuthSignerProvider"), std::string::npos);
    EXPECT_NE(errors[0].find("Request's signer: 'SignatureV4' is not found in the signer's map."), std::string::npos);
    EXPECT_EQ(onlyNull.GetCredentialsProvider(), nullptr);

    // A null credentials provider is enough here, since the signer is looked up but never asked to
    // sign.
    auto v4 = std::make_shared<KIVAuthV4Signer>(nullptr, "vrel", "xx-test-1");
    Kiv::Auth::DefaultAuthSignerProvider registry(v4);
    EXPECT_EQ(registry.GetSigner("SignatureV4"), v4);
    EXPECT_EQ(registry.GetSigner("signaturev4"), nullptr); // case matters

    // It has the same name as v4 but another region, so the pointer comparison below tells which
    // of the two the registry returns.
    std::shared_ptr<Kiv::Client::KIVAuthSigner> second = std::make_shared<KIVAuthV4Signer>(nullptr, "vrel", "other");
    registry.AddSigner(second);
    EXPECT_EQ(registry.GetSigner("SignatureV4"), v4); // the first of a name keeps being found
}

TEST(KivSignerRegistry, TheNullSignerSignsNothingAndPresignsNothing)
{
    Kiv::Client::KIVNullSigner signer;
    auto request = Post("https://h.test/p?a=1");
    // A copy taken before the calls; the comparison after all four of them shows that none touched
    // the headers.
    Kiv::Http::HeaderValueCollection before = request->GetHeaders();
    EXPECT_TRUE(signer.SignRequest(*request));
    EXPECT_TRUE(signer.SignRequest(*request, "r", "s", true));
    // Presigning with the null signer reports failure, whereas an anonymous V4 signer further down
    // reports success for the same untouched request.
    EXPECT_FALSE(signer.PresignRequest(*request, 60));
    EXPECT_FALSE(signer.PresignRequest(*request, "r", "s", 60));
    EXPECT_EQ(request->GetHeaders(), before);
    EXPECT_EQ(request->GetUri().GetQueryString(), "?a=1");
    EXPECT_STREQ(signer.GetName(), "NullSigner");
}

TEST(KivToCrtHttpRequest, TheRuntimeRequestCarriesTheWholeTargetHeadersAndABody)
{
    const struct
    {
        const char* uri;
        const char* target;
        const char* pins;
    } cases[] = {
        {"https://h.test/?a=1", "https://h.test?a=1", "no slash before the query of a root path"},
        {"https://h.test", "https://h.test", "no path at all"},
        {"https://h.test:8443/a b/c/", "https://h.test:8443/a%20b/c/", "a port that is not the scheme's, encoded path"},
        {"http://h.test:80/p", "http://h.test/p", "the scheme's own port is left out"},
        {"http://h.test:443/p", "http://h.test:443/p", "https's port on http is written"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        auto request = Post(c.uri, nullptr);
        std::shared_ptr<Kiv::Crt::Http::HttpRequest> crtRequest = request->ToCrtHttpRequest();
        // The runtime's path field holds the whole URL, scheme and host included, and not just the
        // path and query.
        EXPECT_EQ(CursorText(*crtRequest->GetPath()), c.target);
        kiv_byte_cursor method{};
        kiv_http_message_get_request_method(crtRequest->GetUnderlyingMessage(), &method);
        EXPECT_EQ(CursorText(method), "POST");
        // Post sets only the content type, so the host header was added while the request was
        // built or converted.
        ASSERT_EQ(crtRequest->GetHeaderCount(), 2u); // content-type and host, in name order
        EXPECT_EQ(CursorText(crtRequest->GetHeader(0)->name), "content-type");
        EXPECT_EQ(CursorText(crtRequest->GetHeader(1)->name), "host");

        // Without a body the runtime request still has one: an empty stream.
        kiv_input_stream* body = kiv_http_message_get_body_stream(crtRequest->GetUnderlyingMessage());
        ASSERT_NE(body, nullptr);
        uint8_t storage[4];
        // The buffer starts at length 0 with room for four bytes, so any byte in the stream would
        // show up in its length after the read.
        kiv_byte_buf buffer = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
        ASSERT_EQ(kiv_input_stream_read(body, &buffer), 0);
        EXPECT_EQ(buffer.len, 0u);
    }
}

// A signer without a credentials provider is anonymous: requests go out unsigned and the result is true.
TEST_F(KivSigner, WithoutAProviderOrWithEmptyCredentialsNothingIsSigned)
{
    // Two ways to be anonymous: no provider at all, and a provider whose credentials are empty.
    for (const auto& provider : {std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>(),
                                 std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>(
                                     std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>("", "", ""))})
    {
        StagedSigner signer(provider, "vrel", "xx-test-1", kTime);
        auto request = Post("https://h.test/p?a=1");
        Kiv::Http::HeaderValueCollection before = request->GetHeaders();
        EXPECT_TRUE(signer.SignRequest(*request));
        EXPECT_TRUE(signer.PresignRequest(*request, 60));
        // Checked after both calls, so it covers signing and presigning together.
        EXPECT_EQ(request->GetHeaders(), before);
        EXPECT_EQ(request->GetUri().GetQueryString(), "?a=1");
        EXPECT_EQ(request->GetSigningAccessKey(), "");
    }
}

// Every signature derives its key anew (four HMACs) and signs with one more; nothing is cached between requests.
TEST_F(KivSigner, EverySignatureDerivesItsKeyAfresh)
{
    auto hmac = std::make_shared<CountingHmacFactory>();
    // Installed before the signer is constructed, so the counting factory is in place whenever the
    // signer asks for an HMAC.
    Kiv::Utils::Crypto::SetSha256HMACFactory(hmac);
    StagedSigner signer(Keys(), "vrel", "xx-test-1", kTime);
    auto first = Post();
    auto second = Post();
    ASSERT_TRUE(signer.SignRequest(*first));
    // Four calls chain the date, the region, the service and the closing scope word into the key,
    // and the fifth signs the string.
    EXPECT_EQ(hmac->calls, 5);
    ASSERT_TRUE(signer.SignRequest(*second));
    // A signer that kept its key would need one call for the second request and stop at 6.
    EXPECT_EQ(hmac->calls, 10);
    // With the time pinned and the requests alike, the fresh derivation must give the same result.
    EXPECT_EQ(first->GetHeaderValue("authorization"), second->GetHeaderValue("authorization"));
    EXPECT_EQ(first->GetSigningAccessKey(), kAccessKeyId);
    EXPECT_EQ(first->GetSigningRegion(), "xx-test-1");
}

// A failed final HMAC fails the attempt here instead of sending a request with an empty signature.
TEST_F(KivSigner, AFailedFinalHmacFailsTheSigning)
{
    CloudTest::ScopedCapturingLog log;
    for (bool presign : {false, true})
    {
        SCOPED_TRACE(presign);
        // A new factory for each pass starts the count at zero again, so call 5 is the final HMAC
        // both when signing and when presigning. The key derivation before it succeeds.
        Kiv::Utils::Crypto::SetSha256HMACFactory(std::make_shared<CountingHmacFactory>(5));
        StagedSigner signer(Keys(), "vrel", "xx-test-1", kTime);
        auto request = Post();
        EXPECT_FALSE(presign ? signer.PresignRequest(*request, 60) : signer.SignRequest(*request));
        // Whichever way was tried, neither the header nor the query may carry a signature, so the
        // request cannot pass for a signed one.
        EXPECT_FALSE(request->HasHeader("authorization"));
        EXPECT_EQ(request->GetUri().GetQueryString().find("X-Nrv-Signature"), std::string::npos);
    }
    EXPECT_FALSE(log->LinesContaining("Unable to hmac (sha256) final string").empty());
}

TEST_F(KivSigner, ThePayloadHashCoversTheWholeBodyAndRewindsIt)
{
    StagedSigner signer(Keys(), "vrel", "xx-test-1", kTime);
    auto request = Post("https://h.test/", "payload");
    // Moves the read position into the body. A hash that started from there would cover just
    // "load" instead of "payload".
    request->GetContentBody()->seekg(3);
    EXPECT_EQ(signer.ComputePayloadHash(*request), "239f59ed55e737c77147cf55ad0c1b030b6d7ee748a7426952f9b852d5a935e5");
    // Hashing reads to the end of the stream. The position must be back at 0 and the state good,
    // or a later reader would find no body to send.
    EXPECT_EQ(request->GetContentBody()->tellg(), 0);
    EXPECT_TRUE(request->GetContentBody()->good());
    auto empty = Post("https://h.test/", nullptr);
    // This is the SHA-256 of empty input, so a missing body hashes like an empty one.
    EXPECT_EQ(signer.ComputePayloadHash(*empty), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// With every log at Trace, runtime logs included, no line holds a signature, the secret key or the session token.
TEST_F(KivSigner, LogsAtTraceHoldNoSecret)
{
    CloudTest::ScopedCapturingLog log;
    Kiv::Utils::Logging::InitializeCRTLogging(
        std::make_shared<Kiv::Utils::Logging::DefaultCRTLogSystem>(Kiv::Utils::Logging::LogLevel::Trace));
    std::vector<std::string> signatures;
    // Two algorithms, each used once to sign and once to presign, give four signatures to search
    // for.
    for (auto algorithm : {Kiv::Auth::KIVSigningAlgorithm::SIGKIV4, Kiv::Auth::KIVSigningAlgorithm::ASYMMETRIC_SIGKIV4})
    {
        // The policy and the escaping flag repeat their defaults; they are spelled out because the
        // algorithm is the last parameter.
        StagedSigner signer(Keys(kToken), "vrel", "xx-test-1", kTime,
                            KIVAuthV4Signer::PayloadSigningPolicy::RequestDependent, true, algorithm);
        auto signedRequest = Post();
        ASSERT_TRUE(signer.SignRequest(*signedRequest));
        std::string authorization = signedRequest->GetHeaderValue("authorization");
        signatures.push_back(authorization.substr(authorization.rfind('=') + 1));
        auto presigned = Post("https://h.test/p", nullptr);
        ASSERT_TRUE(signer.PresignRequest(*presigned, 60));
        const std::string& query = presigned->GetUri().GetQueryString();
        // "X-Nrv-Signature=" is 16 characters long, and the signature is the last query parameter,
        // so the rest of the string is its value.
        signatures.push_back(query.substr(query.find("X-Nrv-Signature=") + 16));
    }
    // Runtime logging ends before the lines are read, so the checks work on a finished log.
    Kiv::Utils::Logging::ShutdownCRTLogging();

    // These four checks show that the SDK's stages and the runtime signer were really traced,
    // without which the absence of secrets below would mean nothing.
    EXPECT_FALSE(log->LinesContaining("Canonical Request String: ").empty());
    EXPECT_FALSE(log->LinesContaining("Signing request with: ").empty());
    EXPECT_FALSE(log->LinesContaining("Final computed signing hash: ").empty());
    EXPECT_FALSE(log->LinesContaining("successfully built final authorization value").empty()); // the runtime's
    const std::string encodedToken = Kiv::Utils::StringUtils::URLEncode(kToken);
    for (const std::string& line : log->Lines())
    {
        // An empty signature would match any line at position 0, so a failed extraction is noticed
        // as well.
        for (const std::string& signature : signatures)
            EXPECT_EQ(line.find(signature), std::string::npos) << line;
        EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
        EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        EXPECT_EQ(line.find(encodedToken), std::string::npos) << line;
    }
}
} // namespace signer_behaviour_test
