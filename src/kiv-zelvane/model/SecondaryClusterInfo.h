// A cluster's secondary compute in another availability zone, with its nodes.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/ClusterNode.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_SECONDARY_CLUSTER_INFO(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, AvailabilityZone, "AvailabilityZone")                                                            \
    ZV_LIST(Record, ClusterNodes, "ClusterNodes", "member", ClusterNode)

class SecondaryClusterInfo
{
    KIV_XML_RECORD(SecondaryClusterInfo, ZV_SECONDARY_CLUSTER_INFO)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
