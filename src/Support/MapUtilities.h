// MapUtilities: helpers for maps whose values are owned pointers.
#pragma once

#include "Support/AutoPtr.h"

#include <type_traits>
#include <utility>

namespace Ovrin
{
namespace Support
{
class MapUtilities
{
public:
    /// Stores the value under the key: inserts it, or swaps it with the stored one. Returns the previous value
    /// (empty when there was none) for the caller to delete. On a failed insertion the value is deleted.
    template <typename MapType>
    static AutoPtr<typename std::remove_pointer<typename MapType::mapped_type>::type>
    InsertOrUpdate(MapType& io_map, const typename MapType::key_type& in_key,
                   AutoPtr<typename std::remove_pointer<typename MapType::mapped_type>::type> in_value)
    {
        typedef typename std::remove_pointer<typename MapType::mapped_type>::type ValueType;
        std::pair<typename MapType::iterator, bool> result = io_map.emplace(in_key, in_value.Get());
        if (result.second)
        {
            in_value.Detach();
            return AutoPtr<ValueType>();
        }
        AutoPtr<ValueType> previous(result.first->second);
        result.first->second = in_value.Detach();
        return previous;
    }
};
} // namespace Support
} // namespace Ovrin
