// AutoValueMap: a sorted map whose values are owned pointers.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/MapUtilities.h"

#include <cstddef>
#include <functional>
#include <map>

namespace Ovrin
{
namespace Support
{
/// Inserting under an existing key replaces the value and deletes the old one; erasing or destroying the map
/// deletes the values. Not copyable; movable.
template <typename Key, typename Value, typename Compare = std::less<Key>>
class AutoValueMap
{
public:
    typedef std::map<Key, Value*, Compare> MapType;
    typedef typename MapType::iterator iterator;
    typedef typename MapType::const_iterator const_iterator;

    AutoValueMap() = default;
    explicit AutoValueMap(const Compare& in_compare) : m_map(in_compare) {}
    AutoValueMap(AutoValueMap&& in_other) noexcept : m_map(std::move(in_other.m_map)) {}
    AutoValueMap& operator=(AutoValueMap&& in_other) noexcept
    {
        if (this != &in_other)
        {
            clear();
            m_map.swap(in_other.m_map);
        }
        return *this;
    }
    AutoValueMap(const AutoValueMap&) = delete;
    AutoValueMap& operator=(const AutoValueMap&) = delete;
    ~AutoValueMap() { clear(); }

    /// Stores the value under the key, deleting a value stored there before.
    void Insert(const Key& in_key, AutoPtr<Value> in_value)
    {
        MapUtilities::InsertOrUpdate(m_map, in_key, std::move(in_value));
    }

    /// Stores the value and hands the one stored before (empty when none) back to the caller.
    AutoPtr<Value> InsertOrUpdate(const Key& in_key, AutoPtr<Value> in_value)
    {
        return MapUtilities::InsertOrUpdate(m_map, in_key, std::move(in_value));
    }

    /// The value under the key, or null.
    Value* Find(const Key& in_key) const
    {
        const_iterator it = m_map.find(in_key);
        return m_map.end() == it ? nullptr : it->second;
    }

    /// Deletes the value under the key; false when there was none.
    bool Erase(const Key& in_key)
    {
        iterator it = m_map.find(in_key);
        if (m_map.end() == it)
            return false;
        AutoPtr<Value> doomed(it->second);
        m_map.erase(it);
        return true;
    }

    /// Removes the value from the map without deleting it; empty when there was none.
    AutoPtr<Value> Detach(const Key& in_key)
    {
        iterator it = m_map.find(in_key);
        if (m_map.end() == it)
            return AutoPtr<Value>();
        AutoPtr<Value> value(it->second);
        m_map.erase(it);
        return value;
    }

    void clear()
    {
        for (typename MapType::value_type& entry : m_map)
            delete entry.second;
        m_map.clear();
    }

    std::size_t size() const { return m_map.size(); }
    bool empty() const { return m_map.empty(); }
    std::size_t count(const Key& in_key) const { return m_map.count(in_key); }
    iterator find(const Key& in_key) { return m_map.find(in_key); }
    const_iterator find(const Key& in_key) const { return m_map.find(in_key); }
    iterator begin() { return m_map.begin(); }
    iterator end() { return m_map.end(); }
    const_iterator begin() const { return m_map.begin(); }
    const_iterator end() const { return m_map.end(); }

    /// The underlying map (its values stay owned by this map).
    const MapType& GetMap() const { return m_map; }

private:
    MapType m_map;
};
} // namespace Support
} // namespace Ovrin
