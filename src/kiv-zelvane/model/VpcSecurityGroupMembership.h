// A VPC security group of a cluster and its status.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_VPC_SECURITY_GROUP_MEMBERSHIP(ZV_MEMBER, ZV_LIST)                                                           \
    ZV_MEMBER(String, VpcSecurityGroupId, "VpcSecurityGroupId")                                                        \
    ZV_MEMBER(String, Status, "Status")

class VpcSecurityGroupMembership
{
    KIV_XML_RECORD(VpcSecurityGroupMembership, ZV_VPC_SECURITY_GROUP_MEMBERSHIP)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
