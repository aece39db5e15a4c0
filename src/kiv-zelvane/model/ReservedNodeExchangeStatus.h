// The state of an exchange of reserved nodes.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/ZelvaneEnumerations.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_RESERVED_NODE_EXCHANGE_STATUS(ZV_MEMBER, ZV_LIST)                                                           \
    ZV_MEMBER(String, ReservedNodeExchangeRequestId, "ReservedNodeExchangeRequestId")                                  \
    ZV_MEMBER(Enum, Status, "Status", ReservedNodeExchangeStatusType)                                                  \
    ZV_MEMBER(Timestamp, RequestTime, "RequestTime")                                                                   \
    ZV_MEMBER(String, SourceReservedNodeId, "SourceReservedNodeId")                                                    \
    ZV_MEMBER(String, SourceReservedNodeType, "SourceReservedNodeType")                                                \
    ZV_MEMBER(Int32, SourceReservedNodeCount, "SourceReservedNodeCount")                                               \
    ZV_MEMBER(String, TargetReservedNodeOfferingId, "TargetReservedNodeOfferingId")                                    \
    ZV_MEMBER(String, TargetReservedNodeType, "TargetReservedNodeType")                                                \
    ZV_MEMBER(Int32, TargetReservedNodeCount, "TargetReservedNodeCount")

class ReservedNodeExchangeStatus
{
    KIV_XML_RECORD(ReservedNodeExchangeStatus, ZV_RESERVED_NODE_EXCHANGE_STATUS)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
