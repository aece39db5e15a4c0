// An owned array: capacity, length and data taken from the SDK's allocation functions under the tag "Kiv::Array".
// Array<unsigned char> is the SDK's byte buffer; arrays made here have capacity equal to length.
#pragma once

#include "kiv-sdk-core/Memory.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace Kiv
{
namespace Utils
{
template <typename T = unsigned char> class Array
{
public:
    /// arraySize value-initialised elements; no storage for 0.
    explicit Array(size_t arraySize = 0) : m_capacity(0), m_length(0), m_data(nullptr)
    {
        if (Allocate(arraySize))
            for (size_t i = 0; i < arraySize; ++i)
                new (m_data + i) T();
    }

    /// A copy of arraySize elements; no storage for 0 or a null array.
    Array(const T* arrayToCopy, size_t arraySize) : m_capacity(0), m_length(0), m_data(nullptr)
    {
        if (arrayToCopy != nullptr && Allocate(arraySize))
            CopyIn(arrayToCopy, arraySize);
    }

    Array(const Array& other) : Array(other.m_data, other.m_length) {}

    Array(Array&& other) noexcept
        : m_capacity(std::exchange(other.m_capacity, 0)), m_length(std::exchange(other.m_length, 0)),
          m_data(std::exchange(other.m_data, nullptr))
    {
    }

    Array& operator=(const Array& other)
    {
        if (this != &other)
        {
            Array copy(other);
            Swap(copy);
        }
        return *this;
    }

    Array& operator=(Array&& other) noexcept
    {
        if (this != &other)
        {
            Release();
            m_capacity = std::exchange(other.m_capacity, 0);
            m_length = std::exchange(other.m_length, 0);
            m_data = std::exchange(other.m_data, nullptr);
        }
        return *this;
    }

    virtual ~Array() { Release(); }

    bool operator==(const Array& other) const
    {
        if (m_length != other.m_length)
            return false;
        for (size_t i = 0; i < m_length; ++i)
            if (!(m_data[i] == other.m_data[i]))
                return false;
        return true;
    }
    bool operator!=(const Array& other) const { return !(*this == other); }

    T& operator[](size_t index) { return m_data[index]; }
    const T& operator[](size_t index) const { return m_data[index]; }
    T& GetItem(size_t index) { return m_data[index]; }
    const T& GetItem(size_t index) const { return m_data[index]; }

    /// Elements in use.
    size_t GetLength() const { return m_length; }
    /// Elements allocated.
    size_t GetSize() const { return m_capacity; }
    /// Null when there is no storage.
    T* GetUnderlyingData() const { return m_data; }

protected:
    /// Takes over storage that the SDK's allocation functions gave (capacity and length both become length); the
    /// elements must already live there.
    void Adopt(T* data, size_t length)
    {
        Release();
        m_data = data;
        m_capacity = data != nullptr ? length : 0;
        m_length = m_capacity;
    }

    void Swap(Array& other) noexcept
    {
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_length, other.m_length);
        std::swap(m_data, other.m_data);
    }

    size_t m_capacity;
    size_t m_length;
    T* m_data;

private:
    bool Allocate(size_t count)
    {
        if (count == 0)
            return false;
        m_data = static_cast<T*>(Malloc("Kiv::Array", count * sizeof(T)));
        if (m_data == nullptr)
            return false;
        m_capacity = count;
        m_length = count;
        return true;
    }

    void CopyIn(const T* source, size_t count)
    {
        if constexpr (std::is_trivially_copyable_v<T>)
            std::memcpy(static_cast<void*>(m_data), source, count * sizeof(T));
        else
            for (size_t i = 0; i < count; ++i)
                new (m_data + i) T(source[i]);
    }

    void Release()
    {
        if (m_data == nullptr)
            return;
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (size_t i = 0; i < m_length; ++i)
                m_data[i].~T();
        Free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        m_length = 0;
    }
};

using ByteBuffer = Array<unsigned char>;
} // namespace Utils
} // namespace Kiv
