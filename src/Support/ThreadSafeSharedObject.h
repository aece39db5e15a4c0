// ThreadSafeSharedObject: base of objects shared through an atomic intrusive reference count.
#pragma once

#include <atomic>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// The count starts at 0; the owner takes the first reference. Dropping the last reference calls OnFinalRelease,
/// which deletes the object. A count that would wrap, or destruction while referenced, ends the process.
class ThreadSafeSharedObject
{
public:
    void Retain() const;
    void Release() const;

    /// The current count (for diagnostics and tests).
    std::uint32_t GetRefCount() const { return m_refCount.load(std::memory_order_relaxed); }

protected:
    ThreadSafeSharedObject() : m_refCount(0) {}
    ThreadSafeSharedObject(const ThreadSafeSharedObject&) : m_refCount(0) {}
    ThreadSafeSharedObject& operator=(const ThreadSafeSharedObject&) { return *this; }

    virtual ~ThreadSafeSharedObject();

    /// Called when the last reference goes; deletes the object.
    virtual void OnFinalRelease();

private:
    mutable std::atomic<std::uint32_t> m_refCount;
};
} // namespace Support
} // namespace Ovrin
