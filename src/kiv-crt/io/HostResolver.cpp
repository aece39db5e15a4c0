// The host-resolver interface's key function.
#include "kiv-crt/io/HostResolver.h"

namespace Kiv
{
namespace Crt
{
namespace Io
{
HostResolver::~HostResolver() = default;
} // namespace Io
} // namespace Crt
} // namespace Kiv
