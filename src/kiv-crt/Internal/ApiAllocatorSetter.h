// For the API handle only: installs the wrappers' process-wide allocator.
#pragma once

struct kiv_allocator;

namespace Kiv
{
namespace Crt
{
namespace Internal
{
/// The allocator ApiAllocator returns from now on; null after the handle is gone.
void SetApiAllocator(kiv_allocator* allocator) noexcept;
} // namespace Internal
} // namespace Crt
} // namespace Kiv
