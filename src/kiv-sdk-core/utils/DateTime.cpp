// DateTime: the three timestamp parsers, conversion to the instant, printing and arithmetic.
#include "kiv-sdk-core/utils/DateTime.h"

#include "kiv-sdk-core/utils/Time.h"
#include "kiv-sdk-core/utils/internal/Ascii.h"
#include "kiv-sdk-core/utils/internal/CLocale.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <algorithm>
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
constexpr int64_t kMaxSeconds = std::numeric_limits<int64_t>::max() / kMicrosPerSecond;
constexpr size_t kZoneCapacity = 6; // characters; the buffer keeps a terminator after them

constexpr const char* kDayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr const char* kMonthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                       "jul", "aug", "sep", "oct", "nov", "dec"};

using Internal::AsciiLower;
using Internal::IsAsciiAlpha;
using Internal::IsAsciiDigit;
using Internal::IsAsciiSpace;

// The index of the name whose three letters begin the token (any case), or -1.
template <size_t N> int matchName(const char* token, size_t length, const char* const (&names)[N])
{
    if (length < 3)
        return -1;
    for (size_t i = 0; i < N; ++i)
        if (AsciiLower(token[0]) == names[i][0] && AsciiLower(token[1]) == names[i][1] &&
            AsciiLower(token[2]) == names[i][2])
            return static_cast<int>(i);
    return -1;
}

// One parse: the fields filled digit by digit, the zone text and the state number. The text is read one character
// at a time until the first failure; each state's token starts where the state began.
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
    void Parse()
    {
        for (m_position = 0; m_toParse[m_position] != '\0' && !m_error; ++m_position)
            Step(m_toParse[m_position], m_position - m_tokenStart);
        Finish();
    }

    bool WasParseSuccessful() const { return !m_error; }
    // Whether the text named UTC in one of the forms the format accepts as UTC.
    bool ShouldIParseThisAsUTC() const { return m_utcAssumed; }
    // The zone's numeric offset from UTC in seconds, when the zone is one ("+0100", "+01:00", "-05").
    bool HasNumericOffset() const { return m_hasOffset; }
    int OffsetSeconds() const { return m_offsetSeconds; }
    tm& GetParsedTimestamp() { return m_parsedTimestamp; }
    // The fraction of the second the text gave, in microseconds (digits after the sixth dropped); 0 without one.
    int64_t FractionMicros() const
    {
        int64_t micros = m_fraction;
        for (int digits = std::min(m_fractionDigits, 6); digits < 6; ++digits)
            micros *= 10;
        return micros;
    }

protected:
    /// One character in the current state; length counts the token's characters before it.
    virtual void Step(char c, size_t length) = 0;
    /// After the scan: the final state and the zone decide.
    virtual void Finish() = 0;

    /// The next state, whose token starts after the current character.
    void Advance(int nextState)
    {
        m_state = nextState;
        m_tokenStart = m_position + 1;
    }

    // value = value * 10 + digit, failing rather than overflowing the 32-bit field.
    void AddDigit(int& field, char digit)
    {
        int value = digit - '0';
        if (field > (std::numeric_limits<int>::max() - value) / 10)
        {
            m_error = true;
            return;
        }
        field = field * 10 + value;
    }

    // One digit of the fraction of the second: the first six are kept, as microseconds hold them.
    void AddFractionDigit(char digit)
    {
        if (m_fractionDigits++ < 6)
            m_fraction = m_fraction * 10 + (digit - '0');
    }

    bool AppendZone(char c)
    {
        if (m_zoneLength >= kZoneCapacity)
            return false;
        m_tz[m_zoneLength++] = c;
        return true;
    }

    // A zone of a sign followed by hh, hhmm or hh:mm (hh up to 23, mm up to 59); colon and hours alone for the ISO
    // forms only.
    void ReadNumericOffset(bool isoForms)
    {
        const char* z = m_tz;
        if (z[0] != '+' && z[0] != '-')
            return;
        auto two = [](const char* p)
        { return IsAsciiDigit(p[0]) && IsAsciiDigit(p[1]) ? (p[0] - '0') * 10 + (p[1] - '0') : -1; };
        int hours = two(z + 1);
        int minutes = -1;
        if (m_zoneLength == 3 && isoForms)
            minutes = 0;
        else if (m_zoneLength == 5)
            minutes = two(z + 3);
        else if (m_zoneLength == 6 && isoForms && z[3] == ':')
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
    size_t m_position = 0;
    size_t m_tokenStart = 0;
    bool m_hasOffset = false;
    int m_offsetSeconds = 0;
    int64_t m_fraction = 0;   // the fraction's first six digits
    int m_fractionDigits = 0; // how many it had
};

