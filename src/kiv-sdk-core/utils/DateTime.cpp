// DateTime: the three timestamp parsers, conversion to the instant, printing and arithmetic.
#include "kiv-sdk-core/utils/DateTime.h"

#include "kiv-sdk-core/utils/Time.h"
#include "kiv-sdk-core/utils/internal/CLocale.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>

namespace Kiv
{
namespace Utils
{
namespace
{
using Logging::LogLevel;

constexpr const char* kLogTag = "DateTime";
constexpr size_t kMaxTimestampLength = 100;
constexpr int64_t kMicrosPerMilli = 1000;
constexpr int64_t kMicrosPerSecond = 1000000;
constexpr size_t kZoneCapacity = 6; // characters; the buffer keeps a terminator after them

constexpr const char* kDayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr const char* kMonthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};

// ASCII classes of the POSIX locale; bytes of 0x80 and above belong to none.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The index of the name whose three letters begin the token (any case), or -1.
template <size_t N> int matchName(const char* token, size_t length, const char* const (&names)[N])
{
    if (length < 3)
        return -1;
    for (size_t i = 0; i < N; ++i)
        if (lower(token[0]) == names[i][0] && lower(token[1]) == names[i][1] && lower(token[2]) == names[i][2])
            return static_cast<int>(i);
    return -1;
}

// The shared state of one parse: the fields filled digit by digit, the zone text and the state number.
class DateParser
{
public:
    explicit DateParser(const char* toParse) : m_toParse(toParse)
    {
        std::memset(&m_parsedTimestamp, 0, sizeof(m_parsedTimestamp));
        m_parsedTimestamp.tm_isdst = -1;
    }
    virtual ~DateParser() = default;

    /// Scans the text; afterwards WasParseSuccessful tells whether it was accepted.
    virtual void Parse() = 0;

    bool WasParseSuccessful() const { return !m_error; }
    // Whether the text named UTC in one of the forms the format accepts as UTC.
    bool ShouldIParseThisAsUTC() const { return m_utcAssumed; }
    // The zone's numeric offset from UTC in seconds, when the zone is one ("+0100", "+01:00", "-05").
    bool HasNumericOffset() const { return m_hasOffset; }
    int OffsetSeconds() const { return m_offsetSeconds; }
    tm& GetParsedTimestamp() { return m_parsedTimestamp; }

protected:
    // value = value * 10 + digit, failing rather than overflowing the 32-bit field.
    bool AddDigit(int& field, char digit)
    {
        int value = digit - '0';
        if (field > (std::numeric_limits<int>::max() - value) / 10)
            return false;
        field = field * 10 + value;
        return true;
    }

    bool AppendZone(char c)
    {
        if (m_zoneLength >= kZoneCapacity)
            return false;
        m_tz[m_zoneLength++] = c;
        return true;
    }

    // A zone of a sign followed by hh, hhmm or hh:mm (hh up to 23, mm up to 59); colonAllowed for the ISO forms.
    void ReadNumericOffset(bool colonAllowed, bool hoursAlone)
    {
        const char* z = m_tz;
        if (z[0] != '+' && z[0] != '-')
            return;
        auto two = [](const char* p) { return isDigit(p[0]) && isDigit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : -1; };
        int hours = two(z + 1);
        int minutes = -1;
        if (m_zoneLength == 3 && hoursAlone)
            minutes = 0;
        else if (m_zoneLength == 5)
            minutes = two(z + 3);
        else if (m_zoneLength == 6 && colonAllowed && z[3] == ':')
            minutes = two(z + 4);
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
            return;
        m_hasOffset = true;
        m_offsetSeconds = (z[0] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    }

    bool m_error = false;
    const char* m_toParse;
    tm m_parsedTimestamp;
    bool m_utcAssumed = true;
    char m_tz[kZoneCapacity + 1] = {};
    size_t m_zoneLength = 0;
    int m_state = 0;
    bool m_hasOffset = false;
    int m_offsetSeconds = 0;
};

// Tue, 05 Mar 2024 10:20:30 GMT
class RFC822DateParser : public DateParser
{
public:
    using DateParser::DateParser;

