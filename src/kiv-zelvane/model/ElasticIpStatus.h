// A cluster's elastic IP address and its status.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_ELASTIC_IP_STATUS(ZV_MEMBER, ZV_LIST)                                                                       \
    ZV_MEMBER(String, ElasticIp, "ElasticIp")                                                                          \
    ZV_MEMBER(String, Status, "Status")

class ElasticIpStatus
{
    KIV_XML_RECORD(ElasticIpStatus, ZV_ELASTIC_IP_STATUS)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
