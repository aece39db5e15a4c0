// Request checksums before signing and response checksum validation before parsing.
#include "kiv-sdk-core/tamsel/client/ChecksumInterceptor.h"

#include "kiv-sdk-core/NorviaWebServiceRequest.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/http/ServiceSpecificParameters.h"
#include "kiv-sdk-core/tamsel/interceptor/InterceptorContext.h"
#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/StringUtils.h"
#include "kiv-sdk-core/utils/crypto/Factories.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"
#include "kiv-sdk-core/utils/crypto/PrecalculatedHash.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <sstream>
#include <string_view>

namespace tamsel
{
namespace client
{
namespace
{
// Adds checksums to outgoing requests and checks those of responses. Before signing, one algorithm
// is chosen for the request, and its checksum is set as a header or, for a streamed body, attached
// as a hash object. The same step registers the hashes that the response may be validated with.
// Before deserialization, those hashes are read back from the request and compared with the
// response's checksum headers. The HTTP request is thus what carries state from the first step to
// the second.
constexpr char kChecksumTag[] = "KivTamselClientChecksums";
constexpr char kChecksumHeaderPrefix[] = "x-nrv-checksum-";

using CoreError = Kiv::Client::KIVError<Kiv::Client::CoreErrors>;
using HashFactoryFunction = std::shared_ptr<Kiv::Utils::Crypto::Hash> (*)();

// One row of the algorithm table. The name is both the lookup key and, except for md5, the ending
// of the checksum header's name.
struct ChecksumAlgorithm
{
    std::string_view name;
    bool request;  // a request may ask for it
    bool response; // a response may be validated with it
    HashFactoryFunction create;
};

constexpr ChecksumAlgorithm kAlgorithms[] = {
#define CHECKSUM_ALGORITHM(NAME, REQUEST, RESPONSE, FACTORY) {NAME, REQUEST, RESPONSE, &Kiv::Utils::Crypto::FACTORY},
#include "kiv-sdk-core/tamsel/client/ChecksumAlgorithms.def"
};
static_assert(sizeof(kAlgorithms) / sizeof(kAlgorithms[0]) == 5, "five checksum algorithms");

// The comparison is exact and case-sensitive, and an unknown name gives null. The pointer refers
// to the static table, so nobody frees it.
const ChecksumAlgorithm* FindAlgorithm(const std::string& name)
{
    for (const ChecksumAlgorithm& algorithm : kAlgorithms)
        if (algorithm.name == name)
            return &algorithm;
    return nullptr;
}

/// Base64 of the digest of the request's whole body.
std::string BodyDigest(const ChecksumAlgorithm& algorithm, const Kiv::NorviaWebServiceRequest& request)
{
    auto body = ChecksumInterceptor::GetBodyStream(request);
    auto hash = algorithm.create();
    auto result = hash->Calculate(*body);
    // Hashing moves the read position of the request's own stream, so it is put back to the start
    // for whoever reads the body next. The state is cleared first because seekg does nothing while
    // the fail bit is set.
    body->clear();
    body->seekg(0);
    return Kiv::Utils::HashingUtils::Base64Encode(result.GetResult());
}
} // namespace

ChecksumInterceptor::~ChecksumInterceptor() = default;

// A request without a body gets a new empty stream, so BodyDigest can always dereference the
// result and hashes zero bytes. Otherwise the request's own stream is returned, not a copy, and
// reading it moves its position.
std::shared_ptr<std::iostream> ChecksumInterceptor::GetBodyStream(const Kiv::NorviaWebServiceRequest& request)
{
    auto body = request.GetBody();
    if (body)
        return body;
    return std::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
}

// Only a missing HTTP request ends in an error. An algorithm that is not supported is logged, and
// the request goes on without that checksum.
interceptor::ModifyRequestOutcome ChecksumInterceptor::ModifyBeforeSigning(interceptor::InterceptorContext& context)
{
    auto httpRequest = context.GetTransmitRequest();
    if (!httpRequest)
        return CoreError(Kiv::Client::CoreErrors::VALIDATION, "ValidationErrorException",
                         "Checksum request validation missing request", false);
    const Kiv::NorviaWebServiceRequest& request = context.GetModeledRequest();

    std::string name = Kiv::Utils::StringUtils::ToLower(request.GetChecksumAlgorithmName().c_str());
    bool disabled = false;
    if (auto parameters = request.GetServiceSpecificParameters())
    {
        // The override replaces the name the request gave and is used as it stands, so an empty
        // override means no request checksum.
        auto found = parameters->parameterMap.find("overrideChecksum");
        if (found != parameters->parameterMap.end())
            name = found->second;
        // The presence of the key is enough; its value is not read. It turns off the request
        // checksum only, and the response hashes below are still registered.
        disabled = parameters->parameterMap.count("overrideChecksumDisable") != 0;
    }

    if (!name.empty() && !disabled)
    {
        const std::string header = kChecksumHeaderPrefix + name;
        Kiv::Http::HeaderValueCollection headers = request.GetHeaders();
        auto present = headers.find(header);
        const bool streaming = request.IsStreaming();
        // A checksum the caller already supplied is passed on instead of being computed again. For
        // a streamed body it is wrapped as a hash object, so that both streaming cases hand the
        // request a hash under the algorithm's name.
        if (present != headers.end())
        {
            if (streaming)
                httpRequest->SetRequestHash(name,
                                            std::make_shared<Kiv::Utils::Crypto::PrecalculatedHash>(present->second));
            else
                httpRequest->SetHeaderValue(header, present->second);
        }
        else
        {
            const ChecksumAlgorithm* algorithm = FindAlgorithm(name);
            // An MD5 the request already carries falls through to the unsupported case.
            if (algorithm && algorithm->name == "md5" && headers.count(CHECKSUM_CONTENT_MD5_HEADER) != 0)
                algorithm = nullptr;
            // The order of the cases matters: md5 comes before the streaming test, so its digest
            // is computed here from the whole body even for a streamed request, and it goes into
            // its own header. For other algorithms a streamed body is not read here; the request
            // receives a fresh hash object instead.
            if (algorithm == nullptr)
                KIV_LOGSTREAM_WARN(kChecksumTag, "Checksum algorithm: " << name << " is not supported by SDK.");
            else if (algorithm->name == "md5")
                httpRequest->SetHeaderValue(CHECKSUM_CONTENT_MD5_HEADER, BodyDigest(*algorithm, request));
            else if (streaming)
                httpRequest->SetRequestHash(name, algorithm->create());
            else
                httpRequest->SetHeaderValue(header, BodyDigest(*algorithm, request));
        }
    }

    if (request.ShouldValidateResponseChecksum())
    {
        for (const std::string& responseName : request.GetResponseChecksumAlgorithmNames())
        {
            // The lowered name is also the key under which the hash is stored, and
            // ModifyBeforeDeserialization builds the response header's name from it.
            std::string lowered = Kiv::Utils::StringUtils::ToLower(responseName.c_str());
            const ChecksumAlgorithm* algorithm = FindAlgorithm(lowered);
            if (algorithm && algorithm->response)
                httpRequest->AddResponseValidationHash(lowered, algorithm->create());
            else
                KIV_LOGSTREAM_WARN(kChecksumTag,
                                   "Checksum algorithm: " << lowered
                                                          << " is not supported in validating response body yet.");
        }
    }
    return httpRequest;
}

interceptor::ModifyResponseOutcome
ChecksumInterceptor::ModifyBeforeDeserialization(interceptor::InterceptorContext& context)
{
    auto httpRequest = context.GetTransmitRequest();
    auto httpResponse = context.GetTransmitResponse();
    if (!httpRequest || !httpResponse)
        return CoreError(Kiv::Client::CoreErrors::VALIDATION, "ValidationErrorException",
                         "Checksum response validation missing request or response", false);

    // The first hash whose header is present decides the outcome. With three hashes and a response
    // that carries only the second one's header, the first is skipped, the second is compared and
    // the third is not looked at.
    for (const auto& [name, hash] : httpRequest->GetResponseValidationHashes())
    {
        const std::string header = kChecksumHeaderPrefix + name;
        if (!httpResponse->HasHeader(header.c_str()))
            continue;
        // Nothing in this function feeds the hash, so the response body must have passed through
        // it before this point. The header holds Base64 text, hence the encoding before the
        // comparison.
        if (httpResponse->GetHeader(header) == Kiv::Utils::HashingUtils::Base64Encode(hash->GetHash().GetResult()))
            return httpResponse;
        CoreError error(Kiv::Client::CoreErrors::VALIDATION, "", "Response checksums mismatch", false);
        // The caller receives the error in place of the response, so the headers, status code and
        // remote address are copied into it.
        error.SetResponseHeaders(httpResponse->GetHeaders());
        error.SetResponseCode(httpResponse->GetResponseCode());
        error.SetRemoteHostIpAddress(httpResponse->GetOriginatingRequest().GetResolvedRemoteHost());
        KIV_LOGSTREAM_ERROR(kChecksumTag, error);
        return error;
    }
    // Reached when no registered hash has a matching header, or none was registered; the response
    // then passes without a comparison.
    return httpResponse;
}
} // namespace client
} // namespace tamsel
