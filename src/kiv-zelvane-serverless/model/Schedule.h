// The schedule of a scheduled action: one point in time (seconds since the epoch) or a cron expression; both are read
// when both are there.
#pragma once

#include "kiv-sdk-core/utils/json/JsonModel.h"

namespace Kiv
{
namespace ZelvaneServerless
{
namespace Model
{
// The members in reading order.
#define ZVS_SCHEDULE(ZVS_MEMBER, ZVS_LIST)                                                                             \
    ZVS_MEMBER(Timestamp, At, "at", Seconds)                                                                           \
    ZVS_MEMBER(String, Cron, "cron")

class Schedule
{
    KIV_JSON_RECORD(Schedule, ZVS_SCHEDULE)
};
} // namespace Model
} // namespace ZelvaneServerless
} // namespace Kiv
