// The result of GetSessionToken, read from the token service's XML answer.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-vrel/model/Credentials.h"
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
class GetSessionTokenResult
{
public:
    GetSessionTokenResult() = default;
    /// Fills the result from the payload document only: the fields from the "GetSessionTokenResult" element (the root
    /// or its child), then the root's ResponseMetadata; an empty document changes nothing.
    GetSessionTokenResult& operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result);

    const Credentials& GetCredentials() const { return m_Credentials; }
    const ResponseMetadata& GetResponseMetadata() const { return m_responseMetadata; }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("Credentials", &GetSessionTokenResult::m_Credentials));
    }

private:
    Credentials m_Credentials{};
    ResponseMetadata m_responseMetadata;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
