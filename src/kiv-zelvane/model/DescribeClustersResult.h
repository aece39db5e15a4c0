// The result of DescribeClusters: a page of clusters and the marker of the next page.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/Cluster.h"
#include "kiv-zelvane/model/ResponseMetadata.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_DESCRIBE_CLUSTERS_RESULT(ZV_MEMBER, ZV_LIST)                                                                \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, Clusters, "Clusters", "Cluster", Cluster)

class DescribeClustersResult
{
    KIV_XML_RESULT(DescribeClustersResult, ZV_DESCRIBE_CLUSTERS_RESULT, ResponseMetadata)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
