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
// The members in form order.
#define ZV_GET_CLUSTER_CREDENTIALS_WITH_KELM_REQUEST(ZV_MEMBER, ZV_LIST)                                               \
    ZV_MEMBER(String, DbName, "DbName")                                                                                \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(Int32, DurationSeconds, "DurationSeconds")                                                               \
    ZV_MEMBER(String, CustomDomainName, "CustomDomainName")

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

    KIV_FORM_MEMBERS(GetClusterCredentialsWithKelmRequest, ZV_GET_CLUSTER_CREDENTIALS_WITH_KELM_REQUEST)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
