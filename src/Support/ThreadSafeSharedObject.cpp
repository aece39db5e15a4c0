// Reference counting of ThreadSafeSharedObject with its fatal checks.
#include "Support/ThreadSafeSharedObject.h"

#include "Support/abort_helper.h"

namespace Ovrin
{
namespace Support
{
// Retain and Release only move the count; the drop from 1 to 0 goes through OnFinalRelease, whose
// delete brings the object here with the count back at 0.
ThreadSafeSharedObject::~ThreadSafeSharedObject()
{
    OVRIN_ABORT_ASSERT(!m_refCount.load(std::memory_order_relaxed));
}

void ThreadSafeSharedObject::Retain() const
{
    // fetch_add returns the old value, so the sum is the new count; 4294967295 + 1 wraps to 0 and
    // aborts.
    OVRIN_ABORT_ASSERT(m_refCount.fetch_add(1u, std::memory_order_relaxed) + 1 != 0);
}

void ThreadSafeSharedObject::Release() const
{
    // The acquire-release order makes the writes of threads that released earlier visible to the
    // thread that deletes.
    if (1u == m_refCount.fetch_sub(1u, std::memory_order_acq_rel))
        const_cast<ThreadSafeSharedObject*>(this)->OnFinalRelease();
}

void ThreadSafeSharedObject::OnFinalRelease()
{
    delete this;
}
} // namespace Support
} // namespace Ovrin
