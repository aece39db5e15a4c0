// A standard-library allocator over a runtime allocator: the allocator of every string and vector the wrappers make.
#pragma once

#include "kiv-crt/Allocator.h"

#include "kiv-c-common/allocator.h"

#include <cstddef>

namespace Kiv
{
namespace Crt
{
template <typename T> class StlAllocator
{
public:
    using value_type = T;

    /// Takes the allocator ApiAllocator returns now and keeps it for the container's life.
    StlAllocator() noexcept : m_allocator(ApiAllocator()) {}
    explicit StlAllocator(kiv_allocator* allocator) noexcept : m_allocator(allocator) {}
    template <typename U> StlAllocator(const StlAllocator<U>& other) noexcept : m_allocator(other.m_allocator) {}

    /// Never null: a failed runtime allocation ends the process.
    T* allocate(std::size_t n) { return static_cast<T*>(kiv_mem_acquire(m_allocator, n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { kiv_mem_release(m_allocator, p); }

    template <typename U> bool operator==(const StlAllocator<U>& other) const noexcept
    {
        return m_allocator == other.m_allocator;
    }

    kiv_allocator* m_allocator;
};
} // namespace Crt
} // namespace Kiv
