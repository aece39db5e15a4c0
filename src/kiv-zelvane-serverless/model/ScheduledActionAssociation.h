// One entry of a listing of scheduled actions: the action and its namespace.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_SCHEDULED_ACTION_ASSOCIATION(ZVS_MEMBER, ZVS_LIST)                                                         \
    ZVS_MEMBER(String, NamespaceName, "namespaceName")                                                                 \
    ZVS_MEMBER(String, ScheduledActionName, "scheduledActionName")

class ScheduledActionAssociation
{
    KIV_JSON_RECORD(ScheduledActionAssociation, ZVS_SCHEDULED_ACTION_ASSOCIATION)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
