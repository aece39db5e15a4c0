// The key function of the client-context parameters.
#include "kiv-sdk-core/endpoint/ClientContextParameters.h"

namespace Kiv
{
namespace Endpoint
{
ClientContextParameters::~ClientContextParameters() = default;
} // namespace Endpoint
} // namespace Kiv
