// What the SDK signer's tests share: a signer whose signing time is pinned (the clock skew still applies) and whose
// stages are reachable one by one, requests built from a case of the signing reference, and a fixture that starts
// the crypto factories and the runtime signer's tables.
#pragma once

#include "kiv-sdk-core/auth/KIVAuthV4Signer.h"
#include "kiv-sdk-core/auth/SimpleKIVCredentialsProvider.h"
#include "kiv-sdk-core/http/standard/StandardHttpRequest.h"
#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"
#include "kiv-sdk-core/utils/stream/ResponseStream.h"

#include "cloud/SigningVectors.h"
#include "kiv-sdk-core/CryptoFixture.h"

#include "kiv-c-auth/signing.h"

#include <chrono>
#include <memory>
#include <sstream>
#include <string>

namespace SdkSigningTest
{
using Kiv::Client::KIVAuthV4Signer;

/// The signer with its signing time pinned and its protected stages made public.
class StagedSigner : public KIVAuthV4Signer
{
public:
    StagedSigner(const std::shared_ptr<Kiv::Auth::KIVCredentialsProvider>& provider, const std::string& service,
                 const std::string& region, int64_t timeMs,
                 PayloadSigningPolicy policy = PayloadSigningPolicy::RequestDependent, bool urlEscapePath = true,
                 Kiv::Auth::KIVSigningAlgorithm algorithm = Kiv::Auth::KIVSigningAlgorithm::SIGKIV4)
        : KIVAuthV4Signer(provider, service.c_str(), region, policy, urlEscapePath, algorithm), m_timeMs(timeMs)
    {
    }

    Kiv::Utils::DateTime GetSigningTimestamp() const override
    {
        return Kiv::Utils::DateTime(static_cast<long long>(m_timeMs)) + GetClockSkewOffset();
    }

    using KIVAuthV4Signer::BuildCanonicalHeaders;
    using KIVAuthV4Signer::ComputeHash;
    using KIVAuthV4Signer::ComputePayloadHash;
    using KIVAuthV4Signer::GenerateSignature;
    using KIVAuthV4Signer::GenerateStringToSign;

private:
    int64_t m_timeMs;
};

inline std::shared_ptr<Kiv::Http::Standard::StandardHttpRequest> RequestOf(const CloudTest::VectorObject& input)
{
    static const std::map<std::string, Kiv::Http::HttpMethod> kMethods = {{"GET", Kiv::Http::HttpMethod::HTTP_GET},
                                                                          {"POST", Kiv::Http::HttpMethod::HTTP_POST},
                                                                          {"PUT", Kiv::Http::HttpMethod::HTTP_PUT}};
    auto request = std::make_shared<Kiv::Http::Standard::StandardHttpRequest>(Kiv::Http::URI(input.Text("url")),
                                                                              kMethods.at(input.Text("method")));
    request->SetResponseStreamFactory(Kiv::Utils::Stream::DefaultResponseStreamFactoryMethod);
    for (const auto& [name, value] : input.Pairs("headers"))
        request->SetHeaderValue(name, value);
    if (std::optional<std::string> body = input.OptionalText("body"))
        request->AddContentBody(std::make_shared<std::stringstream>(*body));
    if (std::optional<std::string> checksum = input.OptionalText("request_hash"))
        request->SetRequestHash(*checksum, *checksum == "sha256" ? Kiv::Utils::Crypto::CreateSha256Implementation()
                                                                 : Kiv::Utils::Crypto::CreateCRC32Implementation());
    return request;
}

inline std::shared_ptr<Kiv::Auth::KIVCredentialsProvider> ProviderOf(const CloudTest::VectorObject& input)
{
    return std::make_shared<Kiv::Auth::SimpleKIVCredentialsProvider>(input.Text("access_key_id"), input.Text("secret"),
                                                                     input.OptionalText("token").value_or(""));
}

/// The signer a case describes, with its clock skew set.
inline std::shared_ptr<StagedSigner> SignerOf(const CloudTest::VectorObject& input)
{
    auto signer = std::make_shared<StagedSigner>(
        ProviderOf(input), input.Text("service"), input.Text("region"), input.Number("time_ms"),
        static_cast<KIVAuthV4Signer::PayloadSigningPolicy>(input.Number("policy")), input.Flag("url_escape_path", true),
        static_cast<Kiv::Auth::KIVSigningAlgorithm>(input.Number("algorithm")));
    signer->SetClockSkew(std::chrono::milliseconds(input.Number("clock_skew_ms")));
    return signer;
}

/// Signs or presigns as the case says.
inline bool Apply(const StagedSigner& signer, const CloudTest::VectorObject& input, Kiv::Http::HttpRequest& request)
{
    if (input.Text("mode") == "presign")
        return signer.PresignRequest(request, input.Number("expires"));
    return signer.SignRequest(request, input.Flag("sign_body", true));
}

/// Crypto factories, the crypto library and the runtime signer's tables, as the SDK's start-up provides them.
class SigningFixture : public CloudTest::CryptoFixture
{
protected:
    void SetUp() override
    {
        CryptoFixture::SetUp();
        ASSERT_EQ(kiv_signing_init_signing_tables(kiv_default_allocator()), 0);
    }
    void TearDown() override
    {
        kiv_signing_clean_up_signing_tables();
        CryptoFixture::TearDown();
    }
};
} // namespace SdkSigningTest
