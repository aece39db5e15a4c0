// AutoVector: a vector of pointers that owns the objects they point at.
#pragma once

#include "Support/AutoPtr.h"

#include <cstddef>
#include <vector>

namespace Ovrin
{
namespace Support
{
/// The destructor deletes every element. Not copyable; movable.
template <typename T, typename Deallocator = AutoPtr_DefaultDeallocator<T>>
class AutoVector
{
public:
    typedef typename std::vector<T*>::iterator iterator;
    typedef typename std::vector<T*>::const_iterator const_iterator;

    AutoVector() = default;
    AutoVector(AutoVector&& in_other) noexcept : m_elements(std::move(in_other.m_elements)) {}
    AutoVector& operator=(AutoVector&& in_other) noexcept
    {
        if (this != &in_other)
        {
            DeleteClear();
            m_elements.swap(in_other.m_elements);
        }
        return *this;
    }
    AutoVector(const AutoVector&) = delete;
    AutoVector& operator=(const AutoVector&) = delete;
    ~AutoVector() { DeleteClear(); }

    /// Appends the object and takes it from the AutoPtr; on a failed append the AutoPtr keeps it.
    template <typename U, typename D>
    void TakeOwnership(AutoPtr<U, D>& io_object)
    {
        m_elements.push_back(io_object.Get());
        io_object.Detach();
    }

    template <typename U, typename D>
    void TakeOwnership(AutoPtr<U, D>&& io_object)
    {
        TakeOwnership(io_object);
    }

    /// Appends a range of objects and owns them; on a failed append the objects not yet appended are deleted.
    template <typename Iterator>
    void TakeOwnership(Iterator in_first, Iterator in_last)
    {
        for (; in_first != in_last; ++in_first)
        {
            AutoPtr<T, Deallocator> object(*in_first);
            TakeOwnership(object);
        }
    }

    /// Deletes the elements from in_size on and sets the size to in_size (a larger size changes nothing).
    void DeleteResize(std::size_t in_size)
    {
        while (m_elements.size() > in_size)
        {
            T* last = m_elements.back();
            m_elements.pop_back();
            if (last)
                Deallocator::Delete(last);
        }
    }

    /// Deletes every element.
    void DeleteClear() { DeleteResize(0); }

    /// Removes the element at the index from the vector without deleting it and returns it.
    T* Detach(std::size_t in_index)
    {
        T* element = m_elements.at(in_index);
        m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(in_index));
        return element;
    }

    void reserve(std::size_t in_capacity) { m_elements.reserve(in_capacity); }
    std::size_t size() const { return m_elements.size(); }
    bool empty() const { return m_elements.empty(); }
    T* operator[](std::size_t in_index) const { return m_elements[in_index]; }
    T* back() const { return m_elements.back(); }
    iterator begin() { return m_elements.begin(); }
    iterator end() { return m_elements.end(); }
    const_iterator begin() const { return m_elements.begin(); }
    const_iterator end() const { return m_elements.end(); }

    /// The pointers (still owned by this vector).
    const std::vector<T*>& GetElements() const { return m_elements; }

private:
    std::vector<T*> m_elements;
};
} // namespace Support
} // namespace Ovrin
