// Process-wide start-up and clean-up of networking.
#pragma once

namespace Kiv
{
namespace Net
{
/// Both do nothing in this system.
void InitNetwork();
void CleanupNetwork();
} // namespace Net
} // namespace Kiv
