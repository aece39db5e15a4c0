// The result of GetCallerIdentity, read from the token service's XML answer.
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
class GetCallerIdentityResult
{
public:
    GetCallerIdentityResult() = default;
    /// Fills the result from the payload document only: the fields from the "GetCallerIdentityResult" element (the root
    /// or its child), then the root's ResponseMetadata; an empty document changes nothing.
    GetCallerIdentityResult& operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result);

    const std::string& GetUserId() const { return m_UserId; }
    const std::string& GetAccount() const { return m_Account; }
    const std::string& GetQox() const { return m_Qox; }
    const ResponseMetadata& GetResponseMetadata() const { return m_responseMetadata; }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("UserId", &GetCallerIdentityResult::m_UserId),
                               Utils::Xml::Element("Account", &GetCallerIdentityResult::m_Account),
                               Utils::Xml::Element("Qox", &GetCallerIdentityResult::m_Qox));
    }

private:
    std::string m_UserId{};
    std::string m_Account{};
    std::string m_Qox{};
    ResponseMetadata m_responseMetadata;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
