// The SDK core's allocation hooks: two plain functions over the system allocator, the same pair in the runtime
// allocator's calling form, the runtime allocator record built on them, and New/Delete for objects on that memory
// with the owning pointer over them.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

struct kiv_allocator;

namespace Kiv
{
/// Bytes from the system allocator; the tag is not used. A failed allocation returns null (nothing aborts here).
void* Malloc(const char* allocationTag, std::size_t allocationSize);
/// Null does nothing.
void Free(void* memoryPtr);

/// The same two in the runtime allocator's form; the allocator argument is not used.
void* MemAcquire(kiv_allocator* allocator, std::size_t size);
void MemRelease(kiv_allocator* allocator, void* ptr);

/// The process-wide runtime allocator record {MemAcquire, MemRelease, no realloc, no calloc, no data}, built once.
kiv_allocator* get_kiv_allocator();

/// A T constructed in memory from Malloc; null (nothing constructed) when the allocation fails.
template <typename T, typename... Args> T* New(const char* allocationTag, Args&&... args)
{
    void* memory = Malloc(allocationTag, sizeof(T));
    if (memory == nullptr)
        return nullptr;
    return new (memory) T(std::forward<Args>(args)...);
}

/// Destroys an object made by New and frees its memory; for a polymorphic T the complete object's memory is freed.
/// Null does nothing.
template <typename T> void Delete(T* pointerToT)
{
    if (pointerToT == nullptr)
        return;
    void* memory = pointerToT;
    if constexpr (std::is_polymorphic_v<T>)
        memory = dynamic_cast<void*>(pointerToT);
    pointerToT->~T();
    Free(memory);
}

/// The deleter of objects made by New.
template <typename T> struct Deleter
{
    Deleter() = default;
    /// An owner of a derived object converts to an owner of its base.
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>> Deleter(const Deleter<U>&) {}
    void operator()(T* pointerToT) const { Delete(pointerToT); }
};

/// Sole ownership of an object made by New.
template <typename T> using UniquePtr = std::unique_ptr<T, Deleter<T>>;

/// New under a UniquePtr; empty when the allocation fails.
template <typename T, typename... Args> UniquePtr<T> MakeUnique(const char* allocationTag, Args&&... args)
{
    return UniquePtr<T>(New<T>(allocationTag, std::forward<Args>(args)...));
}
} // namespace Kiv
