// Where a cluster listens: address, port and the VPC endpoints that reach it.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/VpcEndpoint.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_ENDPOINT(ZV_MEMBER, ZV_LIST)                                                                                \
    ZV_MEMBER(String, Address, "Address")                                                                              \
    ZV_MEMBER(Int32, Port, "Port")                                                                                     \
    ZV_LIST(Record, VpcEndpoints, "VpcEndpoints", "VpcEndpoint", VpcEndpoint)

class Endpoint
{
    KIV_XML_RECORD(Endpoint, ZV_ENDPOINT)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
