// The replaced global operator new of the test binary: malloc underneath (so sanitizers still see every block) and a
// counter.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> g_allocations{0};

void* Allocate(std::size_t in_size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(in_size ? in_size : 1))
        return block;
    throw std::bad_alloc();
}
} // namespace

std::size_t OvrinTest::AllocationsSoFar()
{
    return g_allocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t in_size)
{
    return Allocate(in_size);
}

void* operator new[](std::size_t in_size)
{
    return Allocate(in_size);
}

void* operator new(std::size_t in_size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(in_size);
    }
    catch (...)
    {
        return nullptr;
    }
}

void* operator new[](std::size_t in_size, const std::nothrow_t&) noexcept
{
    try
    {
        return Allocate(in_size);
    }
    catch (...)
    {
        return nullptr;
    }
}

// The replacements pair malloc with free; gcc, seeing both inlined into a caller's new and delete, takes the free for
// a mismatch of new.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* in_block) noexcept
{
    std::free(in_block);
}

void operator delete[](void* in_block) noexcept
{
    std::free(in_block);
}

void operator delete(void* in_block, std::size_t) noexcept
{
    std::free(in_block);
}

void operator delete[](void* in_block, std::size_t) noexcept
{
    std::free(in_block);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
