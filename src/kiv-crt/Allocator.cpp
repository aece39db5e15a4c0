// The process-wide wrapper allocator, set to the runtime's default allocator during static initialisation.
#include "kiv-crt/Allocator.h"

#include "kiv-crt/Internal/ApiAllocatorSetter.h"

#include "kiv-c-common/allocator.h"

namespace Kiv
{
namespace Crt
{
namespace
{
kiv_allocator* g_apiAllocator = kiv_default_allocator();
} // namespace

kiv_allocator* ApiAllocator() noexcept
{
    return g_apiAllocator;
}

namespace Internal
{
void SetApiAllocator(kiv_allocator* allocator) noexcept
{
    g_apiAllocator = allocator;
}
} // namespace Internal
} // namespace Crt
} // namespace Kiv
