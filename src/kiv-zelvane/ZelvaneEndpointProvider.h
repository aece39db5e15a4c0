// The management service's endpoint provider: the core's default provider over the service's rule set
// (src/kiv-endpoints/rulesets/zelvane.json).
#pragma once

#include "kiv-sdk-core/endpoint/DefaultEndpointProvider.h"

namespace Kiv
{
namespace Zelvane
{
namespace Endpoint
{
class ZelvaneEndpointProvider : public Kiv::Endpoint::DefaultEndpointProvider<>
{
public:
    ZelvaneEndpointProvider();
    ~ZelvaneEndpointProvider() override;
};
} // namespace Endpoint
} // namespace Zelvane
} // namespace Kiv
