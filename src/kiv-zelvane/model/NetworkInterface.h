// A network interface of a VPC endpoint.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_NETWORK_INTERFACE(ZV_MEMBER, ZV_LIST)                                                                       \
    ZV_MEMBER(String, NetworkInterfaceId, "NetworkInterfaceId")                                                        \
    ZV_MEMBER(String, SubnetId, "SubnetId")                                                                            \
    ZV_MEMBER(String, PrivateIpAddress, "PrivateIpAddress")                                                            \
    ZV_MEMBER(String, AvailabilityZone, "AvailabilityZone")                                                            \
    ZV_MEMBER(String, Ipv6Address, "Ipv6Address")

class NetworkInterface
{
    KIV_XML_RECORD(NetworkInterface, ZV_NETWORK_INTERFACE)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
