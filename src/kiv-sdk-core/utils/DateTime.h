// The cloud SDK's time value: one instant in UTC with microsecond resolution and a validity flag. It parses the
// three text forms cloud services send (RFC 822, ISO 8601 extended and basic) and prints them or any strftime
// pattern, always in UTC and in the C locale.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace Kiv
{
namespace Utils
{
enum class DateFormat : int32_t
{
    RFC822 = 0,         // Tue, 05 Mar 2024 10:20:30 GMT
    ISO_8601 = 1,       // 2024-03-05T10:20:30Z
    ISO_8601_BASIC = 2, // 20240305T102030Z
    AutoDetect = 3,     // parsing: RFC 822, then ISO 8601, then basic; printing: empty text
};

class DateTime
{
public:
    /// The epoch, valid.
    DateTime();
    /// That instant (whole microseconds, truncated toward zero), valid.
    DateTime(const std::chrono::system_clock::time_point& timepointToAssign);
    /// A value beyond the instant's range saturates.
    DateTime(long long millisSinceEpoch);
    /// Seconds, kept to whole milliseconds truncated toward zero: 1.9999 holds 1999 ms, -0.0005 holds 0. A value beyond
    /// the range saturates; NaN gives the epoch.
    DateTime(double secondsSinceEpoch);
    /// Parses the text; a text that no chosen parser accepts gives the epoch with the validity flag cleared. A zone
    /// given as a numeric offset ("+01:00", "+0100") is applied, so the instant is the same in every time zone;
    /// other zones that are not UTC are taken as local time. Texts over 100 characters fail, and so do texts whose
    /// fields (which are not range-checked) name an instant beyond the range of 64-bit microseconds.
    DateTime(const std::string& timestamp, DateFormat format);
    DateTime(const char* timestamp, DateFormat format);

    /// Parses with AutoDetect into a fresh value.
    DateTime& operator=(const std::string& timestamp);
    DateTime& operator=(double secondsSinceEpoch);

    /// The instants only; validity plays no part.
    bool operator==(const DateTime& other) const;
    bool operator!=(const DateTime& other) const;
    bool operator<(const DateTime& other) const;
    bool operator>(const DateTime& other) const;
    bool operator<=(const DateTime& other) const;
    bool operator>=(const DateTime& other) const;

    /// Always valid.
    DateTime operator+(const std::chrono::milliseconds& a) const;
    DateTime operator-(const std::chrono::milliseconds& a) const;
    /// The difference in milliseconds, truncated toward zero.
    std::chrono::milliseconds operator-(const DateTime& other) const;
    static std::chrono::milliseconds Diff(const DateTime& a, const DateTime& b);

    /// Truncated toward zero.
    int64_t Millis() const;
    int64_t Seconds() const;
    std::chrono::system_clock::time_point UnderlyingTimestamp() const;
    /// The hour 0 to 23 of the instant's whole second, local or UTC.
    int GetHour(bool localTime) const;
    /// False only when the value was made by parsing a text that no parser accepted.
    bool WasParseSuccessful() const { return m_valid; }

    /// The format's pattern in UTC ("%a, %d %b %Y %H:%M:%S" + " GMT", "%Y-%m-%dT%H:%M:%SZ", "%Y%m%dT%H%M%SZ");
    /// AutoDetect gives "".
    std::string ToGmtString(DateFormat format) const;
    /// The whole seconds in UTC through strftime in the C locale; at most 99 characters, "" when longer.
    std::string ToGmtString(const char* formatStr) const;

    static DateTime Now();
    static std::string CalculateGmtTimestampAsString(const char* formatStr);

private:
    void ConvertTimestampStringToTimePoint(const char* timestamp, DateFormat format);

    int64_t m_micros; // since 1970-01-01T00:00:00 UTC
    bool m_valid;
};
} // namespace Utils
} // namespace Kiv
