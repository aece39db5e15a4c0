// A security group of an endpoint access and its status (a text as the service spells it).
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_VPC_SECURITY_GROUP_MEMBERSHIP(ZVS_MEMBER, ZVS_LIST)                                                        \
    ZVS_MEMBER(String, Status, "status")                                                                               \
    ZVS_MEMBER(String, VpcSecurityGroupId, "vpcSecurityGroupId")

class VpcSecurityGroupMembership
{
    KIV_JSON_RECORD(VpcSecurityGroupMembership, ZVS_VPC_SECURITY_GROUP_MEMBERSHIP)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
