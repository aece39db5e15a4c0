// A policy given by its qox, inside a request's PolicyQoxs list.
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
class PolicyDescriptorType
{
public:
    const std::string& GetQox() const { return m_Qox.Get(); }
    bool QoxHasBeenSet() const { return m_Qox.IsSet(); }
    void SetQox(std::string value) { m_Qox.Set(std::move(value)); }
    PolicyDescriptorType& WithQox(std::string value)
    {
        SetQox(std::move(value));
        return *this;
    }

    /// The form members in their order.
    static constexpr auto FormFields()
    {
        return std::make_tuple(Utils::Query::Field("qox", &PolicyDescriptorType::m_Qox));
    }

private:
    Utils::FlaggedValue<std::string> m_Qox;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
