// Fills the built-in endpoint parameters from a client configuration.
#include "kiv-sdk-core/endpoint/BuiltInParameters.h"

#include "kiv-sdk-core/client/ClientConfiguration.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <algorithm>

namespace Kiv
{
namespace Endpoint
{
namespace
{
constexpr char kFipsPrefix[] = "fips-";
constexpr char kFipsSuffix[] = "-fips";
constexpr size_t kFipsMarkerLength = 5;
} // namespace

BuiltInParameters::~BuiltInParameters() = default;

void BuiltInParameters::SetFromClientConfiguration(const Client::ClientConfiguration& config)
{
    const std::string& region = config.region;
    bool forceFips = false;
    if (!region.empty())
    {
        if (region.rfind(kFipsPrefix, 0) == 0)
        {
            SetStringParameter("Region", region.substr(kFipsMarkerLength));
            forceFips = true;
        }
        else if (region.size() >= kFipsMarkerLength &&
                 region.compare(region.size() - kFipsMarkerLength, kFipsMarkerLength, kFipsSuffix) == 0)
        {
            SetStringParameter("Region", region.substr(0, region.size() - kFipsMarkerLength));
            forceFips = true;
        }
        else
            SetStringParameter("Region", region);
    }
    SetBooleanParameter("UseFIPS", config.useFIPS || forceFips);
    SetBooleanParameter("UseDualStack", config.useDualStack);
    if (!config.endpointOverride.empty())
    {
        OverrideEndpoint(config.endpointOverride, config.scheme);
        if (region.empty())
        {
            KIV_LOGSTREAM_WARN("EndpointBuiltInParameters",
                               "Endpoint is overridden but region is not set. Region is required my many endpoint "
                               "rule sets to resolve the endpoint. And it is required to compute an kiv signature.");
            SetStringParameter("Region", "region-not-set");
        }
    }
}

void BuiltInParameters::SetFromClientConfiguration(const Client::GenericClientConfiguration& config)
{
    SetFromClientConfiguration(static_cast<const Client::ClientConfiguration&>(config));
}

void BuiltInParameters::OverrideEndpoint(const std::string& endpoint, const Http::Scheme& scheme)
{
    if (endpoint.rfind("http://", 0) == 0 || endpoint.rfind("https://", 0) == 0)
        SetStringParameter("Endpoint", endpoint);
    else
        SetStringParameter("Endpoint", std::string(Http::SchemeMapper::ToString(scheme)) + "://" + endpoint);
}

void BuiltInParameters::SetParameter(EndpointParameter param)
{
    auto found = std::find_if(m_params.begin(), m_params.end(),
                              [&](const EndpointParameter& held) { return held.GetName() == param.GetName(); });
    if (found != m_params.end())
        m_params.erase(found);
    m_params.push_back(std::move(param));
}

void BuiltInParameters::SetStringParameter(std::string name, std::string value)
{
    SetParameter(EndpointParameter(std::move(name), std::move(value), EndpointParameter::ParameterOrigin::BUILT_IN));
}

void BuiltInParameters::SetBooleanParameter(std::string name, bool value)
{
    SetParameter(EndpointParameter(std::move(name), value, EndpointParameter::ParameterOrigin::BUILT_IN));
}
} // namespace Endpoint
} // namespace Kiv
