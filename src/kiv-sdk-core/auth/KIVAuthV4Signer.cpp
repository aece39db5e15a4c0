// The KIV4-HMAC-SHA256 signer: header signing with its payload-hash branches, presigning into the query string, the
// signing key, and the hand-over of the asymmetric variant to the runtime's signer.
#include "kiv-sdk-core/auth/KIVAuthV4Signer.h"

#include "kiv-sdk-core/auth/KIVAuthHelper.h"
#include "kiv-sdk-core/auth/KIVCredentialsProvider.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/SecretMask.h"
#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include "kiv-crt/DateTime.h"
#include "kiv-crt/auth/Credentials.h"
#include "kiv-crt/auth/Sigv4Signing.h"
#include "kiv-crt/http/HttpRequestResponse.h"

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/error.h"

#include <sstream>

namespace Kiv
{
namespace Client
{
namespace
{
const char* const V4_LOG_TAG = "KIVAuthV4Signer";
const char* const V4A_LOG_TAG = "KIVAuthSymmetricV4Signer";

constexpr char UNSIGNED_PAYLOAD[] = "UNSIGNED-PAYLOAD";
constexpr char STREAMING_UNSIGNED_PAYLOAD_TRAILER[] = "STREAMING-UNSIGNED-PAYLOAD-TRAILER";
constexpr char EMPTY_STRING_SHA256[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
constexpr char CHECKSUM_HEADER_PREFIX[] = "x-nrv-checksum-";
constexpr char SHA256_CHECKSUM_NAME[] = "sha256";
constexpr char X_NRV_SIGNED_HEADERS[] = "X-Nrv-SignedHeaders";
constexpr char X_NRV_ALGORITHM[] = "X-Nrv-Algorithm";
constexpr char X_NRV_CREDENTIAL[] = "X-Nrv-Credential";
constexpr char X_NRV_SIGNATURE[] = "X-Nrv-Signature";
constexpr char BLOBRA_SERVICE[] = "blobra";
constexpr char BLOBRA_OBJECT_RUNLET_SERVICE[] = "blobra-object-runlet";
Utils::ByteBuffer BytesOf(const std::string& text)
{
    return Utils::ByteBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

void Wipe(Utils::ByteBuffer& bytes)
{
    kiv_secure_zero(bytes.GetUnderlyingData(), bytes.GetLength());
}

void Wipe(std::string& text)
{
    kiv_secure_zero(text.data(), text.size());
}

std::string CredentialScope(const std::string& simpleDate, const std::string& region, const std::string& serviceName)
{
    return simpleDate + "/" + region + "/" + serviceName + "/" + Auth::KIVAuthHelper::KIV4_REQUEST;
}

// The runtime asks this for every header of the request: signed unless its lower-cased name is in the set.
bool ShouldSignHeader(const kiv_byte_cursor* name, void* userData)
{
    const auto* unsignedHeaders = static_cast<const std::set<std::string>*>(userData);
    std::string lowerName(reinterpret_cast<const char*>(name->ptr), name->len);
    return unsignedHeaders->count(Utils::StringUtils::ToLower(lowerName.c_str())) == 0;
}

std::string CursorText(const Crt::ByteCursor& cursor)
{
    return std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}
} // namespace

KIVAuthV4Signer::KIVAuthV4Signer(const std::shared_ptr<Auth::KIVCredentialsProvider>& credentialsProvider,
                                 const char* serviceName, const std::string& region, PayloadSigningPolicy signingPolicy,
                                 bool urlEscapePath, Auth::KIVSigningAlgorithm signingAlgorithm)
    : m_signingAlgorithm(signingAlgorithm), m_credentialsProvider(credentialsProvider), m_serviceName(serviceName),
      m_region(region), m_unsignedHeaders({Http::USER_AGENT_HEADER, Auth::KIVAuthHelper::X_NRVN_TRACE_ID}),
      m_payloadSigningPolicy(signingPolicy), m_urlEscapePath(urlEscapePath),
      m_crtSigner(std::make_shared<Crt::Auth::SigKiv4HttpRequestSigner>(Crt::ApiAllocator()))
{
    if (m_credentialsProvider)
        m_credentialsProvider->GetKIVCredentials();
}

KIVAuthV4Signer::~KIVAuthV4Signer() = default;

bool KIVAuthV4Signer::SignRequest(Http::HttpRequest& request) const
{
    return SignRequest(request, m_region.c_str(), m_serviceName.c_str(), true);
}

bool KIVAuthV4Signer::SignRequest(Http::HttpRequest& request, bool signBody) const
{
    return SignRequest(request, m_region.c_str(), m_serviceName.c_str(), signBody);
}

bool KIVAuthV4Signer::SignRequest(Http::HttpRequest& request, const char* region, bool signBody) const
{
    return SignRequest(request, region, m_serviceName.c_str(), signBody);
}

bool KIVAuthV4Signer::SignRequest(Http::HttpRequest& request, const char* region, const char* serviceName,
                                  bool signBody) const
{
    Auth::KIVCredentials credentials = GetCredentials(request.GetServiceSpecificParameters());
    return SignRequestWithCreds(request, credentials, region, serviceName, signBody);
}

bool KIVAuthV4Signer::PresignRequest(Http::HttpRequest& request, long long expirationInSeconds) const
{
    return PresignRequest(request, m_region.c_str(), expirationInSeconds);
}

bool KIVAuthV4Signer::PresignRequest(Http::HttpRequest& request, const char* region,
                                     long long expirationInSeconds) const
{
    return PresignRequest(request, region, m_serviceName.c_str(), expirationInSeconds);
}

const char* KIVAuthV4Signer::GetName() const
{
    return m_signingAlgorithm == Auth::KIVSigningAlgorithm::ASYMMETRIC_SIGKIV4 ? Auth::ASYMMETRIC_SIGKIV4_SIGNER
                                                                               : Auth::SIGKIV4_SIGNER;
}

Auth::KIVCredentials KIVAuthV4Signer::GetCredentials(
    const std::shared_ptr<Http::ServiceSpecificParameters>& /*serviceSpecificParameters*/) const
{
    // A signer made without a provider signs nothing: its requests go out anonymously.
    if (!m_credentialsProvider)
        return Auth::KIVCredentials();
    return m_credentialsProvider->GetKIVCredentials();
}

bool KIVAuthV4Signer::ServiceRequireUnsignedPayload(const std::string& serviceName) const
{
    return serviceName == BLOBRA_SERVICE || serviceName == BLOBRA_OBJECT_RUNLET_SERVICE;
}

bool KIVAuthV4Signer::SignRequestWithCreds(Http::HttpRequest& request, const Auth::KIVCredentials& credentials,
                                           const char* region, const char* serviceName, bool signBody) const
{
    const std::string signerRegion = region != nullptr ? region : m_region;
    const std::string signerServiceName = serviceName != nullptr ? serviceName : m_serviceName;
    if (credentials.GetKIVAccessKeyId().empty() || credentials.GetKIVSecretKey().empty())
        return true;

    request.SetSigningAccessKey(credentials.GetKIVAccessKeyId());
    request.SetSigningRegion(signerRegion);
    std::string payloadHash(UNSIGNED_PAYLOAD);
    if (m_payloadSigningPolicy == PayloadSigningPolicy::Never)
        signBody = false;
    else if (m_payloadSigningPolicy == PayloadSigningPolicy::Always)
        signBody = true;

    if (m_signingAlgorithm == Auth::KIVSigningAlgorithm::ASYMMETRIC_SIGKIV4)
        return SignRequestWithSigKiv4a(request, signerRegion.c_str(), signerServiceName.c_str(), signBody, 0,
                                       Crt::Auth::SignatureType::HttpRequestViaHeaders);

    const std::string& sessionToken = credentials.GetSessionToken();
    if (!sessionToken.empty())
        request.SetHeaderValue(Http::KIV_SECURITY_TOKEN, sessionToken);

    const Http::RequestHash& requestHash = request.GetRequestHash();
    const std::string checksumName = CHECKSUM_HEADER_PREFIX + requestHash.first;
    if (!signBody && request.GetUri().GetScheme() == Http::Scheme::HTTPS)
    {
        KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Note: Http payloads are not being signed. signPayloads="
                                            << signBody << " http scheme="
                                            << Http::SchemeMapper::ToString(request.GetUri().GetScheme()));
        if (requestHash.second != nullptr)
        {
            payloadHash = STREAMING_UNSIGNED_PAYLOAD_TRAILER;
            request.DeleteHeader(checksumName.c_str());
            request.SetHeaderValue(Http::KIV_TRAILER_HEADER, checksumName);
            request.SetHeaderValue(Http::TRANSFER_ENCODING_HEADER, Http::CHUNKED_VALUE);
            if (request.HasHeader(Http::CONTENT_ENCODING_HEADER))
                request.SetHeaderValue(Http::CONTENT_ENCODING_HEADER,
                                       std::string(Http::KIV_CHUNKED_VALUE) + "," +
                                           request.GetHeaderValue(Http::CONTENT_ENCODING_HEADER));
            else
                request.SetHeaderValue(Http::CONTENT_ENCODING_HEADER, Http::KIV_CHUNKED_VALUE);
            if (request.HasHeader(Http::CONTENT_LENGTH_HEADER))
            {
                request.SetHeaderValue(Http::DECODED_CONTENT_LENGTH_HEADER,
                                       request.GetHeaderValue(Http::CONTENT_LENGTH_HEADER));
                request.DeleteHeader(Http::CONTENT_LENGTH_HEADER);
            }
        }
    }
    else
    {
        payloadHash = ComputePayloadHash(request);
        if (payloadHash.empty())
            return false;
        if (requestHash.second != nullptr && !request.HasHeader(checksumName.c_str()))
        {
            Utils::ByteBuffer checksum;
            if (requestHash.first == SHA256_CHECKSUM_NAME)
                checksum = Utils::HashingUtils::HexDecode(payloadHash);
            else if (request.GetContentBody())
                checksum = requestHash.second->Calculate(*request.GetContentBody()).GetResult();
            else
                checksum = requestHash.second->Calculate(std::string()).GetResult();
            request.SetHeaderValue(checksumName, Utils::HashingUtils::Base64Encode(checksum));
            request.SetRequestHash("", nullptr);
        }
    }

    if (m_includeSha256HashHeader)
        request.SetHeaderValue(Auth::KIVAuthHelper::X_NRV_CONTENT_SHA256, payloadHash);

    Utils::DateTime now = GetSigningTimestamp();
    const std::string dateHeaderValue = now.ToGmtString(Utils::DateFormat::ISO_8601_BASIC);
    request.SetHeaderValue(Http::KIV_DATE_HEADER, dateHeaderValue);

    std::string canonicalHeaders;
    std::string signedHeaders;
    BuildCanonicalHeaders(request, canonicalHeaders, signedHeaders);
    KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Canonical Header String: " << Http::MaskSecrets(canonicalHeaders));
    KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Signed Headers value:" << signedHeaders);

    const std::string simpleDate = now.ToGmtString(Auth::KIVAuthHelper::SIMPLE_DATE_FORMAT_STR);
    const std::string signature =
        SignCanonicalRequest(request, canonicalHeaders, signedHeaders, payloadHash, credentials, dateHeaderValue,
                             simpleDate, signerRegion, signerServiceName);
    // A request with an empty signature would only be refused by the service; the attempt fails here instead.
    if (signature.empty())
        return false;

    std::ostringstream authorization;
    authorization << Auth::KIVAuthHelper::KIV_HMAC_SHA256 << " " << Auth::KIVAuthHelper::CREDENTIAL
                  << Auth::KIVAuthHelper::EQ << credentials.GetKIVAccessKeyId() << "/"
                  << CredentialScope(simpleDate, signerRegion, signerServiceName) << ", "
                  << Auth::KIVAuthHelper::SIGNED_HEADERS << Auth::KIVAuthHelper::EQ << signedHeaders << ", "
                  << Auth::SIGNATURE << Auth::KIVAuthHelper::EQ;
    KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Signing request with: " << authorization.str() << Http::SECRET_MASK);
    authorization << signature;
    request.SetHeaderValue(Http::KIV_AUTHORIZATION_HEADER, authorization.str());
    return true;
}

bool KIVAuthV4Signer::PresignRequest(Http::HttpRequest& request, const char* region, const char* serviceName,
                                     long long expirationInSeconds) const
{
    const std::string signerRegion = region != nullptr ? region : m_region;
    const std::string signerServiceName = serviceName != nullptr ? serviceName : m_serviceName;
    Auth::KIVCredentials credentials = GetCredentials(request.GetServiceSpecificParameters());
    if (credentials.GetKIVAccessKeyId().empty() || credentials.GetKIVSecretKey().empty())
        return true;

    if (m_signingAlgorithm == Auth::KIVSigningAlgorithm::ASYMMETRIC_SIGKIV4)
        return SignRequestWithSigKiv4a(request, signerRegion.c_str(), signerServiceName.c_str(), false,
                                       expirationInSeconds, Crt::Auth::SignatureType::HttpRequestViaQueryParams);

    Http::URI& uri = request.GetUri();
    uri.AddQueryStringParameter(Http::X_NRV_EXPIRES_HEADER, std::to_string(expirationInSeconds));
    const std::string& sessionToken = credentials.GetSessionToken();
    if (!sessionToken.empty())
        uri.AddQueryStringParameter(Http::KIV_SECURITY_TOKEN, sessionToken);
    Utils::DateTime now = GetSigningTimestamp();
    const std::string dateQueryValue = now.ToGmtString(Utils::DateFormat::ISO_8601_BASIC);
    uri.AddQueryStringParameter(Http::KIV_DATE_HEADER, dateQueryValue);

    std::string canonicalHeaders;
    std::string signedHeaders;
    BuildCanonicalHeaders(request, canonicalHeaders, signedHeaders);
    KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Canonical Header String: " << Http::MaskSecrets(canonicalHeaders));
    uri.AddQueryStringParameter(X_NRV_SIGNED_HEADERS, signedHeaders);
    KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Signed Headers value: " << signedHeaders);

    const std::string simpleDate = now.ToGmtString(Auth::KIVAuthHelper::SIMPLE_DATE_FORMAT_STR);
    uri.AddQueryStringParameter(X_NRV_ALGORITHM, Auth::KIVAuthHelper::KIV_HMAC_SHA256);
    uri.AddQueryStringParameter(X_NRV_CREDENTIAL, credentials.GetKIVAccessKeyId() + "/" +
                                                      CredentialScope(simpleDate, signerRegion, signerServiceName));
    request.SetSigningAccessKey(credentials.GetKIVAccessKeyId());
    request.SetSigningRegion(signerRegion);

    const std::string signature =
        SignCanonicalRequest(request, canonicalHeaders, signedHeaders,
                             ServiceRequireUnsignedPayload(signerServiceName) ? UNSIGNED_PAYLOAD : EMPTY_STRING_SHA256,
                             credentials, dateQueryValue, simpleDate, signerRegion, signerServiceName);
    if (signature.empty())
        return false;
    uri.AddQueryStringParameter(X_NRV_SIGNATURE, signature);
    return true;
}

std::string KIVAuthV4Signer::SignCanonicalRequest(Http::HttpRequest& request, const std::string& canonicalHeaders,
                                                  const std::string& signedHeaders, const std::string& payloadHash,
                                                  const Auth::KIVCredentials& credentials, const std::string& dateValue,
                                                  const std::string& simpleDate, const std::string& region,
                                                  const std::string& serviceName) const
{
    std::string canonicalRequest = Auth::KIVAuthHelper::CanonicalizeRequestSigningString(request, m_urlEscapePath);
    canonicalRequest.append(canonicalHeaders).append(Auth::KIVAuthHelper::NEWLINE);
    canonicalRequest.append(signedHeaders).append(Auth::KIVAuthHelper::NEWLINE).append(payloadHash);
    const std::string maskedRequest = Http::MaskSecrets(canonicalRequest);
    KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Canonical Request String: " << maskedRequest);

    Utils::ByteBuffer canonicalRequestDigest = Utils::HashingUtils::CalculateSHA256(canonicalRequest);
    if (canonicalRequestDigest.GetLength() == 0)
    {
        KIV_LOGSTREAM_ERROR(V4_LOG_TAG, "Failed to hash (sha256) request string");
        KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "The request string is: \"" << maskedRequest << "\"");
        return "";
    }
    const std::string stringToSign = GenerateStringToSign(
        dateValue, simpleDate, Utils::HashingUtils::HexEncode(canonicalRequestDigest), region, serviceName);
    Utils::ByteBuffer signingKey = ComputeHash(credentials.GetKIVSecretKey(), simpleDate, region, serviceName);
    std::string signature = GenerateSignature(stringToSign, signingKey);
    Wipe(signingKey);
    return signature;
}

void KIVAuthV4Signer::BuildCanonicalHeaders(const Http::HttpRequest& request, std::string& canonicalHeaders,
                                            std::string& signedHeaders) const
{
    canonicalHeaders.clear();
    signedHeaders.clear();
    for (const auto& [name, value] : Auth::KIVAuthHelper::CanonicalizeHeaders(request.GetHeaders()))
    {
        if (m_unsignedHeaders.count(Utils::StringUtils::ToLower(name.c_str())) != 0)
            continue;
        canonicalHeaders.append(name).append(":").append(value).append(Auth::KIVAuthHelper::NEWLINE);
        signedHeaders.append(name).append(";");
    }
    if (!signedHeaders.empty())
        signedHeaders.pop_back();
}

Utils::Array<unsigned char> KIVAuthV4Signer::ComputeHash(const std::string& secretKey, const std::string& simpleDate,
                                                         const std::string& region,
                                                         const std::string& serviceName) const
{
    std::string signingKeyText(Auth::KIVAuthHelper::SIGNING_KEY);
    signingKeyText.append(secretKey);
    Utils::ByteBuffer secret = BytesOf(signingKeyText);
    Wipe(signingKeyText);
    Utils::ByteBuffer kDate = Utils::HashingUtils::CalculateSHA256HMAC(BytesOf(simpleDate), secret);
    Wipe(secret);
    if (kDate.GetLength() == 0)
    {
        KIV_LOGSTREAM_ERROR(V4_LOG_TAG, "Failed to HMAC (SHA256) date string \"" << simpleDate << "\"");
        return Utils::ByteBuffer();
    }
    Utils::ByteBuffer kRegion = Utils::HashingUtils::CalculateSHA256HMAC(BytesOf(region), kDate);
    Wipe(kDate);
    if (kRegion.GetLength() == 0)
    {
        KIV_LOGSTREAM_ERROR(V4_LOG_TAG, "Failed to HMAC (SHA256) region string \"" << region << "\"");
        return Utils::ByteBuffer();
    }
    Utils::ByteBuffer kService = Utils::HashingUtils::CalculateSHA256HMAC(BytesOf(serviceName), kRegion);
    Wipe(kRegion);
    if (kService.GetLength() == 0)
    {
        KIV_LOGSTREAM_ERROR(V4_LOG_TAG, "Failed to HMAC (SHA256) service string \"" << serviceName << "\"");
        return Utils::ByteBuffer();
    }
    Utils::ByteBuffer kSigning =
        Utils::HashingUtils::CalculateSHA256HMAC(BytesOf(Auth::KIVAuthHelper::KIV4_REQUEST), kService);
    Wipe(kService);
    if (kSigning.GetLength() == 0)
    {
        KIV_LOGSTREAM_ERROR(V4_LOG_TAG, "Unable to HMAC (SHA256) request string");
        KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "The request string is: \"" << Auth::KIVAuthHelper::KIV4_REQUEST << "\"");
        return Utils::ByteBuffer();
    }
    return kSigning;
}

std::string KIVAuthV4Signer::ComputePayloadHash(Http::HttpRequest& request) const
{
    const std::shared_ptr<std::iostream>& body = request.GetContentBody();
    if (!body)
    {
        KIV_LOGSTREAM_DEBUG(V4_LOG_TAG,
                            "Using cached empty string sha256 " << EMPTY_STRING_SHA256 << " because payload is empty.");
        return EMPTY_STRING_SHA256;
    }
    Utils::ByteBuffer digest = Utils::HashingUtils::CalculateSHA256(*body);
    body->clear();
    body->seekg(0);
    if (digest.GetLength() == 0)
    {
        KIV_LOGSTREAM_ERROR(V4_LOG_TAG, "Unable to hash (sha256) request body");
        return "";
    }
    std::string payloadHash = Utils::HashingUtils::HexEncode(digest);
    KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Calculated sha256 " << payloadHash << " for payload.");
    return payloadHash;
}

std::string KIVAuthV4Signer::GenerateStringToSign(const std::string& dateValue, const std::string& simpleDate,
                                                  const std::string& canonicalRequestHash, const std::string& region,
                                                  const std::string& serviceName) const
{
    std::string stringToSign(Auth::KIVAuthHelper::KIV_HMAC_SHA256);
    stringToSign.append(Auth::KIVAuthHelper::NEWLINE).append(dateValue).append(Auth::KIVAuthHelper::NEWLINE);
    stringToSign.append(CredentialScope(simpleDate, region, serviceName)).append(Auth::KIVAuthHelper::NEWLINE);
    return stringToSign.append(canonicalRequestHash);
}

std::string KIVAuthV4Signer::GenerateSignature(const std::string& stringToSign,
                                               const Utils::Array<unsigned char>& key) const
{
    KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Final String to sign: " << stringToSign);
    Utils::ByteBuffer hashResult = Utils::HashingUtils::CalculateSHA256HMAC(BytesOf(stringToSign), key);
    if (hashResult.GetLength() == 0)
    {
        KIV_LOGSTREAM_ERROR(V4_LOG_TAG, "Unable to hmac (sha256) final string");
        KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "The final string is: \"" << stringToSign << "\"");
        return "";
    }
    // The signature stays out of the log: with it a reader could replay the request.
    KIV_LOGSTREAM_DEBUG(V4_LOG_TAG, "Final computed signing hash: " << Http::SECRET_MASK);
    return Utils::HashingUtils::HexEncode(hashResult);
}

