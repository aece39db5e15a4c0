// The serverless service's endpoint provider.
#include "kiv-zelvane-serverless/ZelvaneServerlessEndpointProvider.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Endpoint
{
ZelvaneServerlessEndpointProvider::ZelvaneServerlessEndpointProvider()
    : DefaultEndpointProvider(Kiv::Endpoint::ProjectRuleSet("zelvane-serverless"))
{
}
ZelvaneServerlessEndpointProvider::~ZelvaneServerlessEndpointProvider() = default;
} // namespace Endpoint
} // namespace ZelvaneServerless
} // namespace Kiv
