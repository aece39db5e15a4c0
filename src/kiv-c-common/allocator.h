// The runtime's allocator record and the allocation entry points: an allocation never fails towards the caller.
#pragma once

#include <stddef.h>

struct kiv_allocator
{
    void* (*mem_acquire)(kiv_allocator* allocator, size_t size);                                  // required
    void (*mem_release)(kiv_allocator* allocator, void* ptr);                                     // required
    void* (*mem_realloc)(kiv_allocator* allocator, void* oldptr, size_t oldsize, size_t newsize); // may be null
    void* (*mem_calloc)(kiv_allocator* allocator, size_t num, size_t size);                       // may be null
    void* impl; // the allocator's own state; null in the default allocator
};

// The process's default allocator over malloc and free; its realloc never shrinks a block.
kiv_allocator* kiv_default_allocator(void);

// size bytes; never null. A null allocator, a missing mem_acquire or size 0 is a fatal assertion; a null result of
// the allocator ends the process with "Unhandled OOM encountered in kiv_mem_acquire with allocator".
void* kiv_mem_acquire(kiv_allocator* allocator, size_t size);

// num * size zeroed bytes; never null. Count or size 0 is a fatal assertion; an overflowing product raises
// KIV_ERROR_OVERFLOW_DETECTED and then fails a fatal assertion. Without mem_calloc the block is acquired and zeroed.
void* kiv_mem_calloc(kiv_allocator* allocator, size_t num, size_t size);

// One block for several pieces: after count, count pairs (void** ptr, size_t size; the size must be a size_t). Each
// size is rounded up to a multiple of 8 and each *ptr set to its piece; returns the block (the first piece), released
// once with kiv_mem_release. A count of 0 or a total of 0 returns null and touches no pointer variable.
void* kiv_mem_acquire_many(kiv_allocator* allocator, size_t count, ...);

// Gives a block back; a null ptr is ignored. A null allocator or missing mem_release is a fatal assertion.
void kiv_mem_release(kiv_allocator* allocator, void* ptr);

// Resizes *ptr and updates it; new size 0 releases the block and stores null. Without mem_realloc a smaller size
// keeps the block as it is and a larger one is acquired, copied and zero-filled past oldsize. Returns KIV_OP_SUCCESS.
int kiv_mem_realloc(kiv_allocator* allocator, void** ptr, size_t oldsize, size_t newsize);

// Zeroes length bytes through a call the optimiser cannot remove; a null pointer or length 0 does nothing.
void kiv_secure_zero(void* pBuf, size_t bufsize);
