// A security group of a cluster and its status.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_CLUSTER_SECURITY_GROUP_MEMBERSHIP(ZV_MEMBER, ZV_LIST)                                                       \
    ZV_MEMBER(String, ClusterSecurityGroupName, "ClusterSecurityGroupName")                                            \
    ZV_MEMBER(String, Status, "Status")

class ClusterSecurityGroupMembership
{
    KIV_XML_RECORD(ClusterSecurityGroupMembership, ZV_CLUSTER_SECURITY_GROUP_MEMBERSHIP)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
