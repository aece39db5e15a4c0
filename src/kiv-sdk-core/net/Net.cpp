// Networking needs no process-wide set-up on this platform.
#include "kiv-sdk-core/net/Net.h"

namespace Kiv
{
namespace Net
{
void InitNetwork() {}

void CleanupNetwork() {}
} // namespace Net
} // namespace Kiv
