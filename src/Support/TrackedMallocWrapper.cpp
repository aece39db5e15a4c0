// TrackedMallocWrapper: the list of blocks handed out, kept under a lock.
#include "Support/TrackedMallocWrapper.h"

#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/abort_helper.h"
#include "Support/ovrin_throw.h"

#include <algorithm>
#include <new>

namespace Ovrin
{
namespace Support
{
// Each recorded block is owned by a unique_ptr in the list, so taking an entry out and letting it
// go is what frees it. Malloc allocates first and then lets Record lock and append, while Free and
// Realloc hold the lock themselves around TakeOut. Whatever is still listed is freed when the list
// itself is destroyed.
TrackedMallocWrapper::TrackedMallocWrapper() = default;

TrackedMallocWrapper::~TrackedMallocWrapper()
{
    // Only reports: the entries still own their blocks here and free them afterwards, when the
    // member list is destroyed.
    for (const Block& block : m_allocatedBlocks)
        OVRIN_TRACE(1, "%p leaked", block.get());
}

void* TrackedMallocWrapper::Malloc(std::size_t in_size)
{
    void* block = std::malloc(in_size);
    if (!block)
    {
        if (0 == in_size)
            return nullptr;
        OVRIN_TRACE(1, "malloc(%zu) failed", in_size);
        OVRIN_THROW(std::bad_alloc());
    }
    Record(block);
    return block;
}

void* TrackedMallocWrapper::Realloc(void* in_block, std::size_t in_size)
{
    // Handed over before the lock is taken, because Malloc reaches Record, which takes the same
    // lock.
    if (!in_block)
        return Malloc(in_size);

    CriticalSectionLock lock(m_lock);
    Block old = TakeOut(in_block);
    void* block = std::realloc(old.get(), in_size);
    if (!block)
    {
        if (0 == in_size)
        {
            // The C library freed the block.
            old.release();
            return nullptr;
        }
        // One entry was just taken out, so putting the old block back cannot need more room.
        m_allocatedBlocks.push_back(std::move(old));
        OVRIN_TRACE(1, "realloc(%p, %zu) failed", in_block, in_size);
        OVRIN_THROW(std::bad_alloc());
    }
    // After a successful realloc the old address no longer belongs to this wrapper, so ownership
    // is dropped without a free; letting the entry run its deleter would free it twice. The slot
    // that TakeOut vacated leaves room for the new entry.
    old.release();
    m_allocatedBlocks.emplace_back(block);
    return block;
}

void TrackedMallocWrapper::Free(void* in_block)
{
    if (!in_block)
        return;
    Block block;
    {
        CriticalSectionLock lock(m_lock);
        block = TakeOut(in_block);
    }
    // freed here, outside the lock
}

void TrackedMallocWrapper::Record(void* in_block)
{
    // Ownership is taken before the list grows, so an exception from push_back frees the block
    // during unwinding.
    Block block(in_block);
    CriticalSectionLock lock(m_lock);
    m_allocatedBlocks.push_back(std::move(block));
}

TrackedMallocWrapper::Block TrackedMallocWrapper::TakeOut(void* in_block)
{
    const auto it = std::find_if(m_allocatedBlocks.begin(), m_allocatedBlocks.end(),
                                 [in_block](const Block& in_entry) { return in_entry.get() == in_block; });
    OVRIN_ABORT_ASSERT(it != m_allocatedBlocks.end());
    Block block = std::move(*it);
    // Later entries move down by one, which keeps the order of allocation.
    m_allocatedBlocks.erase(it);
    return block;
}
} // namespace Support
} // namespace Ovrin
