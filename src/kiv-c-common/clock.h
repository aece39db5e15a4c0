// Clocks in nanoseconds: the raw monotonic clock and the real-time clock since the Unix epoch. A failing read raises
// KIV_ERROR_CLOCK_FAILURE.
#pragma once

#include <stdint.h>

inline constexpr uint64_t KIV_NS_PER_SEC = 1000000000ULL;

int kiv_high_res_clock_get_ticks(uint64_t* timestamp);
int kiv_sys_clock_get_ticks(uint64_t* timestamp);