    void Parse() override
    {
        size_t tokenStart = 0;
        size_t i = 0;
        for (; m_toParse[i] != '\0' && !m_error; ++i)
        {
            char c = m_toParse[i];
            size_t length = i - tokenStart;
            bool space = isSpace(c);
            switch (m_state)
            {
            case 0: // day of the week
                if (c == ',')
                {
                    int day = matchName(m_toParse + tokenStart, length, kDayNames);
                    m_error = day < 0;
                    m_parsedTimestamp.tm_wday = day;
                    Advance(tokenStart, i);
                }
                else
                    m_error = !isAlpha(c);
                break;
            case 1: // exactly one separator
                m_error = !space;
                Advance(tokenStart, i);
                break;
            case 2: // day of the month
                if (isDigit(c))
                    m_error = !AddDigit(m_parsedTimestamp.tm_mday, c);
                else if (space)
                    Advance(tokenStart, i);
                else
                    m_error = true;
                break;
            case 3: // month
                if (space)
                {
                    int month = matchName(m_toParse + tokenStart, length, kMonthNames);
                    m_error = month < 0;
                    m_parsedTimestamp.tm_mon = month;
                    Advance(tokenStart, i);
                }
                else
                    m_error = !isAlpha(c);
                break;
            case 4: // year of four or two digits
                if (isDigit(c))
                    m_error = !AddDigit(m_parsedTimestamp.tm_year, c);
                else if (space && length == 4)
                {
                    m_parsedTimestamp.tm_year -= 1900;
                    Advance(tokenStart, i);
                }
                else if (space && length == 2)
                {
                    m_parsedTimestamp.tm_year += 100;
                    Advance(tokenStart, i);
                }
                else
                    m_error = true;
                break;
            case 5: // hour
            case 6: // minute
            case 7: // second, followed by the required white space
            {
                int& field = m_state == 5 ? m_parsedTimestamp.tm_hour
                                          : (m_state == 6 ? m_parsedTimestamp.tm_min : m_parsedTimestamp.tm_sec);
                bool separator = m_state == 7 ? space : c == ':';
                if (isDigit(c))
                    m_error = !AddDigit(field, c);
                else if (separator && length == 2)
                    Advance(tokenStart, i);
                else
                    m_error = true;
                break;
            }
            case 8: // zone, at most five characters
                if (isAlpha(c) || isDigit(c) || c == '+' || c == '-')
                    m_error = m_zoneLength >= 5 || !AppendZone(c);
                else
                    m_error = true;
                break;
            default:
                m_error = true;
            }
        }
        if (!m_error && m_state != 8)
            m_error = true;
        if (m_error || m_zoneLength == 0)
            return;
        m_utcAssumed = ZoneIsUtc();
        ReadNumericOffset(false, false);
    }

private:
    void Advance(size_t& tokenStart, size_t i)
    {
        ++m_state;
        tokenStart = i + 1;
    }

    bool ZoneIsUtc() const
    {
        if (m_zoneLength < 3)
            return false;
        if ((m_tz[0] == '+' || m_tz[0] == '-') && m_tz[1] == '0' && m_tz[2] == '0' && m_tz[3] == '0')
            return true;
        char name[3] = {lower(m_tz[0]), lower(m_tz[1]), lower(m_tz[2])};
        if (std::memcmp(name, "gmt", 3) == 0 || std::memcmp(name, "utc", 3) == 0 || std::memcmp(name, "uct", 3) == 0)
            return true;
        return m_tz[0] == 'Z';
    }
};

// The states shared by the two ISO forms: the zone designator that ends the seconds or the fraction, then the rest.
class IsoDateParser : public DateParser
{
public:
    using DateParser::DateParser;

protected:
    static bool IsZoneDesignator(char c) { return c == '+' || c == '-' || c == 'Z'; }

    // The zone after its designator: digits and ":", at most five.
    void ZoneRest(char c)
    {
        if ((isDigit(c) || c == ':') && m_zoneLength < kZoneCapacity)
            AppendZone(c);
        else
            m_error = true;
    }

