// The metadata of a token-service answer: its request id.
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
class ResponseMetadata
{
public:
    ResponseMetadata() = default;
    /// Fills the fields from the element's children; a null node changes nothing.
    ResponseMetadata& operator=(const Utils::Xml::XmlNode& node)
    {
        Utils::Xml::XmlRecord::ReadRecord(node, *this);
        return *this;
    }

    const std::string& GetRequestId() const { return m_RequestId.Get(); }
    bool RequestIdHasBeenSet() const { return m_RequestId.IsSet(); }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("RequestId", &ResponseMetadata::m_RequestId));
    }

private:
    Utils::FlaggedValue<std::string> m_RequestId;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
