// The results of the operations that create, change and list scheduled actions and usage limits, with the records
// they hold; the single-item results hold the members of a scheduled action or usage limit themselves.
#pragma once

#include "kiv-zelvane/model/Tag.h"
#include "kiv-zelvane/model/ZelvaneModelClasses.h"

namespace Kiv
{
namespace Zelvane
{
namespace Model
{
// The members of each record in reading order.
#define ZV_RESIZE_CLUSTER_MESSAGE(ZV_MEMBER, ZV_LIST)                                                                  \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(String, ClusterType, "ClusterType")                                                                      \
    ZV_MEMBER(String, NodeType, "NodeType")                                                                            \
    ZV_MEMBER(Int32, NumberOfNodes, "NumberOfNodes")                                                                   \
    ZV_MEMBER(Bool, Classic, "Classic")                                                                                \
    ZV_MEMBER(String, ReservedNodeId, "ReservedNodeId")                                                                \
    ZV_MEMBER(String, TargetReservedNodeOfferingId, "TargetReservedNodeOfferingId")
// The one member of a pause and of a resume message.
#define ZV_CLUSTER_MESSAGE(ZV_MEMBER, ZV_LIST) ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")
// Three independent members, not a choice of one.
#define ZV_SCHEDULED_ACTION_TYPE(ZV_MEMBER, ZV_LIST)                                                                   \
    ZV_MEMBER(Record, ResizeCluster, "ResizeCluster", ResizeClusterMessage)                                            \
    ZV_MEMBER(Record, PauseCluster, "PauseCluster", PauseClusterMessage)                                               \
    ZV_MEMBER(Record, ResumeCluster, "ResumeCluster", ResumeClusterMessage)
// A scheduled action, and the results that answer with one.
#define ZV_SCHEDULED_ACTION(ZV_MEMBER, ZV_LIST)                                                                        \
    ZV_MEMBER(String, ScheduledActionName, "ScheduledActionName")                                                      \
    ZV_MEMBER(Record, TargetAction, "TargetAction", ScheduledActionType)                                               \
    ZV_MEMBER(String, Schedule, "Schedule")                                                                            \
    ZV_MEMBER(String, KelmRole, "KelmRole")                                                                            \
    ZV_MEMBER(String, ScheduledActionDescription, "ScheduledActionDescription")                                        \
    ZV_MEMBER(Enum, State, "State", ScheduledActionState)                                                              \
    ZV_LIST(Timestamp, NextInvocations, "NextInvocations", "ScheduledActionTime")                                      \
    ZV_MEMBER(Timestamp, StartTime, "StartTime")                                                                       \
    ZV_MEMBER(Timestamp, EndTime, "EndTime")
// A usage limit, and the results that answer with one.
#define ZV_USAGE_LIMIT(ZV_MEMBER, ZV_LIST)                                                                             \
    ZV_MEMBER(String, UsageLimitId, "UsageLimitId")                                                                    \
    ZV_MEMBER(String, ClusterIdentifier, "ClusterIdentifier")                                                          \
    ZV_MEMBER(Enum, FeatureType, "FeatureType", UsageLimitFeatureType)                                                 \
    ZV_MEMBER(Enum, LimitType, "LimitType", UsageLimitLimitType)                                                       \
    ZV_MEMBER(Int64, Amount, "Amount")                                                                                 \
    ZV_MEMBER(Enum, Period, "Period", UsageLimitPeriod)                                                                \
    ZV_MEMBER(Enum, BreachAction, "BreachAction", UsageLimitBreachAction)                                              \
    ZV_LIST(Record, Tags, "Tags", "Tag", Tag)

// The members of the listings in reading order.
#define ZV_DESCRIBE_SCHEDULED_ACTIONS_RESULT(ZV_MEMBER, ZV_LIST)                                                       \
    ZV_MEMBER(String, Marker, "Marker")                                                                                \
    ZV_LIST(Record, ScheduledActions, "ScheduledActions", "ScheduledAction", ScheduledAction)
#define ZV_DESCRIBE_USAGE_LIMITS_RESULT(ZV_MEMBER, ZV_LIST)                                                            \
    ZV_LIST(Record, UsageLimits, "UsageLimits", "member", UsageLimit) /* "member" items, not "UsageLimit" */           \
    ZV_MEMBER(String, Marker, "Marker")

// The classes of this family: records (nested ones first), then results.
#define ZV_SCHEDULED_ACTION_RECORDS(RECORD)                                                                            \
    RECORD(ResizeClusterMessage, ZV_RESIZE_CLUSTER_MESSAGE)                                                            \
    RECORD(PauseClusterMessage, ZV_CLUSTER_MESSAGE)                                                                    \
    RECORD(ResumeClusterMessage, ZV_CLUSTER_MESSAGE)                                                                   \
    RECORD(ScheduledActionType, ZV_SCHEDULED_ACTION_TYPE)                                                              \
    RECORD(ScheduledAction, ZV_SCHEDULED_ACTION)                                                                       \
    RECORD(UsageLimit, ZV_USAGE_LIMIT)
#define ZV_SCHEDULED_ACTION_RESULTS(RESULT)                                                                            \
    RESULT(CreateScheduledActionResult, ZV_SCHEDULED_ACTION)                                                           \
    RESULT(ModifyScheduledActionResult, ZV_SCHEDULED_ACTION)                                                           \
    RESULT(DescribeScheduledActionsResult, ZV_DESCRIBE_SCHEDULED_ACTIONS_RESULT)                                       \
    RESULT(CreateUsageLimitResult, ZV_USAGE_LIMIT)                                                                     \
    RESULT(ModifyUsageLimitResult, ZV_USAGE_LIMIT)                                                                     \
    RESULT(DescribeUsageLimitsResult, ZV_DESCRIBE_USAGE_LIMITS_RESULT)

ZV_SCHEDULED_ACTION_RECORDS(ZV_RECORD_CLASS)
ZV_SCHEDULED_ACTION_RESULTS(ZV_RESULT_CLASS)
} // namespace Model
} // namespace Zelvane
} // namespace Kiv
