// A configuration that copies a namespace's snapshots to another region, with the key and retention there.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_SNAPSHOT_COPY_CONFIGURATION(ZVS_MEMBER, ZVS_LIST)                                                          \
    ZVS_MEMBER(String, DestinationKeyvoKeyId, "destinationKeyvoKeyId")                                                 \
    ZVS_MEMBER(String, DestinationRegion, "destinationRegion")                                                         \
    ZVS_MEMBER(String, NamespaceName, "namespaceName")                                                                 \
    ZVS_MEMBER(String, SnapshotCopyConfigurationQox, "snapshotCopyConfigurationQox")                                   \
    ZVS_MEMBER(String, SnapshotCopyConfigurationId, "snapshotCopyConfigurationId")                                     \
    ZVS_MEMBER(Int32, SnapshotRetentionPeriod, "snapshotRetentionPeriod")

class SnapshotCopyConfiguration
{
    KIV_JSON_RECORD(SnapshotCopyConfiguration, ZVS_SNAPSHOT_COPY_CONFIGURATION)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
