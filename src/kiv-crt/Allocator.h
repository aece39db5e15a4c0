// The process-wide allocator of the runtime's wrapper classes.
#pragma once

struct kiv_allocator;

namespace Kiv
{
namespace Crt
{
/// The allocator every wrapper container takes: the runtime's default allocator until an API handle installs its
/// own, null once that handle is destroyed.
kiv_allocator* ApiAllocator() noexcept;
} // namespace Crt
} // namespace Kiv
