// The token service's rule set and endpoint provider.
#include "kiv-vrel/VrelEndpointProvider.h"

namespace Kiv
{
namespace Vrel
{
const char* RulesBlob() noexcept
{
    return Kiv::Endpoint::ProjectRuleSet("vrel").text;
}

size_t RulesBlobSize() noexcept
{
    return Kiv::Endpoint::ProjectRuleSet("vrel").size;
}

namespace Endpoint
{
VrelEndpointProvider::VrelEndpointProvider() : DefaultEndpointProvider(Kiv::Endpoint::ProjectRuleSet("vrel")) {}
VrelEndpointProvider::~VrelEndpointProvider() = default;
} // namespace Endpoint
} // namespace Vrel
} // namespace Kiv
