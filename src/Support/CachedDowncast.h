// CachedDowncast: dynamic_cast for a stream of objects that are nearly always of one dynamic type.
#pragma once

#include <typeinfo>

namespace Ovrin
{
namespace Support
{
/// Answers what dynamic_cast<T*> answers (null for an object that holds no T). The last most-derived type that
/// converted is remembered: another object of that type whose base reference is the start of its most-derived object
/// converts with two comparisons instead of a walk of the class hierarchy. Any other object takes the full
/// dynamic_cast. One instance serves one thread at a time.
template <typename T> class CachedDowncast
{
public:
    template <typename Base> T* operator()(Base* in_object)
    {
        if (nullptr == in_object)
            return nullptr;
        const std::type_info* type = &typeid(*in_object);
        const void* start = dynamic_cast<const void*>(in_object);
        if (type == m_type && start == in_object)
            return static_cast<T*>(in_object);
        T* result = dynamic_cast<T*>(in_object);
        // Only a T found at the same address that a plain static_cast computes is remembered, so the shortcut above
        // gives exactly what the full cast gives for every later object of the type.
        if (nullptr != result && start == in_object && result == static_cast<T*>(in_object))
            m_type = type;
        return result;
    }

private:
    const std::type_info* m_type = nullptr; // the remembered most-derived type; null before the first conversion
};
} // namespace Support
} // namespace Ovrin
