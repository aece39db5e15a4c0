// The wrappers' date-time value over the runtime's kiv_date_time.
#include "kiv-crt/DateTime.h"

namespace Kiv
{
namespace Crt
{
DateTime::DateTime() noexcept : m_good(true)
{
    kiv_date_time_init_epoch_millis(&m_date_time, 0);
}

DateTime::DateTime(const std::chrono::system_clock::time_point& timepointToAssign) noexcept : m_good(true)
{
    // The library's system clock counts nanoseconds: take whole microseconds first, then milliseconds.
    int64_t micros =
        std::chrono::duration_cast<std::chrono::microseconds>(timepointToAssign.time_since_epoch()).count();
    kiv_date_time_init_epoch_millis(&m_date_time, static_cast<uint64_t>(micros / 1000));
}

uint64_t DateTime::Millis() const noexcept
{
    return kiv_date_time_as_millis(&m_date_time);
}

DateTime DateTime::Now() noexcept
{
    DateTime now;
    kiv_date_time_init_now(&now.m_date_time);
    return now;
}
} // namespace Crt
} // namespace Kiv
