// The result of AssumeRoleWithSAML, read from the token service's XML answer.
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
class AssumeRoleWithSAMLResult
{
public:
    AssumeRoleWithSAMLResult() = default;
    /// Fills the result from the payload document only: the fields from the "AssumeRoleWithSAMLResult" element (the
    /// root or its child), then the root's ResponseMetadata; an empty document changes nothing.
    AssumeRoleWithSAMLResult& operator=(const NorviaWebServiceResult<Utils::Xml::XmlDocument>& result);

    const Credentials& GetCredentials() const { return m_Credentials; }
    const AssumedRoleUser& GetAssumedRoleUser() const { return m_AssumedRoleUser; }
    int32_t GetPackedPolicySize() const { return m_PackedPolicySize; }
    const std::string& GetSubject() const { return m_Subject; }
    const std::string& GetSubjectType() const { return m_SubjectType; }
    const std::string& GetIssuer() const { return m_Issuer; }
    const std::string& GetAudience() const { return m_Audience; }
    const std::string& GetNameQualifier() const { return m_NameQualifier; }
    const std::string& GetSourceIdentity() const { return m_SourceIdentity; }
    const ResponseMetadata& GetResponseMetadata() const { return m_responseMetadata; }

    /// The elements read, in order.
    static constexpr auto XmlFields()
    {
        return std::make_tuple(Utils::Xml::Element("Credentials", &AssumeRoleWithSAMLResult::m_Credentials),
                               Utils::Xml::Element("AssumedRoleUser", &AssumeRoleWithSAMLResult::m_AssumedRoleUser),
                               Utils::Xml::Element("PackedPolicySize", &AssumeRoleWithSAMLResult::m_PackedPolicySize),
                               Utils::Xml::Element("Subject", &AssumeRoleWithSAMLResult::m_Subject),
                               Utils::Xml::Element("SubjectType", &AssumeRoleWithSAMLResult::m_SubjectType),
                               Utils::Xml::Element("Issuer", &AssumeRoleWithSAMLResult::m_Issuer),
                               Utils::Xml::Element("Audience", &AssumeRoleWithSAMLResult::m_Audience),
                               Utils::Xml::Element("NameQualifier", &AssumeRoleWithSAMLResult::m_NameQualifier),
                               Utils::Xml::Element("SourceIdentity", &AssumeRoleWithSAMLResult::m_SourceIdentity));
    }

private:
    Credentials m_Credentials{};
    AssumedRoleUser m_AssumedRoleUser{};
    int32_t m_PackedPolicySize{};
    std::string m_Subject{};
    std::string m_SubjectType{};
    std::string m_Issuer{};
    std::string m_Audience{};
    std::string m_NameQualifier{};
    std::string m_SourceIdentity{};
    ResponseMetadata m_responseMetadata;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
