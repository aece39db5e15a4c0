// A VPC endpoint of a workgroup or of an endpoint access, with its network interfaces.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/NetworkInterface.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_VPC_ENDPOINT(ZVS_MEMBER, ZVS_LIST)                                                                         \
    ZVS_LIST(Record, NetworkInterfaces, "networkInterfaces", NetworkInterface)                                         \
    ZVS_MEMBER(String, VpcEndpointId, "vpcEndpointId")                                                                 \
    ZVS_MEMBER(String, VpcId, "vpcId")

class VpcEndpoint
{
    KIV_JSON_RECORD(VpcEndpoint, ZVS_VPC_ENDPOINT)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
