// A fixed clock for the conversions that read today's local date, and the process's time zone, both set for a test
// and restored after it.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/DateTimeTypesConversion.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace OvrinTest
{
class InjectedClock
{
public:
    /// The clock reads in_now (seconds since the epoch) in the time zone in_zone (a TZ value such as "UTC0").
    InjectedClock(std::time_t in_now, const char* in_zone)
    {
        const char* zone = std::getenv("TZ");
        m_hadZone = nullptr != zone;
        m_zone = zone ? zone : "";
        setenv("TZ", in_zone, 1);
        tzset();
        Now() = in_now;
        Ovrin::Support::DateTimeTypesConversion::SetClock(&Read);
    }

    ~InjectedClock()
    {
        Ovrin::Support::DateTimeTypesConversion::SetClock(nullptr);
        if (m_hadZone)
            setenv("TZ", m_zone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    InjectedClock(const InjectedClock&) = delete;
    InjectedClock& operator=(const InjectedClock&) = delete;

    void Set(std::time_t in_now) { Now() = in_now; }

private:
    static std::time_t& Now()
    {
        static std::time_t s_now = 0;
        return s_now;
    }

    static std::time_t Read() { return Now(); }

    bool m_hadZone = false;
    std::string m_zone;
};
} // namespace OvrinTest
