// The request of AssumeRoleWithWebIdentity: a role, a session name and a web-identity token.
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
class AssumeRoleWithWebIdentityRequest : public VrelRequest
{
public:
    AssumeRoleWithWebIdentityRequest() = default;
    ~AssumeRoleWithWebIdentityRequest() override;

    /// "AssumeRoleWithWebIdentity".
    const char* GetServiceRequestName() const override { return "AssumeRoleWithWebIdentity"; }
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

    const std::string& GetRoleQox() const { return m_RoleQox.Get(); }
    bool RoleQoxHasBeenSet() const { return m_RoleQox.IsSet(); }
    void SetRoleQox(std::string value) { m_RoleQox.Set(std::move(value)); }
    const std::string& GetRoleSessionName() const { return m_RoleSessionName.Get(); }
    bool RoleSessionNameHasBeenSet() const { return m_RoleSessionName.IsSet(); }
    void SetRoleSessionName(std::string value) { m_RoleSessionName.Set(std::move(value)); }
    const std::string& GetWebIdentityToken() const { return m_WebIdentityToken.Get(); }
    bool WebIdentityTokenHasBeenSet() const { return m_WebIdentityToken.IsSet(); }
    void SetWebIdentityToken(std::string value) { m_WebIdentityToken.Set(std::move(value)); }
    const std::string& GetProviderId() const { return m_ProviderId.Get(); }
    bool ProviderIdHasBeenSet() const { return m_ProviderId.IsSet(); }
    void SetProviderId(std::string value) { m_ProviderId.Set(std::move(value)); }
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
        return std::make_tuple(
            Utils::Query::Field("RoleQox", &AssumeRoleWithWebIdentityRequest::m_RoleQox),
            Utils::Query::Field("RoleSessionName", &AssumeRoleWithWebIdentityRequest::m_RoleSessionName),
            Utils::Query::Field("WebIdentityToken", &AssumeRoleWithWebIdentityRequest::m_WebIdentityToken),
            Utils::Query::Field("ProviderId", &AssumeRoleWithWebIdentityRequest::m_ProviderId),
            Utils::Query::Field("PolicyQoxs", &AssumeRoleWithWebIdentityRequest::m_PolicyQoxs),
            Utils::Query::Field("Policy", &AssumeRoleWithWebIdentityRequest::m_Policy),
            Utils::Query::Field("DurationSeconds", &AssumeRoleWithWebIdentityRequest::m_DurationSeconds));
    }

private:
    Utils::FlaggedValue<std::string> m_RoleQox;
    Utils::FlaggedValue<std::string> m_RoleSessionName;
    Utils::FlaggedValue<std::string> m_WebIdentityToken;
    Utils::FlaggedValue<std::string> m_ProviderId;
    Utils::FlaggedValue<std::vector<PolicyDescriptorType>> m_PolicyQoxs;
    Utils::FlaggedValue<std::string> m_Policy;
    Utils::FlaggedValue<int32_t> m_DurationSeconds;
};
} // namespace Model
} // namespace Vrel
} // namespace Kiv
