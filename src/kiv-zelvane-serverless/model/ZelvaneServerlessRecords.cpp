// The readers of the serverless model's records.
#include "kiv-zelvane-serverless/model/Association.h"
#include "kiv-zelvane-serverless/model/ConfigParameter.h"
#include "kiv-zelvane-serverless/model/CreateSnapshotScheduleActionParameters.h"
#include "kiv-zelvane-serverless/model/Endpoint.h"
#include "kiv-zelvane-serverless/model/EndpointAccess.h"
#include "kiv-zelvane-serverless/model/ManagedWorkgroupListItem.h"
#include "kiv-zelvane-serverless/model/Namespace.h"
#include "kiv-zelvane-serverless/model/NetworkInterface.h"
#include "kiv-zelvane-serverless/model/PerformanceTarget.h"
#include "kiv-zelvane-serverless/model/RecoveryPoint.h"
#include "kiv-zelvane-serverless/model/ResourcePolicy.h"
#include "kiv-zelvane-serverless/model/Schedule.h"
#include "kiv-zelvane-serverless/model/ScheduledActionAssociation.h"
#include "kiv-zelvane-serverless/model/ScheduledActionResponse.h"
#include "kiv-zelvane-serverless/model/Snapshot.h"
#include "kiv-zelvane-serverless/model/SnapshotCopyConfiguration.h"
#include "kiv-zelvane-serverless/model/TableRestoreStatus.h"
#include "kiv-zelvane-serverless/model/Tag.h"
#include "kiv-zelvane-serverless/model/TargetAction.h"
#include "kiv-zelvane-serverless/model/UsageLimit.h"
#include "kiv-zelvane-serverless/model/VpcEndpoint.h"
#include "kiv-zelvane-serverless/model/VpcSecurityGroupMembership.h"
#include "kiv-zelvane-serverless/model/Workgroup.h"

#include "kiv-sdk-core/utils/json/JsonRecordReader.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
KIV_JSON_RECORD_READER(Snapshot, ZVS_SNAPSHOT)
KIV_JSON_RECORD_READER(Workgroup, ZVS_WORKGROUP)
KIV_JSON_RECORD_READER(Endpoint, ZVS_ENDPOINT)
KIV_JSON_RECORD_READER(VpcEndpoint, ZVS_VPC_ENDPOINT)
KIV_JSON_RECORD_READER(NetworkInterface, ZVS_NETWORK_INTERFACE)
KIV_JSON_RECORD_READER(ConfigParameter, ZVS_CONFIG_PARAMETER)
KIV_JSON_RECORD_READER(PerformanceTarget, ZVS_PERFORMANCE_TARGET)
KIV_JSON_RECORD_READER(ManagedWorkgroupListItem, ZVS_MANAGED_WORKGROUP_LIST_ITEM)
KIV_JSON_RECORD_READER(RecoveryPoint, ZVS_RECOVERY_POINT)
KIV_JSON_RECORD_READER(Tag, ZVS_TAG)
KIV_JSON_RECORD_READER(ScheduledActionResponse, ZVS_SCHEDULED_ACTION_RESPONSE)
KIV_JSON_RECORD_READER(Schedule, ZVS_SCHEDULE)
KIV_JSON_RECORD_READER(TargetAction, ZVS_TARGET_ACTION)
KIV_JSON_RECORD_READER(CreateSnapshotScheduleActionParameters, ZVS_CREATE_SNAPSHOT_SCHEDULE_ACTION_PARAMETERS)
KIV_JSON_RECORD_READER(ScheduledActionAssociation, ZVS_SCHEDULED_ACTION_ASSOCIATION)
KIV_JSON_RECORD_READER(SnapshotCopyConfiguration, ZVS_SNAPSHOT_COPY_CONFIGURATION)
KIV_JSON_RECORD_READER(EndpointAccess, ZVS_ENDPOINT_ACCESS)
KIV_JSON_RECORD_READER(VpcSecurityGroupMembership, ZVS_VPC_SECURITY_GROUP_MEMBERSHIP)
KIV_JSON_RECORD_READER(Association, ZVS_ASSOCIATION)
KIV_JSON_RECORD_READER(Namespace, ZVS_NAMESPACE)
KIV_JSON_RECORD_READER(UsageLimit, ZVS_USAGE_LIMIT)
KIV_JSON_RECORD_READER(ResourcePolicy, ZVS_RESOURCE_POLICY)
KIV_JSON_RECORD_READER(TableRestoreStatus, ZVS_TABLE_RESTORE_STATUS)
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
