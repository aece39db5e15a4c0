// The management service's endpoint provider.
#include "kiv-zelvane/ZelvaneEndpointProvider.h"

namespace Kiv
{
namespace Zelvane
{
namespace Endpoint
{
ZelvaneEndpointProvider::ZelvaneEndpointProvider() : DefaultEndpointProvider(Kiv::Endpoint::ProjectRuleSet("zelvane"))
{
}
ZelvaneEndpointProvider::~ZelvaneEndpointProvider() = default;
} // namespace Endpoint
} // namespace Zelvane
} // namespace Kiv
