// The result of AssumeRoleWithWebIdentity, read from the token service's XML answer.
#pragma once

#include "kiv-sdk-core/NorviaWebServiceResult.h"
#include "kiv-sdk-core/utils/xml/XmlRecordReader.h"
#include "kiv-sdk-core/utils/xml/XmlSerializer.h"
#include "kiv-vrel/model/AssumedRoleUser.h"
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
class AssumeRoleWithWebIdentityResult
{
public:
    AssumeRoleWithWebIdentityResult() = default;
    /// Fills the result from the payload document only: the fields from the "AssumeRoleWithWebIdentityResult" element
    /// (the root or its child), then the root's ResponseMetadata; an empty document changes nothing.
    AssumeRoleWithWebIdentityResult& operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result);

    const Credentials& GetCredentials() const { return m_Credentials; }
    const std::string& GetSubjectFromWebIdentityToken() const { return m_SubjectFromWebIdentityToken; }
    const AssumedRoleUser& GetAssumedRoleUser() const { return m_AssumedRoleUser; }
    int32_t GetPackedPolicySize() const { return m_PackedPolicySize; }
    const std::string& GetProvider() const { return m_Provider; }
    const std::string& GetAudience() const { return m_Audience; }
    const std::string& GetSourceIdentity() const { return m_SourceIdentity; }
    const ResponseMetadata& GetResponseMetadata() const { return m_responseMetadata; }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(
            Utils::Xml::Element("Credentials", &AssumeRoleWithWebIdentityResult::m_Credentials),
            Utils::Xml::Element("SubjectFromWebIdentityToken",
                                &AssumeRoleWithWebIdentityResult::m_SubjectFromWebIdentityToken),
            Utils::Xml::Element("AssumedRoleUser", &AssumeRoleWithWebIdentityResult::m_AssumedRoleUser),
            Utils::Xml::Element("PackedPolicySize", &AssumeRoleWithWebIdentityResult::m_PackedPolicySize),
            Utils::Xml::Element("Provider", &AssumeRoleWithWebIdentityResult::m_Provider),
            Utils::Xml::Element("Audience", &AssumeRoleWithWebIdentityResult::m_Audience),
            Utils::Xml::Element("SourceIdentity", &AssumeRoleWithWebIdentityResult::m_SourceIdentity));
    }

private:
    Credentials m_Credentials{};
    std::string m_SubjectFromWebIdentityToken{};
    AssumedRoleUser m_AssumedRoleUser{};
    int32_t m_PackedPolicySize{};
    std::string m_Provider{};
    std::string m_Audience{};
    std::string m_SourceIdentity{};
    ResponseMetadata m_responseMetadata;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
