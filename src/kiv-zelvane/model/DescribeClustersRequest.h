// The request of DescribeClusters: the clusters, or the one named, a page at a time, optionally chosen by tag.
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
#define ZV_DESCRIBE_CLUSTERS_REQUEST(ZV_MEMBER, ZV_LIST)                                                               \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(Int32, MaxRecords, "MaxRecords")                                                                         \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(String, TagKeys, "TagKeys")                                                                                \
    ZV_LIST(String, TagValues, "TagValues")

class DescribeClustersRequest : public ZelvaneRequest
{
public:
    DescribeClustersRequest() = default;
    ~DescribeClustersRequest() override;

    /// "DescribeClusters".
    const char* GetServiceRequestName() const override { return "DescribeClusters"; }
    std::string SerializePayload() const override;
    /// Puts the whole form body into the URI's query string.
    void DumpBodyToUrl(Http::URI& uri) const override;

    KIV_FORM_MEMBERS(DescribeClustersRequest, ZV_DESCRIBE_CLUSTERS_REQUEST)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
