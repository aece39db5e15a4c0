// C DATE, TIME and TIMESTAMP parameters to their 25 SQL targets: the text caps (14, 8 and p + 24 characters, bounded
// by the column), valid, invalid, leap-day, year-0, negative-year, five-digit-year and leap-second values, fraction
// digits against the C and SQL precisions, and the keep-zero-fraction option.
#include "TypedDataWrapper/ConversionFunctors/CDateTimeToSqlFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/DateTimeTypesConversion.h"

#include "AllocationCounter.h"
#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace DateTimeToSqlCases
{
namespace
{
using namespace Ovrin::Support;
using OvrinTest::SqlOutcome;
using OvrinTest::SqlTarget;

// The fields go into the struct as given, with no check, so that a month of 13, a year of 0 or 29
// February 2023 reaches the conversion as an application would bind it.
std::string Date(short in_year, unsigned short in_month, unsigned short in_day)
{
    const SQL_DATE_STRUCT date{in_year, in_month, in_day};
    return OvrinTest::ValueBytes(date);
}

// SQL_TIME_STRUCT has no fraction, so a value built here can't lose digits; that is why its typed
// results end in ".0" even for a target of precision 3.
std::string Time(unsigned short in_hour, unsigned short in_minute, unsigned short in_second)
{
    const SQL_TIME_STRUCT time{in_hour, in_minute, in_second};
    return OvrinTest::ValueBytes(time);
}

// The fraction counts billionths of a second, whatever the C precision: 500000000 is half a
// second, 1 is the smallest step and 1000000000 is the first value out of range.
std::string Timestamp(short in_year, unsigned short in_month, unsigned short in_day, unsigned short in_hour,
                      unsigned short in_minute, unsigned short in_second, unsigned int in_fraction)
{
    const SQL_TIMESTAMP_STRUCT ts{in_year, in_month, in_day, in_hour, in_minute, in_second, in_fraction};
    return OvrinTest::ValueBytes(ts);
}

/// Hexadecimal of an ASCII text, as Brief() shows a character value.
std::string HexText(const std::string& in_text)
{
    return OvrinTest::Hex(in_text.data(), in_text.size());
}

// The base class supplies the factories, the listener and Convert(); this class adds only the
// short form that names the C type, the bytes and the target.
class DateTimeToSqlTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// A C DATE, TIME or TIMESTAMP (of C precision in_precision) into the target.
    SqlOutcome From(short in_cType, const std::string& in_bytes, const SqlTarget& in_target, short in_precision = 9)
    {
        OvrinTest::CSource source{in_cType, in_bytes};
        // The default of 9 leaves all nine fraction digits in place, so in the typed-target cases
        // only the SQL precision decides whether digits are lost.
        source.precision = in_precision;
        return Convert(source, in_target);
    }
};

// The same bad date gives a different SQLSTATE by target: 2023-02-29 is 22008 into character types
// and 22007 into DATE or TIMESTAMP. A valid date whose text is too long for the column is 22003
// instead.
TEST_F(DateTimeToSqlTest, DatesByTarget)
{
    struct Case
    {
        std::string date;
        SqlTarget target;
        // What Brief() returns for the row: a SQLSTATE, the hexadecimal of a character value, or
        // the plain text of a typed value. Character expectations therefore go through HexText(),
        // in the byte order of the target's encoding.
        std::string expected;
    };
    // 20 is more than the 14 characters of the longest date text, so with this target the validity
    // of the date alone decides the outcome.
    const SqlTarget char20{SQL_CHAR, 20};
    // Wide columns are sized in characters, not bytes: the UTF-32 column of 11 takes
    // "32767-12-31", which is 44 bytes. The leap years follow the Gregorian rule: 1900 and 10100
    // divide by 100 but not by 400 and are refused, 2000 passes. A BC year moves up by one first,
    // so -1 is tested as 0 and -2 as -1.
    const Case cases[] = {
        {Date(2024, 2, 29), char20, HexText("2024-02-29")},
        {Date(2023, 2, 29), char20, "22008"},
        {Date(2023, 2, 29), {SQL_WVARCHAR, 20, ENC_UTF_16LE}, "22008"},
        {Date(2023, 2, 29), {SQL_TYPE_DATE}, "22007"},
        {Date(2023, 2, 29), {SQL_TYPE_TIMESTAMP}, "22007"},
        {Date(0, 1, 1), char20, "22008"},
        {Date(0, 1, 1), {SQL_TYPE_DATE}, "22007"},
        {Date(1900, 2, 29), {SQL_TYPE_DATE}, "22007"},
        {Date(2000, 2, 29), {SQL_TYPE_DATE}, "2000-02-29"},
        {Date(-1, 2, 29), {SQL_TYPE_DATE}, "-1-02-29"}, // 1 BC counts as year 0: a leap year
        {Date(-2, 2, 29), {SQL_TYPE_DATE}, "22007"},
        // A negative year is BC, written as the server reads it (once "-0044-03-15", which it refuses).
        {Date(-1, 1, 1), {SQL_CHAR, 12}, "22003 invalid"}, // 13 characters, a column of 12
        {Date(-1, 1, 1), {SQL_CHAR, 13}, HexText("0001-01-01 BC")},
        {Date(-44, 3, 15), {SQL_VARCHAR, 30}, HexText("0044-03-15 BC")},
        {Date(-32768, 12, 31), {SQL_VARCHAR, 30}, HexText("32768-12-31 BC")}, // the longest text: 14 characters
        {Date(-4713, 11, 24), {SQL_WVARCHAR, 30, ENC_UTF_16LE}, HexText(OvrinTest::Utf16Le(u"4713-11-24 BC"))},
        // Years after 9999 are dates (once 22008 into text and 22007 into the typed values); the server holds them.
        {Date(10000, 1, 1), {SQL_VARCHAR, 30}, HexText("10000-01-01")},
        {Date(10000, 1, 1), {SQL_VARCHAR, 10}, "22003 invalid"}, // 11 characters, a column of 10
        {Date(32767, 12, 31), {SQL_WCHAR, 11, ENC_UTF_32LE}, HexText(OvrinTest::Utf32Le(U"32767-12-31"))},
        {Date(10000, 1, 1), {SQL_TYPE_DATE}, "10000-01-01"},
        {Date(32767, 12, 31), {SQL_TYPE_TIMESTAMP}, "32767-12-31 00:00:00.0"},
        {Date(10000, 2, 29), {SQL_TYPE_DATE}, "10000-02-29"},
        {Date(10100, 2, 29), {SQL_TYPE_DATE}, "22007"}, // the calendar's rules still hold
        {Date(-10000, 1, 1), {SQL_TYPE_DATE}, "-10000-01-01"},
        {Date(999, 2, 3), {SQL_VARCHAR, 30}, HexText("0999-02-03")},
        {Date(2024, 1, 5), {SQL_VARCHAR, 0}, "22003 invalid"}, // no length is no room
        {Date(2024, 1, 5), {SQL_WVARCHAR, 0, ENC_UTF_16LE}, "22003 invalid"},
        {Date(2024, 1, 5), {SQL_WVARCHAR, 11, ENC_UTF_16BE}, HexText(OvrinTest::Utf16Be(u"2024-01-05"))},
        {Date(2024, 1, 5), {SQL_WCHAR, 5, ENC_UTF_16LE}, "22003 invalid"},
        {Date(2024, 1, 5), {SQL_WLONGVARCHAR, 20, ENC_UTF_32LE}, HexText(OvrinTest::Utf32Le(U"2024-01-05"))},
        {Date(2024, 1, 5), {SQL_TYPE_DATE}, "2024-01-05"},
        {Date(2024, 1, 5), {SQL_TYPE_TIMESTAMP}, "2024-01-05 00:00:00.0"},
        {Date(9999, 12, 31), {SQL_LONGVARCHAR, 11}, HexText("9999-12-31")},
        {Date(2024, 13, 1), {SQL_TYPE_DATE}, "22007"},
    };
    // EXPECT_EQ lets the loop go on after a failure, so the SQL type and the expected text are
    // printed to tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, From(SQL_C_TYPE_DATE, c.date, c.target).Brief()) << c.target.sqlType << " " << c.expected;

    // Brief() shows only the value, so the two lengths need a check of their own: "2024-02-29"
    // must report 10 in both, not the width of the column, which is 20.
    const SqlOutcome shrunk = From(SQL_C_TYPE_DATE, Date(2024, 2, 29), char20);
    EXPECT_EQ(10u, shrunk.length) << "the target shrinks from the cap of 11 to the text";
    EXPECT_EQ(10, shrunk.convertedLength);
}

// Seconds run to 61 while hour 24 and minute 60 are refused, with 22008 into text and 22007 into
// typed targets. The text has a fixed length of 8, so a column of 8 is the smallest that takes it.
TEST_F(DateTimeToSqlTest, TimesByTarget)
{
    struct Case
    {
        std::string time;
        SqlTarget target;
        std::string expected;
    };
    // The hour-24 row into TIMESTAMP shows that the time is still checked when the target also
    // needs a date. The UTF-32 row with 7 characters is one short of "10:20:30", although its 28
    // bytes would hold the text in a narrower encoding.
    const Case cases[] = {
        {Time(23, 59, 61), {SQL_VARCHAR, 8}, HexText("23:59:61")}, // a leap second is valid
        {Time(24, 0, 0), {SQL_VARCHAR, 8}, "22008"},
        {Time(24, 0, 0), {SQL_TYPE_TIME}, "22007"},
        {Time(24, 0, 0), {SQL_TYPE_TIMESTAMP}, "22007"},
        {Time(10, 60, 0), {SQL_WVARCHAR, 8, ENC_UTF_16LE}, "22008"},
        {Time(10, 20, 30), {SQL_CHAR, 5}, "22003 invalid"},
        {Time(10, 20, 30), {SQL_CHAR, 0}, "22003 invalid"},
        {Time(10, 20, 30), {SQL_WCHAR, 8, ENC_UTF_16LE}, HexText(OvrinTest::Utf16Le(u"10:20:30"))},
        {Time(10, 20, 30), {SQL_WCHAR, 8, ENC_UTF_16BE}, HexText(OvrinTest::Utf16Be(u"10:20:30"))},
        {Time(10, 20, 30), {SQL_WCHAR, 7, ENC_UTF_32LE}, "22003 invalid"},
        {Time(10, 20, 30), {SQL_TYPE_TIME, {}, ENC_INVALID, 3}, "10:20:30.0"},
        {Time(23, 59, 60), {SQL_TYPE_TIME}, "23:59:60.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, From(SQL_C_TYPE_TIME, c.time, c.target).Brief()) << c.target.sqlType << " " << c.expected;
    // A typed target reports the size of the value in bytes, not of a text: "01:02:03" would be 8.
    // Three 16-bit fields, two bytes of padding and a 32-bit fraction come to 12.
    EXPECT_EQ(12u, From(SQL_C_TYPE_TIME, Time(1, 2, 3), {SQL_TYPE_TIME}).convertedLength);
}

// Two limits act on the fraction here: the C precision sets how many digits are written, then the
// column must hold the complete text.
TEST_F(DateTimeToSqlTest, TimestampsToText)
{
    // Nine different digits, so the result shows exactly where the fraction was cut.
    const std::string value = Timestamp(2024, 1, 5, 10, 20, 30, 123456789);
    const SqlTarget varchar30{SQL_VARCHAR, 30};
    SqlOutcome outcome = From(SQL_C_TYPE_TIMESTAMP, value, varchar30, 3);
    EXPECT_EQ("01004", outcome.result) << "digits beyond the C precision are cut with a warning";
    EXPECT_EQ("2024-01-05 10:20:30.123", outcome.value);
    outcome = From(SQL_C_TYPE_TIMESTAMP, value, varchar30, 9);
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ("2024-01-05 10:20:30.123456789", outcome.value);
    // At precision 0 the point goes with the digits, and the result is empty: unlike the cut to
    // three digits above, dropping the complete fraction gives no 01004.
    outcome = From(SQL_C_TYPE_TIMESTAMP, value, varchar30, 0);
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ("2024-01-05 10:20:30", outcome.value);
    // The digits after the third are zeros, so nothing is lost and no warning comes. The fraction
    // is still written to the full precision, as ".120" and not ".12".
    outcome = From(SQL_C_TYPE_TIMESTAMP, Timestamp(2024, 1, 5, 10, 20, 30, 120000000), varchar30, 3);
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ("2024-01-05 10:20:30.120", outcome.value);

    // The same over-long text: 22001 into narrow text, 22003 into wide text.
    EXPECT_EQ("22001", From(SQL_C_TYPE_TIMESTAMP, value, {SQL_CHAR, 19}, 6).result);
    // With six fraction digits the text has 26 characters. A column of 19 would hold everything up
    // to the seconds, yet the value is refused; the fraction isn't dropped to make it fit.
    EXPECT_EQ("22003 invalid", From(SQL_C_TYPE_TIMESTAMP, value, {SQL_WCHAR, 19, ENC_UTF_16LE}, 6).result);
    EXPECT_EQ("22001", From(SQL_C_TYPE_TIMESTAMP, value, {SQL_CHAR, 0}, 6).result) << "no length is no room";

    // A negative year is BC, written after the text as the server reads it (once "-0044-03-15 12:00:00", which it
    // refuses, and 22001 with a fraction); a year after 9999 takes five digits (once 22008). The longest text, a
    // five-digit BC year with nine fraction digits, fits the cap of p + 24.
    struct Case
    {
        std::string timestamp;
        SqlTarget target;
        // The precision of the C source, which sets the digits written; the character targets in
        // these rows carry only a length.
        short precision;
        // The plain text when the conversion gives no diagnostic, otherwise the SQLSTATE.
        std::string expected;
    };
    // The longest text adds up as 11 for "32768-01-01", 1 blank, 8 for the time, 10 for the point
    // and nine digits, and 3 for " BC": 33, which is 9 + 24. The column of 33 takes it and the
    // column of 32 gives 22001. A zero fraction leaves out the point even at precision 3.
    const Case cases[] = {
        {Timestamp(-44, 3, 15, 12, 0, 0, 500000000), {SQL_VARCHAR, 100}, 3, "0044-03-15 12:00:00.500 BC"},
        {Timestamp(-44, 3, 15, 12, 0, 0, 0), {SQL_VARCHAR, 100}, 3, "0044-03-15 12:00:00 BC"},
        {Timestamp(-44, 3, 15, 12, 0, 0, 500000000),
         {SQL_WVARCHAR, 100, ENC_UTF_16LE},
         1,
         OvrinTest::Utf16Le(u"0044-03-15 12:00:00.5 BC")},
        {Timestamp(10000, 1, 1, 12, 0, 0, 0), {SQL_VARCHAR, 100}, 6, "10000-01-01 12:00:00"},
        {Timestamp(-32768, 1, 1, 0, 0, 0, 123456789), {SQL_VARCHAR, 33}, 9, "32768-01-01 00:00:00.123456789 BC"},
        {Timestamp(-32768, 1, 1, 0, 0, 0, 123456789), {SQL_VARCHAR, 32}, 9, "22001"},
        {Timestamp(-32768, 1, 1, 0, 0, 0, 123456789),
         {SQL_WVARCHAR, 33, ENC_UTF_32LE},
         9,
         OvrinTest::Utf32Le(U"32768-01-01 00:00:00.123456789 BC")},
        {Timestamp(0, 1, 1, 0, 0, 0, 0), {SQL_VARCHAR, 100}, 3, "22008"}, // no year 0
    };
    for (const Case& c : cases)
    {
        outcome = From(SQL_C_TYPE_TIMESTAMP, c.timestamp, c.target, c.precision);
        // The diagnostic takes precedence over the value, so a row that expects text also fails
        // when the right text comes with a warning such as 01004.
        EXPECT_EQ(c.expected, outcome.result.empty() ? outcome.value : outcome.result) << c.expected;
    }

    // varchar30 has room for both of these texts, so 22008 comes from the value itself: a day that
    // February doesn't have, then a fraction that is a full second.
    EXPECT_EQ("22008", From(SQL_C_TYPE_TIMESTAMP, Timestamp(2024, 2, 30, 0, 0, 0, 0), varchar30).result);
    EXPECT_EQ("22008", From(SQL_C_TYPE_TIMESTAMP, Timestamp(2024, 1, 5, 0, 0, 0, 1000000000), varchar30).result);
    EXPECT_EQ(
        HexText(OvrinTest::Utf16Le(u"2024-01-05 23:59:61.5")),
        From(SQL_C_TYPE_TIMESTAMP, Timestamp(2024, 1, 5, 23, 59, 61, 500000000), {SQL_WVARCHAR, 30, ENC_UTF_16LE}, 1)
            .Brief());

    // A C precision outside 0 to 9 is accepted by the builder and refused at the first value.
    const OvrinTest::ThrownError error = OvrinTest::Thrown([&] { From(SQL_C_TYPE_TIMESTAMP, value, varchar30, 10); });
    // Only part of the key is compared, because the message may carry more text around it.
    EXPECT_NE(std::string::npos, error.key.find("Invalid precision 10, must be in [0, 9]")) << error.key;
}

// The option matters only for a fraction of zero. The steps build on each other: each association
// stays in force for the conversions after it, so their order can't be changed.
TEST_F(DateTimeToSqlTest, ZeroFractionFollowsTheKeepOption)
{
    const std::string zero = Timestamp(2024, 1, 5, 10, 20, 30, 0);
    const SqlTarget varchar40{SQL_VARCHAR, 40};
    EXPECT_EQ("2024-01-05 10:20:30", From(SQL_C_TYPE_TIMESTAMP, zero, varchar40, 6).value) << "no flags source: false";
    OvrinTest::FixedConversionFlags keep(true);
    OvrinTest::FixedConversionFlags drop(false);
    // Only the SQL description's factory has a source at this point, and its true value is enough
    // to write six zeros.
    m_sqlFactory.AssociateConversionFlagsSource(keep);
    EXPECT_EQ("2024-01-05 10:20:30.000000", From(SQL_C_TYPE_TIMESTAMP, zero, varchar40, 6).value)
        << "the SQL description's source";
    // The SQL description's source still says true, so the missing zeros prove that the converter
    // factory's source wins when both are set.
    m_factory.AssociateConversionFlagsSource(drop);
    EXPECT_EQ("2024-01-05 10:20:30", From(SQL_C_TYPE_TIMESTAMP, zero, varchar40, 6).value)
        << "the factory's source replaces it";
    m_factory.AssociateConversionFlagsSource(keep);
    EXPECT_EQ("2024-01-05 10:20:30", From(SQL_C_TYPE_TIMESTAMP, zero, varchar40, 0).value) << "p = 0: never";
}

// Two kinds of failure are kept apart: a value that is no timestamp gives 22007, while a valid one
// that the target can't hold without loss gives 22008. Dropping the date for a TIME target is no
// loss in this sense and raises nothing.
TEST_F(DateTimeToSqlTest, TimestampsToTypedTargets)
{
    struct Case
    {
        std::string timestamp;
        SqlTarget target;
        std::string expected;
    };
    // The length stays empty and the encoding ENC_INVALID, since neither applies to a typed
    // target; only the precision varies between rows.
    const auto time = [](short in_precision) { return SqlTarget{SQL_TYPE_TIME, {}, ENC_INVALID, in_precision}; };
    const auto stamp = [](short in_precision) { return SqlTarget{SQL_TYPE_TIMESTAMP, {}, ENC_INVALID, in_precision}; };
    // A DATE target needs a time of exactly midnight, so one billionth of a second is enough for
    // 22008. For precision p the digits after the p-th must be zero: at 3, 123400000 leaves 400000
    // over and is refused, 123000000 leaves nothing; at 6, 123400000 passes. Brief() prints a
    // non-zero fraction with nine digits whatever the precision.
    const Case cases[] = {
        {Timestamp(2024, 1, 5, 0, 0, 0, 1), {SQL_TYPE_DATE}, "22008"},
        {Timestamp(2024, 1, 5, 0, 0, 0, 0), {SQL_TYPE_DATE}, "2024-01-05"},
        {Timestamp(2024, 1, 5, 0, 1, 0, 0), {SQL_TYPE_DATE}, "22008"},
        {Timestamp(2024, 1, 5, 10, 20, 30, 123400000), time(3), "22008"}, // never rounded
        {Timestamp(2024, 1, 5, 10, 20, 30, 123000000), time(3), "10:20:30.123000000"},
        {Timestamp(2024, 1, 5, 10, 20, 30, 123456789), time(9), "10:20:30.123456789"},
        {Timestamp(2024, 1, 5, 10, 20, 30, 1), time(0), "22008"},
        {Timestamp(2024, 1, 5, 10, 20, 30, 0), time(0), "10:20:30.0"},
        {Timestamp(2024, 1, 5, 10, 20, 30, 123400000), stamp(3), "22008"},
        {Timestamp(2024, 1, 5, 10, 20, 30, 123400000), stamp(6), "2024-01-05 10:20:30.123400000"},
        {Timestamp(-5, 2, 29, 23, 59, 60, 999999999), stamp(9), "-5-02-29 23:59:60.999999999"}, // 5 BC: leap
        {Timestamp(0, 1, 1, 0, 0, 0, 0), stamp(9), "22007"},
        {Timestamp(12345, 6, 7, 1, 2, 3, 0), stamp(0), "12345-06-07 01:02:03.0"}, // after 9999 (once 22007)
        {Timestamp(12345, 6, 7, 0, 0, 0, 0), {SQL_TYPE_DATE}, "12345-06-07"},
        {Timestamp(12345, 6, 7, 1, 2, 3, 0), time(0), "01:02:03.0"},
        {Timestamp(2024, 13, 1, 0, 0, 0, 0), {SQL_TYPE_DATE}, "22007"},
        {Timestamp(2024, 1, 1, 24, 0, 0, 0), time(9), "22007"},
        {Timestamp(2024, 1, 1, 0, 0, 0, 1000000000), stamp(9), "22007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, From(SQL_C_TYPE_TIMESTAMP, c.timestamp, c.target).Brief())
            << c.target.sqlType << " " << c.expected;
    EXPECT_EQ(12u, From(SQL_C_TYPE_TIMESTAMP, Timestamp(2024, 1, 5, 1, 2, 3, 0), time(0)).length);

    // A SQL precision of 10 or more (which the SQL description refuses to hold) has no divisor: the assertion of the
    // power of ten.
    AutoPtr<SqlTypeMetadata> type = MakeSqlType(time(9));
    SqlCTypeMetadata cType(SQL_C_TYPE_TIMESTAMP);
    // The functor is built directly from descriptions that hold a permitted precision, because
    // this is the one way to give it a value that the SQL description would refuse.
    CToSqlFunctor<TDW_C_TYPE_TIMESTAMP, TDW_SQL_TYPE_TIME> functor(CToSqlBuildContext(cType, *type, nullptr));
    // The divisor is a power of ten with the exponent 9 - precision, here -1, which breaks the
    // condition 0 <= in_exponent.
    functor.precision = 10;
    const std::string source = Timestamp(2024, 1, 5, 1, 2, 3, 0);
    OvrinTest::LastResultListener listener;
    // Room for a complete typed time, so the length can't be the reason for the error. The target
    // pointer is null, which means the assertion has to come before anything is written.
    long length = 12;
    const OvrinTest::ThrownError error =
        OvrinTest::Thrown([&] { functor(source.data(), 16, nullptr, length, listener); });
    EXPECT_NE(std::string::npos, error.key.find("0 <= in_exponent")) << error.key;
}

TEST_F(DateTimeToSqlTest, TimeIntoTimestampTakesTodaysLocalDate)
{
    // Run again by CTest under TZ=UTC and TZ=Pacific/Kiritimati (+14).
    const SqlOutcome outcome = From(SQL_C_TYPE_TIME, Time(10, 20, 30), {SQL_TYPE_TIMESTAMP});
    std::int16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    // The expected date is read from the local calendar too, so a conversion that used the UTC
    // date would fail whenever the zone is already on another day, as at +14 it is for most of the
    // day.
    DateTimeTypesConversion::GetLocalDate(year, month, day);
    char expected[40];
    // The year has no padding, unlike month and day, to match the typed form of Brief(), which
    // writes -5 and not -0005.
    std::snprintf(expected, sizeof expected, "%d-%02u-%02u 10:20:30.0", year, month, day);
    EXPECT_EQ(expected, outcome.Brief());
}

// Covers the repeated execution of one converter, where a single allocation per value would be
// multiplied by the number of rows.
TEST_F(DateTimeToSqlTest, ConversionsAllocateNothing)
{
    // The last three digits are zero so that a precision of 6 loses nothing; a warning would make
    // Convert() return a record and spoil the count.
    const std::string ts = Timestamp(2024, 1, 5, 10, 20, 30, 123456000);
    for (const SqlTarget& target : {SqlTarget{SQL_TYPE_TIMESTAMP, {}, ENC_INVALID, 6}, SqlTarget{SQL_VARCHAR, 30},
                                    SqlTarget{SQL_WVARCHAR, 30, ENC_UTF_16LE}, SqlTarget{SQL_TYPE_DATE}})
    {
        AutoPtr<SqlTypeMetadata> type = MakeSqlType(target);
        AutoPtr<SqlData> holder = MakeTarget(*type, 16);
        SqlCData source(m_cFactory, SQL_C_TYPE_TIMESTAMP);
        std::string storage;
        // The DATE target gets a midnight value, because the time of day in ts would make each
        // conversion fail with 22008.
        DescribeSource({SQL_C_TYPE_TIMESTAMP, SQL_TYPE_DATE == target.sqlType ? Timestamp(2024, 1, 5, 0, 0, 0, 0) : ts},
                       source, storage);
        source.GetMetadata()->SetPrecision(6);
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *holder, &m_listener);
        // The first call is left out of the count, so that anything set up once isn't charged to
        // the later ones. Its result belongs to the caller, and deleting null is harmless.
        delete converter->Convert(source, *holder);
        // Counting starts when this object is constructed, so it has to stay after the setup and
        // the first conversion.
        const OvrinTest::AllocationCount count;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(nullptr, converter->Convert(source, *holder)) << target.sqlType;
        EXPECT_EQ(0u, count.Allocations()) << target.sqlType;
    }
}
} // namespace
} // namespace DateTimeToSqlCases
