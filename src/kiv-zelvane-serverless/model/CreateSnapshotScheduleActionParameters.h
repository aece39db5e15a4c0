// The snapshot a scheduled action creates: namespace, name prefix, retention and tags.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/Tag.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_CREATE_SNAPSHOT_SCHEDULE_ACTION_PARAMETERS(ZVS_MEMBER, ZVS_LIST)                                           \
    ZVS_MEMBER(String, NamespaceName, "namespaceName")                                                                 \
    ZVS_MEMBER(Int32, RetentionPeriod, "retentionPeriod")                                                              \
    ZVS_MEMBER(String, SnapshotNamePrefix, "snapshotNamePrefix")                                                       \
    ZVS_LIST(Record, Tags, "tags", Tag)

class CreateSnapshotScheduleActionParameters
{
    KIV_JSON_RECORD(CreateSnapshotScheduleActionParameters, ZVS_CREATE_SNAPSHOT_SCHEDULE_ACTION_PARAMETERS)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
