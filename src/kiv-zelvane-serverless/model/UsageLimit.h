// A cap on one kind of usage of a resource over a period, and what happens when it is reached.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"
#include "kiv-zelvane-serverless/model/ZelvaneServerlessEnumerations.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_USAGE_LIMIT(ZVS_MEMBER, ZVS_LIST)                                                                          \
    ZVS_MEMBER(Int64, Amount, "amount")                                                                                \
    ZVS_MEMBER(Enum, BreachAction, "breachAction", UsageLimitBreachAction)                                             \
    ZVS_MEMBER(Enum, Period, "period", UsageLimitPeriod)                                                               \
    ZVS_MEMBER(String, ResourceQox, "resourceQox")                                                                     \
    ZVS_MEMBER(String, UsageLimitQox, "usageLimitQox")                                                                 \
    ZVS_MEMBER(String, UsageLimitId, "usageLimitId")                                                                   \
    ZVS_MEMBER(Enum, UsageType, "usageType", UsageLimitUsageType)

class UsageLimit
{
    KIV_JSON_RECORD(UsageLimit, ZVS_USAGE_LIMIT)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
