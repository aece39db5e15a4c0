// Thin calendar wrappers over the platform's reentrant functions.
#pragma once

#include <ctime>

namespace Kiv
{
namespace Time
{
/// UTC broken-down time to seconds since the epoch (timegm); the fields are normalised.
time_t TimeGM(tm* const t);
/// Seconds broken down in local time (localtime_r) / in UTC (gmtime_r).
void LocalTime(tm* t, std::time_t time);
void GMTime(tm* t, std::time_t time);
} // namespace Time
} // namespace Kiv
