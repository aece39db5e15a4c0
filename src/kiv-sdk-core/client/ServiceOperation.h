// The pipeline every operation of a generated service client runs once the call is admitted, whatever its protocol:
// the telemetry checks, the client span, the timed endpoint resolution, the signed POST through the protocol client
// (KIVXMLClient or KIVJsonClient, the only step that differs) and the operation's outcome.
#pragma once

#include "kiv-sdk-core/NoResult.h"
#include "kiv-sdk-core/NorviaWebServiceRequest.h"
#include "kiv-sdk-core/auth/KIVAuthSigner.h"
#include "kiv-sdk-core/client/KIVProtocolOutcomes.h"
#include "kiv-sdk-core/endpoint/EndpointProviderBase.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace Kiv
{
namespace Client
{
namespace ServiceOperation
{
/// A failed operation outcome of the core error type converted to the service's error.
template <typename ResultT, typename ErrorT>
Utils::Outcome<ResultT, ErrorT> Failure(CoreErrors type, const std::string& exceptionName, const std::string& message)
{
    return Utils::Outcome<ResultT, ErrorT>(ErrorT(KIVError<CoreErrors>(type, exceptionName, message, false)));
}

/// The refusal of a call on a client that is not (or no longer) initialised: an Error line under the operation's
/// name, NOT_INITIALIZED with the exception name "NOT_INITIALIZED".
template <typename ResultT, typename ErrorT> Utils::Outcome<ResultT, ErrorT> NotInitialized(const char* operation)
{
    KIV_LOGSTREAM_ERROR(operation,
                        "Unable to call " << operation << ": client is not initialized (or already terminated)");
    return Failure<ResultT, ErrorT>(CoreErrors::NOT_INITIALIZED, "NOT_INITIALIZED",
                                    "Client is not initialized or already terminated");
}

/// The operation's outcome from the protocol client's: the error converted keeping its number, the success flag
/// copied, and the result read by its class from the answer (a failed call's answer is empty, so its result stays
/// new); a NoResult outcome reads nothing.
template <typename ResultT, typename ErrorT, typename RawOutcomeT>
Utils::Outcome<ResultT, ErrorT> FromProtocolOutcome(const RawOutcomeT& raw)
{
    using OutcomeT = Utils::Outcome<ResultT, ErrorT>;
    if (!raw.IsSuccess())
        return OutcomeT(ErrorT(raw.GetError()));
    if constexpr (std::is_same_v<ResultT, NoResult>)
    {
        return OutcomeT(NoResult());
    }
    else
    {
        ResultT result;
        result = raw.GetResult();
        return OutcomeT(std::move(result));
    }
}

/// Runs one admitted operation through the protocol client. The endpoint provider and telemetry provider are the
/// call's own copies, taken when it was admitted. ResultT is NoResult, or default-constructible and assignable from
/// the protocol client's result.
template <typename ResultT, typename ErrorT, typename ProtocolClientT, typename EndpointProviderT>
Utils::Outcome<ResultT, ErrorT>
Run(const ProtocolClientT& client, const NorviaWebServiceRequest& request,
    const std::shared_ptr<EndpointProviderT>& endpointProvider,
    const std::shared_ptr<tamsel::components::tracing::TelemetryProvider>& telemetryProvider)
{
    using OutcomeT = Utils::Outcome<ResultT, ErrorT>;
    using tamsel::components::tracing::Attributes;
    using tamsel::components::tracing::TracingUtils;
    const std::string operation = request.GetServiceRequestName();
    const std::string serviceName = client.GetServiceClientName();

    if (!endpointProvider)
    {
        KIV_LOGSTREAM_FATAL(operation.c_str(), "Unexpected nullptr: m_endpointProvider");
        return Failure<ResultT, ErrorT>(CoreErrors::ENDPOINT_RESOLUTION_FAILURE,
                                        "CoreErrors::ENDPOINT_RESOLUTION_FAILURE",
                                        "Unexpected nullptr: m_endpointProvider");
    }
    if (!telemetryProvider)
    {
        KIV_LOGSTREAM_FATAL(operation.c_str(), "Unexpected nullptr: m_telemetryProvider");
        return Failure<ResultT, ErrorT>(CoreErrors::NOT_INITIALIZED, "CoreErrors::NOT_INITIALIZED",
                                        "Unexpected nullptr: m_telemetryProvider");
    }
    auto tracer = telemetryProvider->GetTracer(serviceName, {});
    auto meter = telemetryProvider->GetMeter(serviceName, {});
    if (!meter)
    {
        KIV_LOGSTREAM_FATAL(operation.c_str(), "Unexpected nullptr: meter");
        return Failure<ResultT, ErrorT>(CoreErrors::NOT_INITIALIZED, "CoreErrors::NOT_INITIALIZED",
                                        "Unexpected nullptr: meter");
    }
    std::shared_ptr<tamsel::components::tracing::TraceSpan> span;
    if (tracer)
        span = tracer->CreateSpan(serviceName + "." + operation,
                                  {{TracingUtils::TAMSEL_METHOD_DIMENSION, operation},
                                   {TracingUtils::TAMSEL_SERVICE_DIMENSION, serviceName},
                                   {TracingUtils::TAMSEL_SYSTEM_DIMENSION, TracingUtils::TAMSEL_METHOD_KIV_VALUE}},
                                  tamsel::components::tracing::SpanKind::CLIENT);
    const Attributes attributes{{TracingUtils::TAMSEL_METHOD_DIMENSION, operation},
                                {TracingUtils::TAMSEL_SERVICE_DIMENSION, serviceName}};

    return TracingUtils::MakeCallWithTiming<OutcomeT>(
        [&]() -> OutcomeT
        {
            auto endpoint = TracingUtils::MakeCallWithTiming<Endpoint::ResolveEndpointOutcome>(
                [&] { return endpointProvider->ResolveEndpoint(request.GetEndpointContextParams()); },
                TracingUtils::TAMSEL_CLIENT_ENDPOINT_RESOLUTION_METRIC, *meter, Attributes(attributes));
            if (!endpoint.IsSuccess())
            {
                KIV_LOGSTREAM_ERROR(operation.c_str(), endpoint.GetError().GetMessage());
                return Failure<ResultT, ErrorT>(CoreErrors::ENDPOINT_RESOLUTION_FAILURE,
                                                "CoreErrors::ENDPOINT_RESOLUTION_FAILURE",
                                                endpoint.GetError().GetMessage());
            }
            return FromProtocolOutcome<ResultT, ErrorT>(
                client.MakeRequest(request, endpoint.GetResult(), Http::HttpMethod::HTTP_POST, Auth::SIGKIV4_SIGNER));
        },
        TracingUtils::TAMSEL_CLIENT_DURATION_METRIC, *meter, Attributes(attributes));
}
} // namespace ServiceOperation
} // namespace Client
} // namespace Kiv
