// UnsafeSharedObject: base of objects shared through a plain (not atomic) intrusive reference count.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// For objects used by one thread at a time (files). Destroying an object that is still referenced ends the process.
class UnsafeSharedObject
{
public:
    void Retain() const { ++m_refCount; }

    /// Deletes the object when the last reference goes.
    void Release() const;

    std::uint32_t GetRefCount() const { return m_refCount; }

protected:
    UnsafeSharedObject() : m_refCount(0) {}
    virtual ~UnsafeSharedObject();

    UnsafeSharedObject(const UnsafeSharedObject&) = delete;
    UnsafeSharedObject& operator=(const UnsafeSharedObject&) = delete;

private:
    mutable std::uint32_t m_refCount;
};
} // namespace Support
} // namespace Ovrin
