// AutoPtr: the sole owner of one heap object, with a deallocation policy.
#pragma once

#include <utility>

namespace Ovrin
{
namespace Support
{
template <typename T>
struct AutoPtr_DefaultDeallocator
{
    static void Delete(T* in_object) { delete in_object; }
};

/// Deletes what it holds when reset or destroyed; moves hand ownership on; not copyable.
template <typename T, typename Deallocator = AutoPtr_DefaultDeallocator<T>>
class AutoPtr
{
public:
    AutoPtr() noexcept : m_object(nullptr) {}
    explicit AutoPtr(T* in_object) noexcept : m_object(in_object) {}
    AutoPtr(AutoPtr&& in_other) noexcept : m_object(in_other.Detach()) {}

    template <typename U>
    AutoPtr(AutoPtr<U>&& in_other) noexcept : m_object(in_other.Detach())
    {
    }

    ~AutoPtr()
    {
        if (m_object)
            Deallocator::Delete(m_object);
    }

    AutoPtr& operator=(AutoPtr&& in_other) noexcept
    {
        if (this != &in_other)
            Attach(in_other.Detach());
        return *this;
    }

    AutoPtr(const AutoPtr&) = delete;
    AutoPtr& operator=(const AutoPtr&) = delete;

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    bool IsNull() const { return nullptr == m_object; }
    explicit operator bool() const { return nullptr != m_object; }

    /// Gives up ownership and returns the object.
    T* Detach() noexcept
    {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }

    /// Deletes the current object (unless it is the same) and owns the new one.
    void Attach(T* in_object) noexcept
    {
        if (in_object == m_object)
            return;
        T* old = m_object;
        m_object = in_object;
        if (old)
            Deallocator::Delete(old);
    }

    void Reset(T* in_object = nullptr) noexcept { Attach(in_object); }

    void Swap(AutoPtr& io_other) noexcept { std::swap(m_object, io_other.m_object); }

private:
    T* m_object;
};
} // namespace Support
} // namespace Ovrin
