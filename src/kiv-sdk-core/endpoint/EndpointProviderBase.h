// The endpoint provider interface a generated service client holds: fed with the client's configuration once, asked
// for the endpoint of every call.
#pragma once

#include "kiv-sdk-core/client/CoreErrors.h"
#include "kiv-sdk-core/client/KIVError.h"
#include "kiv-sdk-core/endpoint/BuiltInParameters.h"
#include "kiv-sdk-core/endpoint/ClientContextParameters.h"
#include "kiv-sdk-core/endpoint/EndpointParameter.h"
#include "kiv-sdk-core/endpoint/KIVEndpoint.h"
#include "kiv-sdk-core/utils/Outcome.h"

#include <string>

namespace Kiv
{
namespace Client
{
struct GenericClientConfiguration;
} // namespace Client

namespace Endpoint
{
/// A resolved endpoint, or a core error beside a default endpoint.
using ResolveEndpointOutcome = Utils::Outcome<KIVEndpoint, Client::KIVError<Client::CoreErrors>>;

template <typename ClientConfigurationT = Client::GenericClientConfiguration,
          typename BuiltInParametersT = BuiltInParameters, typename ClientContextParametersT = ClientContextParameters>
class EndpointProviderBase
{
public:
    using BuiltInParameters = BuiltInParametersT;
    using ClientContextParameters = ClientContextParametersT;

    virtual ~EndpointProviderBase() = default;

    virtual void InitBuiltInParameters(const ClientConfigurationT& config) = 0;
    /// An override without scheme is sent over HTTPS.
    virtual void OverrideEndpoint(const std::string& endpoint) = 0;
    virtual ClientContextParametersT& AccessClientContextParameters() = 0;
    virtual const ClientContextParametersT& GetClientContextParameters() const = 0;
    /// May run on several threads at once.
    virtual ResolveEndpointOutcome ResolveEndpoint(const EndpointParameters& endpointParameters) const = 0;
};
} // namespace Endpoint
} // namespace Kiv
