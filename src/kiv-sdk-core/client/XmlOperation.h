// The pipeline every operation of an XML service client runs once the call is admitted: the telemetry checks, the
// client span, the timed endpoint resolution, the signed POST through the XML client and the typed result.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceRequest.h"
#include "kiv-sdk-core/auth/KIVAuthSigner.h"
#include "kiv-sdk-core/client/KIVXMLClient.h"
#include "kiv-sdk-core/endpoint/EndpointProviderBase.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <memory>
#include <string>

namespace Kiv
{
namespace Client
{
namespace XmlOperation
{
/// A failed operation outcome of the core error type converted to the service's error.
template <typename ResultT, typename ErrorT>
Utils::Outcome<ResultT, ErrorT> Failure(CoreErrors type, const std::string& exceptionName, const std::string& message)
{
    return Utils::Outcome<ResultT, ErrorT>(ErrorT(KIVError<CoreErrors>(type, exceptionName, message, false)));
}

/// Runs one operation. The endpoint provider and telemetry provider are the call's own copies, taken when it was
/// admitted. ResultT is default-constructible and assignable from the XML result.
template <typename ResultT, typename ErrorT, typename EndpointProviderT>
Utils::Outcome<ResultT, ErrorT>
Run(const KIVXMLClient& client, const NorviaWebServiceRequest& request,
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
            XmlOutcome xml =
                client.MakeRequest(request, endpoint.GetResult(), Http::HttpMethod::HTTP_POST, Auth::SIGKIV4_SIGNER);
            if (!xml.IsSuccess())
                return OutcomeT(ErrorT(xml.GetError()));
            ResultT result;
            result = xml.GetResult();
            return OutcomeT(std::move(result));
        },
        TracingUtils::TAMSEL_CLIENT_DURATION_METRIC, *meter, Attributes(attributes));
}
} // namespace XmlOperation
} // namespace Client
} // namespace Kiv
