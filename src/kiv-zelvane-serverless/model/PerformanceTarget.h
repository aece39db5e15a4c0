// The price-performance target of a workgroup.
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
#define ZVS_PERFORMANCE_TARGET(ZVS_MEMBER, ZVS_LIST)                                                                   \
    ZVS_MEMBER(Int32, Level, "level")                                                                                  \
    ZVS_MEMBER(Enum, Status, "status", PerformanceTargetStatus)

class PerformanceTarget
{
    KIV_JSON_RECORD(PerformanceTarget, ZVS_PERFORMANCE_TARGET)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
