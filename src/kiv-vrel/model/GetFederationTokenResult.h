// The result of GetFederationToken, read from the token service's XML answer.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-vrel/model/Credentials.h"
#include "kiv-vrel/model/FederatedUser.h"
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
class GetFederationTokenResult
{
public:
    GetFederationTokenResult() = default;
    /// Fills the result from the payload document only: the fields from the "GetFederationTokenResult" element (the
    /// root or its child), then the root's ResponseMetadata; an empty document changes nothing.
    GetFederationTokenResult& operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result);

    const Credentials& GetCredentials() const { return m_Credentials; }
    const FederatedUser& GetFederatedUser() const { return m_FederatedUser; }
    int32_t GetPackedPolicySize() const { return m_PackedPolicySize; }
    const ResponseMetadata& GetResponseMetadata() const { return m_responseMetadata; }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("Credentials", &GetFederationTokenResult::m_Credentials),
                               Utils::Xml::Element("FederatedUser", &GetFederationTokenResult::m_FederatedUser),
                               Utils::Xml::Element("PackedPolicySize", &GetFederationTokenResult::m_PackedPolicySize));
    }

private:
    Credentials m_Credentials{};
    FederatedUser m_FederatedUser{};
    int32_t m_PackedPolicySize{};
    ResponseMetadata m_responseMetadata;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
