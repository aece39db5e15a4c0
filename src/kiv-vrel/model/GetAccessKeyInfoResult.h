// The result of GetAccessKeyInfo, read from the token service's XML answer.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-vrel/model/ResponseMetadata.h"

#include <cstdint>
#include <string>
#include <tuple>

namespace Kiv
{
namespace Vrel
{
namespace Model
{
class GetAccessKeyInfoResult
{
public:
    GetAccessKeyInfoResult() = default;
    /// Fills the result from the payload document only: the fields from the "GetAccessKeyInfoResult" element (the root
    /// or its child), then the root's ResponseMetadata; an empty document changes nothing.
    GetAccessKeyInfoResult& operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result);

    const std::string& GetAccount() const { return m_Account; }
    const ResponseMetadata& GetResponseMetadata() const { return m_responseMetadata; }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("Account", &GetAccessKeyInfoResult::m_Account));
    }

private:
    std::string m_Account{};
    ResponseMetadata m_responseMetadata;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
