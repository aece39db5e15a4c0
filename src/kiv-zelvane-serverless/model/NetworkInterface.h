// One network interface of a VPC endpoint.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_NETWORK_INTERFACE(ZVS_MEMBER, ZVS_LIST)                                                                    \
    ZVS_MEMBER(String, AvailabilityZone, "availabilityZone")                                                           \
    ZVS_MEMBER(String, Ipv6Address, "ipv6Address")                                                                     \
    ZVS_MEMBER(String, NetworkInterfaceId, "networkInterfaceId")                                                       \
    ZVS_MEMBER(String, PrivateIpAddress, "privateIpAddress")                                                           \
    ZVS_MEMBER(String, SubnetId, "subnetId")

class NetworkInterface
{
    KIV_JSON_RECORD(NetworkInterface, ZVS_NETWORK_INTERFACE)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
