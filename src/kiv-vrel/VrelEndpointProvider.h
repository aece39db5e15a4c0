// The token service's endpoint provider: the core's default provider over the service's rule set.
#pragma once

#include "kiv-sdk-core/endpoint/DefaultEndpointProvider.h"

#include <cstddef>

namespace Kiv
{
namespace Vrel
{
/// The rule set of the token service (src/kiv-endpoints/rulesets/vrel.json) and its size with the zero.
const char* RulesBlob() noexcept;
size_t RulesBlobSize() noexcept;

namespace Endpoint
{
class VrelEndpointProvider : public Kiv::Endpoint::DefaultEndpointProvider<>
{
public:
    VrelEndpointProvider();
    ~VrelEndpointProvider() override;
};
} // namespace Endpoint
} // namespace Vrel
} // namespace Kiv
