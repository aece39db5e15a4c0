// The default allocator and the allocation entry points every runtime object allocates through.
#include "kiv-c-common/allocator.h"

#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/fatal_assert.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

namespace
{
// Ends the process through abort, which need not flush open streams, so the message is flushed
// first. Because it never returns, callers may use their pointer after the null check without a
// further error path.
[[noreturn]] void allocator_oom(const char* message)
{
    fprintf(stderr, "%s", message);
    fflush(stderr);
    abort();
}

void* s_non_aligned_malloc(kiv_allocator*, size_t size)
{
    void* result = malloc(size);
    if (result == nullptr)
        allocator_oom("malloc failed to allocate memory");
    return result;
}

void s_non_aligned_free(kiv_allocator*, void* ptr)
{
    free(ptr);
}

// Never shrinks: a smaller or equal size returns the same block. Bytes past oldsize are left as malloc gave them.
void* s_non_aligned_realloc(kiv_allocator*, void* ptr, size_t oldsize, size_t newsize)
{
    // kiv_mem_realloc turns a new size of 0 into a release before it reaches this callback.
    KIV_FATAL_ASSERT(newsize != 0);
    if (newsize <= oldsize)
        return ptr;
    void* result = malloc(newsize);
    if (result == nullptr)
        allocator_oom("malloc failed to allocate memory");
    // With no old block there is nothing to copy or free, so the call acts as a plain allocation.
    if (ptr == nullptr)
        return result;
    // oldsize bounds this read, so it must not exceed the old block's real size. The old block is
    // freed only after the copy.
    memcpy(result, ptr, oldsize);
    free(ptr);
    return result;
}

void* s_non_aligned_calloc(kiv_allocator*, size_t num, size_t size)
{
    void* result = calloc(num, size);
    if (result == nullptr)
        allocator_oom("Unhandled OOM encountered in s_non_aligned_calloc");
    return result;
}

// The entries are positional and must stay in the field order of kiv_allocator: acquire, release,
// realloc, calloc, impl.
kiv_allocator s_default_allocator = {s_non_aligned_malloc, s_non_aligned_free, s_non_aligned_realloc,
                                     s_non_aligned_calloc, nullptr};

constexpr const char* kAcquireOom = "Unhandled OOM encountered in kiv_mem_acquire with allocator";

// Adding 7 and clearing the low three bits gives the next multiple of 8: 13 becomes 20, then 16;
// 16 becomes 23, then 16 again; 0 stays 0.
size_t round_up_to_8(size_t size)
{
    return (size + 7) & ~static_cast<size_t>(7);
}
} // namespace

kiv_allocator* kiv_default_allocator(void)
{
    return &s_default_allocator;
}

void* kiv_mem_acquire(kiv_allocator* allocator, size_t size)
{
    KIV_FATAL_ASSERT(allocator != nullptr);
    KIV_FATAL_ASSERT(allocator->mem_acquire != nullptr);
    KIV_FATAL_ASSERT(size != 0);
    void* mem = allocator->mem_acquire(allocator, size);
    if (mem == nullptr)
        allocator_oom(kAcquireOom);
    return mem;
}

void* kiv_mem_calloc(kiv_allocator* allocator, size_t num, size_t size)
{
    KIV_FATAL_ASSERT(allocator != nullptr);
    KIV_FATAL_ASSERT(allocator->mem_calloc != nullptr || allocator->mem_acquire != nullptr);
    KIV_FATAL_ASSERT(num != 0 && size != 0);
    size_t total = 0;
    // Checked ahead of both branches, so neither a custom mem_calloc nor the acquire-and-zero path
    // runs with a product that wrapped.
    if (kiv_mul_size_checked(num, size, &total) != KIV_OP_SUCCESS)
        KIV_FATAL_FAILURE("kiv_mem_calloc: num * size overflows");
    void* mem = nullptr;
    if (allocator->mem_calloc != nullptr)
        mem = allocator->mem_calloc(allocator, num, size);
    else
    {
        mem = allocator->mem_acquire(allocator, total);
        if (mem != nullptr)
            memset(mem, 0, total);
    }
    if (mem == nullptr)
        allocator_oom(kAcquireOom);
    return mem;
}

// Walks the arguments twice, first to add up the rounded sizes and then to hand out addresses.
// Sizes 5 and 16 give a block of 24 bytes with pieces at offsets 0 and 8.
void* kiv_mem_acquire_many(kiv_allocator* allocator, size_t count, ...)
{
    va_list args;
    size_t total = 0;
    va_start(args, count);
    for (size_t i = 0; i < count; ++i)
    {
        (void)va_arg(args, void**);
        total += round_up_to_8(va_arg(args, size_t));
    }
    va_end(args);
    // kiv_mem_acquire treats size 0 as a fatal assertion, so an empty request has to leave before
    // it.
    if (count == 0 || total == 0)
        return nullptr;

    auto* block = static_cast<unsigned char*>(kiv_mem_acquire(allocator, total));
    size_t offset = 0;
    // The first pass used up the argument list, so it is started again from count.
    va_start(args, count);
    for (size_t i = 0; i < count; ++i)
    {
        void** piece = va_arg(args, void**);
        *piece = block + offset;
        // Must round exactly as the first pass did, or pieces would run past the block. A piece of
        // size 0 does not move the offset and shares its address with the piece after it.
        offset += round_up_to_8(va_arg(args, size_t));
    }
    va_end(args);
    return block;
}

void kiv_mem_release(kiv_allocator* allocator, void* ptr)
{
    KIV_FATAL_ASSERT(allocator != nullptr);
    KIV_FATAL_ASSERT(allocator->mem_release != nullptr);
    if (ptr != nullptr)
        allocator->mem_release(allocator, ptr);
}

int kiv_mem_realloc(kiv_allocator* allocator, void** ptr, size_t oldsize, size_t newsize)
{
    KIV_FATAL_ASSERT(allocator != nullptr);
    KIV_FATAL_ASSERT(allocator->mem_realloc != nullptr || allocator->mem_acquire != nullptr);
    KIV_FATAL_ASSERT(allocator->mem_release != nullptr);

    // Handled before the callback is chosen, so mem_realloc is not called with a new size of 0.
    if (newsize == 0)
    {
        if (*ptr != nullptr)
            allocator->mem_release(allocator, *ptr);
        *ptr = nullptr;
        return KIV_OP_SUCCESS;
    }
    if (allocator->mem_realloc != nullptr)
    {
        void* mem = allocator->mem_realloc(allocator, *ptr, oldsize, newsize);
        if (mem == nullptr)
            allocator_oom(kAcquireOom);
        *ptr = mem;
        return KIV_OP_SUCCESS;
    }
    if (newsize <= oldsize)
        return KIV_OP_SUCCESS;

    // Fallback without mem_realloc: the old block stays alive until its bytes are copied, and *ptr
    // changes last.
    auto* mem = static_cast<unsigned char*>(kiv_mem_acquire(allocator, newsize));
    if (*ptr != nullptr)
        memcpy(mem, *ptr, oldsize);
    memset(mem + oldsize, 0, newsize - oldsize);
    kiv_mem_release(allocator, *ptr);
    *ptr = mem;
    return KIV_OP_SUCCESS;
}

void kiv_secure_zero(void* pBuf, size_t bufsize)
{
    if (pBuf == nullptr || bufsize == 0)
        return;
    // A plain memset on memory that is not read again may be dropped by the optimiser;
    // explicit_bzero is kept.
    explicit_bzero(pBuf, bufsize);
}
