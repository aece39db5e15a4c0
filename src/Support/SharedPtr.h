// SharedPtr: holds one reference of an intrusively counted object (Retain/Release).
#pragma once

#include <utility>

namespace Ovrin
{
namespace Support
{
template <typename T>
class SharedPtr
{
public:
    SharedPtr() noexcept : m_object(nullptr) {}

    /// Takes a new reference to the object (null allowed).
    SharedPtr(T* in_object) : m_object(in_object)
    {
        if (m_object)
            m_object->Retain();
    }

    SharedPtr(const SharedPtr& in_other) : SharedPtr(in_other.m_object) {}
    SharedPtr(SharedPtr&& in_other) noexcept : m_object(in_other.m_object) { in_other.m_object = nullptr; }

    template <typename U>
    SharedPtr(const SharedPtr<U>& in_other) : SharedPtr(in_other.Get())
    {
    }

    ~SharedPtr()
    {
        if (m_object)
            m_object->Release();
    }

    SharedPtr& operator=(SharedPtr in_other) noexcept
    {
        std::swap(m_object, in_other.m_object);
        return *this;
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    bool IsNull() const { return nullptr == m_object; }
    explicit operator bool() const { return nullptr != m_object; }

    /// Drops the reference (if any) and holds the new object.
    void Reset(T* in_object = nullptr) { *this = SharedPtr(in_object); }

    bool operator==(const SharedPtr& in_other) const { return m_object == in_other.m_object; }
    bool operator!=(const SharedPtr& in_other) const { return m_object != in_other.m_object; }

private:
    T* m_object;
};
} // namespace Support
} // namespace Ovrin
