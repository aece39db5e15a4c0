// The assumed role's session: its id and qox.
#pragma once

#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"

#include <string>
#include <tuple>

namespace Kiv
{
namespace Vrel
{
namespace Model
{
class AssumedRoleUser
{
public:
    AssumedRoleUser() = default;
    /// Fills the fields from the element's children; a null node changes nothing.
    AssumedRoleUser& operator=(const Utils::Xml::XmlNode& node)
    {
        Utils::Xml::XmlRecord::ReadRecord(node, *this);
        return *this;
    }

    const std::string& GetAssumedRoleId() const { return m_AssumedRoleId.Get(); }
    bool AssumedRoleIdHasBeenSet() const { return m_AssumedRoleId.IsSet(); }
    const std::string& GetQox() const { return m_Qox.Get(); }
    bool QoxHasBeenSet() const { return m_Qox.IsSet(); }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("AssumedRoleId", &AssumedRoleUser::m_AssumedRoleId),
                               Utils::Xml::Element("Qox", &AssumedRoleUser::m_Qox));
    }

private:
    Utils::FlaggedValue<std::string> m_AssumedRoleId;
    Utils::FlaggedValue<std::string> m_Qox;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
