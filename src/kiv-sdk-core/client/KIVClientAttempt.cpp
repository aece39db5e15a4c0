// One attempt of a service call (build, interceptors, sign, send, classify) and the serverless-function trace header.
#include "kiv-sdk-core/client/KIVClient.h"

#include "kiv-sdk-core/NorviaWebServiceRequest.h"
#include "kiv-sdk-core/auth/KIVAuthSigner.h"
#include "kiv-sdk-core/client/KIVErrorMarshaller.h"
#include "kiv-sdk-core/http/HttpClient.h"
#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/http/HttpResponse.h"
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/tamsel/interceptor/Interceptor.h"
#include "kiv-sdk-core/tamsel/interceptor/InterceptorContext.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <cstdio>

namespace Kiv
{
namespace Client
{
namespace AttemptInternal
{
// Carries out a single attempt on a request object that the caller supplies. The request is filled
// in, shown to the interceptors, signed and sent, and the response passes the interceptors again
// before it is judged a success or an error. The order matters: what the interceptors change has
// to be in place before the signature is made. A failure in any step returns at once as an error
// outcome, and whether to try again is left to the caller.
constexpr char kAttemptTag[] = "KIVClient";

/// Printable ASCII kept, every other byte as "%" and two upper-case hex digits.
std::string EncodeTraceId(const std::string& traceId)
{
    std::string encoded;
    // The unsigned type keeps bytes from 0x80 up positive; as negative values they would print as
    // more than two digits. Byte 0xC3 becomes "%C3" and a line feed "%0A", while a blank stays as
    // it is.
    for (unsigned char byte : traceId)
    {
        if (byte >= 0x20 && byte <= 0x7E)
            encoded += static_cast<char>(byte);
        else
        {
            // Room for the percent sign, two digits and the terminating null.
            char escape[4];
            std::snprintf(escape, sizeof(escape), "%%%02X", byte);
            encoded += escape;
        }
    }
    return encoded;
}
} // namespace AttemptInternal

using namespace AttemptInternal;
using tamsel::components::tracing::Attributes;
using tamsel::components::tracing::TracingUtils;

HttpResponseOutcome KIVClient::AttemptOneRequest(const std::shared_ptr<Http::HttpRequest>& httpRequest,
                                                 const NorviaWebServiceRequest& request, const char* signerName,
                                                 const char* signerRegion, const char* signerServiceName) const
{
    const std::string serviceName = GetServiceClientName();
    const Attributes callAttributes{{TracingUtils::TAMSEL_METHOD_DIMENSION, request.GetServiceRequestName()},
                                    {TracingUtils::TAMSEL_SERVICE_DIMENSION, serviceName}};
    auto meter = m_telemetryProvider->GetMeter(serviceName, {});
    // Runs the step, timed under the metric when the provider gives a meter.
    auto timed = [&](auto step, const char* metric)
    {
        using Result = decltype(step());
        // Both ways return the step's own type, which may be void, so callers need not know
        // whether a meter exists.
        if (!meter)
            return step();
        return TracingUtils::MakeCallWithTiming<Result>(step, metric, *meter, Attributes(callAttributes));
    };

    timed([&] { BuildHttpRequest(request, httpRequest); }, TracingUtils::TAMSEL_CLIENT_SERIALIZATION_METRIC);

    tamsel::interceptor::InterceptorContext context(&request);
    // The context shares the request object, so a change made through it lands in the very request
    // that is signed and sent.
    context.SetTransmitRequest(httpRequest);
    for (const auto& interceptor : m_interceptors)
    {
        // The first interceptor that fails ends the attempt with its own error, before anything is
        // signed or sent.
        auto modified = interceptor->ModifyBeforeSigning(context);
        if (!modified.IsSuccess())
            return HttpResponseOutcome(modified.GetError());
    }

    KIVAuthSigner* signer = GetSignerByName(signerName);
    // A scheme the registry holds no signer for cannot be signed: the signing failure, nothing is sent.
    const bool signedOk =
        signer != nullptr &&
        timed([&] { return signer->SignRequest(*httpRequest, signerRegion, signerServiceName, true); },
              TracingUtils::TAMSEL_CLIENT_SIGNING_METRIC);
    // Reported as not retryable.
    if (!signedOk)
    {
        KIV_LOGSTREAM_ERROR(kAttemptTag, "Request signing failed. Returning error.");
        return KIVError<CoreErrors>(CoreErrors::CLIENT_SIGNING_FAILURE, "", "SDK failed to sign the request", false);
    }
    // Runs only after a successful signing and before the request is sent, so the handler sees the
    // signed headers.
    if (request.GetRequestSignedHandler())
        request.GetRequestSignedHandler()(*httpRequest);
    KIV_LOGSTREAM_DEBUG(kAttemptTag, "Request Successfully signed");

    std::shared_ptr<Http::HttpResponse> response =
        timed([&] { return m_httpClient->MakeRequest(httpRequest, m_readRateLimiter.get(), m_writeRateLimiter.get()); },
              TracingUtils::TAMSEL_CLIENT_SERVICE_CALL_METRIC);

    context.SetTransmitResponse(response);
    for (const auto& interceptor : m_interceptors)
    {
        // Error responses pass through here too, since the status is judged only afterwards; a
        // failing interceptor's error therefore takes the place of the service's own.
        auto modified = interceptor->ModifyBeforeDeserialization(context);
        if (!modified.IsSuccess())
            return HttpResponseOutcome(modified.GetError());
    }

    // Only 200 to 299 can succeed, so 304 is an error here as much as 404 or 500. HasClientError
    // is tested as well, so a failure on the client side counts whatever the status says.
    const int code = static_cast<int>(response->GetResponseCode());
    if (response->HasClientError() || code < 200 || code > 299)
    {
        KIV_LOGSTREAM_DEBUG(kAttemptTag,
                            "Request returned error. Attempting to generate appropriate error codes from response");
        return HttpResponseOutcome(BuildKIVError(response));
    }
    // A service may report an error under a success status, so the request type inspects the body
    // and headers. Such an error goes straight to the marshaller, not through BuildKIVError, which
    // handles the failed statuses.
    if (request.HasEmbeddedError(response->GetResponseBody(), response->GetHeaders()))
    {
        KIV_LOGSTREAM_DEBUG(kAttemptTag, "Response has embedded errors");
        return HttpResponseOutcome(m_errorMarshaller->Marshall(*response));
    }
    KIV_LOGSTREAM_DEBUG(kAttemptTag, "Request returned successful response.");
    return HttpResponseOutcome(response);
}

void KIVClient::AppendRecursionDetectionHeader(std::shared_ptr<Http::HttpRequest> httpRequest)
{
    // A trace header that is already present is kept and never overwritten.
    if (!httpRequest || httpRequest->HasHeader(Http::X_NRVN_TRACE_ID_HEADER))
        return;
    if (Environment::GetEnv("KIV_RUNLET_FUNCTION_NAME").empty())
        return;
    std::string traceId = Environment::GetEnv("_X_NRVN_TRACE_ID");
    if (traceId.empty())
        return;
    // Encoded so that control characters, line breaks among them, and bytes outside ASCII do not
    // enter the header in raw form.
    httpRequest->SetHeaderValue(Http::X_NRVN_TRACE_ID_HEADER, EncodeTraceId(traceId));
}
} // namespace Client
} // namespace Kiv
