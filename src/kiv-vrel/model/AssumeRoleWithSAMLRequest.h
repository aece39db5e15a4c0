// The request of AssumeRoleWithSAML: a role, the identity provider and a SAML assertion.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"
#include "kiv-vrel/VrelRequest.h"
#include "kiv-vrel/model/PolicyDescriptorType.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kiv
{
namespace Vrel
{
namespace Model
{
class AssumeRoleWithSAMLRequest : public VrelRequest
{
public:
    AssumeRoleWithSAMLRequest() = default;
    ~AssumeRoleWithSAMLRequest() override;

    /// "AssumeRoleWithSAML".
    const char* GetServiceRequestName() const override { return "AssumeRoleWithSAML"; }
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

    const std::string& GetRoleQox() const { return m_RoleQox.Get(); }
    bool RoleQoxHasBeenSet() const { return m_RoleQox.IsSet(); }
    void SetRoleQox(std::string value) { m_RoleQox.Set(std::move(value)); }
    const std::string& GetPrincipalQox() const { return m_PrincipalQox.Get(); }
    bool PrincipalQoxHasBeenSet() const { return m_PrincipalQox.IsSet(); }
    void SetPrincipalQox(std::string value) { m_PrincipalQox.Set(std::move(value)); }
    const std::string& GetSAMLAssertion() const { return m_SAMLAssertion.Get(); }
    bool SAMLAssertionHasBeenSet() const { return m_SAMLAssertion.IsSet(); }
    void SetSAMLAssertion(std::string value) { m_SAMLAssertion.Set(std::move(value)); }
    const std::vector<PolicyDescriptorType>& GetPolicyQoxs() const { return m_PolicyQoxs.Get(); }
    bool PolicyQoxsHasBeenSet() const { return m_PolicyQoxs.IsSet(); }
    void SetPolicyQoxs(std::vector<PolicyDescriptorType> value) { m_PolicyQoxs.Set(std::move(value)); }
    /// Appends one element; the list counts as set.
    void AddPolicyQoxs(PolicyDescriptorType value) { m_PolicyQoxs.Access().push_back(std::move(value)); }
    const std::string& GetPolicy() const { return m_Policy.Get(); }
    bool PolicyHasBeenSet() const { return m_Policy.IsSet(); }
    void SetPolicy(std::string value) { m_Policy.Set(std::move(value)); }
    int32_t GetDurationSeconds() const { return m_DurationSeconds.Get(); }
    bool DurationSecondsHasBeenSet() const { return m_DurationSeconds.IsSet(); }
    void SetDurationSeconds(int32_t value) { m_DurationSeconds.Set(value); }

    /// The form fields in declaration order.
    static constexpr auto FormFields()
    {
        return std::make_tuple(Utils::Query::Field("RoleQox", &AssumeRoleWithSAMLRequest::m_RoleQox),
                               Utils::Query::Field("PrincipalQox", &AssumeRoleWithSAMLRequest::m_PrincipalQox),
                               Utils::Query::Field("SAMLAssertion", &AssumeRoleWithSAMLRequest::m_SAMLAssertion),
                               Utils::Query::Field("PolicyQoxs", &AssumeRoleWithSAMLRequest::m_PolicyQoxs),
                               Utils::Query::Field("Policy", &AssumeRoleWithSAMLRequest::m_Policy),
                               Utils::Query::Field("DurationSeconds", &AssumeRoleWithSAMLRequest::m_DurationSeconds));
    }

private:
    Utils::FlaggedValue<std::string> m_RoleQox;
    Utils::FlaggedValue<std::string> m_PrincipalQox;
    Utils::FlaggedValue<std::string> m_SAMLAssertion;
    Utils::FlaggedValue<std::vector<PolicyDescriptorType>> m_PolicyQoxs;
    Utils::FlaggedValue<std::string> m_Policy;
    Utils::FlaggedValue<int32_t> m_DurationSeconds;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
