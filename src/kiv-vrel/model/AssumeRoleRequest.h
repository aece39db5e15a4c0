// The request of AssumeRole: a role, a session name and the optional policies, tags and MFA fields.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"
#include "kiv-vrel/VrelRequest.h"
#include "kiv-vrel/model/PolicyDescriptorType.h"
#include "kiv-vrel/model/ProvidedContext.h"
#include "kiv-vrel/model/Tag.h"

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
class AssumeRoleRequest : public VrelRequest
{
public:
    AssumeRoleRequest() = default;
    ~AssumeRoleRequest() override;

    /// "AssumeRole".
    const char* GetServiceRequestName() const override { return "AssumeRole"; }
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

    const std::string& GetRoleQox() const { return m_RoleQox.Get(); }
    bool RoleQoxHasBeenSet() const { return m_RoleQox.IsSet(); }
    void SetRoleQox(std::string value) { m_RoleQox.Set(std::move(value)); }
    const std::string& GetRoleSessionName() const { return m_RoleSessionName.Get(); }
    bool RoleSessionNameHasBeenSet() const { return m_RoleSessionName.IsSet(); }
    void SetRoleSessionName(std::string value) { m_RoleSessionName.Set(std::move(value)); }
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
    const std::vector<Tag>& GetTags() const { return m_Tags.Get(); }
    bool TagsHasBeenSet() const { return m_Tags.IsSet(); }
    void SetTags(std::vector<Tag> value) { m_Tags.Set(std::move(value)); }
    /// Appends one element; the list counts as set.
    void AddTags(Tag value) { m_Tags.Access().push_back(std::move(value)); }
    const std::vector<std::string>& GetTransitiveTagKeys() const { return m_TransitiveTagKeys.Get(); }
    bool TransitiveTagKeysHasBeenSet() const { return m_TransitiveTagKeys.IsSet(); }
    void SetTransitiveTagKeys(std::vector<std::string> value) { m_TransitiveTagKeys.Set(std::move(value)); }
    /// Appends one element; the list counts as set.
    void AddTransitiveTagKeys(std::string value) { m_TransitiveTagKeys.Access().push_back(std::move(value)); }
    const std::string& GetExternalId() const { return m_ExternalId.Get(); }
    bool ExternalIdHasBeenSet() const { return m_ExternalId.IsSet(); }
    void SetExternalId(std::string value) { m_ExternalId.Set(std::move(value)); }
    const std::string& GetSerialNumber() const { return m_SerialNumber.Get(); }
    bool SerialNumberHasBeenSet() const { return m_SerialNumber.IsSet(); }
    void SetSerialNumber(std::string value) { m_SerialNumber.Set(std::move(value)); }
    const std::string& GetTokenCode() const { return m_TokenCode.Get(); }
    bool TokenCodeHasBeenSet() const { return m_TokenCode.IsSet(); }
    void SetTokenCode(std::string value) { m_TokenCode.Set(std::move(value)); }
    const std::string& GetSourceIdentity() const { return m_SourceIdentity.Get(); }
    bool SourceIdentityHasBeenSet() const { return m_SourceIdentity.IsSet(); }
    void SetSourceIdentity(std::string value) { m_SourceIdentity.Set(std::move(value)); }
    const std::vector<ProvidedContext>& GetProvidedContexts() const { return m_ProvidedContexts.Get(); }
    bool ProvidedContextsHasBeenSet() const { return m_ProvidedContexts.IsSet(); }
    void SetProvidedContexts(std::vector<ProvidedContext> value) { m_ProvidedContexts.Set(std::move(value)); }
    /// Appends one element; the list counts as set.
    void AddProvidedContexts(ProvidedContext value) { m_ProvidedContexts.Access().push_back(std::move(value)); }

    /// The form fields in declaration order.
    static constexpr auto FormFields()
    {
        return std::make_tuple(Utils::Query::Field("RoleQox", &AssumeRoleRequest::m_RoleQox),
                               Utils::Query::Field("RoleSessionName", &AssumeRoleRequest::m_RoleSessionName),
                               Utils::Query::Field("PolicyQoxs", &AssumeRoleRequest::m_PolicyQoxs),
                               Utils::Query::Field("Policy", &AssumeRoleRequest::m_Policy),
                               Utils::Query::Field("DurationSeconds", &AssumeRoleRequest::m_DurationSeconds),
                               Utils::Query::Field("Tags", &AssumeRoleRequest::m_Tags),
                               Utils::Query::Field("TransitiveTagKeys", &AssumeRoleRequest::m_TransitiveTagKeys),
                               Utils::Query::Field("ExternalId", &AssumeRoleRequest::m_ExternalId),
                               Utils::Query::Field("SerialNumber", &AssumeRoleRequest::m_SerialNumber),
                               Utils::Query::Field("TokenCode", &AssumeRoleRequest::m_TokenCode),
                               Utils::Query::Field("SourceIdentity", &AssumeRoleRequest::m_SourceIdentity),
                               Utils::Query::Field("ProvidedContexts", &AssumeRoleRequest::m_ProvidedContexts));
    }

private:
    Utils::FlaggedValue<std::string> m_RoleQox;
    Utils::FlaggedValue<std::string> m_RoleSessionName;
    Utils::FlaggedValue<std::vector<PolicyDescriptorType>> m_PolicyQoxs;
    Utils::FlaggedValue<std::string> m_Policy;
    Utils::FlaggedValue<int32_t> m_DurationSeconds;
    Utils::FlaggedValue<std::vector<Tag>> m_Tags;
    Utils::FlaggedValue<std::vector<std::string>> m_TransitiveTagKeys;
    Utils::FlaggedValue<std::string> m_ExternalId;
    Utils::FlaggedValue<std::string> m_SerialNumber;
    Utils::FlaggedValue<std::string> m_TokenCode;
    Utils::FlaggedValue<std::string> m_SourceIdentity;
    Utils::FlaggedValue<std::vector<ProvidedContext>> m_ProvidedContexts;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
