// The serverless service's endpoint provider: the core's default provider over the service's rule set
// (src/kiv-endpoints/rulesets/zelvane-serverless.json).
#pragma once

#include "kiv-sdk-core/endpoint/DefaultEndpointProvider.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Endpoint
{
class ZelvaneServerlessEndpointProvider : public Kiv::Endpoint::DefaultEndpointProvider<>
{
public:
    ZelvaneServerlessEndpointProvider();
    ~ZelvaneServerlessEndpointProvider() override;
};
} // namespace Endpoint
} // namespace ZelvaneServerless
} // namespace Kiv
