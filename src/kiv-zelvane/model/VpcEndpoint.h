// A VPC endpoint that reaches a cluster, with its network interfaces.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/NetworkInterface.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_VPC_ENDPOINT(ZV_MEMBER, ZV_LIST)                                                                            \
    ZV_MEMBER(String, VpcEndpointId, "VpcEndpointId")                                                                  \
    ZV_MEMBER(String, VpcId, "VpcId")                                                                                  \
    ZV_LIST(Record, NetworkInterfaces, "NetworkInterfaces", "NetworkInterface", NetworkInterface)

class VpcEndpoint
{
    KIV_XML_RECORD(VpcEndpoint, ZV_VPC_ENDPOINT)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
