// A scheduled action: when it runs (its times are numbers of seconds since the epoch), on which namespace, with which
// role, and what it does.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/Schedule.h"
#include "kiv-zelvane-serverless/model/TargetAction.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_SCHEDULED_ACTION_RESPONSE(ZVS_MEMBER, ZVS_LIST)                                                            \
    ZVS_MEMBER(Timestamp, EndTime, "endTime", Seconds)                                                                 \
    ZVS_MEMBER(String, NamespaceName, "namespaceName")                                                                 \
    ZVS_LIST(Timestamp, NextInvocations, "nextInvocations", Seconds)                                                   \
    ZVS_MEMBER(String, RoleQox, "roleQox")                                                                             \
    ZVS_MEMBER(Record, Schedule, "schedule", Schedule)                                                                 \
    ZVS_MEMBER(String, ScheduledActionDescription, "scheduledActionDescription")                                       \
    ZVS_MEMBER(String, ScheduledActionName, "scheduledActionName")                                                     \
    ZVS_MEMBER(String, ScheduledActionUuid, "scheduledActionUuid")                                                     \
    ZVS_MEMBER(Timestamp, StartTime, "startTime", Seconds)                                                             \
    ZVS_MEMBER(Enum, State, "state", State)                                                                            \
    ZVS_MEMBER(Record, TargetAction, "targetAction", TargetAction)

// Joins the when and the what of a scheduled action in one record: the nested Schedule holds a
// time or a cron expression, and the nested TargetAction holds the snapshot to create. Around them
// stand texts for the namespace, role and action, a State enumeration, and start, end and upcoming
// run times. The headers of both nested records come first because the table names their types.
class ScheduledActionResponse
{
    // The times here are marked Seconds, unlike the Text creation times of Namespace and
    // Workgroup: an endTime of 1700000000 stands for 2023-11-14 22:13:20 UTC. NextInvocations
    // applies the same form to a list of times.
    KIV_JSON_RECORD(ScheduledActionResponse, ZVS_SCHEDULED_ACTION_RESPONSE)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