bool KIVAuthV4Signer::SignRequestWithSigKiv4a(Http::HttpRequest& request, const char* region, const char* serviceName,
                                              bool signBody, long long expirationTimeInSeconds,
                                              Crt::Auth::SignatureType signatureType) const
{
    Auth::KIVCredentials credentials = GetCredentials(request.GetServiceSpecificParameters());
    auto crtCredentials = std::make_shared<Crt::Auth::Credentials>(
        Crt::ByteCursorFromCString(credentials.GetKIVAccessKeyId().c_str()),
        Crt::ByteCursorFromCString(credentials.GetKIVSecretKey().c_str()),
        Crt::ByteCursorFromCString(credentials.GetSessionToken().c_str()),
        static_cast<uint64_t>(credentials.GetExpiration().Seconds()), Crt::ApiAllocator());

    Crt::Auth::KivSigningConfig config(Crt::ApiAllocator());
    config.SetSigningAlgorithm(Crt::Auth::SigningAlgorithm::SigKiv4A);
    config.SetSignatureType(signatureType);
    config.SetRegion(Crt::String(region, Crt::StlAllocator<char>(Crt::ApiAllocator())));
    config.SetService(Crt::String(serviceName, Crt::StlAllocator<char>(Crt::ApiAllocator())));
    config.SetSigningTimepoint(Crt::DateTime(GetSigningTimestamp().UnderlyingTimestamp()));
    config.SetUseDoubleUriEncode(m_urlEscapePath);
    config.SetShouldNormalizeUriPath(true);
    config.SetOmitSessionToken(false);
    config.SetShouldSignHeaderCallback(ShouldSignHeader);
    config.SetShouldSignHeaderUserData(const_cast<std::set<std::string>*>(&m_unsignedHeaders));

    const Crt::StlAllocator<char> textAllocator(Crt::ApiAllocator());
    if (signatureType == Crt::Auth::SignatureType::HttpRequestViaHeaders)
    {
        if (!signBody && request.GetUri().GetScheme() == Http::Scheme::HTTPS)
        {
            KIV_LOGSTREAM_DEBUG(V4A_LOG_TAG, "Note: Http payloads are not being signed. signPayloads="
                                                 << signBody << " http scheme="
                                                 << Http::SchemeMapper::ToString(request.GetUri().GetScheme()));
            config.SetSignedBodyValue(Crt::String(UNSIGNED_PAYLOAD, textAllocator));
        }
        else if (request.GetContentBody())
            config.SetSignedBodyValue(Crt::String(textAllocator));
        else
        {
            KIV_LOGSTREAM_DEBUG(V4A_LOG_TAG, "Using cached empty string sha256 " << EMPTY_STRING_SHA256
                                                                                 << " because payload is empty.");
            config.SetSignedBodyValue(Crt::String(EMPTY_STRING_SHA256, textAllocator));
        }
        config.SetSignedBodyHeader(m_includeSha256HashHeader ? Crt::Auth::SignedBodyHeaderType::XNrvContentSha256
                                                             : Crt::Auth::SignedBodyHeaderType::None);
    }
    else if (signatureType == Crt::Auth::SignatureType::HttpRequestViaQueryParams)
    {
        config.SetSignedBodyValue(Crt::String(
            ServiceRequireUnsignedPayload(serviceName) ? UNSIGNED_PAYLOAD : EMPTY_STRING_SHA256, textAllocator));
    }
    else
    {
        KIV_LOGSTREAM_ERROR(V4A_LOG_TAG, "The signature type should be either \"HttpRequestViaHeaders\" or "
                                         "\"HttpRequestViaQueryParams\"");
        return false;
    }
    config.SetExpirationInSeconds(static_cast<uint64_t>(expirationTimeInSeconds));
    config.SetCredentials(crtCredentials);

    std::shared_ptr<Crt::Http::HttpRequest> crtRequest = request.ToCrtHttpRequest();
    bool success = true;
    auto onSigned = [&](const std::shared_ptr<Crt::Http::HttpRequest>& signedRequest, int errorCode)
    {
        if (errorCode != 0)
        {
            KIV_LOGSTREAM_ERROR(V4A_LOG_TAG,
                                "Encountered internal error during signing process with KIV signature version 4 "
                                "(Asymmetric):"
                                    << kiv_error_str(errorCode));
            success = false;
            return;
        }
        if (signatureType == Crt::Auth::SignatureType::HttpRequestViaHeaders)
        {
            for (size_t i = 0; i < signedRequest->GetHeaderCount(); ++i)
            {
                Crt::Optional<Crt::Http::HttpHeader> header = signedRequest->GetHeader(i);
                request.SetHeaderValue(CursorText(header->name), CursorText(header->value));
            }
        }
        else
        {
            Http::URI signedUri(CursorText(signedRequest->GetPath().value_or(Crt::ByteCursor{})));
            request.GetUri().SetQueryString(signedUri.GetQueryString());
        }
    };
    if (!m_crtSigner->SignRequest(crtRequest, config, onSigned))
        return false;
    return success;
}
} // namespace Client
} // namespace Kiv