    void StartZone(char c)
    {
        AppendZone(c);
        m_state = 7;
    }

    void Finish(const char* utcOffsetForm)
    {
        if (!m_error && m_state != 7)
            m_error = true;
        if (m_error)
            return;
        m_utcAssumed = std::strcmp(m_tz, "Z") == 0 || std::strcmp(m_tz, utcOffsetForm) == 0;
        ReadNumericOffset(true, true);
    }
};

// 2024-03-05T10:20:30Z, 2024-03-05T10:20:30.123+00:00
class ISO_8601DateParser : public IsoDateParser
{
public:
    using IsoDateParser::IsoDateParser;

    void Parse() override
    {
        size_t tokenStart = 0;
        for (size_t i = 0; m_toParse[i] != '\0' && !m_error; ++i)
        {
            char c = m_toParse[i];
            size_t length = i - tokenStart;
            switch (m_state)
            {
            case 0: // year
            case 1: // month
            case 2: // day
            case 3: // hour
            case 4: // minute
            {
                static constexpr char kEnds[] = {'-', '-', 'T', ':', ':'};
                static constexpr size_t kLengths[] = {4, 2, 2, 2, 2};
                int* fields[] = {&m_parsedTimestamp.tm_year, &m_parsedTimestamp.tm_mon, &m_parsedTimestamp.tm_mday,
                                 &m_parsedTimestamp.tm_hour, &m_parsedTimestamp.tm_min};
                if (isDigit(c))
                    m_error = !AddDigit(*fields[m_state], c);
                else if (c == kEnds[m_state] && length == kLengths[m_state])
                {
                    ++m_state;
                    tokenStart = i + 1;
                }
                else
                    m_error = true;
                break;
            }
            case 5: // second
                if (isDigit(c))
                    m_error = !AddDigit(m_parsedTimestamp.tm_sec, c);
                else if (c == '.' && length == 2)
                {
                    m_state = 6;
                    tokenStart = i + 1;
                }
                else if (IsZoneDesignator(c) && length == 2)
                    StartZone(c);
                else
                    m_error = true;
                break;
            case 6: // fraction of 3 to 9 digits, not kept
                if (isDigit(c))
                    m_error = length >= 9;
                else if (IsZoneDesignator(c) && length >= 3 && length <= 9)
                    StartZone(c);
                else
                    m_error = true;
                break;
            case 7:
                ZoneRest(c);
                break;
            default:
                m_error = true;
            }
        }
        if (!m_error && m_state == 7)
        {
            m_parsedTimestamp.tm_year -= 1900;
            m_parsedTimestamp.tm_mon -= 1;
        }
        Finish("+00:00");
    }
};

// 20240305T102030Z, 20240305T102030123Z
class ISO_8601BasicDateParser : public IsoDateParser
{
public:
    using IsoDateParser::IsoDateParser;

