// The runtime signer's configuration and the signer that signs a runtime HTTP request with it: SigKiv4 or SigKiv4a,
// through headers or into the query string.
#pragma once

#include "kiv-crt/DateTime.h"
#include "kiv-crt/Types.h"
#include "kiv-crt/auth/Signing.h"

#include "kiv-c-auth/signing_config.h"

#include <cstdint>
#include <memory>

namespace Kiv
{
namespace Crt
{
namespace Auth
{
class Credentials;

enum class SigningAlgorithm
{
    SigKiv4 = KIV_SIGNING_ALGORITHM_V4,
    SigKiv4A = KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC,
    SigKiv4BlobraExpress = KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS,
};

enum class SignatureType
{
    HttpRequestViaHeaders = KIV_ST_HTTP_REQUEST_VIA_HEADERS,
    HttpRequestViaQueryParams = KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS,
    HttpRequestChunk = KIV_ST_HTTP_REQUEST_CHUNK,
    HttpRequestEvent = KIV_ST_HTTP_REQUEST_EVENT,
};

enum class SignedBodyHeaderType
{
    None = KIV_SBHT_NONE,
    XNrvContentSha256 = KIV_SBHT_X_NRV_CONTENT_SHA256,
};

using ShouldSignHeaderCb = kiv_should_sign_header_fn*;

class KivSigningConfig : public ISigningConfig
{
public:
    /// SigKiv4 through headers, double URI encoding and path normalisation on, the session token signed, no body
    /// header, no expiry, and the signing time set to now at millisecond precision.
    explicit KivSigningConfig(kiv_allocator* allocator = ApiAllocator());
    ~KivSigningConfig() override;
    KivSigningConfig(const KivSigningConfig&) = delete;
    KivSigningConfig& operator=(const KivSigningConfig&) = delete;

    SigningConfigType GetType() const noexcept override { return SigningConfigType::Kiv; }

    void SetSigningAlgorithm(SigningAlgorithm algorithm) noexcept;
    void SetSignatureType(SignatureType signatureType) noexcept;
    /// Region, service and signed body value are copied; the configuration points at the copies.
    void SetRegion(const String& region) noexcept;
    void SetService(const String& service) noexcept;
    void SetSigningTimepoint(const DateTime& date) noexcept;
    void SetUseDoubleUriEncode(bool useDoubleUriEncode) noexcept;
    void SetShouldNormalizeUriPath(bool shouldNormalizeUriPath) noexcept;
    void SetOmitSessionToken(bool omitSessionToken) noexcept;
    /// Headers the callback answers false for stay out of the signature.
    void SetShouldSignHeaderCallback(ShouldSignHeaderCb shouldSignHeaderCb) noexcept;
    void SetShouldSignHeaderUserData(void* userData) noexcept;
    /// A fixed payload hash; an empty value makes the runtime hash the body.
    void SetSignedBodyValue(const String& signedBodyValue) noexcept;
    void SetSignedBodyHeader(SignedBodyHeaderType signedBodyHeader) noexcept;
    void SetExpirationInSeconds(uint64_t expirationInSeconds) noexcept;
    /// Shared with the caller; an empty pointer leaves the configuration without credentials.
    void SetCredentials(const std::shared_ptr<Credentials>& credentials) noexcept;

    const std::shared_ptr<Credentials>& GetCredentials() const noexcept { return m_credentials; }
    const kiv_signing_config_kiv* GetUnderlyingHandle() const noexcept { return &m_config; }

private:
    std::shared_ptr<Credentials> m_credentials;
    kiv_signing_config_kiv m_config;
    String m_region;
    String m_service;
    String m_signedBodyValue;
};

class SigKiv4HttpRequestSigner : public IHttpRequestSigner
{
public:
    explicit SigKiv4HttpRequestSigner(kiv_allocator* allocator = ApiAllocator());
    ~SigKiv4HttpRequestSigner() override;

    /// False with KIV_ERROR_INVALID_ARGUMENT for a configuration of another kind or one without credentials, and
    /// false when the runtime refuses to start; otherwise true after the completion has received the request with the
    /// signing result applied to its message and 0, or a runtime error code.
    bool SignRequest(const std::shared_ptr<Http::HttpRequest>& request, const ISigningConfig& config,
                     const OnHttpRequestSigningComplete& completionCallback) override;
    /// Always true.
    bool IsValid() const override { return true; }

private:
    kiv_allocator* m_allocator;
};
} // namespace Auth
} // namespace Crt
} // namespace Kiv
