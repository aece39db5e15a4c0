// A value with the flag that says it was set; a flag once raised is never lowered.
#pragma once

#include <utility>

namespace Kiv
{
namespace Utils
{
template <typename T> class FlaggedValue
{
public:
    using ValueType = T;

    const T& Get() const { return m_value; }
    bool IsSet() const { return m_set; }
    /// Stores the value and raises the flag.
    void Set(T value)
    {
        m_value = std::move(value);
        m_set = true;
    }
    /// The value to change in place (a list to append to); raises the flag.
    T& Access()
    {
        m_set = true;
        return m_value;
    }

private:
    T m_value{};
    bool m_set = false;
};
} // namespace Utils
} // namespace Kiv