    void Parse() override
    {
        size_t tokenStart = 0;
        for (size_t i = 0; m_toParse[i] != '\0' && !m_error; ++i)
        {
            char c = m_toParse[i];
            size_t length = i - tokenStart;
            switch (m_state)
            {
            case 0: // year: four digits
            case 1: // month: two digits
            case 3: // hour
            case 4: // minute
            case 5: // second
            {
                int* fields[] = {&m_parsedTimestamp.tm_year, &m_parsedTimestamp.tm_mon, nullptr,
                                 &m_parsedTimestamp.tm_hour, &m_parsedTimestamp.tm_min, &m_parsedTimestamp.tm_sec};
                size_t digits = m_state == 0 ? 4 : 2;
                if (!isDigit(c) || !AddDigit(*fields[m_state], c))
                    m_error = true;
                else if (length + 1 == digits)
                {
                    ++m_state;
                    tokenStart = i + 1;
                }
                break;
            }
            case 2: // day, then T
                if (isDigit(c))
                    m_error = !AddDigit(m_parsedTimestamp.tm_mday, c);
                else if (c == 'T' && length == 2)
                {
                    m_state = 3;
                    tokenStart = i + 1;
                }
                else
                    m_error = true;
                break;
            case 6: // milliseconds: none or exactly three before the zone, a fifth digit fails
                if (isDigit(c))
                    m_error = length >= 4;
                else if (IsZoneDesignator(c) && (length == 0 || length == 3))
                    StartZone(c);
                else
                    m_error = true;
                break;
            case 7:
                ZoneRest(c);
                break;
            default:
                m_error = true;
            }
        }
        if (!m_error && m_state == 7)
        {
            m_parsedTimestamp.tm_year -= 1900;
            m_parsedTimestamp.tm_mon -= 1;
        }
        Finish("+0000");
    }
};

std::unique_ptr<DateParser> makeParser(DateFormat format, const char* timestamp)
{
    switch (format)
    {
    case DateFormat::RFC822:
        return std::make_unique<RFC822DateParser>(timestamp);
    case DateFormat::ISO_8601:
        return std::make_unique<ISO_8601DateParser>(timestamp);
    case DateFormat::ISO_8601_BASIC:
        return std::make_unique<ISO_8601BasicDateParser>(timestamp);
    case DateFormat::AutoDetect:
        break;
    }
    return nullptr;
}

int64_t saturatingMillisToMicros(long double millis)
{
    constexpr long double kLimit = static_cast<long double>(std::numeric_limits<int64_t>::max() / kMicrosPerMilli);
    if (std::isnan(millis))
        return 0;
    if (millis >= kLimit)
        return static_cast<int64_t>(kLimit) * kMicrosPerMilli;
    if (millis <= -kLimit)
        return -static_cast<int64_t>(kLimit) * kMicrosPerMilli;
    return static_cast<int64_t>(millis) * kMicrosPerMilli;
}

int64_t microsOf(const std::chrono::system_clock::time_point& timepoint)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(timepoint.time_since_epoch()).count();
}
} // namespace

DateTime::DateTime() : m_micros(0), m_valid(true) {}

DateTime::DateTime(const std::chrono::system_clock::time_point& timepointToAssign)
    : m_micros(microsOf(timepointToAssign)), m_valid(true)
{
}

DateTime::DateTime(long long millisSinceEpoch) : m_micros(millisSinceEpoch * kMicrosPerMilli), m_valid(true) {}

DateTime::DateTime(double secondsSinceEpoch)
    : m_micros(saturatingMillisToMicros(static_cast<long double>(secondsSinceEpoch) * 1000.0L)), m_valid(true)
{
}

DateTime::DateTime(const std::string& timestamp, DateFormat format) : m_micros(0), m_valid(true)
{
    ConvertTimestampStringToTimePoint(timestamp.c_str(), format);
}

DateTime::DateTime(const char* timestamp, DateFormat format) : m_micros(0), m_valid(true)
{
    ConvertTimestampStringToTimePoint(timestamp, format);
}

DateTime& DateTime::operator=(const std::string& timestamp)
{
    *this = DateTime(timestamp, DateFormat::AutoDetect);
    return *this;
}

DateTime& DateTime::operator=(double secondsSinceEpoch)
{
    *this = DateTime(secondsSinceEpoch);
    return *this;
}

void DateTime::ConvertTimestampStringToTimePoint(const char* timestamp, DateFormat format)
{
    if (timestamp == nullptr)
    {
        m_valid = false;
        return;
    }
    size_t length = std::strlen(timestamp);
    if (length > kMaxTimestampLength)
    {
        KIV_LOG(LogLevel::Warn, kLogTag, "Incoming String to parse too long with length: %zu", length);
        m_valid = false;
        return;
    }

    std::unique_ptr<DateParser> parser;
    if (format == DateFormat::AutoDetect)
    {
        for (DateFormat candidate : {DateFormat::RFC822, DateFormat::ISO_8601, DateFormat::ISO_8601_BASIC})
        {
            parser = makeParser(candidate, timestamp);
            parser->Parse();
            if (parser->WasParseSuccessful())
                break;
        }
    }
    else
    {
        parser = makeParser(format, timestamp);
        if (parser != nullptr)
            parser->Parse();
    }
    if (parser == nullptr || !parser->WasParseSuccessful())
    {
        m_valid = false;
        return;
    }

    tm& fields = parser->GetParsedTimestamp();
    int64_t seconds = 0;
    if (!parser->ShouldIParseThisAsUTC())
        KIV_LOG(LogLevel::Warn, kLogTag,
                "Non-UTC timestamp detected. This is always a bug. Make the world a better place and fix whatever sent "
                "you this timestamp: %s",
                timestamp);
    if (parser->HasNumericOffset())
        seconds = static_cast<int64_t>(Time::TimeGM(&fields)) - parser->OffsetSeconds();
    else if (parser->ShouldIParseThisAsUTC())
        seconds = static_cast<int64_t>(Time::TimeGM(&fields));
    else
        seconds = static_cast<int64_t>(std::mktime(&fields));
    m_micros = seconds * kMicrosPerSecond;
}

bool DateTime::operator==(const DateTime& other) const
{
    return m_micros == other.m_micros;
}

bool DateTime::operator!=(const DateTime& other) const
{
    return m_micros != other.m_micros;
}

bool DateTime::operator<(const DateTime& other) const
{
    return m_micros < other.m_micros;
}

bool DateTime::operator>(const DateTime& other) const
{
    return m_micros > other.m_micros;
}

bool DateTime::operator<=(const DateTime& other) const
{
    return m_micros <= other.m_micros;
}

bool DateTime::operator>=(const DateTime& other) const
{
    return m_micros >= other.m_micros;
}

DateTime DateTime::operator+(const std::chrono::milliseconds& a) const
{
    DateTime sum;
    sum.m_micros = m_micros + a.count() * kMicrosPerMilli;
    return sum;
}

DateTime DateTime::operator-(const std::chrono::milliseconds& a) const
{
    DateTime difference;
    difference.m_micros = m_micros - a.count() * kMicrosPerMilli;
    return difference;
}

std::chrono::milliseconds DateTime::operator-(const DateTime& other) const
{
    return Diff(*this, other);
}

std::chrono::milliseconds DateTime::Diff(const DateTime& a, const DateTime& b)
{
    return std::chrono::milliseconds((a.m_micros - b.m_micros) / kMicrosPerMilli);
}

int64_t DateTime::Millis() const
{
    return m_micros / kMicrosPerMilli;
}

int64_t DateTime::Seconds() const
{
    return m_micros / kMicrosPerSecond;
}

std::chrono::system_clock::time_point DateTime::UnderlyingTimestamp() const
{
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::microseconds(m_micros)));
}