// Tue, 05 Mar 2024 10:20:30 GMT
class RFC822DateParser : public DateParser
{
public:
    using DateParser::DateParser;

protected:
    void Step(char c, size_t length) override
    {
        const char* token = m_toParse + m_tokenStart;
        bool space = IsAsciiSpace(c);
        switch (m_state)
        {
        case 0: // day of the week
            if (c == ',')
                EndName(matchName(token, length, kDayNames), m_parsedTimestamp.tm_wday);
            else
                m_error = !IsAsciiAlpha(c);
            break;
        case 1: // exactly one separator
            m_error = !space;
            Advance(2);
            break;
        case 2: // day of the month
            if (IsAsciiDigit(c))
                AddDigit(m_parsedTimestamp.tm_mday, c);
            else if (space)
                Advance(3);
            else
                m_error = true;
            break;
        case 3: // month
            if (space)
                EndName(matchName(token, length, kMonthNames), m_parsedTimestamp.tm_mon);
            else
                m_error = !IsAsciiAlpha(c);
            break;
        case 4: // year of four or two digits
            if (IsAsciiDigit(c))
                AddDigit(m_parsedTimestamp.tm_year, c);
            else if (space && (length == 4 || length == 2))
            {
                m_parsedTimestamp.tm_year += length == 4 ? -1900 : 100;
                Advance(5);
            }
            else
                m_error = true;
            break;
        case 5: // hour
        case 6: // minute
        case 7: // second, followed by the required white space
        {
            int* fields[] = {&m_parsedTimestamp.tm_hour, &m_parsedTimestamp.tm_min, &m_parsedTimestamp.tm_sec};
            bool separator = m_state == 7 ? space : c == ':';
            if (IsAsciiDigit(c))
                AddDigit(*fields[m_state - 5], c);
            else if (separator && length == 2)
                Advance(m_state + 1);
            else
                m_error = true;
            break;
        }
        case 8: // zone, at most five characters
            m_error =
                !(IsAsciiAlpha(c) || IsAsciiDigit(c) || c == '+' || c == '-') || m_zoneLength >= 5 || !AppendZone(c);
            break;
        default:
            m_error = true;
        }
    }

    void Finish() override
    {
        if (!m_error && m_state != 8)
            m_error = true;
        if (m_error || m_zoneLength == 0)
            return;
        m_utcAssumed = ZoneIsUtc();
        ReadNumericOffset(false);
    }

private:
    void EndName(int index, int& field)
    {
        m_error = index < 0;
        field = index;
        Advance(m_state + 1);
    }

    bool ZoneIsUtc() const
    {
        if (m_zoneLength < 3)
            return false;
        if ((m_tz[0] == '+' || m_tz[0] == '-') && m_tz[1] == '0' && m_tz[2] == '0' && m_tz[3] == '0')
            return true;
        char name[3] = {AsciiLower(m_tz[0]), AsciiLower(m_tz[1]), AsciiLower(m_tz[2])};
        if (std::memcmp(name, "gmt", 3) == 0 || std::memcmp(name, "utc", 3) == 0 || std::memcmp(name, "uct", 3) == 0)
            return true;
        return m_tz[0] == 'Z';
    }
};

// The two ISO forms: the date and time states of each, then the zone designator that ends the seconds or their
// fraction (state 7 collects the rest of the zone), and the same end.
class IsoDateParser : public DateParser
{
public:
    IsoDateParser(const char* toParse, const char* utcOffsetForm) : DateParser(toParse), m_utcOffsetForm(utcOffsetForm)
    {
    }

protected:
    /// States 0 to 6 of the form.
    virtual void StepDateAndTime(char c, size_t length) = 0;

    void Step(char c, size_t length) override
    {
        if (m_state != 7)
            StepDateAndTime(c, length);
        else if ((IsAsciiDigit(c) || c == ':') && m_zoneLength < kZoneCapacity) // digits and ":", at most five
            AppendZone(c);
        else
            m_error = true;
    }

