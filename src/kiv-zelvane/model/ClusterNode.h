// One node of a cluster: its role and addresses.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_CLUSTER_NODE(ZV_MEMBER, ZV_LIST)                                                                            \
    ZV_MEMBER(String, NodeRole, "NodeRole")                                                                            \
    ZV_MEMBER(String, PrivateIPAddress, "PrivateIPAddress")                                                            \
    ZV_MEMBER(String, PublicIPAddress, "PublicIPAddress")

class ClusterNode
{
    KIV_XML_RECORD(ClusterNode, ZV_CLUSTER_NODE)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
