// The request signer of the KIV4-HMAC-SHA256 scheme: signs requests in their headers or presigns them into their query
// string, and hands the asymmetric variant to the common runtime's signer.
#pragma once

#include "kiv-sdk-core/auth/KIVAuthSigner.h"
#include "kiv-sdk-core/auth/KIVCredentials.h"
#include "kiv-sdk-core/utils/Array.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Kiv
{
namespace Crt
{
namespace Auth
{
class SigKiv4HttpRequestSigner;
enum class SignatureType;
} // namespace Auth
} // namespace Crt
namespace Http
{
class ServiceSpecificParameters;
} // namespace Http

namespace Auth
{
class KIVCredentialsProvider;

enum class KIVSigningAlgorithm : int32_t
{
    SIGKIV4 = 0,           // KIV4-HMAC-SHA256
    ASYMMETRIC_SIGKIV4 = 1 // signed through the common runtime
};
} // namespace Auth

namespace Client
{
class KIVAuthV4Signer : public KIVAuthSigner
{
public:
    enum class PayloadSigningPolicy : int32_t
    {
        RequestDependent = 0, // the caller's signBody decides
        Always = 1,
        Never = 2,
    };

    /// Asks a non-null provider for credentials once and discards them.
    KIVAuthV4Signer(const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider, const char* serviceName,
                    const std::string& region,
                    PayloadSigningPolicy signingPolicy = PayloadSigningPolicy::RequestDependent,
                    bool urlEscapePath = true,
                    Auth::KIVSigningAlgorithm signingAlgorithm = Auth::KIVSigningAlgorithm::SIGKIV4);
    ~KIVAuthV4Signer() override;

    /// With the signer's region and service name and signBody true.
    bool SignRequest(Http::HttpRequest& request) const override;
    bool SignRequest(Http::HttpRequest& request, bool signBody) const override;
    bool SignRequest(Http::HttpRequest& request, const char* region, bool signBody) const override;
    /// True when signed, or left unsigned for want of credentials; false when signing failed.
    bool SignRequest(Http::HttpRequest& request, const char* region, const char* serviceName,
                     bool signBody) const override;
    bool PresignRequest(Http::HttpRequest& request, long long expirationInSeconds) const override;
    bool PresignRequest(Http::HttpRequest& request, const char* region, long long expirationInSeconds) const override;
    bool PresignRequest(Http::HttpRequest& request, const char* region, const char* serviceName,
                        long long expirationInSeconds) const override;
    /// "AsymmetricSignatureV4" for the asymmetric algorithm, else "SignatureV4".
    const char* GetName() const override;

    /// The provider's credentials; the parameters are not looked at.
    virtual Auth::KIVCredentials
    GetCredentials(const std::shared_ptr<Http::ServiceSpecificParameters>& serviceSpecificParameters) const;
    /// The object-storage services, whose presigned requests carry no payload hash.
    virtual bool ServiceRequireUnsignedPayload(const std::string& serviceName) const;

protected:
    bool SignRequestWithCreds(Http::HttpRequest& request, const Auth::KIVCredentials& credentials, const char* region,
                              const char* serviceName, bool signBody) const;
    bool SignRequestWithSigKiv4a(Http::HttpRequest& request, const char* region, const char* serviceName, bool signBody,
                                 long long expirationTimeInSeconds, Crt::Auth::SignatureType signatureType) const;

    /// The 32-byte signing key; empty on failure.
    Utils::Array<unsigned char> ComputeHash(const std::string& secretKey, const std::string& simpleDate,
                                            const std::string& region, const std::string& serviceName) const;
    /// Lower-case hex SHA-256 of the body, rewound afterwards; "" on failure.
    std::string ComputePayloadHash(Http::HttpRequest& request) const;
    std::string GenerateSignature(const std::string& stringToSign, const Utils::Array<unsigned char>& key) const;
    std::string GenerateStringToSign(const std::string& dateValue, const std::string& simpleDate,
                                     const std::string& canonicalRequestHash, const std::string& region,
                                     const std::string& serviceName) const;
    /// The request's canonical headers ("name:value" lines) and the signed-header list, both in name order, without
    /// the headers of the unsigned-header set.
    void BuildCanonicalHeaders(const Http::HttpRequest& request, std::string& canonicalHeaders,
                               std::string& signedHeaders) const;

    bool m_includeSha256HashHeader = true;

private:
    /// The signature of the canonical request (the request's method, path and query lines, then the canonical headers,
    /// the signed-header list and the payload hash); "" when a hash or an HMAC fails.
    std::string SignCanonicalRequest(Http::HttpRequest& request, const std::string& canonicalHeaders,
                                     const std::string& signedHeaders, const std::string& payloadHash,
                                     const Auth::KIVCredentials& credentials, const std::string& dateValue,
                                     const std::string& simpleDate, const std::string& region,
                                     const std::string& serviceName) const;

    Auth::KIVSigningAlgorithm m_signingAlgorithm;
    std::shared_ptr<Auth::KIVCredentialsProvider> m_credentialsProvider;
    const std::string m_serviceName;
    const std::string m_region;
    const std::set<std::string> m_unsignedHeaders;
    PayloadSigningPolicy m_payloadSigningPolicy;
    bool m_urlEscapePath;
    std::shared_ptr<Crt::Auth::SigKiv4HttpRequestSigner> m_crtSigner;
};
} // namespace Client
} // namespace Kiv
