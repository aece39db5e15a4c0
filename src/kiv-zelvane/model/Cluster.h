// A warehouse cluster as the management API describes it; the driver reads its endpoint.
#pragma once

#include "kiv-sdk-core/utils/xml/XmlModel.h"
#include "kiv-zelvane/model/ClusterKelmRole.h"
#include "kiv-zelvane/model/ClusterNode.h"
#include "kiv-zelvane/model/ClusterParameterGroupStatus.h"
#include "kiv-zelvane/model/ClusterSecurityGroupMembership.h"
#include "kiv-zelvane/model/ClusterSnapshotCopyStatus.h"
#include "kiv-zelvane/model/DataTransferProgress.h"
#include "kiv-zelvane/model/DeferredMaintenanceWindow.h"
#include "kiv-zelvane/model/ElasticIpStatus.h"
#include "kiv-zelvane/model/Endpoint.h"
#include "kiv-zelvane/model/HsmStatus.h"
#include "kiv-zelvane/model/LorpConfiguration.h"
#include "kiv-zelvane/model/PendingModifiedValues.h"
#include "kiv-zelvane/model/ReservedNodeExchangeStatus.h"
#include "kiv-zelvane/model/ResizeInfo.h"
#include "kiv-zelvane/model/RestoreStatus.h"
#include "kiv-zelvane/model/SecondaryClusterInfo.h"
#include "kiv-zelvane/model/Tag.h"
#include "kiv-zelvane/model/VpcSecurityGroupMembership.h"
#include "kiv-zelvane/model/ZelvaneEnumerations.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members in reading order.
#define ZV_CLUSTER(ZV_MEMBER, ZV_LIST)                                                                                 \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(String, NodeType, "NodeType")                                                                            \
    ZV_MEMBER(String, ClusterStatus, "ClusterStatus")                                                                  \
    ZV_MEMBER(String, ClusterAvailabilityStatus, "ClusterAvailabilityStatus")                                          \
    ZV_MEMBER(String, ModifyStatus, "ModifyStatus")                                                                    \
    ZV_MEMBER(String, MasterUsername, "MasterUsername")                                                                \
    ZV_MEMBER(String, DBName, "DBName")                                                                                \
    ZV_MEMBER(Record, Endpoint, "Endpoint", Endpoint)                                                                  \
    ZV_MEMBER(Timestamp, ClusterCreateTime, "ClusterCreateTime")                                                       \
    ZV_MEMBER(Int32, AutomatedSnapshotRetentionPeriod, "AutomatedSnapshotRetentionPeriod")                             \
    ZV_MEMBER(Int32, ManualSnapshotRetentionPeriod, "ManualSnapshotRetentionPeriod")                                   \
    ZV_LIST(Record, ClusterSecurityGroups, "ClusterSecurityGroups", "ClusterSecurityGroup",                            \
            ClusterSecurityGroupMembership)                                                                            \
    ZV_LIST(Record, VpcSecurityGroups, "VpcSecurityGroups", "VpcSecurityGroup", VpcSecurityGroupMembership)            \
    ZV_LIST(Record, ClusterParameterGroups, "ClusterParameterGroups", "ClusterParameterGroup",                         \
            ClusterParameterGroupStatus)                                                                               \
    ZV_MEMBER(String, ClusterSubnetGroupName, "ClusterSubnetGroupName")                                                \
    ZV_MEMBER(String, VpcId, "VpcId")                                                                                  \
    ZV_MEMBER(String, AvailabilityZone, "AvailabilityZone")                                                            \
    ZV_MEMBER(String, PreferredMaintenanceWindow, "PreferredMaintenanceWindow")                                        \
    ZV_MEMBER(Record, PendingModifiedValues, "PendingModifiedValues", PendingModifiedValues)                           \
    ZV_MEMBER(String, ClusterVersion, "ClusterVersion")                                                                \
    ZV_MEMBER(Bool, AllowVersionUpgrade, "AllowVersionUpgrade")                                                        \
    ZV_MEMBER(Int32, NumberOfNodes, "NumberOfNodes")                                                                   \
    ZV_MEMBER(Bool, PubliclyAccessible, "PubliclyAccessible")                                                          \
    ZV_MEMBER(Bool, Encrypted, "Encrypted")                                                                            \
    ZV_MEMBER(Record, RestoreStatus, "RestoreStatus", RestoreStatus)                                                   \
    ZV_MEMBER(Record, DataTransferProgress, "DataTransferProgress", DataTransferProgress)                              \
    ZV_MEMBER(Record, HsmStatus, "HsmStatus", HsmStatus)                                                               \
    ZV_MEMBER(Record, ClusterSnapshotCopyStatus, "ClusterSnapshotCopyStatus", ClusterSnapshotCopyStatus)               \
    ZV_MEMBER(String, ClusterPublicKey, "ClusterPublicKey")                                                            \
    ZV_LIST(Record, ClusterNodes, "ClusterNodes", "member", ClusterNode)                                               \
    ZV_MEMBER(Record, ElasticIpStatus, "ElasticIpStatus", ElasticIpStatus)                                             \
    ZV_MEMBER(String, ClusterRevisionNumber, "ClusterRevisionNumber")                                                  \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)                                                                          \
    ZV_MEMBER(String, KeyvoKeyId, "KeyvoKeyId")                                                                        \
    ZV_MEMBER(Bool, EnhancedVpcRouting, "EnhancedVpcRouting")                                                          \
    ZV_LIST(Record, KelmRoles, "KelmRoles", "ClusterKelmRole", ClusterKelmRole)                                        \
    ZV_LIST(String, PendingActions, "PendingActions", "member")                                                        \
    ZV_MEMBER(String, MaintenanceTrackName, "MaintenanceTrackName")                                                    \
    ZV_MEMBER(String, ElasticResizeNumberOfNodeOptions, "ElasticResizeNumberOfNodeOptions")                            \
    ZV_LIST(Record, DeferredMaintenanceWindows, "DeferredMaintenanceWindows", "DeferredMaintenanceWindow",             \
            DeferredMaintenanceWindow)                                                                                 \
    ZV_MEMBER(String, SnapshotScheduleIdentifier, "SnapshotScheduleIdentifier")                                        \
    ZV_MEMBER(Enum, SnapshotScheduleState, "SnapshotScheduleState", ScheduleState)                                     \
    ZV_MEMBER(Timestamp, ExpectedNextSnapshotScheduleTime, "ExpectedNextSnapshotScheduleTime")                         \
    ZV_MEMBER(String, ExpectedNextSnapshotScheduleTimeStatus, "ExpectedNextSnapshotScheduleTimeStatus")                \
    ZV_MEMBER(Timestamp, NextMaintenanceWindowStartTime, "NextMaintenanceWindowStartTime")                             \
    ZV_MEMBER(Record, ResizeInfo, "ResizeInfo", ResizeInfo)                                                            \
    ZV_MEMBER(String, AvailabilityZoneRelocationStatus, "AvailabilityZoneRelocationStatus")                            \
    ZV_MEMBER(String, ClusterNamespaceQox, "ClusterNamespaceQox")                                                      \
    ZV_MEMBER(Int64, TotalStorageCapacityInMegaBytes, "TotalStorageCapacityInMegaBytes")                               \
    ZV_MEMBER(Record, LorpConfiguration, "LorpConfiguration", LorpConfiguration)                                       \
    ZV_MEMBER(String, DefaultKelmRoleQox, "DefaultKelmRoleQox")                                                        \
    ZV_MEMBER(Record, ReservedNodeExchangeStatus, "ReservedNodeExchangeStatus", ReservedNodeExchangeStatus)            \
    ZV_MEMBER(String, CustomDomainName, "CustomDomainName")                                                            \
    ZV_MEMBER(String, CustomDomainCertificateQox, "CustomDomainCertificateQox")                                        \
    ZV_MEMBER(Timestamp, CustomDomainCertificateExpiryDate, "CustomDomainCertificateExpiryDate")                       \
    ZV_MEMBER(String, MasterPasswordSecretQox, "MasterPasswordSecretQox")                                              \
    ZV_MEMBER(String, MasterPasswordSecretKeyvoKeyId, "MasterPasswordSecretKeyvoKeyId")                                \
    ZV_MEMBER(String, IpAddressType, "IpAddressType")                                                                  \
    ZV_MEMBER(String, MultiAZ, "MultiAZ")                                                                              \
    ZV_MEMBER(Record, MultiAZSecondary, "MultiAZSecondary", SecondaryClusterInfo)

class Cluster
{
    KIV_XML_RECORD(Cluster, ZV_CLUSTER)
};
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
