// A session tag of a role assumption: key and value.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"

#include <string>
#include <tuple>
#include <utility>

namespace Kiv
{
namespace Vrel
{
namespace Model
{
class Tag
{
public:
    const std::string& GetKey() const { return m_Key.Get(); }
    bool KeyHasBeenSet() const { return m_Key.IsSet(); }
    void SetKey(std::string value) { m_Key.Set(std::move(value)); }
    Tag& WithKey(std::string value)
    {
        SetKey(std::move(value));
        return *this;
    }
    const std::string& GetValue() const { return m_Value.Get(); }
    bool ValueHasBeenSet() const { return m_Value.IsSet(); }
    void SetValue(std::string value) { m_Value.Set(std::move(value)); }
    Tag& WithValue(std::string value)
    {
        SetValue(std::move(value));
        return *this;
    }

    /// The form members in their order.
    static constexpr auto FormFields()
    {
        return std::make_tuple(Utils::Query::Field("Key", &Tag::m_Key), Utils::Query::Field("Value", &Tag::m_Value));
    }

private:
    Utils::FlaggedValue<std::string> m_Key;
    Utils::FlaggedValue<std::string> m_Value;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
