// DateTime: the three parsers with their edge cases (a numeric zone offset is applied), values and arithmetic,
// printing in UTC and the C locale, and the host check. The suite also runs under de_DE.UTF-8 and Asia/Kolkata.
#include "kiv-sdk-core/CapturingLogSystem.h"

#include "kiv-sdk-core/utils/DNS.h"
#include "kiv-sdk-core/utils/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <limits>
#include <string>

namespace
{
using Kiv::Utils::DateFormat;
using Kiv::Utils::DateTime;
using Kiv::Utils::Logging::LogLevel;

// Seconds since the epoch of a UTC calendar time, by the days-from-civil algorithm (no platform calendar).
int64_t utcSeconds(int year, int month, int day, int hour, int minute, int second)
{
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counting year. March 2024 stays in 2024, while February 2024 would move to
    // 2023.
    year -= month <= 2 ? 1 : 0;
    // Integer division rounds toward zero, so a negative year is first lowered by 399 to get the
    // floor: year -1 gives -400 / 400 = -1, not 0.
    int64_t era = (year >= 0 ? year : year - 399) / 400;
    int64_t yearOfEra = year - era * 400;
    // Months run from March = 0, and (153 * m + 2) / 5 is the number of days before month m: 0 for
    // March, 155 / 5 = 31 for April. March 5 is therefore day 4, counted from zero.
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    // Within an era there is a leap day every 4 years except every 100. The 400-year exception
    // needs no term because yearOfEra stops at 399. For March 5, 2024: 24 * 365 + 6 - 0 + 4 =
    // 8770.
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For March 5,
    // 2024: 5 * 146097 + 8770 - 719468 = 19787.
    int64_t days = era * 146097 + dayOfEra - 719468;
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

// The same calendar time taken as local time in the process's zone.
int64_t localSeconds(int year, int month, int day, int hour, int minute, int second)
{
    std::tm fields{};
    // std::tm counts years from 1900 and months from zero, so March 2024 is stored as 124 and 2.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // A negative value lets mktime find out whether daylight saving time applies. The zero left by
    // the braces would claim standard time and shift summer dates by an hour in zones that have
    // it.
    fields.tm_isdst = -1;
    // mktime uses the zone the process runs in: under Asia/Kolkata the result is 19800 seconds
    // less than utcSeconds gives for the same fields.
    return static_cast<int64_t>(std::mktime(&fields));
}

// The reference time of most rows and tests below: 19787 days * 86400 + 37230 seconds =
// 1709634030.
const int64_t kMarch5 = utcSeconds(2024, 3, 5, 10, 20, 30);

// What a table row expects. The check loop tells only Invalid and Utc apart from the rest: Offset,
// UtcNamed and Local all mean a successful parse with a warning, and they differ only in how the
// row's seconds were worked out.
enum class Zone
{
    Utc,      // a form the parser takes as UTC: no warning
    Offset,   // a numeric offset, applied; the warning about a non-UTC timestamp is logged
    UtcNamed, // an offset of zero written in a form the parser does not take as UTC: applied, warning logged
    Local,    // a zone that is not UTC and not an offset: local time, warning logged
    Invalid,
};

TEST(KivDateTime, ParseTable)
{
    // Computed at run time, so the rows with an unknown zone hold in whichever zone the suite
    // runs.
    const int64_t local = localSeconds(2024, 3, 5, 10, 20, 30);
    struct Case
    {
        std::string text;
        DateFormat format;
        Zone zone;
        // The expected UTC second after any offset has been applied. Rows marked Invalid give 0
        // here, and the loop does not read it.
        int64_t seconds;
        // Digits after the third are cut, not rounded: .99999 gives 999, and .0000001 gives 0.
        // Rows without a fraction leave this out and get 0.
        int64_t fractionMillis = 0; // of the fraction the text gave
    } cases[] = {
        {"Tue, 05 Mar 2024 10:20:30 GMT", DateFormat::RFC822, Zone::Utc, kMarch5},
        {"Tue, 05 Mar 2024 10:20:30.250 GMT", DateFormat::RFC822, Zone::Invalid, 0}, // this form has no fraction
        {"Tue, 05 Mar 2024 10:20:30 GMT", DateFormat::AutoDetect, Zone::Utc, kMarch5},
        {"Tue, 05 Mar 2024 10:20:30 ", DateFormat::RFC822, Zone::Utc, kMarch5},  // an empty zone is UTC
        {"Tue, 05 Mar 2024 10:20:30", DateFormat::RFC822, Zone::Invalid, 0},     // the blank after the seconds
        {"Tue, 05 Mar 24 10:20:30 GMT", DateFormat::RFC822, Zone::Utc, kMarch5}, // two-digit year
        {"Tue, 05 Mar 202 10:20:30 GMT", DateFormat::RFC822, Zone::Invalid, 0},  // three-digit year
        {"tUe, 05 mAR 2024 10:20:30 gmt", DateFormat::RFC822, Zone::Utc, kMarch5},
        {"Tuesday, 05 March 2024 10:20:30 UTC", DateFormat::RFC822, Zone::Utc, kMarch5}, // three letters decide
        {"Tue, 05 Mar 2024 10:20:30 uct", DateFormat::RFC822, Zone::Utc, kMarch5},
        {"Tue, 05 Mar 2024 10:20:30 Zulu", DateFormat::RFC822, Zone::Utc, kMarch5}, // upper-case Z and three more
        {"Tue, 05 Mar 2024 10:20:30 +0000", DateFormat::RFC822, Zone::Utc, kMarch5},
        {"Tue, 05 Mar 2024 10:20:30 -0000", DateFormat::RFC822, Zone::Utc, kMarch5},
        {"Tue, 05 Mar 2024 10:20:30 +0100", DateFormat::RFC822, Zone::Offset, kMarch5 - 3600}, // 09:20:30 UTC
        {"Tue, 05 Mar 2024 10:20:30 -0530", DateFormat::RFC822, Zone::Offset, kMarch5 + 19800},
        {"Tue, 05 Mar 2024 10:20:30 +0001", DateFormat::RFC822, Zone::Utc, kMarch5 - 60}, // taken as UTC, shifted
        {"Tue, 05 Mar 2024 10:20:30 EST", DateFormat::RFC822, Zone::Local, local},
        {"Tue, 05 Mar 2024 10:20:30 Z", DateFormat::RFC822, Zone::Local, local},     // a lone Z
        {"Tue, 05 Mar 2024 10:20:30 UT", DateFormat::RFC822, Zone::Local, local},    // two letters
        {"Tue, 05 Mar 2024 10:20:30 +2400", DateFormat::RFC822, Zone::Local, local}, // no such offset
        {"Tue, 05 Mar 2024 10:20:30 +01000", DateFormat::RFC822, Zone::Invalid, 0},  // a sixth zone character
        {"Tue, 05 Mar 2024 10:20:30 G:T", DateFormat::RFC822, Zone::Invalid, 0},
        {"Xyz, 05 Mar 2024 10:20:30 GMT", DateFormat::RFC822, Zone::Invalid, 0},
        {"Tu, 05 Mar 2024 10:20:30 GMT", DateFormat::RFC822, Zone::Invalid, 0},
        {"Tue,  05 Mar 2024 10:20:30 GMT", DateFormat::RFC822, Zone::Invalid, 0}, // two blanks after the comma
        {"Tue, 05 Mrz 2024 10:20:30 GMT", DateFormat::RFC822, Zone::Invalid, 0},
        {"Tue, 05 Mar 2024 1:20:30 GMT", DateFormat::RFC822, Zone::Invalid, 0},
        {"Tue, 32 Jan 2024 00:00:00 GMT", DateFormat::RFC822, Zone::Utc, utcSeconds(2024, 2, 1, 0, 0, 0)},
        {"Tue, 99999999999 Jan 2024 00:00:00 GMT", DateFormat::RFC822, Zone::Invalid, 0}, // beyond 32 bits
        {"Tue, 240301400 Mar 2024 00:00:00 GMT", DateFormat::RFC822, Zone::Invalid, 0},   // beyond 64-bit microseconds
        {"Tue, 05 Mar 2024 10:20:30 \xc7MT", DateFormat::RFC822, Zone::Invalid, 0},

        {"2024-03-05T10:20:30Z", DateFormat::ISO_8601, Zone::Utc, kMarch5},
        {"2024-03-05T10:20:30Z", DateFormat::AutoDetect, Zone::Utc, kMarch5},
        // Mend: the fraction is read (it was dropped, and one or two digits refused), 1 to 9 digits.
        {"2024-03-05T10:20:30.1Z", DateFormat::ISO_8601, Zone::Utc, kMarch5, 100},
        {"2024-03-05T10:20:30.25Z", DateFormat::ISO_8601, Zone::Utc, kMarch5, 250},
        {"2024-03-05T10:20:30.250Z", DateFormat::ISO_8601, Zone::Utc, kMarch5, 250},
        {"2024-03-05T10:20:30.1234Z", DateFormat::ISO_8601, Zone::Utc, kMarch5, 123},
        {"2024-03-05T10:20:30.99999Z", DateFormat::ISO_8601, Zone::Utc, kMarch5, 999},
        {"2024-03-05T10:20:30.123456+00:00", DateFormat::ISO_8601, Zone::Utc, kMarch5, 123},
        {"2024-03-05T10:20:30.0000001Z", DateFormat::ISO_8601, Zone::Utc, kMarch5, 0},
        {"2024-03-05T10:20:30.99999999Z", DateFormat::ISO_8601, Zone::Utc, kMarch5, 999},
        {"2024-03-05T10:20:30.123456789+00:00", DateFormat::ISO_8601, Zone::Utc, kMarch5, 123},
        {"2024-03-05T10:20:30.750Z", DateFormat::AutoDetect, Zone::Utc, kMarch5, 750},
        {"2024-03-05T10:20:30.1234567890Z", DateFormat::ISO_8601, Zone::Invalid, 0}, // ten fraction digits
        {"2024-03-05T10:20:30.Z", DateFormat::ISO_8601, Zone::Invalid, 0},           // a point without digits
        {"2024-03-05T10:20:30", DateFormat::ISO_8601, Zone::Invalid, 0},             // no zone
        {"2024-03-05t10:20:30Z", DateFormat::ISO_8601, Zone::Invalid, 0},
        {"24-03-05T10:20:30Z", DateFormat::ISO_8601, Zone::Invalid, 0},
        {"2024-03-05T10:20:30+01:00", DateFormat::ISO_8601, Zone::Offset, kMarch5 - 3600},
        {"2024-03-05T10:20:30.5001-05:30", DateFormat::ISO_8601, Zone::Offset, kMarch5 + 19800, 500},
        {"2024-03-05T10:20:30+0530", DateFormat::ISO_8601, Zone::Offset, kMarch5 - 19800},
        {"2024-03-05T10:20:30+05", DateFormat::ISO_8601, Zone::Offset, kMarch5 - 18000},
        {"2024-03-05T10:20:30-00:00", DateFormat::ISO_8601, Zone::UtcNamed, kMarch5},
        {"2024-03-05T10:20:30+0000", DateFormat::ISO_8601, Zone::UtcNamed, kMarch5},
        {"2024-03-05T10:20:30Z01", DateFormat::ISO_8601, Zone::Local, local}, // Z followed by digits
        {"2024-03-05T10:20:30+01:00:0", DateFormat::ISO_8601, Zone::Invalid, 0},

        {"20240305T102030Z", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5},
        {"20240305T102030Z", DateFormat::AutoDetect, Zone::Utc, kMarch5},
        {"20240305T1020301Z", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5, 100},
        {"20240305T10203025Z", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5, 250},
        {"20240305T102030123Z", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5, 123},
        {"20240305T1020302500Z", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5, 250},
        {"20240305T10203012345Z", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5, 123},
        {"20240305T102030123456+0000", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5, 123},
        {"20240305T1020309999999Z", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5, 999},
        {"20240305T10203012345678Z", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5, 123},
        {"20240305T102030987654321Z", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5, 987},
        {"20240305T102030250Z", DateFormat::AutoDetect, Zone::Utc, kMarch5, 250},
        {"20240305T1020301234567890Z", DateFormat::ISO_8601_BASIC, Zone::Invalid, 0}, // ten fraction digits
        {"20240305T102030+0000", DateFormat::ISO_8601_BASIC, Zone::Utc, kMarch5},
        {"20240305T102030.123Z", DateFormat::ISO_8601_BASIC, Zone::Invalid, 0},
        {"20240305T102030+0100", DateFormat::ISO_8601_BASIC, Zone::Offset, kMarch5 - 3600},
        {"20240305T102030", DateFormat::ISO_8601_BASIC, Zone::Invalid, 0},
        {"2024035T102030Z", DateFormat::ISO_8601_BASIC, Zone::Invalid, 0},
        {"", DateFormat::AutoDetect, Zone::Invalid, 0},
        {"not a date", DateFormat::AutoDetect, Zone::Invalid, 0},
    };
    for (const Case& c : cases)
    {
        // A new capture in each pass, set up before the parse, so that a warning from an earlier
        // row cannot count for this one.
        CloudTest::ScopedCapturingLog log(LogLevel::Warn);
        DateTime value(c.text, c.format);
        // Searched before the second parse at the end of the loop body, which may log the same
        // text again. The input and the newline after it are part of the search, so the message
        // has to end with the whole text as it was given.
        bool warned = log->AnyLineContains("Non-UTC timestamp detected. This is always a bug. Make the world a "
                                           "better place and fix whatever sent you this timestamp: " +
                                           c.text + "\n");
        // A failed parse is checked for its flag and its value only; whether it also logged the
        // zone warning is left open.
        if (c.zone == Zone::Invalid)
        {
            EXPECT_FALSE(value.WasParseSuccessful()) << c.text;
            EXPECT_EQ(value, DateTime()) << c.text; // the epoch
            continue;
        }
        EXPECT_TRUE(value.WasParseSuccessful()) << c.text;
        // The sign of an offset is the reverse of the correction: 10:20:30 at -05:30 is 15:50:30
        // UTC, hence kMarch5 + 19800, while +01:00 subtracts 3600.
        EXPECT_EQ(value.Seconds(), c.seconds) << c.text;
        EXPECT_EQ(value.Millis(), c.seconds * 1000 + c.fractionMillis) << c.text;
        // A missing warning fails the row just as a surplus one does. The RFC822 row with +0001
        // expects silence although its time is moved by 60 seconds.
        EXPECT_EQ(warned, c.zone != Zone::Utc) << c.text;
        // The const char* form parses alike.
        EXPECT_EQ(DateTime(c.text.c_str(), c.format), value) << c.text;
    }
}

TEST(KivDateTime, TextsOver100CharactersFailWithAWarning)
{
    // The text starts with 3 + 68 + 26 = 97 characters; 29 is the length of "Tue" plus that of the
    // part from the comma on. The padding goes into the weekday name because only its first three
    // letters decide.
    std::string hundred = "Tue" + std::string(97 - 29, 'x') + ", 05 Mar 2024 10:20:30 GMT";
    // Three more letters after "Tue" bring the length to exactly 100, the longest text that is
    // accepted.
    hundred.insert(3, 3, 'y');
    // Guards the length arithmetic above: with another length, neither side of the limit would be
    // tested.
    ASSERT_EQ(hundred.size(), 100u);
    CloudTest::ScopedCapturingLog log(LogLevel::Warn);
    DateTime accepted(hundred, DateFormat::RFC822);
    EXPECT_TRUE(accepted.WasParseSuccessful());
    EXPECT_EQ(accepted.Seconds(), kMarch5);
    // At the limit nothing is logged at all, neither about the length nor about the zone.
    EXPECT_TRUE(log->Lines().empty());

    // One blank more makes 101 characters. The message checked below shows that the length, and
    // not the added blank, caused the refusal.
    DateTime refused(hundred + " ", DateFormat::RFC822);
    EXPECT_FALSE(refused.WasParseSuccessful());
    EXPECT_TRUE(log->AnyLineContains(" DateTime [")) << "the tag";
    EXPECT_TRUE(log->AnyLineContains("] Incoming String to parse too long with length: 101\n"));
}

// Takes both paths that warn in the tests above, the zone that is not UTC and the text that is too
// long, with no log capture in place. The results must be the same as with one.
TEST(KivDateTime, NothingIsLoggedWithoutALogSystem)
{
    DateTime local("Tue, 05 Mar 2024 10:20:30 EST", DateFormat::RFC822);
    EXPECT_TRUE(local.WasParseSuccessful());
    EXPECT_FALSE(DateTime(std::string(101, '1'), DateFormat::AutoDetect).WasParseSuccessful());
}

TEST(KivDateTime, ValuesAndArithmetic)
{
    DateTime invalid("garbage", DateFormat::ISO_8601);
    EXPECT_FALSE(invalid.WasParseSuccessful());
    EXPECT_EQ(invalid, DateTime()); // both hold the epoch
    // Arithmetic starts from the epoch that a failed value holds and yields a new value that
    // counts as successful; the failure is not passed on.
    DateTime later = invalid + std::chrono::milliseconds(1);
    EXPECT_TRUE(later.WasParseSuccessful());
    EXPECT_EQ(later.Millis(), 1);

    // A double is a time in seconds and is cut to whole milliseconds toward zero: 1.9999 gives
    // 1999, and -0.0005, half a millisecond before the epoch, gives 0.
    EXPECT_EQ(DateTime(1.9999).Millis(), 1999);
    EXPECT_EQ(DateTime(-0.0005).Millis(), 0);
    EXPECT_EQ(DateTime(-1.5).Millis(), -1500);
    // The LL suffix matters: a long long is taken as milliseconds, a double as seconds.
    EXPECT_EQ(DateTime(1234567LL).Millis(), 1234567);
    // The largest argument would overflow when turned into microseconds, so the value saturates at
    // 9223372036854775 milliseconds, the most a 64-bit microsecond count can hold.
    EXPECT_EQ(DateTime(std::numeric_limits<long long>::max()).Millis(), std::numeric_limits<int64_t>::max() / 1000);
    using std::chrono::microseconds;
    // One microsecond before the epoch reads as 0 in both units because the reading rounds toward
    // zero; rounding down would give -1.
    DateTime minusOne{std::chrono::system_clock::time_point(microseconds(-1))};
    EXPECT_EQ(minusOne.Millis(), 0);
    EXPECT_EQ(minusOne.Seconds(), 0);
    DateTime micros{std::chrono::system_clock::time_point(microseconds(1234567890))};
    EXPECT_EQ(micros.Millis(), 1234567);
    // Only the readings are cut to milliseconds; the stored time keeps its last 890 microseconds.
    EXPECT_EQ(micros.UnderlyingTimestamp(), std::chrono::system_clock::time_point(microseconds(1234567890)));

    DateTime a(5000LL), b(2500LL);
    EXPECT_EQ((a - b).count(), 2500);
    // Diff(b, a) is b - a, so the order of the arguments sets the sign: 2500 - 5000 = -2500.
    EXPECT_EQ(DateTime::Diff(b, a).count(), -2500);
    // A difference is cut to whole milliseconds as well: 1999 microseconds give 1.
    EXPECT_EQ(DateTime{std::chrono::system_clock::time_point(microseconds(1999))} - DateTime(),
              std::chrono::milliseconds(1));
    EXPECT_EQ((a - std::chrono::milliseconds(500)).Millis(), 4500);
    EXPECT_TRUE(b < a && a > b && b <= a && a >= b && a != b && !(a == b));

    DateTime assigned;
    // Assigning a string takes no format argument, so the form has to be recognised from the text,
    // here the basic ISO form.
    assigned = std::string("20240305T102030Z");
    EXPECT_EQ(assigned.Seconds(), kMarch5);
    // A failed assignment does not keep the earlier time: the value falls back to the epoch.
    assigned = std::string("nonsense");
    EXPECT_FALSE(assigned.WasParseSuccessful());
    EXPECT_EQ(assigned, DateTime());
    // A number assigned after a failure makes the value successful again. As in the constructor, a
    // double means seconds.
    assigned = 2.5;
    EXPECT_TRUE(assigned.WasParseSuccessful());
    EXPECT_EQ(assigned.Millis(), 2500);
}

TEST(KivDateTime, PrintsInUtcAndTheCLocale)
{
    // The factor 1000LL turns seconds into milliseconds and also makes the argument a long long,
    // which selects the millisecond constructor.
    DateTime value(kMarch5 * 1000LL);
    EXPECT_EQ(value.ToGmtString(DateFormat::RFC822), "Tue, 05 Mar 2024 10:20:30 GMT"); // English under any locale
    EXPECT_EQ(value.ToGmtString(DateFormat::ISO_8601), "2024-03-05T10:20:30Z");
    EXPECT_EQ(value.ToGmtString(DateFormat::ISO_8601_BASIC), "20240305T102030Z");
    // AutoDetect is a choice for parsing only and names no form to print, so the result is empty.
    EXPECT_EQ(value.ToGmtString(DateFormat::AutoDetect), "");
    EXPECT_EQ(value.ToGmtString("%A %B %p"), "Tuesday March AM");
    EXPECT_EQ(value.ToGmtString("%Y-%m-%d-%H"), "2024-03-05-10");
    EXPECT_EQ(value.ToGmtString(std::string(120, 'x').c_str()), ""); // does not fit in 99 characters
    EXPECT_EQ(value.GetHour(false), 10);

    std::tm local{};
    std::time_t seconds = static_cast<std::time_t>(kMarch5);
    // The expected local hour comes from the platform, so the check holds in any zone: 10 under
    // UTC, 15 under Asia/Kolkata, where the time is 15:50:30.
    localtime_r(&seconds, &local);
    EXPECT_EQ(value.GetHour(true), local.tm_hour);

    // Round trips through each format.
    for (DateFormat format : {DateFormat::RFC822, DateFormat::ISO_8601, DateFormat::ISO_8601_BASIC})
        EXPECT_EQ(DateTime(value.ToGmtString(format), format), value);

    // The stamp is taken between two clock readings, so the test also holds when a second ends in
    // between.
    DateTime before = DateTime::Now();
    std::string stamp = DateTime::CalculateGmtTimestampAsString("%Y-%m-%dT%H:%M:%SZ");
    DateTime after = DateTime::Now();
    DateTime parsed(stamp, DateFormat::ISO_8601);
    // Compared in whole seconds because the stamp has no fraction: one taken at 10.7 s reads back
    // as 10.0 s and would lie before a start of 10.6 s.
    EXPECT_GE(parsed.Seconds(), before.Seconds());
    EXPECT_LE(parsed.Seconds(), after.Seconds());
}

// A host is split at the dots and empty pieces are dropped. At least one piece must remain, and
// the rows allow letters, digits and inner hyphens, up to 63 characters a piece. "a..b.c" leaves
// a, b and c and passes; "." leaves nothing and fails.
TEST(KivHost, LabelRules)
{
    const std::string label63(63, 'a');
    struct Case
    {
        std::string host;
        bool valid;
    } cases[] = {
        {label63 + ".test", true},   // 63 characters
        {label63 + "a.test", false}, // 64
        {"-a.test", false},          // starts with "-"
        {"a-.test", false},          // ends with "-"
        {"a-b.test", true},
        {"a..b.c", true}, // empty pieces are dropped
        {"a.b.c.", true}, // a trailing dot too
        {".", false},     // nothing but empty pieces
        {"", false},
        {"a_b.test", false}, // underscore
        {"192.0.2.1", true}, // a dotted IPv4 address
        {"host:8443", false},
        {"h\xc3\xa4st.test", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kiv::Utils::IsValidHost(c.host), c.valid) << c.host;
}
} // namespace
