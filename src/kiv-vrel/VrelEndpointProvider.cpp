// The token service's rule set and endpoint provider.
#include "kiv-vrel/VrelEndpointProvider.h"

#include "kiv-endpoints/EndpointData.h"

namespace Kiv
{
namespace Vrel
{
namespace
{
const EndpointData::JsonText* VrelRules() noexcept
{
    return EndpointData::FindRuleSet("vrel");
}
} // namespace

const char* RulesBlob() noexcept
{
    const EndpointData::JsonText* rules = VrelRules();
    return rules ? rules->text : nullptr;
}

size_t RulesBlobSize() noexcept
{
    const EndpointData::JsonText* rules = VrelRules();
    return rules ? rules->size : 0;
}

namespace Endpoint
{
VrelEndpointProvider::VrelEndpointProvider() : DefaultEndpointProvider(RulesBlob(), RulesBlobSize()) {}
VrelEndpointProvider::~VrelEndpointProvider() = default;
} // namespace Endpoint
} // namespace Vrel
} // namespace Kiv
