// Where a workgroup listens: address, port and the VPC endpoints that reach it.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/VpcEndpoint.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_ENDPOINT(ZVS_MEMBER, ZVS_LIST)                                                                             \
    ZVS_MEMBER(String, Address, "address")                                                                             \
    ZVS_MEMBER(Int32, Port, "port")                                                                                    \
    ZVS_LIST(Record, VpcEndpoints, "vpcEndpoints", VpcEndpoint)

class Endpoint
{
    KIV_JSON_RECORD(Endpoint, ZVS_ENDPOINT)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
