// Endpoint parameters a service client may set for all its calls; no client of this system sets any.
#pragma once

#include "kiv-sdk-core/endpoint/EndpointParameter.h"

namespace Kiv
{
namespace Endpoint
{
class ClientContextParameters
{
public:
    ClientContextParameters() = default;
    virtual ~ClientContextParameters();

    const EndpointParameters& GetAllParameters() const { return m_params; }
    EndpointParameters& AccessParameters() { return m_params; }

protected:
    EndpointParameters m_params;
};
} // namespace Endpoint
} // namespace Kiv
