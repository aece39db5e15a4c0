// Networking needs no process-wide start-up or clean-up here.
#include "kiv-sdk-core/net/Net.h"

namespace Kiv
{
namespace Net
{
void InitNetwork() {}
void CleanupNetwork() {}
} // namespace Net
} // namespace Kiv
