// TrackedMallocWrapper: an allocator that remembers every block it hands out, frees what is left at its end and
// stops the process on a block it never handed out.
#pragma once

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Ovrin
{
namespace Support
{
/// Blocks come from the C library's malloc and realloc and go back to the wrapper that made them. The list is
/// guarded by the wrapper's lock, so one wrapper may serve several threads; it is meant for the few blocks of one
/// parser, not for general use (freeing searches the list from the front).
class TrackedMallocWrapper
{
public:
    struct StdLibDeleter
    {
        void operator()(void* in_block) const { std::free(in_block); }
    };

    TrackedMallocWrapper();

    /// Frees every block still recorded; with the low-level trace on, reports each as "%p leaked" first.
    ~TrackedMallocWrapper();

    TrackedMallocWrapper(const TrackedMallocWrapper&) = delete;
    TrackedMallocWrapper& operator=(const TrackedMallocWrapper&) = delete;

    /// A new recorded block. A size of 0 may give null; an allocation failure throws std::bad_alloc.
    void* Malloc(std::size_t in_size);

    /// Resizes a recorded block (null: Malloc). On failure the old block stays recorded and usable and
    /// std::bad_alloc is thrown; a size of 0 may free the block and give null. An address that is not recorded
    /// ends the process.
    void* Realloc(void* in_block, std::size_t in_size);

    /// Frees a recorded block; null does nothing. An address that is not recorded ends the process.
    void Free(void* in_block);

private:
    typedef std::unique_ptr<void, StdLibDeleter> Block;

    /// Appends the block to the list; if the list cannot grow, the block is freed and the failure propagates.
    void Record(void* in_block);

    /// Takes the block out of the list (the caller holds the lock) and returns its ownership.
    Block TakeOut(void* in_block);

    CriticalSection m_lock;
    std::vector<Block> m_allocatedBlocks; // in the order of allocation
};
} // namespace Support
} // namespace Ovrin
