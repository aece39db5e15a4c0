// The results of the operations on data shares: one data share (its members held by the result itself) or a page of
// them, with the consumer associations they hold.
#pragma once

#include "kiv-zelvane/model/ZelvaneModelClasses.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members of each record in reading order.
#define ZV_DATA_SHARE_ASSOCIATION(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, ConsumerIdentifier, "ConsumerIdentifier")                                                        \
    ZV_MEMBER(Enum, Status, "Status", DataShareStatus)                                                                 \
    ZV_MEMBER(String, ConsumerRegion, "ConsumerRegion")                                                                \
    ZV_MEMBER(Timestamp, CreatedDate, "CreatedDate")                                                                   \
    ZV_MEMBER(Timestamp, StatusChangeDate, "StatusChangeDate")                                                         \
    ZV_MEMBER(Bool, ProducerAllowedWrites, "ProducerAllowedWrites")                                                    \
    ZV_MEMBER(Bool, ConsumerAcceptedWrites, "ConsumerAcceptedWrites")
// A data share, and the results that answer with one.
#define ZV_DATA_SHARE(ZV_MEMBER, ZV_LIST)                                                                              \
    ZV_MEMBER(String, DataShareQox, "DataShareQox")                                                                    \
    ZV_MEMBER(String, ProducerQox, "ProducerQox")                                                                      \
    ZV_MEMBER(Bool, AllowPubliclyAccessibleConsumers, "AllowPubliclyAccessibleConsumers")                              \
    ZV_LIST(Record, DataShareAssociations, "DataShareAssociations", "member", DataShareAssociation)                    \
    ZV_MEMBER(String, ManagedBy, "ManagedBy")                                                                          \
    ZV_MEMBER(Enum, DataShareType, "DataShareType", DataShareType)

// The members of the listings in reading order.
#define ZV_DATA_SHARES_RESULT(ZV_MEMBER, ZV_LIST)                                                                      \
    ZV_LIST(Record, DataShares, "DataShares", "member", DataShare)                                                     \
    ZV_MEMBER(String, Marker, "Marker")

// The classes of this family: records (nested ones first), then results.
#define ZV_DATA_SHARE_RECORDS(RECORD)                                                                                  \
    RECORD(DataShareAssociation, ZV_DATA_SHARE_ASSOCIATION)                                                            \
    RECORD(DataShare, ZV_DATA_SHARE)
#define ZV_DATA_SHARE_RESULTS(RESULT)                                                                                  \
    RESULT(AssociateDataShareConsumerResult, ZV_DATA_SHARE)                                                            \
    RESULT(AuthorizeDataShareResult, ZV_DATA_SHARE)                                                                    \
    RESULT(DeauthorizeDataShareResult, ZV_DATA_SHARE)                                                                  \
    RESULT(DisassociateDataShareConsumerResult, ZV_DATA_SHARE)                                                         \
    RESULT(RejectDataShareResult, ZV_DATA_SHARE)                                                                       \
    RESULT(DescribeDataSharesResult, ZV_DATA_SHARES_RESULT)                                                            \
    RESULT(DescribeDataSharesForConsumerResult, ZV_DATA_SHARES_RESULT)                                                 \
    RESULT(DescribeDataSharesForProducerResult, ZV_DATA_SHARES_RESULT)

ZV_DATA_SHARE_RECORDS(ZV_RECORD_CLASS)
ZV_DATA_SHARE_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
