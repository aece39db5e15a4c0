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
// The members in form order.
#define ZV_GET_CLUSTER_CREDENTIALS_REQUEST(ZV_MEMBER, ZV_LIST)                                                         \
    ZV_MEMBER(String, DbUser, "DbUser")                                                                                \
    ZV_MEMBER(String, DbName, "DbName")                                                                                \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(Int32, DurationSeconds, "DurationSeconds")                                                               \
    ZV_MEMBER(Bool, AutoCreate, "AutoCreate")                                                                          \
    ZV_LIST(String, DbGroups, "DbGroups")                                                                              \
    ZV_MEMBER(String, CustomDomainName, "CustomDomainName")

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

    KIV_FORM_MEMBERS(GetClusterCredentialsRequest, ZV_GET_CLUSTER_CREDENTIALS_REQUEST)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
