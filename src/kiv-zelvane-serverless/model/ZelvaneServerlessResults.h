// The results of the serverless operations whose classes the operation table makes (ZelvaneServerlessOperations.def,
// rows marked Generated): the member lists of the result shapes, and one class per row over its row's list. Results of
// one shape stay distinct classes. Each result ends with the request id from the header "x-nrvn-requestid"; a
// page's "nextToken" is only kept, never followed.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/Association.h"
#include "kiv-zelvane-serverless/model/EndpointAccess.h"
#include "kiv-zelvane-serverless/model/ManagedWorkgroupListItem.h"
#include "kiv-zelvane-serverless/model/Namespace.h"
#include "kiv-zelvane-serverless/model/RecoveryPoint.h"
#include "kiv-zelvane-serverless/model/ResourcePolicy.h"
#include "kiv-zelvane-serverless/model/ScheduledActionAssociation.h"
#include "kiv-zelvane-serverless/model/ScheduledActionResponse.h"
#include "kiv-zelvane-serverless/model/Snapshot.h"
#include "kiv-zelvane-serverless/model/SnapshotCopyConfiguration.h"
#include "kiv-zelvane-serverless/model/TableRestoreStatus.h"
#include "kiv-zelvane-serverless/model/Tag.h"
#include "kiv-zelvane-serverless/model/UsageLimit.h"
#include "kiv-zelvane-serverless/model/Workgroup.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members of each shape, in reading order.
// No member: the request id alone (the body is not read).
#define ZVS_REQUEST_ID_ONLY(ZVS_MEMBER, ZVS_LIST)
// One snapshot.
#define ZVS_SNAPSHOT_RESULT(ZVS_MEMBER, ZVS_LIST) ZVS_MEMBER(Record, Snapshot, "snapshot", Snapshot)
// A page of snapshots.
#define ZVS_LIST_SNAPSHOTS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                                \
    ZVS_MEMBER(String, NextToken, "nextToken")                                                                         \
    ZVS_LIST(Record, Snapshots, "snapshots", Snapshot)
// One workgroup.
#define ZVS_WORKGROUP_RESULT(ZVS_MEMBER, ZVS_LIST) ZVS_MEMBER(Record, Workgroup, "workgroup", Workgroup)
// A page of workgroups.
#define ZVS_LIST_WORKGROUPS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                               \
    ZVS_MEMBER(String, NextToken, "nextToken")                                                                         \
    ZVS_LIST(Record, Workgroups, "workgroups", Workgroup)
// A page of managed workgroups.
#define ZVS_LIST_MANAGED_WORKGROUPS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                       \
    ZVS_LIST(Record, ManagedWorkgroups, "managedWorkgroups", ManagedWorkgroupListItem)                                 \
    ZVS_MEMBER(String, NextToken, "nextToken")
// One recovery point.
#define ZVS_RECOVERY_POINT_RESULT(ZVS_MEMBER, ZVS_LIST)                                                                \
    ZVS_MEMBER(Record, RecoveryPoint, "recoveryPoint", RecoveryPoint)
// A page of recovery points.
#define ZVS_LIST_RECOVERY_POINTS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                          \
    ZVS_MEMBER(String, NextToken, "nextToken")                                                                         \
    ZVS_LIST(Record, RecoveryPoints, "recoveryPoints", RecoveryPoint)
// The tags of a resource, without a page token.
#define ZVS_LIST_TAGS_FOR_RESOURCE_RESULT(ZVS_MEMBER, ZVS_LIST) ZVS_LIST(Record, Tags, "tags", Tag)
// One scheduled action.
#define ZVS_SCHEDULED_ACTION_RESULT(ZVS_MEMBER, ZVS_LIST)                                                              \
    ZVS_MEMBER(Record, ScheduledAction, "scheduledAction", ScheduledActionResponse)
// A page of scheduled actions.
#define ZVS_LIST_SCHEDULED_ACTIONS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                        \
    ZVS_MEMBER(String, NextToken, "nextToken")                                                                         \
    ZVS_LIST(Record, ScheduledActions, "scheduledActions", ScheduledActionAssociation)
// One snapshot copy configuration.
#define ZVS_SNAPSHOT_COPY_CONFIGURATION_RESULT(ZVS_MEMBER, ZVS_LIST)                                                   \
    ZVS_MEMBER(Record, SnapshotCopyConfiguration, "snapshotCopyConfiguration", SnapshotCopyConfiguration)
// A page of snapshot copy configurations.
#define ZVS_LIST_SNAPSHOT_COPY_CONFIGURATIONS_RESULT(ZVS_MEMBER, ZVS_LIST)                                             \
    ZVS_MEMBER(String, NextToken, "nextToken")                                                                         \
    ZVS_LIST(Record, SnapshotCopyConfigurations, "snapshotCopyConfigurations", SnapshotCopyConfiguration)
