// The changes to a cluster that wait to be applied.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_PENDING_MODIFIED_VALUES(ZV_MEMBER, ZV_LIST)                                                                 \
    ZV_MEMBER(String, MasterUserPassword, "MasterUserPassword")                                                        \
    ZV_MEMBER(String, NodeType, "NodeType")                                                                            \
    ZV_MEMBER(Int32, NumberOfNodes, "NumberOfNodes")                                                                   \
    ZV_MEMBER(String, ClusterType, "ClusterType")                                                                      \
    ZV_MEMBER(String, ClusterVersion, "ClusterVersion")                                                                \
    ZV_MEMBER(Int32, AutomatedSnapshotRetentionPeriod, "AutomatedSnapshotRetentionPeriod")                             \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(Bool, PubliclyAccessible, "PubliclyAccessible")                                                          \
    ZV_MEMBER(Bool, EnhancedVpcRouting, "EnhancedVpcRouting")                                                          \
    ZV_MEMBER(String, MaintenanceTrackName, "MaintenanceTrackName")                                                    \
    ZV_MEMBER(String, EncryptionType, "EncryptionType")

class PendingModifiedValues
{
    KIV_XML_RECORD(PendingModifiedValues, ZV_PENDING_MODIFIED_VALUES)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
