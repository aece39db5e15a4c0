// The request of GetClusterCredentialsWithKelm: temporary database credentials for the caller's cloud identity.
#pragma once

#include "kiv-sdk-core/utils/FlaggedValue.h"
#include "kiv-sdk-core/utils/query/FormWriter.h"
#include "kiv-zelvane/ZelvaneRequest.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
class GetClusterCredentialsWithKelmRequest : public ZelvaneRequest
{
public:
    GetClusterCredentialsWithKelmRequest() = default;
    ~GetClusterCredentialsWithKelmRequest() override;

    /// "GetClusterCredentialsWithKelm".
    const char* GetServiceRequestName() const override { return "GetClusterCredentialsWithKelm"; }
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

    const std::string& GetDbName() const { return m_DbName.Get(); }
    bool DbNameHasBeenSet() const { return m_DbName.IsSet(); }
    void SetDbName(std::string value) { m_DbName.Set(std::move(value)); }
    const std::string& GetClusterIdentifier() const { return m_ClusterIdentifier.Get(); }
    bool ClusterIdentifierHasBeenSet() const { return m_ClusterIdentifier.IsSet(); }
    void SetClusterIdentifier(std::string value) { m_ClusterIdentifier.Set(std::move(value)); }
    int32_t GetDurationSeconds() const { return m_DurationSeconds.Get(); }
    bool DurationSecondsHasBeenSet() const { return m_DurationSeconds.IsSet(); }
    void SetDurationSeconds(int32_t value) { m_DurationSeconds.Set(value); }
    const std::string& GetCustomDomainName() const { return m_CustomDomainName.Get(); }
    bool CustomDomainNameHasBeenSet() const { return m_CustomDomainName.IsSet(); }
    void SetCustomDomainName(std::string value) { m_CustomDomainName.Set(std::move(value)); }

    /// The form fields in declaration order.
    static constexpr auto FormFields()
    {
        return std::make_tuple(
            Utils::Query::Field("DbName", &GetClusterCredentialsWithKelmRequest::m_DbName),
            Utils::Query::Field("ClusterIdentifier", &GetClusterCredentialsWithKelmRequest::m_ClusterIdentifier),
            Utils::Query::Field("DurationSeconds", &GetClusterCredentialsWithKelmRequest::m_DurationSeconds),
            Utils::Query::Field("CustomDomainName", &GetClusterCredentialsWithKelmRequest::m_CustomDomainName));
    }

private:
    Utils::FlaggedValue<std::string> m_DbName;
    Utils::FlaggedValue<std::string> m_ClusterIdentifier;
    Utils::FlaggedValue<int32_t> m_DurationSeconds;
    Utils::FlaggedValue<std::string> m_CustomDomainName;
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