// One endpoint access.
#define ZVS_ENDPOINT_ACCESS_RESULT(ZVS_MEMBER, ZVS_LIST) ZVS_MEMBER(Record, Endpoint, "endpoint", EndpointAccess)
// A page of endpoint accesses.
#define ZVS_LIST_ENDPOINT_ACCESS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                          \
    ZVS_LIST(Record, Endpoints, "endpoints", EndpointAccess)                                                           \
    ZVS_MEMBER(String, NextToken, "nextToken")
// One custom domain association, its members at the top of the body.
#define ZVS_CUSTOM_DOMAIN_ASSOCIATION_RESULT(ZVS_MEMBER, ZVS_LIST)                                                     \
    ZVS_MEMBER(String, CustomDomainCertificateQox, "customDomainCertificateQox")                                       \
    ZVS_MEMBER(Timestamp, CustomDomainCertificateExpiryTime, "customDomainCertificateExpiryTime", Text)                \
    ZVS_MEMBER(String, CustomDomainName, "customDomainName")                                                           \
    ZVS_MEMBER(String, WorkgroupName, "workgroupName")
// A page of custom domain associations.
#define ZVS_LIST_CUSTOM_DOMAIN_ASSOCIATIONS_RESULT(ZVS_MEMBER, ZVS_LIST)                                               \
    ZVS_LIST(Record, Associations, "associations", Association)                                                        \
    ZVS_MEMBER(String, NextToken, "nextToken")
// One namespace.
#define ZVS_NAMESPACE_RESULT(ZVS_MEMBER, ZVS_LIST) ZVS_MEMBER(Record, Namespace, "namespace", Namespace)
// A page of namespaces.
#define ZVS_LIST_NAMESPACES_RESULT(ZVS_MEMBER, ZVS_LIST)                                                               \
    ZVS_LIST(Record, Namespaces, "namespaces", Namespace)                                                              \
    ZVS_MEMBER(String, NextToken, "nextToken")
// The restored namespace and the recovery point.
#define ZVS_RESTORE_FROM_RECOVERY_POINT_RESULT(ZVS_MEMBER, ZVS_LIST)                                                   \
    ZVS_MEMBER(Record, Namespace, "namespace", Namespace)                                                              \
    ZVS_MEMBER(String, RecoveryPointId, "recoveryPointId")
// The restored namespace and the snapshot.
#define ZVS_RESTORE_FROM_SNAPSHOT_RESULT(ZVS_MEMBER, ZVS_LIST)                                                         \
    ZVS_MEMBER(Record, Namespace, "namespace", Namespace)                                                              \
    ZVS_MEMBER(String, OwnerAccount, "ownerAccount")                                                                   \
    ZVS_MEMBER(String, SnapshotName, "snapshotName")
// One usage limit.
#define ZVS_USAGE_LIMIT_RESULT(ZVS_MEMBER, ZVS_LIST) ZVS_MEMBER(Record, UsageLimit, "usageLimit", UsageLimit)
// A page of usage limits.
#define ZVS_LIST_USAGE_LIMITS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                             \
    ZVS_MEMBER(String, NextToken, "nextToken")                                                                         \
    ZVS_LIST(Record, UsageLimits, "usageLimits", UsageLimit)
// One resource policy.
#define ZVS_RESOURCE_POLICY_RESULT(ZVS_MEMBER, ZVS_LIST)                                                               \
    ZVS_MEMBER(Record, ResourcePolicy, "resourcePolicy", ResourcePolicy)
// One table restore.
#define ZVS_TABLE_RESTORE_STATUS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                          \
    ZVS_MEMBER(Record, TableRestoreStatus, "tableRestoreStatus", TableRestoreStatus)
// A page of table restores.
#define ZVS_LIST_TABLE_RESTORE_STATUS_RESULT(ZVS_MEMBER, ZVS_LIST)                                                     \
    ZVS_MEMBER(String, NextToken, "nextToken")                                                                         \
    ZVS_LIST(Record, TableRestoreStatuses, "tableRestoreStatuses", TableRestoreStatus)

#define ZVS_RESULT_CLASS_Own(NAME, RESULT_MEMBERS)
#define ZVS_RESULT_CLASS_Generated(NAME, RESULT_MEMBERS)                                                               \
    class NAME##Result                                                                                                 \
    {                                                                                                                  \
        KIV_JSON_RESULT(NAME##Result, RESULT_MEMBERS)                                                                  \
    };
#define ZELVANE_SERVERLESS_OP(NAME, CLASSES, RESULT_MEMBERS) ZVS_RESULT_CLASS_##CLASSES(NAME, RESULT_MEMBERS)
#include "kiv-zelvane-serverless/ZelvaneServerlessOperations.def"
#undef ZVS_RESULT_CLASS_Own
#undef ZVS_RESULT_CLASS_Generated
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
