// The reference counting of wrapper objects that the runtime holds by reference: while the runtime holds at least one
// reference, the object keeps a shared pointer to itself, so it outlives the program's own shared pointers.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

namespace Kiv
{
namespace Crt
{
/// T derives from std::enable_shared_from_this<T> and this class, and is owned by a shared pointer before the runtime
/// first takes a reference (otherwise the standard bad-weak-pointer exception is thrown).
template <typename T> class RefCounted
{
protected:
    RefCounted() = default;
    ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void AcquireRef()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count++ == 0)
            m_strongSelf = static_cast<T*>(this)->shared_from_this();
    }

    /// The last release drops the self pointer after the lock is given up, which may destroy the object.
    void ReleaseRef()
    {
        std::shared_ptr<T> self;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (--m_count == 0)
                self = std::move(m_strongSelf);
        }
    }

private:
    size_t m_count = 0;
    std::shared_ptr<T> m_strongSelf;
    std::mutex m_mutex;
};
} // namespace Crt
} // namespace Kiv
