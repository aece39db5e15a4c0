// The two clocks over clock_gettime.
#include "kiv-c-common/clock.h"

#include "kiv-c-common/error.h"

#include <time.h>

namespace
{
// Reads one clock and folds its seconds and nanoseconds into a single count, so 2 s and 5 ns give
// 2000000005. A failed read leaves *timestamp untouched, which kiv_date_time_init_now relies on.
int clock_ticks(clockid_t clock, uint64_t* timestamp)
{
    struct timespec now;
    if (clock_gettime(clock, &now) != 0)
        return kiv_raise_error(KIV_ERROR_CLOCK_FAILURE);
    *timestamp = static_cast<uint64_t>(now.tv_sec) * KIV_NS_PER_SEC + static_cast<uint64_t>(now.tv_nsec);
    return KIV_OP_SUCCESS;
}
} // namespace

int kiv_high_res_clock_get_ticks(uint64_t* timestamp)
{
    return clock_ticks(CLOCK_MONOTONIC_RAW, timestamp);
}

int kiv_sys_clock_get_ticks(uint64_t* timestamp)
{
    return clock_ticks(CLOCK_REALTIME, timestamp);
}
