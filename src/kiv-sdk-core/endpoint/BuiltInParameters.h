// The endpoint parameters a service client takes from its configuration: Region, UseFIPS, UseDualStack and an
// overriding Endpoint.
#pragma once

#include "kiv-sdk-core/endpoint/EndpointParameter.h"
#include "kiv-sdk-core/http/Scheme.h"

#include <string>

namespace Kiv
{
namespace Client
{
struct ClientConfiguration;
struct GenericClientConfiguration;
} // namespace Client

namespace Endpoint
{
class BuiltInParameters
{
public:
    BuiltInParameters() = default;
    virtual ~BuiltInParameters();

    /// A "fips-" prefix or (failing that) a "-fips" suffix of the region is cut off and forces UseFIPS; an empty
    /// region sets no Region, or "region-not-set" with a Warn line when the endpoint is overridden.
    virtual void SetFromClientConfiguration(const Client::ClientConfiguration& config);
    virtual void SetFromClientConfiguration(const Client::GenericClientConfiguration& config);
    /// "Endpoint": the text as it stands when it begins with "http://" or "https://", else prefixed by the scheme.
    virtual void OverrideEndpoint(const std::string& endpoint, const Http::Scheme& scheme = Http::Scheme::HTTPS);

    /// Removes the first parameter of the same name and appends this one.
    void SetParameter(EndpointParameter param);
    void SetStringParameter(std::string name, std::string value);
    void SetBooleanParameter(std::string name, bool value);
    const EndpointParameters& GetAllParameters() const { return m_params; }

protected:
    EndpointParameters m_params;
};
} // namespace Endpoint
} // namespace Kiv