int DateTime::GetHour(bool localTime) const
{
    tm fields{};
    if (localTime)
        Time::LocalTime(&fields, static_cast<std::time_t>(Seconds()));
    else
        Time::GMTime(&fields, static_cast<std::time_t>(Seconds()));
    return fields.tm_hour;
}

std::string DateTime::ToGmtString(DateFormat format) const
{
    switch (format)
    {
    case DateFormat::RFC822:
        return ToGmtString("%a, %d %b %Y %H:%M:%S") + " GMT";
    case DateFormat::ISO_8601:
        return ToGmtString("%Y-%m-%dT%H:%M:%SZ");
    case DateFormat::ISO_8601_BASIC:
        return ToGmtString("%Y%m%dT%H%M%SZ");
    case DateFormat::AutoDetect:
        break;
    }
    return "";
}

std::string DateTime::ToGmtString(const char* formatStr) const
{
    tm fields{};
    Time::GMTime(&fields, static_cast<std::time_t>(Seconds()));
    char text[100];
    if (strftime_l(text, sizeof(text), formatStr, &fields, Internal::CLocale()) == 0)
        return "";
    return text;
}

DateTime DateTime::Now()
{
    return DateTime(std::chrono::system_clock::now());
}

std::string DateTime::CalculateGmtTimestampAsString(const char* formatStr)
{
    return Now().ToGmtString(formatStr);
}
} // namespace Utils
} // namespace Kiv
