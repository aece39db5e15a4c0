// Where and how long a cluster's snapshots are copied.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_CLUSTER_SNAPSHOT_COPY_STATUS(ZV_MEMBER, ZV_LIST)                                                            \
    ZV_MEMBER(String, DestinationRegion, "DestinationRegion")                                                          \
    ZV_MEMBER(Int64, RetentionPeriod, "RetentionPeriod")                                                               \
    ZV_MEMBER(Int32, ManualSnapshotRetentionPeriod, "ManualSnapshotRetentionPeriod")                                   \
    ZV_MEMBER(String, SnapshotCopyGrantName, "SnapshotCopyGrantName")

class ClusterSnapshotCopyStatus
{
    KIV_XML_RECORD(ClusterSnapshotCopyStatus, ZV_CLUSTER_SNAPSHOT_COPY_STATUS)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
