// What the two protocol clients share: the signing choice of a resolved endpoint and the timing of the parse.
#pragma once

#include "kiv-sdk-core/client/KIVProtocolOutcomes.h"
#include "kiv-sdk-core/endpoint/KIVEndpoint.h"
#include "kiv-sdk-core/tracing/TelemetryProvider.h"
#include "kiv-sdk-core/tracing/TracingUtils.h"

#include <functional>
#include <memory>
#include <string>

namespace Kiv
{
namespace Client
{
namespace ProtocolSupport
{
/// The endpoint's auth scheme replaces the signer name; its signing region, then its region set, the region
/// override; its signing name the service override. Without attributes the caller's values stand. The pointers
/// point into the endpoint or are the caller's.
inline SigningChoice ChooseSigning(const Endpoint::KIVEndpoint& endpoint, const char* signerName,
                                   const char* signerRegionOverride, const char* signerServiceNameOverride)
{
    SigningChoice choice{signerName ? signerName : "", signerRegionOverride, signerServiceNameOverride};
    if (!endpoint.GetAttributes())
        return choice;
    const auto& scheme = endpoint.GetAttributes()->authScheme;
    choice.signerName = scheme.name;
    if (scheme.signingRegion)
        choice.signerRegion = scheme.signingRegion->c_str();
    if (scheme.signingRegionSet)
        choice.signerRegion = scheme.signingRegionSet->c_str();
    if (scheme.signingName)
        choice.signerServiceName = scheme.signingName->c_str();
    return choice;
}

/// Runs the conversion timed as the deserialisation of the call, or untimed when the provider gives no meter.
template <typename OutcomeT>
OutcomeT TimedDeserialization(const std::shared_ptr<tamsel::components::tracing::TelemetryProvider>& provider,
                              const std::string& serviceName, const std::string& requestName,
                              std::function<OutcomeT()> conversion)
{
    using tamsel::components::tracing::TracingUtils;
    auto meter = provider ? provider->GetMeter(serviceName, {}) : nullptr;
    if (!meter)
        return conversion();
    return TracingUtils::MakeCallWithTiming<OutcomeT>(
        std::move(conversion), TracingUtils::TAMSEL_CLIENT_DESERIALIZATION_METRIC, *meter,
        {{TracingUtils::TAMSEL_METHOD_DIMENSION, requestName}, {TracingUtils::TAMSEL_SERVICE_DIMENSION, serviceName}});
}
} // namespace ProtocolSupport
} // namespace Client
} // namespace Kiv
