// The results of the operations on reserved nodes, on the offerings they are bought from and on exchanging them, with
// the records they hold.
#pragma once

#include "kiv-zelvane/model/ReservedNodeExchangeStatus.h"
#include "kiv-zelvane/model/ZelvaneModelClasses.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members of each record in reading order.
#define ZV_RECURRING_CHARGE(ZV_MEMBER, ZV_LIST)                                                                        \
    ZV_MEMBER(Double, RecurringChargeAmount, "RecurringChargeAmount")                                                  \
    ZV_MEMBER(String, RecurringChargeFrequency, "RecurringChargeFrequency")
#define ZV_RESERVED_NODE(ZV_MEMBER, ZV_LIST)                                                                           \
    ZV_MEMBER(String, ReservedNodeId, "ReservedNodeId")                                                                \
    ZV_MEMBER(String, ReservedNodeOfferingId, "ReservedNodeOfferingId")                                                \
    ZV_MEMBER(String, NodeType, "NodeType")                                                                            \
    ZV_MEMBER(Timestamp, StartTime, "StartTime")                                                                       \
    ZV_MEMBER(Int32, Duration, "Duration")                                                                             \
    ZV_MEMBER(Double, FixedPrice, "FixedPrice")                                                                        \
    ZV_MEMBER(Double, UsagePrice, "UsagePrice")                                                                        \
    ZV_MEMBER(String, CurrencyCode, "CurrencyCode")                                                                    \
    ZV_MEMBER(Int32, NodeCount, "NodeCount")                                                                           \
    ZV_MEMBER(String, State, "State")               /* a text, not an enumeration */                                   \
    ZV_MEMBER(String, OfferingType, "OfferingType") /* a text, apart from ReservedNodeOfferingType */                  \
    ZV_LIST(Record, RecurringCharges, "RecurringCharges", "RecurringCharge", RecurringCharge)                          \
    ZV_MEMBER(Enum, ReservedNodeOfferingType, "ReservedNodeOfferingType", ReservedNodeOfferingType)
#define ZV_RESERVED_NODE_OFFERING(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, ReservedNodeOfferingId, "ReservedNodeOfferingId")                                                \
    ZV_MEMBER(String, NodeType, "NodeType")                                                                            \
    ZV_MEMBER(Int32, Duration, "Duration")                                                                             \
    ZV_MEMBER(Double, FixedPrice, "FixedPrice")                                                                        \
    ZV_MEMBER(Double, UsagePrice, "UsagePrice")                                                                        \
    ZV_MEMBER(String, CurrencyCode, "CurrencyCode")                                                                    \
    ZV_MEMBER(String, OfferingType, "OfferingType") /* a text, apart from ReservedNodeOfferingType */                  \
    ZV_LIST(Record, RecurringCharges, "RecurringCharges", "RecurringCharge", RecurringCharge)                          \
    ZV_MEMBER(Enum, ReservedNodeOfferingType, "ReservedNodeOfferingType", ReservedNodeOfferingType)
#define ZV_RESERVED_NODE_CONFIGURATION_OPTION(ZV_MEMBER, ZV_LIST)                                                      \
    ZV_MEMBER(Record, SourceReservedNode, "SourceReservedNode", ReservedNode)                                          \
    ZV_MEMBER(Int32, TargetReservedNodeCount, "TargetReservedNodeCount")                                               \
    ZV_MEMBER(Record, TargetReservedNodeOffering, "TargetReservedNodeOffering", ReservedNodeOffering)

// The members of each result layout in reading order.
#define ZV_ACCEPT_RESERVED_NODE_EXCHANGE_RESULT(ZV_MEMBER, ZV_LIST)                                                    \
    ZV_MEMBER(Record, ExchangedReservedNode, "ExchangedReservedNode", ReservedNode)
#define ZV_PURCHASE_RESERVED_NODE_OFFERING_RESULT(ZV_MEMBER, ZV_LIST)                                                  \
    ZV_MEMBER(Record, ReservedNode, "ReservedNode", ReservedNode)
#define ZV_DESCRIBE_RESERVED_NODES_RESULT(ZV_MEMBER, ZV_LIST)                                                          \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, ReservedNodes, "ReservedNodes", "ReservedNode", ReservedNode)
#define ZV_RESERVED_NODE_OFFERINGS_RESULT(ZV_MEMBER, ZV_LIST)                                                          \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, ReservedNodeOfferings, "ReservedNodeOfferings", "ReservedNodeOffering", ReservedNodeOffering)
#define ZV_GET_RESERVED_NODE_EXCHANGE_CONFIGURATION_OPTIONS_RESULT(ZV_MEMBER, ZV_LIST)                                 \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, ReservedNodeConfigurationOptionList, "ReservedNodeConfigurationOptionList",                        \
            "ReservedNodeConfigurationOption", ReservedNodeConfigurationOption)
#define ZV_DESCRIBE_RESERVED_NODE_EXCHANGE_STATUS_RESULT(ZV_MEMBER, ZV_LIST)                                           \
    ZV_LIST(Record, ReservedNodeExchangeStatusDetails, "ReservedNodeExchangeStatusDetails",                            \
            "ReservedNodeExchangeStatus", ReservedNodeExchangeStatus)                                                  \
    ZV_MEMBER(String, Marker, "Marker")

// The classes of this family: records (nested ones first), then results.
#define ZV_RESERVED_NODE_RECORDS(RECORD)                                                                               \
    RECORD(RecurringCharge, ZV_RECURRING_CHARGE)                                                                       \
    RECORD(ReservedNode, ZV_RESERVED_NODE)                                                                             \
    RECORD(ReservedNodeOffering, ZV_RESERVED_NODE_OFFERING)                                                            \
    RECORD(ReservedNodeConfigurationOption, ZV_RESERVED_NODE_CONFIGURATION_OPTION)
#define ZV_RESERVED_NODE_RESULTS(RESULT)                                                                               \
    RESULT(AcceptReservedNodeExchangeResult, ZV_ACCEPT_RESERVED_NODE_EXCHANGE_RESULT)                                  \
    RESULT(PurchaseReservedNodeOfferingResult, ZV_PURCHASE_RESERVED_NODE_OFFERING_RESULT)                              \
    RESULT(DescribeReservedNodesResult, ZV_DESCRIBE_RESERVED_NODES_RESULT)                                             \
    RESULT(DescribeReservedNodeOfferingsResult, ZV_RESERVED_NODE_OFFERINGS_RESULT)                                     \
    RESULT(GetReservedNodeExchangeOfferingsResult, ZV_RESERVED_NODE_OFFERINGS_RESULT)                                  \
    RESULT(GetReservedNodeExchangeConfigurationOptionsResult,                                                          \
           ZV_GET_RESERVED_NODE_EXCHANGE_CONFIGURATION_OPTIONS_RESULT)                                                 \
    RESULT(DescribeReservedNodeExchangeStatusResult, ZV_DESCRIBE_RESERVED_NODE_EXCHANGE_STATUS_RESULT)

ZV_RESERVED_NODE_RECORDS(ZV_RECORD_CLASS)
ZV_RESERVED_NODE_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
