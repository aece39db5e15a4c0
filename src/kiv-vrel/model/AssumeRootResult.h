// The result of AssumeRoot, read from the token service's XML answer.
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
class AssumeRootResult
{
public:
    AssumeRootResult() = default;
    /// Fills the result from the payload document only: the fields from the "AssumeRootResult" element (the root or
    /// its child), then the root's ResponseMetadata; an empty document changes nothing.
    AssumeRootResult& operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result);

    const Credentials& GetCredentials() const { return m_Credentials; }
    const std::string& GetSourceIdentity() const { return m_SourceIdentity; }
    const ResponseMetadata& GetResponseMetadata() const { return m_responseMetadata; }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("Credentials", &AssumeRootResult::m_Credentials),
                               Utils::Xml::Element("SourceIdentity", &AssumeRootResult::m_SourceIdentity));
    }

private:
    Credentials m_Credentials{};
    std::string m_SourceIdentity{};
    ResponseMetadata m_responseMetadata;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
