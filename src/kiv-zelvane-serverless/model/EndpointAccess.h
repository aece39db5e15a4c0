// A named network endpoint of a workgroup: its address, port, subnets, security groups, VPC endpoint and status (a text
// as the service spells it).
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/VpcEndpoint.h"
#include "kiv-zelvane-serverless/model/VpcSecurityGroupMembership.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_ENDPOINT_ACCESS(ZVS_MEMBER, ZVS_LIST)                                                                      \
    ZVS_MEMBER(String, Address, "address")                                                                             \
    ZVS_MEMBER(String, EndpointQox, "endpointQox")                                                                     \
    ZVS_MEMBER(Timestamp, EndpointCreateTime, "endpointCreateTime", Text)                                              \
    ZVS_MEMBER(String, EndpointName, "endpointName")                                                                   \
    ZVS_MEMBER(String, EndpointStatus, "endpointStatus")                                                               \
    ZVS_MEMBER(Int32, Port, "port")                                                                                    \
    ZVS_LIST(String, SubnetIds, "subnetIds")                                                                           \
    ZVS_MEMBER(Record, VpcEndpoint, "vpcEndpoint", VpcEndpoint)                                                        \
    ZVS_LIST(Record, VpcSecurityGroups, "vpcSecurityGroups", VpcSecurityGroupMembership)                               \
    ZVS_MEMBER(String, WorkgroupName, "workgroupName")

class EndpointAccess
{
    KIV_JSON_RECORD(EndpointAccess, ZVS_ENDPOINT_ACCESS)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
