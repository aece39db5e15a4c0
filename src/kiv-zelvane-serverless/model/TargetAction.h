// What a scheduled action does: create a snapshot.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/CreateSnapshotScheduleActionParameters.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_TARGET_ACTION(ZVS_MEMBER, ZVS_LIST)                                                                        \
    ZVS_MEMBER(Record, CreateSnapshot, "createSnapshot", CreateSnapshotScheduleActionParameters)

class TargetAction
{
    KIV_JSON_RECORD(TargetAction, ZVS_TARGET_ACTION)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