    /// A zone designator ends the seconds or their fraction when the token has one of the given lengths.
    void MaybeStartZone(char c, bool lengthAllowed)
    {
        if ((c == '+' || c == '-' || c == 'Z') && lengthAllowed)
        {
            AppendZone(c);
            Advance(7);
        }
        else
            m_error = true;
    }

    // A field of exactly `digits` digits that ends with the separator.
    void FieldThen(char c, size_t length, int& field, size_t digits, char separator)
    {
        if (IsAsciiDigit(c))
            AddDigit(field, c);
        else if (c == separator && length == digits)
            Advance(m_state + 1);
        else
            m_error = true;
    }

    void Finish() override
    {
        if (!m_error && m_state != 7)
            m_error = true;
        if (m_error)
            return;
        m_parsedTimestamp.tm_year -= 1900;
        m_parsedTimestamp.tm_mon -= 1;
        m_utcAssumed = std::strcmp(m_tz, "Z") == 0 || std::strcmp(m_tz, m_utcOffsetForm) == 0;
        ReadNumericOffset(true);
    }

private:
    const char* m_utcOffsetForm; // the offset form besides Z that counts as UTC
};

// 2024-03-05T10:20:30Z, 2024-03-05T10:20:30.123+00:00 (a fraction of 1 to 9 digits)
class ISO_8601DateParser : public IsoDateParser
{
public:
    explicit ISO_8601DateParser(const char* toParse) : IsoDateParser(toParse, "+00:00") {}

protected:
    void StepDateAndTime(char c, size_t length) override
    {
        tm& t = m_parsedTimestamp;
        switch (m_state)
        {
        case 0:
            FieldThen(c, length, t.tm_year, 4, '-');
            break;
        case 1:
            FieldThen(c, length, t.tm_mon, 2, '-');
            break;
        case 2:
            FieldThen(c, length, t.tm_mday, 2, 'T');
            break;
        case 3:
            FieldThen(c, length, t.tm_hour, 2, ':');
            break;
        case 4:
            FieldThen(c, length, t.tm_min, 2, ':');
            break;
        case 5: // second, then a fraction or the zone
            if (IsAsciiDigit(c))
                AddDigit(t.tm_sec, c);
            else if (c == '.' && length == 2)
                Advance(6);
            else
                MaybeStartZone(c, length == 2);
            break;
        default: // fraction of 1 to 9 digits
            if (IsAsciiDigit(c))
            {
                m_error = length >= 9;
                AddFractionDigit(c);
            }
            else
                MaybeStartZone(c, length >= 1 && length <= 9);
        }
    }
};

// 20240305T102030Z, 20240305T102030123Z (a fraction of 1 to 9 digits right after the seconds)
class ISO_8601BasicDateParser : public IsoDateParser
{
public:
    explicit ISO_8601BasicDateParser(const char* toParse) : IsoDateParser(toParse, "+0000") {}

protected:
    void StepDateAndTime(char c, size_t length) override
    {
        tm& t = m_parsedTimestamp;
        int* digitsOnly[] = {&t.tm_year, &t.tm_mon, nullptr, &t.tm_hour, &t.tm_min, &t.tm_sec};
        switch (m_state)
        {
        case 2: // day, then T
            FieldThen(c, length, t.tm_mday, 2, 'T');
            break;
        case 6: // the fraction: none, or 1 to 9 digits, right before the zone
            if (IsAsciiDigit(c))
            {
                m_error = length >= 9;
                AddFractionDigit(c);
            }
            else
                MaybeStartZone(c, length <= 9);
            break;
        default: // four digits of the year, two of the others, ending with the last digit
            if (!IsAsciiDigit(c))
                m_error = true;
            else
                AddDigit(*digitsOnly[m_state], c);
            if (!m_error && length + 1 == (m_state == 0 ? 4u : 2u))
                Advance(m_state + 1);
        }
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

DateTime::DateTime(long long millisSinceEpoch)
    : m_micros(saturatingMillisToMicros(static_cast<long double>(millisSinceEpoch))), m_valid(true)
{
}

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
    // Fields are not range-checked, so a day of the month in the millions can name an instant beyond what
    // microseconds in 64 bits can hold: such a text does not denote a time we can keep.
    // (One second short of the bound leaves room for the fraction.)
    if (seconds >= kMaxSeconds || seconds < -kMaxSeconds)
    {
        m_valid = false;
        return;
    }
    m_micros = seconds * kMicrosPerSecond + parser->FractionMicros();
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
