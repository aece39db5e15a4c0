// The SDK core's allocation hooks over malloc and free.
#include "kiv-sdk-core/Memory.h"

#include "kiv-c-common/allocator.h"

#include <cstdlib>

namespace Kiv
{
void* Malloc(const char*, std::size_t allocationSize)
{
    return std::malloc(allocationSize);
}

void Free(void* memoryPtr)
{
    std::free(memoryPtr);
}

void* MemAcquire(kiv_allocator*, std::size_t size)
{
    return Malloc("CrtMemAcquire", size);
}

void MemRelease(kiv_allocator*, void* ptr)
{
    Free(ptr);
}

kiv_allocator* get_kiv_allocator()
{
    static kiv_allocator s_allocator = {MemAcquire, MemRelease, nullptr, nullptr, nullptr};
    return &s_allocator;
}
} // namespace Kiv
