// AutoArrayPtr: the sole owner of a heap array together with its length in elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace Ovrin
{
namespace Support
{
/// Allocated with array new; the destructor destroys the elements (last to first) and frees the array.
/// Moves hand ownership on; not copyable.
template <typename T>
class AutoArrayPtr
{
public:
    AutoArrayPtr() noexcept : m_length(0), m_array(nullptr) {}

    /// A new array of in_length value-initialised elements.
    explicit AutoArrayPtr(std::uint64_t in_length) : m_length(in_length), m_array(in_length ? new T[in_length]() : nullptr)
    {
    }

    /// Takes ownership of an array made with array new.
    AutoArrayPtr(T* in_array, std::uint64_t in_length) noexcept : m_length(in_array ? in_length : 0), m_array(in_array)
    {
    }

    AutoArrayPtr(AutoArrayPtr&& in_other) noexcept : m_length(in_other.m_length), m_array(in_other.m_array)
    {
        in_other.m_length = 0;
        in_other.m_array = nullptr;
    }

    ~AutoArrayPtr() { delete[] m_array; }

    AutoArrayPtr& operator=(AutoArrayPtr&& in_other) noexcept
    {
        if (this != &in_other)
        {
            Attach(in_other.m_array, in_other.m_length);
            in_other.m_length = 0;
            in_other.m_array = nullptr;
        }
        return *this;
    }

    AutoArrayPtr(const AutoArrayPtr&) = delete;
    AutoArrayPtr& operator=(const AutoArrayPtr&) = delete;

    T* Get() const { return m_array; }
    std::uint64_t GetLength() const { return m_length; }
    bool IsNull() const { return nullptr == m_array; }
    T& operator[](std::size_t in_index) const { return m_array[in_index]; }

    /// Gives up ownership and returns the array (the length becomes 0).
    T* Detach() noexcept
    {
        T* array = m_array;
        m_array = nullptr;
        m_length = 0;
        return array;
    }

    /// Frees the current array (unless it is the same) and owns the new one.
    void Attach(T* in_array, std::uint64_t in_length) noexcept
    {
        if (in_array != m_array)
            delete[] m_array;
        m_array = in_array;
        m_length = in_array ? in_length : 0;
    }

    /// Frees the array; the holder is empty afterwards.
    void Clear() noexcept { Attach(nullptr, 0); }

    /// Replaces the array with a new one of in_length value-initialised elements.
    void Resize(std::uint64_t in_length)
    {
        AutoArrayPtr fresh(in_length);
        Swap(fresh);
    }

    void Swap(AutoArrayPtr& io_other) noexcept
    {
        std::swap(m_length, io_other.m_length);
        std::swap(m_array, io_other.m_array);
    }

private:
    std::uint64_t m_length;
    T* m_array;
};
} // namespace Support
} // namespace Ovrin
