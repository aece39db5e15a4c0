// A runtime date-time value for the wrappers: an instant at millisecond precision.
#pragma once

#include "kiv-c-common/date_time.h"

#include <chrono>
#include <cstdint>

namespace Kiv
{
namespace Crt
{
class DateTime final
{
public:
    /// The epoch.
    DateTime() noexcept;
    /// The time point's microseconds since the epoch divided by 1000, truncated toward zero: -1500 µs is -1 ms.
    DateTime(const std::chrono::system_clock::time_point& timepointToAssign) noexcept;

    /// Epoch milliseconds; an instant before the epoch reads as its two's-complement value.
    uint64_t Millis() const noexcept;
    explicit operator bool() const noexcept { return m_good; }

    static DateTime Now() noexcept;

private:
    kiv_date_time m_date_time;
    bool m_good;
};
} // namespace Crt
} // namespace Kiv
