// The runtime signer's configuration and request signer wrappers.
#include "kiv-crt/auth/Sigv4Signing.h"

#include "kiv-crt/auth/Credentials.h"
#include "kiv-crt/http/HttpRequestResponse.h"

#include "kiv-c-auth/signable.h"
#include "kiv-c-auth/signing.h"
#include "kiv-c-common/error.h"

#include <new>

namespace Kiv
{
namespace Crt
{
namespace Auth
{
// Collects signing settings in a runtime struct and signs HTTP requests with them. The setters
// write straight into that struct; strings and credentials are also held by the configuration
// object, because the struct refers to them by cursor or raw handle. SignRequest checks the
// configuration, wraps the request's message in a signable and hands both to the runtime together
// with a heap record. The runtime's completion applies the result to the message, reports to the
// caller's completion and frees the record. Credentials have to be set before SignRequest, which
// refuses a configuration without them.
ISigningConfig::~ISigningConfig() = default;

IHttpRequestSigner::~IHttpRequestSigner() = default;

// Value-initialising m_config clears what the body leaves alone: the header callback, its user
// data and the credentials start null, and region, service and signed body value start as empty
// cursors.
KivSigningConfig::KivSigningConfig(kiv_allocator* allocator)
    : m_config(), m_region(StlAllocator<char>(allocator)), m_service(StlAllocator<char>(allocator)),
      m_signedBodyValue(StlAllocator<char>(allocator))
{
    // SignRequest passes this struct on as a pointer to its base type, so this tag has to match
    // the real layout.
    m_config.config_type = KIV_SIGNING_CONFIG_KIV;
    m_config.algorithm = KIV_SIGNING_ALGORITHM_V4;
    m_config.signature_type = KIV_ST_HTTP_REQUEST_VIA_HEADERS;
    m_config.flags.use_double_uri_encode = 1;
    m_config.flags.should_normalize_uri_path = 1;
    m_config.flags.omit_session_token = 0;
    m_config.signed_body_header = KIV_SBHT_NONE;
    m_config.expiration_in_seconds = 0;
    SetSigningTimepoint(DateTime::Now());
}

KivSigningConfig::~KivSigningConfig() = default;

void KivSigningConfig::SetSigningAlgorithm(SigningAlgorithm algorithm) noexcept
{
    m_config.algorithm = static_cast<kiv_signing_algorithm>(algorithm);
}

void KivSigningConfig::SetSignatureType(SignatureType signatureType) noexcept
{
    m_config.signature_type = static_cast<kiv_signature_type>(signatureType);
}

void KivSigningConfig::SetRegion(const String& region) noexcept
{
    m_region = region;
    // Taken after the assignment, which can move the string's characters; an earlier cursor could
    // point at released storage. Service and signed body value keep the same order.
    m_config.region = ByteCursorFromString(m_region);
}

void KivSigningConfig::SetService(const String& service) noexcept
{
    m_service = service;
    m_config.service = ByteCursorFromString(m_service);
}

void KivSigningConfig::SetSigningTimepoint(const DateTime& date) noexcept
{
    kiv_date_time_init_epoch_millis(&m_config.date, date.Millis());
}

void KivSigningConfig::SetUseDoubleUriEncode(bool useDoubleUriEncode) noexcept
{
    m_config.flags.use_double_uri_encode = useDoubleUriEncode ? 1 : 0;
}

void KivSigningConfig::SetShouldNormalizeUriPath(bool shouldNormalizeUriPath) noexcept
{
    m_config.flags.should_normalize_uri_path = shouldNormalizeUriPath ? 1 : 0;
}

void KivSigningConfig::SetOmitSessionToken(bool omitSessionToken) noexcept
{
    m_config.flags.omit_session_token = omitSessionToken ? 1 : 0;
}

void KivSigningConfig::SetShouldSignHeaderCallback(ShouldSignHeaderCb shouldSignHeaderCb) noexcept
{
    m_config.should_sign_header = shouldSignHeaderCb;
}

void KivSigningConfig::SetShouldSignHeaderUserData(void* userData) noexcept
{
    m_config.should_sign_header_ud = userData;
}

void KivSigningConfig::SetSignedBodyValue(const String& signedBodyValue) noexcept
{
    m_signedBodyValue = signedBodyValue;
    m_config.signed_body_value = ByteCursorFromString(m_signedBodyValue);
}

void KivSigningConfig::SetSignedBodyHeader(SignedBodyHeaderType signedBodyHeader) noexcept
{
    m_config.signed_body_header = static_cast<kiv_signed_body_header_type>(signedBodyHeader);
}

void KivSigningConfig::SetExpirationInSeconds(uint64_t expirationInSeconds) noexcept
{
    m_config.expiration_in_seconds = expirationInSeconds;
}

void KivSigningConfig::SetCredentials(const std::shared_ptr<Credentials>& credentials) noexcept
{
    m_credentials = credentials;
    // The struct holds a bare handle, so m_credentials keeps its owner alive; both change
    // together, and an empty pointer clears both.
    m_config.credentials = credentials ? credentials->GetUnderlyingHandle() : nullptr;
}

namespace
{
// One signing's data, alive from SignRequest until the runtime's completion has run.
struct HttpSignerCallbackData
{
    kiv_allocator* allocator;
    kiv_signable* signable;
    OnHttpRequestSigningComplete onRequestSigningComplete;
    std::shared_ptr<Http::HttpRequest> request;
};

void DestroyCallbackData(HttpSignerCallbackData* data)
{
    // The allocator is read out first because the record that stores it is about to be destroyed.
    // The signable goes before the record, whose shared pointer keeps the request's message alive
    // until then.
    kiv_allocator* allocator = data->allocator;
    kiv_signable_destroy(data->signable);
    data->~HttpSignerCallbackData();
    kiv_mem_release(allocator, data);
}

void OnSigningComplete(kiv_signing_result* result, int errorCode, void* userData)
{
    auto* data = static_cast<HttpSignerCallbackData*>(userData);
    // Each branch calls the completion once: with the signing error, with 0 after the result was
    // applied, or with the error of applying it.
    if (errorCode != 0)
        data->onRequestSigningComplete(data->request, errorCode);
    else if (kiv_apply_signing_result_to_http_request(data->request->GetUnderlyingMessage(), data->allocator, result) ==
             KIV_OP_SUCCESS)
        data->onRequestSigningComplete(data->request, 0);
    else
        data->onRequestSigningComplete(data->request, kiv_last_error());
    // Comes last, since the branches above still use the callback and the request stored in the
    // record.
    DestroyCallbackData(data);
}
} // namespace

SigKiv4HttpRequestSigner::SigKiv4HttpRequestSigner(kiv_allocator* allocator) : m_allocator(allocator) {}

SigKiv4HttpRequestSigner::~SigKiv4HttpRequestSigner() = default;

bool SigKiv4HttpRequestSigner::SignRequest(const std::shared_ptr<Http::HttpRequest>& request,
                                           const ISigningConfig& config,
                                           const OnHttpRequestSigningComplete& completionCallback)
{
    if (config.GetType() != SigningConfigType::Kiv)
    {
        kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        return false;
    }
    // The cast is unchecked and relies on the type test above: a class that reports Kiv has to be
    // a KivSigningConfig.
    const auto& kivConfig = static_cast<const KivSigningConfig&>(config);
    if (!kivConfig.GetCredentials() || !*kivConfig.GetCredentials())
    {
        kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        return false;
    }

    kiv_signable* signable = kiv_signable_new_http_request(m_allocator, request->GetUnderlyingMessage());
    if (signable == nullptr)
        return false;
    void* memory = kiv_mem_acquire(m_allocator, sizeof(HttpSignerCallbackData));
    // The record copies the callback and shares the request, so the caller may drop its own after
    // SignRequest returns.
    auto* data = new (memory) HttpSignerCallbackData{m_allocator, signable, completionCallback, request};
    const auto* baseConfig = reinterpret_cast<const kiv_signing_config_base*>(kivConfig.GetUnderlyingHandle());
    if (kiv_sign_request_kiv(m_allocator, signable, baseConfig, OnSigningComplete, data) != KIV_OP_SUCCESS)
    {
        // When the start fails, the record and its signable are freed here and the caller's
        // completion is not called. After a successful start OnSigningComplete frees them, so the
        // record must not be touched past this block.
        DestroyCallbackData(data);
        return false;
    }
    return true;
}
} // namespace Auth
} // namespace Crt
} // namespace Kiv
