// The request of GetClusterCredentials: temporary database credentials for a database user of a cluster.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"
#include "kiv-zelvane/ZelvaneRequest.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
class GetClusterCredentialsRequest : public ZelvaneRequest
{
public:
    GetClusterCredentialsRequest() = default;
    ~GetClusterCredentialsRequest() override;

    /// "GetClusterCredentials".
    const char* GetServiceRequestName() const override { return "GetClusterCredentials"; }
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

    const std::string& GetDbUser() const { return m_DbUser.Get(); }
    bool DbUserHasBeenSet() const { return m_DbUser.IsSet(); }
    void SetDbUser(std::string value) { m_DbUser.Set(std::move(value)); }
    const std::string& GetDbName() const { return m_DbName.Get(); }
    bool DbNameHasBeenSet() const { return m_DbName.IsSet(); }
    void SetDbName(std::string value) { m_DbName.Set(std::move(value)); }
    const std::string& GetClusterIdentifier() const { return m_ClusterIdentifier.Get(); }
    bool ClusterIdentifierHasBeenSet() const { return m_ClusterIdentifier.IsSet(); }
    void SetClusterIdentifier(std::string value) { m_ClusterIdentifier.Set(std::move(value)); }
    int32_t GetDurationSeconds() const { return m_DurationSeconds.Get(); }
    bool DurationSecondsHasBeenSet() const { return m_DurationSeconds.IsSet(); }
    void SetDurationSeconds(int32_t value) { m_DurationSeconds.Set(value); }
    bool GetAutoCreate() const { return m_AutoCreate.Get(); }
    bool AutoCreateHasBeenSet() const { return m_AutoCreate.IsSet(); }
    void SetAutoCreate(bool value) { m_AutoCreate.Set(value); }
    const std::vector<std::string>& GetDbGroups() const { return m_DbGroups.Get(); }
    bool DbGroupsHasBeenSet() const { return m_DbGroups.IsSet(); }
    void SetDbGroups(std::vector<std::string> value) { m_DbGroups.Set(std::move(value)); }
    /// Appends one element; the list counts as set.
    void AddDbGroups(std::string value) { m_DbGroups.Access().push_back(std::move(value)); }
    const std::string& GetCustomDomainName() const { return m_CustomDomainName.Get(); }
    bool CustomDomainNameHasBeenSet() const { return m_CustomDomainName.IsSet(); }
    void SetCustomDomainName(std::string value) { m_CustomDomainName.Set(std::move(value)); }

    /// The form fields in declaration order.
    static constexpr auto FormFields()
    {
        return std::make_tuple(
            Utils::Query::Field("DbUser", &GetClusterCredentialsRequest::m_DbUser),
            Utils::Query::Field("DbName", &GetClusterCredentialsRequest::m_DbName),
            Utils::Query::Field("ClusterIdentifier", &GetClusterCredentialsRequest::m_ClusterIdentifier),
            Utils::Query::Field("DurationSeconds", &GetClusterCredentialsRequest::m_DurationSeconds),
            Utils::Query::Field("AutoCreate", &GetClusterCredentialsRequest::m_AutoCreate),
            Utils::Query::Field("DbGroups", &GetClusterCredentialsRequest::m_DbGroups),
            Utils::Query::Field("CustomDomainName", &GetClusterCredentialsRequest::m_CustomDomainName));
    }

private:
    Utils::FlaggedValue<std::string> m_DbUser;
    Utils::FlaggedValue<std::string> m_DbName;
    Utils::FlaggedValue<std::string> m_ClusterIdentifier;
    Utils::FlaggedValue<int32_t> m_DurationSeconds;
    Utils::FlaggedValue<bool> m_AutoCreate;
    Utils::FlaggedValue<std::vector<std::string>> m_DbGroups;
    Utils::FlaggedValue<std::string> m_CustomDomainName;
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
