// The federated user of a federation token: its id and qox.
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
class FederatedUser
{
public:
    FederatedUser() = default;
    /// Fills the fields from the element's children; a null node changes nothing.
    FederatedUser& operator=(const Utils::Xml::XmlNode& node)
    {
        Utils::Xml::XmlRecord::ReadRecord(node, *this);
        return *this;
    }

    const std::string& GetFederatedUserId() const { return m_FederatedUserId.Get(); }
    bool FederatedUserIdHasBeenSet() const { return m_FederatedUserId.IsSet(); }
    const std::string& GetQox() const { return m_Qox.Get(); }
    bool QoxHasBeenSet() const { return m_Qox.IsSet(); }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("FederatedUserId", &FederatedUser::m_FederatedUserId),
                               Utils::Xml::Element("Qox", &FederatedUser::m_Qox));
    }

private:
    Utils::FlaggedValue<std::string> m_FederatedUserId;
    Utils::FlaggedValue<std::string> m_Qox;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
