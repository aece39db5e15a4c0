// The pipeline every operation of a generated service client runs once the call is admitted, whatever its protocol:
// the telemetry checks, the client span, the timed endpoint resolution, the signed POST through the protocol client
// (KIVXMLClient or KIVJsonClient, the only step that differs) and the operation's outcome. The steps are one function
// per client; the construction of the outcome is the only step an operation's result type adds.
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
inline KIVError<CoreErrors> NotInitializedError(const char* operation)
{
    KIV_LOGSTREAM_ERROR(operation,
                        "Unable to call " << operation << ": client is not initialized (or already terminated)");
    return KIVError<CoreErrors>(CoreErrors::NOT_INITIALIZED, "NOT_INITIALIZED",
                                "Client is not initialized or already terminated", false);
}
template <typename ResultT, typename ErrorT> Utils::Outcome<ResultT, ErrorT> NotInitialized(const char* operation)
{
    return Utils::Outcome<ResultT, ErrorT>(ErrorT(NotInitializedError(operation)));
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

/// Where the steps leave a call's end, the one part of an operation that depends on its result type: a failure
/// before the request (the core error, not retryable) or the protocol client's outcome.
template <typename RawOutcomeT> class OutcomeSink
{
public:
    virtual void Fail(const KIVError<CoreErrors>& error) = 0;
    virtual void Finish(const RawOutcomeT& raw) = 0;

protected:
    ~OutcomeSink() = default;
};

/// The protocol client's raw outcome (KIVXMLClient's or KIVJsonClient's).
template <typename ProtocolClientT>
using RawOutcome =
    decltype(std::declval<const ProtocolClientT&>().MakeRequest(std::declval<const NorviaWebServiceRequest&>(),
                                                                std::declval<const Endpoint::KIVEndpoint&>(),
                                                                Http::HttpMethod::HTTP_POST, Auth::SIGKIV4_SIGNER));

/// The steps of one admitted operation, the same for every operation of a client: the telemetry checks, the client
/// span, the timed body (the timed endpoint resolution and the signed POST) and its end in the sink. The endpoint
/// provider and telemetry provider are the call's own copies, taken when it was admitted.
template <typename ProtocolClientT, typename EndpointProviderT>
void RunSteps(const ProtocolClientT& client, const NorviaWebServiceRequest& request,
              const std::shared_ptr<EndpointProviderT>& endpointProvider,
              const std::shared_ptr<tamsel::components::tracing::TelemetryProvider>& telemetryProvider,
              OutcomeSink<RawOutcome<ProtocolClientT>>& sink)
{
    using tamsel::components::tracing::Attributes;
    using tamsel::components::tracing::TracingUtils;
    const std::string operation = request.GetServiceRequestName();
    const std::string serviceName = client.GetServiceClientName();
    const auto fail = [&sink](CoreErrors type, const char* exceptionName, const std::string& message)
    { sink.Fail(KIVError<CoreErrors>(type, exceptionName, message, false)); };

    if (!endpointProvider)
    {
        KIV_LOGSTREAM_FATAL(operation.c_str(), "Unexpected nullptr: m_endpointProvider");
        return fail(CoreErrors::ENDPOINT_RESOLUTION_FAILURE, "CoreErrors::ENDPOINT_RESOLUTION_FAILURE",
                    "Unexpected nullptr: m_endpointProvider");
    }
    if (!telemetryProvider)
    {
        KIV_LOGSTREAM_FATAL(operation.c_str(), "Unexpected nullptr: m_telemetryProvider");
        return fail(CoreErrors::NOT_INITIALIZED, "CoreErrors::NOT_INITIALIZED",
                    "Unexpected nullptr: m_telemetryProvider");
    }
    auto tracer = telemetryProvider->GetTracer(serviceName, {});
    auto meter = telemetryProvider->GetMeter(serviceName, {});
    if (!meter)
    {
        KIV_LOGSTREAM_FATAL(operation.c_str(), "Unexpected nullptr: meter");
        return fail(CoreErrors::NOT_INITIALIZED, "CoreErrors::NOT_INITIALIZED", "Unexpected nullptr: meter");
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

    TracingUtils::MakeCallWithTiming<void>(
        [&]()
        {
            auto endpoint = TracingUtils::MakeCallWithTiming<Endpoint::ResolveEndpointOutcome>(
                [&] { return endpointProvider->ResolveEndpoint(request.GetEndpointContextParams()); },
                TracingUtils::TAMSEL_CLIENT_ENDPOINT_RESOLUTION_METRIC, *meter, Attributes(attributes));
            if (!endpoint.IsSuccess())
            {
                KIV_LOGSTREAM_ERROR(operation.c_str(), endpoint.GetError().GetMessage());
                return fail(CoreErrors::ENDPOINT_RESOLUTION_FAILURE, "CoreErrors::ENDPOINT_RESOLUTION_FAILURE",
                            endpoint.GetError().GetMessage());
            }
            sink.Finish(
                client.MakeRequest(request, endpoint.GetResult(), Http::HttpMethod::HTTP_POST, Auth::SIGKIV4_SIGNER));
        },
        TracingUtils::TAMSEL_CLIENT_DURATION_METRIC, *meter, Attributes(attributes));
}

/// Runs one admitted operation through the protocol client (RunSteps) into its outcome. ResultT is NoResult, or
/// default-constructible and assignable from the protocol client's result.
template <typename ResultT, typename ErrorT, typename ProtocolClientT, typename EndpointProviderT>
Utils::Outcome<ResultT, ErrorT>
Run(const ProtocolClientT& client, const NorviaWebServiceRequest& request,
    const std::shared_ptr<EndpointProviderT>& endpointProvider,
    const std::shared_ptr<tamsel::components::tracing::TelemetryProvider>& telemetryProvider)
{
    using RawOutcomeT = RawOutcome<ProtocolClientT>;
    struct Sink final : OutcomeSink<RawOutcomeT>
    {
        void Fail(const KIVError<CoreErrors>& error) override
        {
            outcome = Utils::Outcome<ResultT, ErrorT>(ErrorT(error));
        }
        void Finish(const RawOutcomeT& raw) override { outcome = FromProtocolOutcome<ResultT, ErrorT>(raw); }
        Utils::Outcome<ResultT, ErrorT> outcome;
    } sink;
    RunSteps(client, request, endpointProvider, telemetryProvider, sink);
    return std::move(sink.outcome);
}
} // namespace ServiceOperation
} // namespace Client
} // namespace Kiv
