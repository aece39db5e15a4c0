// The driver's REAL, FLOAT, DOUBLE, date, time, timestamp and GUID bulk cells, which parse the server's text of each
// row: the floating-point text grammar (special words, blanks and '+', out-of-range numbers, anything else refused as
// its row's error, the narrowing of REAL, the service's largest double), the per-value rules that differ by the
// intermediate type, the date-time texts at fixed positions with their zone and era suffixes, today's date of a time
// read from an injected clock, bound precisions outside 0..9, the GUID text forms, and the texts SQLGetData refuses
// posted as their rows' errors. Each value runs as the middle row of a segment of each layout between NULL rows, with
// and without a buffer.
#include "Support/ErrorException.h"
#include "TypedDataWrapper/ColumnSegments.h"
#include "TypedDataWrapper/MultiRowsConversionListener.h"
#include "TypedDataWrapper/TDWGuid.h"

#include "TextParsedBulkFixture.h"
#include "TypedDataWrapper/InjectedClock.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace text_parsed_bulk_test
{
namespace
{
/// The bytes of a SQL_DATE_STRUCT, SQL_TIME_STRUCT or SQL_TIMESTAMP_STRUCT (the fields of the value, in order).
std::string Date(int in_year, int in_month, int in_day)
{
    return Le(in_year, 2) + Le(in_month, 2) + Le(in_day, 2);
}

std::string Time(int in_hour, int in_minute, int in_second)
{
    return Le(in_hour, 2) + Le(in_minute, 2) + Le(in_second, 2);
}

std::string Timestamp(int in_year, int in_month, int in_day, int in_hour, int in_minute, int in_second,
                      std::uint32_t in_fraction)
{
    return Date(in_year, in_month, in_day) + Time(in_hour, in_minute, in_second) + Le(in_fraction, 4);
}

/// The 16 bytes of the GUID 12345678-9abc-def0-1234-56789abcdef0 (Data1 to Data3 in the machine's byte order).
const std::string GUID_BYTES = Le(0x12345678, 4) + Le(0x9abc, 2) + Le(0xdef0, 2) + "\x12\x34\x56\x78\x9a\xbc\xde\xf0";

std::string Hex(const std::string& in_bytes)
{
    return OvrinTest::Hex(in_bytes.data(), in_bytes.size());
}

/// The row's value read back as a double from C FLOAT (REAL) or C DOUBLE.
double ValueOf(const BulkRowOutcome& in_row, bool in_single)
{
    if (in_single)
    {
        float value = 0;
        std::memcpy(&value, in_row.bytes.data(), sizeof value);
        return value;
    }
    double value = 0;
    std::memcpy(&value, in_row.bytes.data(), sizeof value);
    return value;
}

} // namespace

// The floating-point text of REAL, FLOAT and DOUBLE: the special words by length and one character, then prefix; blanks
// and one '+' skipped before the number; a number beyond the double range is an infinity or a zero of its sign; any
// other text is refused as SQLGetData refuses it (its row's error, nothing written); REAL is the double narrowed. The
// service's 15-digit text of the largest double is that double (as SQLGetData reads it), not infinity. FLOAT and DOUBLE
// read every text alike.
TEST_F(TextParsedBulk, FloatingTextsFollowTheGrammar)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* text;
        double real;   // the REAL row's value
        double dbl;    // the FLOAT and DOUBLE rows' value
        bool negative; // the sign bit of a zero or NaN is not looked at otherwise
        bool refused = false; // no number: the row's error "StrToNumConvFailed" with the text, nothing written
    };
    const Case cases[] = {
        {"Infinity", inf, inf, false},
        {"inf", inf, inf, false},
        {"INF", inf, inf, false},
        {"Infin", inf, inf, false},
        {"infinity", inf, inf, false},
        {"-inf", -inf, -inf, true},
        {"-INFINITY", -inf, -inf, true},
        {"-Infinity", -inf, -inf, true},
        {"nan", nan, nan, false},
        {"NAN", nan, nan, false},
        {"NaN", nan, nan, false},
        {"infinityx", 0, 0, false, true}, // too long for a word, no number either
        {"nanx", 0, 0, false, true},
        {"in", 0, 0, false, true},
        {"-nan", nan, nan, true}, // the number reader's words
        {"+inf", inf, inf, false},
        {"nan(1)", nan, nan, false},
        {"1.5", 1.5, 1.5, false},
        {" 1.5", 1.5, 1.5, false},
        {"\t\n\v\f\r 1.5", 1.5, 1.5, false},
        {"+1.5", 1.5, 1.5, false},
        {" +1.5", 1.5, 1.5, false},
        {"-2.5e-3", -0.0025f, -0.0025, true},
        {"1E+2", 100, 100, false},
        {"1e", 0, 0, false, true}, // an exponent without digits leaves a character after the number
        {".5", 0.5, 0.5, false},
        {"5.", 5, 5, false},
        {"-0", 0, 0, true},
        {"1e39", inf, 1e39, false}, // a finite double, beyond the float range
        {"-1e39", -inf, -1e39, true},
        {"1e400", inf, inf, false},
        {"-1e400", -inf, -inf, true},
        {"1e-50", 0, 1e-50, false},
        {"1e-400", 0, 0, false},
        {"-1e-400", 0, 0, true},
        {"4.9e-324", 0, DBL_TRUE_MIN, false},
        {"2.2250738585072014e-308", 0, DBL_MIN, false},
        {"1.4e-45", FLT_TRUE_MIN, 1.4e-45, false},
        {"3.4028235e38", FLT_MAX, 3.4028235e38, false},
        {"16777217", 16777216, 16777217, false}, // rounded twice for REAL: to the double, then to the float
        {"0.1", 0.1f, 0.1, false},
        {"1.79769313486232e+308", inf, DBL_MAX, false},
        {"-1.79769313486232e+308", -inf, -DBL_MAX, true},
        {"1.7976931348623157e+308", inf, DBL_MAX, false},
        {"1.7976931348623159e+308", inf, inf, false},
        {"1.79769313486232e+308 ", 0, 0, false, true}, // the service's text only when it is the whole text
        {"abc", 0, 0, false, true},
        {"", 0, 0, false, true},
        {"   ", 0, 0, false, true},
        {"1,5", 0, 0, false, true},
        {"+-1", 0, 0, false, true},
        {"++1", 0, 0, false, true},
        {"1.5 ", 0, 0, false, true},
        {"$1,234.56", 0, 0, false, true},
        {"0x1p3", 0, 0, false, true},
    };
    for (const Case& c : cases)
    {
        for (TDWType s : {TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE})
        {
            const bool single = TDW_SQL_REAL == s;
            const std::string where = std::to_string(s) + " '" + c.text + "'";
            const BulkRowOutcome row = Row(s, single ? TDW_C_FLOAT : TDW_C_DOUBLE, c.text);
            if (c.refused)
            {
                EXPECT_EQ(UNTOUCHED, Describe(row).bytes) << where;
                EXPECT_EQ(single ? 4 : 8, row.length) << where; // as the loop preset it
                EXPECT_EQ(std::string("HY000 StrToNumConvFailed|") + c.text, row.posts) << where;
                continue;
            }
            const double expected = single ? c.real : c.dbl;
            const double value = ValueOf(row, single);
            if (std::isnan(expected))
            {
                EXPECT_TRUE(std::isnan(value)) << where << ": " << value;
            }
            else
            {
                EXPECT_EQ(expected, value) << where;
            }
            if (0 == expected)
            {
                EXPECT_EQ(c.negative, std::signbit(value)) << where;
            }
            EXPECT_EQ(single ? 4 : 8, row.length) << where;
            EXPECT_EQ("", row.posts) << where;
        }
    }
}

// The per-value rules of the single-value converters, with the exact intermediate type: REAL computes in float (12.3
// is 12.30000019 as a float: fraction 300000 and 01S07), FLOAT and DOUBLE in double (12.000001 lies just below:
// fraction 0 and 01S07). The text's own words and digits reach the text targets unchanged.
TEST_F(TextParsedBulk, FloatingValuesIntoEveryKindOfTarget)
{
    struct Case
    {
        TDWType row;
        TDWType cType;
        const char* text;
        Binding binding;
        std::string bytes;
        long length;
        const char* posts;
    };
    const Binding lp2{64, std::nullopt, std::nullopt, 2};
    const Binding lp2p6{64, 6, std::nullopt, 2};
    const Binding p5s2{64, 5, 2};
    const std::string& untouched = UNTOUCHED;
    const Case cases[] = {
        {TDW_SQL_REAL, TDW_C_INTERVAL_SECOND, "12.3", lp2p6, Interval(SQL_IS_SECOND, 0, {0, 0, 0, 12, 300000}), 28,
         "01S07 down"},
        {TDW_SQL_DOUBLE, TDW_C_INTERVAL_SECOND, "12.3", lp2p6, Interval(SQL_IS_SECOND, 0, {0, 0, 0, 12, 300000}), 28,
         "01S07 down"},
        {TDW_SQL_DOUBLE, TDW_C_INTERVAL_SECOND, "12.000001", lp2p6, Interval(SQL_IS_SECOND, 0, {0, 0, 0, 12, 0}), 28,
         "01S07 down"},
        {TDW_SQL_FLOAT, TDW_C_INTERVAL_SECOND, "12.000001", lp2p6, Interval(SQL_IS_SECOND, 0, {0, 0, 0, 12, 0}), 28,
         "01S07 down"},
        {TDW_SQL_REAL, TDW_C_INTERVAL_SECOND, "12.5", lp2p6, Interval(SQL_IS_SECOND, 0, {0, 0, 0, 12, 500000}), 28, ""},
        {TDW_SQL_DOUBLE, TDW_C_INTERVAL_SECOND, "1.1234567", lp2p6, Interval(SQL_IS_SECOND, 0, {0, 0, 0, 1, 123456}),
         28, "01S07 down"},
        {TDW_SQL_REAL, TDW_C_INTERVAL_DAY, "99.5", lp2, Interval(SQL_IS_DAY, 0, {99}), 28, "01S07 down"},
        {TDW_SQL_REAL, TDW_C_INTERVAL_DAY, "-99", lp2, Interval(SQL_IS_DAY, 1, {99}), 28, ""},
        {TDW_SQL_REAL, TDW_C_INTERVAL_DAY, "123", lp2, Interval(SQL_IS_DAY, 0, {}), 28, "22015 large"},
        {TDW_SQL_DOUBLE,
         TDW_C_INTERVAL_DAY,
         "1e10",
         {64, std::nullopt, std::nullopt, 9},
         Interval(SQL_IS_DAY, 0, {}),
         28,
         "22015 large"},
        {TDW_SQL_DOUBLE, TDW_C_INTERVAL_DAY_TO_SECOND, "0", {}, untouched, 28, "22015 invalid"},
        {TDW_SQL_REAL, TDW_C_INTERVAL_YEAR_TO_MONTH, "1", {}, untouched, 28, "22015 invalid"},
        {TDW_SQL_DOUBLE, TDW_C_SLONG, "Infinity", {}, untouched, 4, "22003 large"},
        {TDW_SQL_REAL, TDW_C_SLONG, "-Infinity", {}, untouched, 4, "22003 small"},
        {TDW_SQL_REAL, TDW_C_SLONG, "16777217", {}, Le(16777216, 4), 4, ""},
        {TDW_SQL_REAL, TDW_C_SLONG, "2147483648", {}, untouched, 4, "22003 large"},
        {TDW_SQL_REAL, TDW_C_LONG, "-2147483648", {}, Le(-2147483648LL, 4), 4, ""},
        {TDW_SQL_REAL, TDW_C_ULONG, "4294967296", {}, untouched, 4, "22003 large"},
        {TDW_SQL_DOUBLE, TDW_C_SLONG, "1.5", {}, Le(1, 4), 4, "01S07 down"},
        {TDW_SQL_DOUBLE, TDW_C_SLONG, "-1.5", {}, Le(-1, 4), 4, "01S07 up"},
        {TDW_SQL_DOUBLE, TDW_C_SLONG, "abc", {}, UNTOUCHED, 4, "HY000 StrToNumConvFailed|abc"}, // no number
        {TDW_SQL_DOUBLE, TDW_C_SBIGINT, "9223372036854775807", {}, untouched, 8, "22003 large"},
        {TDW_SQL_DOUBLE, TDW_C_SBIGINT, "-9223372036854775808", {}, Le(INT64_MIN, 8), 8, ""},
        {TDW_SQL_DOUBLE, TDW_C_UBIGINT, "18446744073709551615", {}, untouched, 8, "22003 large"},
        // the whole part must fit, the fraction is cut with 01S07
        {TDW_SQL_REAL, TDW_C_STINYINT, "127.5", {}, Le(127, 1), 1, "01S07 down"},
        {TDW_SQL_REAL, TDW_C_STINYINT, "128", {}, untouched, 1, "22003 large"},
        {TDW_SQL_REAL, TDW_C_STINYINT, "-0.5", {}, Le(0, 1), 1, "01S07 up"},
        {TDW_SQL_REAL, TDW_C_UTINYINT, "-0.5", {}, Le(0, 1), 1, "01S07 up"},
        {TDW_SQL_REAL, TDW_C_UTINYINT, "-1", {}, untouched, 1, "22003 small"},
        {TDW_SQL_DOUBLE, TDW_C_UTINYINT, "254.9", {}, Le(254, 1), 1, "01S07 down"},
        {TDW_SQL_DOUBLE, TDW_C_UTINYINT, "255.5", {}, Le(255, 1), 1, "01S07 down"},
        {TDW_SQL_DOUBLE, TDW_C_UTINYINT, "256", {}, untouched, 1, "22003 large"},
        {TDW_SQL_DOUBLE, TDW_C_SLONG, "2147483647.5", {}, Le(2147483647, 4), 4, "01S07 down"},
        {TDW_SQL_DOUBLE, TDW_C_SLONG, "-2147483648.9", {}, Le(-2147483648LL, 4), 4, "01S07 up"},
        {TDW_SQL_REAL, TDW_C_SSHORT, "2.7", {}, Le(2, 2), 2, "01S07 down"},
        {TDW_SQL_REAL, TDW_C_BIT, "0.5", {}, Le(0, 1), 1, "01S07 down"},
        {TDW_SQL_REAL, TDW_C_BIT, "1.5", {}, Le(1, 1), 1, "01S07 down"},
        {TDW_SQL_DOUBLE, TDW_C_BIT, "1", {}, Le(1, 1), 1, ""},
        {TDW_SQL_DOUBLE, TDW_C_BIT, "2", {}, untouched, 1, "22003 large"},
        {TDW_SQL_DOUBLE, TDW_C_BIT, "-0.1", {}, untouched, 1, "22003 small"},
        {TDW_SQL_DOUBLE, TDW_C_BIT, "NaN", {}, untouched, 1, "22003 invalid"}, // as SQLGetData
        {TDW_SQL_DOUBLE, TDW_C_FLOAT, "1e39", {}, Float(std::numeric_limits<float>::infinity()), 4, "22003 large"},
        {TDW_SQL_DOUBLE, TDW_C_FLOAT, "1e-50", {}, Float(0), 4, ""},
        {TDW_SQL_REAL, TDW_C_DOUBLE, "0.1", {}, Double(0.100000001490116119384765625), 8, ""},
        {TDW_SQL_REAL, TDW_C_BINARY, "1.5", {3}, untouched, 3, "22003 invalid"},
        {TDW_SQL_REAL, TDW_C_BINARY, "1.5", {4}, Float(1.5f), 4, ""},
        {TDW_SQL_DOUBLE, TDW_C_BINARY, "1.5", {7}, untouched, 7, "22003 invalid"},
        {TDW_SQL_FLOAT, TDW_C_BINARY, "-Infinity", {8}, Double(-std::numeric_limits<double>::infinity()), 8, ""},
        {TDW_SQL_REAL, TDW_C_NUMERIC, "123.456", p5s2, Numeric(5, 2, 1, 12345), 19, "01S07 down"},
        {TDW_SQL_REAL, TDW_C_NUMERIC, "-123.456", p5s2, Numeric(5, 2, 0, 12345), 19, "01S07 up"},
        {TDW_SQL_REAL, TDW_C_NUMERIC, "1234.5", p5s2, untouched, 19, "22003 large"},
        {TDW_SQL_DOUBLE, TDW_C_NUMERIC, "-Infinity", p5s2, untouched, 19, "22003 small"},
        {TDW_SQL_DOUBLE, TDW_C_CHAR, "-Infinity", {}, "-Infinity", 9, ""},
        {TDW_SQL_REAL, TDW_C_CHAR, "1.79769313486232e+308", {}, "1.79769313486232e+308", 21, ""},
    };
    for (const Case& c : cases)
        ExpectRow(c.row, c.cType, c.text, c.binding, c.bytes, c.length, c.posts);
    // A FLOAT and a DOUBLE column of the same texts give the same bytes, lengths and results into every C type.
    for (int target = TDW_C_CHAR; target <= TDW_C_INTERVAL_YEAR_TO_MONTH; ++target)
    {
        const TDWType cType = static_cast<TDWType>(target);
        if (TDW_C_TYPE_DATE == cType || TDW_C_TYPE_TIME == cType || TDW_C_TYPE_TIMESTAMP == cType)
            continue;
        for (const char* text : {"-12.75", "1e300", "NaN", "0.000001", "x"})
        {
            const BulkRowOutcome asFloat = Row(TDW_SQL_FLOAT, cType, text, lp2p6);
            const BulkRowOutcome asDouble = Row(TDW_SQL_DOUBLE, cType, text, lp2p6);
            EXPECT_EQ(asDouble.bytes, asFloat.bytes) << target << " " << text;
            EXPECT_EQ(asDouble.length, asFloat.length) << target << " " << text;
            EXPECT_EQ(asDouble.posts, asFloat.posts) << target << " " << text;
        }
    }
}

// Date, time and timestamp texts at fixed positions into their C types: a date's "BC" negates its year; a
// timestamp's " BC" and its zone offset ("+00", "-08", "+05:30") are set apart before its 11 or 19 to 29 bytes are
// read; a time has its fraction after '.' at offset 8. The fields are values whatever their range (the conversions
// judge them: 24:00:00 into C TYPE_TIME is 22008 with the slot at the buffer length). A text SQLGetData refuses is
// its error, posted for the row, with nothing written and the slot at the buffer length.
TEST_F(TextParsedBulk, DateTimeTextsIntoTheirTargets)
{
    struct Case
    {
        TDWType row;
        TDWType cType;
        const char* text;
        Binding binding;
        std::string bytes;
        long length;
        const char* posts;
    };
    const std::string& untouched = UNTOUCHED;
    const Binding p6{64, 6};
    const Binding sql3{64, std::nullopt, std::nullopt, std::nullopt, 3};
    const Binding sql6{64, std::nullopt, std::nullopt, std::nullopt, 6};
    const Case cases[] = {
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "2024-02-29", {}, Date(2024, 2, 29), 6, ""},
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_TIMESTAMP, "2024-02-29", {}, Timestamp(2024, 2, 29, 0, 0, 0, 0), 16, ""},
        {TDW_SQL_TYPE_DATE, TDW_C_BINARY, "2024-02-29", {6}, Date(2024, 2, 29), 6, ""},
        {TDW_SQL_TYPE_DATE, TDW_C_BINARY, "2024-02-29", {5}, untouched, 5, "22003 invalid"},
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "0044-03-15 BC", {}, Date(-44, 3, 15), 6, ""},
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "9999-01-01 BC", {}, Date(-9999, 1, 1), 6, ""},
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "9999-12-31", {}, Date(9999, 12, 31), 6, ""},
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "2024-13-45", {}, Date(2024, 13, 45), 6, ""},
        {TDW_SQL_TYPE_DATE, TDW_C_CHAR, "9999-01-01 BC", {}, "9999-01-01 BC", 13, ""},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "12:34:56", {}, Time(12, 34, 56), 6, ""},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "12:34:56.5", {}, Time(12, 34, 56), 6, "01S07 down"},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "24:00:00", {}, untouched, 6, "22008"},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "23:59:61", {}, Time(23, 59, 61), 6, ""},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "23:60:00", {}, untouched, 6, "22008"},
        {TDW_SQL_TYPE_TIME, TDW_C_BINARY, "01:02:03.000000004", {10}, Time(1, 2, 3) + Le(4, 4), 10, ""},
        {TDW_SQL_TYPE_TIME, TDW_C_BINARY, "01:02:03.000000004", {9}, untouched, 9, "22003 invalid"},
        // A time with a zone (timetz) is read as the time before its offset, fraction included, as SQLGetData reads
        // it: C TIME drops the fraction with 01S07 as for a time.
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "12:34:56+05", {}, Time(12, 34, 56), 6, ""},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "12:34:56.789+05:30", {}, Time(12, 34, 56), 6, "01S07 down"},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "12:34:56.5-03:30:15", {}, Time(12, 34, 56), 6, "01S07 down"},
        {TDW_SQL_TYPE_TIME, TDW_C_BINARY, "12:34:56.789-08", {10}, Time(12, 34, 56) + Le(789000000, 4), 10, ""},
        {TDW_SQL_TYPE_TIME, TDW_C_CHAR, "12:34:56+05:30", {}, "12:34:56+05:30", 14, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-01-02 03:04:05.123456", sql6,
         Timestamp(2024, 1, 2, 3, 4, 5, 123456000), 16, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-01-02 03:04:05.123456", sql3,
         Timestamp(2024, 1, 2, 3, 4, 5, 123000000), 16, "01S07 down"},
        {TDW_SQL_TYPE_TIMESTAMP,
         TDW_C_TYPE_TIMESTAMP,
         "2024-01-02 03:04:05.123456789",
         {64, 0, std::nullopt, std::nullopt, 9},
         Timestamp(2024, 1, 2, 3, 4, 5, 123456789),
         16,
         ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_DATE, "2024-01-02 03:04:05.123456", {}, Date(2024, 1, 2), 6, "01S07 down"},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_DATE, "2024-01-02 00:00:00", {}, Date(2024, 1, 2), 6, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIME, "2024-01-02 03:04:05.123456", {}, Time(3, 4, 5), 6, "01S07 down"},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-01-02 03:04:05+00", sql6,
         Timestamp(2024, 1, 2, 3, 4, 5, 0), 16, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-01-02 03:04:05-08", sql6,
         Timestamp(2024, 1, 2, 3, 4, 5, 0), 16, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-01-02 03:04:05.5+05:30", sql6,
         Timestamp(2024, 1, 2, 3, 4, 5, 500000000), 16, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-01-02 ", sql6, Timestamp(2024, 1, 2, 0, 0, 0, 0), 16, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "9999-01-01 00:00:00 BC", sql6,
         Timestamp(-9999, 1, 1, 0, 0, 0, 0), 16, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "0044-03-15 12:00:00+01 BC", sql6,
         Timestamp(-44, 3, 15, 12, 0, 0, 0), 16, ""},
        {TDW_SQL_TYPE_TIMESTAMP,
         TDW_C_BINARY,
         "2024-01-02 03:04:05.123456",
         {16},
         Timestamp(2024, 1, 2, 3, 4, 5, 123456000),
         16,
         ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_BINARY, "2024-01-02 03:04:05", {15}, untouched, 15, "22003 invalid"},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_CHAR, "2024-01-02 03:04:05+00", {}, "2024-01-02 03:04:05+00", 22, ""},
        // Years after 9999 are values up to what the structures hold, 22008 beyond.
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "12345-01-01", {}, Date(12345, 1, 1), 6, ""},
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_TIMESTAMP, "10000-02-29", {}, Timestamp(10000, 2, 29, 0, 0, 0, 0), 16, ""},
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "32767-12-31", {}, Date(32767, 12, 31), 6, ""},
        {TDW_SQL_TYPE_DATE,
         TDW_C_TYPE_DATE,
         "32768-01-01",
         {},
         untouched,
         6,
         "22008 DatetimeFieldOverflow|32768-01-01"},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "12345-01-02 03:04:05.25", sql6,
         Timestamp(12345, 1, 2, 3, 4, 5, 250000000), 16, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_DATE, "10000-01-02 00:00:00+00", {}, Date(10000, 1, 2), 6, ""},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "294276-12-31 23:59:59.999999", sql6, untouched, 16,
         "22008 DatetimeFieldOverflow|294276-12-31 23:59:59.999999"},
        // Texts that are no date, time or timestamp: SQLGetData's error for the text, nothing written.
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "-2024-01-01", {}, untouched, 6, "22007 InvalidDateValue|-2024-01-01"},
        {TDW_SQL_TYPE_DATE,
         TDW_C_TYPE_TIMESTAMP,
         "29.02.2024",
         {},
         untouched,
         16,
         "22007 InvalidDateFormat|29.02.2024"},
        {TDW_SQL_TYPE_DATE, TDW_C_BINARY, "", {6}, untouched, 6, "22007 InvalidDateFormat|"},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP, "12:34", p6, untouched, 16, "22007 InvalidTimeFormat|12:34"},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "12:3:56", {}, untouched, 6, "22007 InvalidTimeFormat|12:3:56"},
        {TDW_SQL_TYPE_TIME, TDW_C_BINARY, "", {10}, untouched, 10, "22007 InvalidTimeFormat|"},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-01-02", sql6, untouched, 16,
         "22007 InvalidTimestampFormat|2024-01"},
        {TDW_SQL_TYPE_TIMESTAMP,
         TDW_C_TYPE_DATE,
         "2024-01-02 03:04:05.",
         {},
         untouched,
         6,
         "22007 InvalidTimestampValue|03:04:05."},
        {TDW_SQL_TYPE_TIMESTAMP,
         TDW_C_TYPE_TIME,
         "2024-01-02T03:04:05",
         {},
         untouched,
         6,
         "22007 InvalidTimestampFormat|T03:04:05"},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "12345-01-02T03:04:05", sql6, untouched, 16,
         "22007 InvalidTimestampFormat|T03:04:05"},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-01-02 03:04:05.1234567891", sql6, untouched, 16,
         "22007 InvalidTimestampFormat|03:04:05.1234567891"},
    };
    for (const Case& c : cases)
        ExpectRow(c.row, c.cType, c.text, c.binding, c.bytes, c.length, c.posts);
}

// TIME into C TYPE_TIMESTAMP: today's date in the process's local time zone, read from the clock for every row (here
// an injected one, moved between two segments and read by a second thread), and the fraction cut to the binding's
// precision; a precision above 9 counts as 9 and a negative one as 0, in the driver's cell and in the default one.
TEST_F(TextParsedBulk, TimeIntoTimestampReadsTodayAndTheBoundPrecision)
{
    // 2024-02-29 20:00:00 UTC: still the 29th in UTC, already 1 March at +05:30.
    const std::time_t evening = 1709236800;
    {
        OvrinTest::InjectedClock clock(evening, "UTC0");
        const BulkRowOutcome row = Row(TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP, "12:34:56.5", {64, 6});
        EXPECT_EQ(Hex(Timestamp(2024, 2, 29, 12, 34, 56, 500000000)), Hex(row.bytes.data(), 16));
        EXPECT_EQ(16, row.length);
        EXPECT_EQ("", row.posts);
        clock.Set(evening + 86400);
        EXPECT_EQ(Hex(Timestamp(2024, 3, 1, 12, 34, 56, 500000000)),
                  Hex(Row(TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP, "12:34:56.5", {64, 6}).bytes.data(), 16));
        BulkRowOutcome other;
        std::thread([&] { other = Row(TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP, "00:00:00", {64, 6}); }).join();
        EXPECT_EQ(Hex(Timestamp(2024, 3, 1, 0, 0, 0, 0)), Hex(other.bytes.data(), 16));
    }
    {
        OvrinTest::InjectedClock clock(evening + 1, "IST-5:30");
        EXPECT_EQ(Hex(Timestamp(2024, 3, 1, 13, 14, 15, 0)),
                  Hex(Row(TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP, "13:14:15", {64, 6}).bytes.data(), 16));
    }
    OvrinTest::InjectedClock clock(evening + 2, "UTC0");
    struct Case
    {
        short precision;
        std::uint32_t fraction;
        const char* posts;
    };
    const Case cases[] = {
        {0, 0, "01S07 down"}, {3, 123000000, "01S07 down"}, {9, 123456789, ""},    {10, 123456789, ""},
        {12, 123456789, ""},  {32767, 123456789, ""},       {-1, 0, "01S07 down"}, {-32768, 0, "01S07 down"},
    };
    for (const Case& c : cases)
    {
        ExpectRow(TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP, "01:02:03.123456789", {64, c.precision},
                  Timestamp(2024, 2, 29, 1, 2, 3, c.fraction), 16, c.posts);
        // The TIMESTAMP cell cuts to the column's precision, whatever the binding's (the column's description holds
        // 0 to 9 only).
        if (c.precision >= 0 && c.precision <= 9)
            ExpectRow(TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP, "2024-01-02 01:02:03.123456789",
                      {64, 12, std::nullopt, std::nullopt, c.precision}, Timestamp(2024, 1, 2, 1, 2, 3, c.fraction), 16,
                      c.posts);
    }
}

// GUID text: blanks around it trimmed (a tab is no blank), braces in pairs, either case, Data1 to Data3 as numbers;
// C GUID and C BINARY get the 16 bytes of the GUID, as SQLGetData writes them (C BINARY needs 16 bytes and checks the
// room first), C CHAR the server's text with its hexadecimal digits in upper case. A text that is no GUID is
// SQLGetData's error for it, posted for the row with nothing written.
TEST_F(TextParsedBulk, GuidTextsIntoGuidAndBinary)
{
    const std::string canonical = "12345678-9abc-def0-1234-56789abcdef0";
    for (const std::string& text : {canonical, std::string("12345678-9ABC-DEF0-1234-56789ABCDEF0"),
                                    "{" + canonical + "}", "  " + canonical + "   ", " {" + canonical + "} "})
    {
        ExpectRow(TDW_SQL_GUID, TDW_C_GUID, text, {}, GUID_BYTES, 16, "");
        // C BINARY gets the 16 bytes as SQLGetData writes them (no valid flag, no padding), and needs 16 bytes.
        ExpectRow(TDW_SQL_GUID, TDW_C_BINARY, text, {16}, GUID_BYTES, 16, "");
        ExpectRow(TDW_SQL_GUID, TDW_C_BINARY, text, {64}, GUID_BYTES + "\xAB", 16, "");
        ExpectRow(TDW_SQL_GUID, TDW_C_BINARY, text, {15}, UNTOUCHED, 16, "22003 invalid");
    }
    // The text targets get the server's text (lower case) in upper case, as SQLGetData gives it.
    const std::string upper = "12345678-9ABC-DEF0-1234-56789ABCDEF0";
    ExpectRow(TDW_SQL_GUID, TDW_C_CHAR, canonical, {}, upper, 36, "");
    ExpectRow(TDW_SQL_GUID, TDW_C_CHAR, canonical, {37}, upper + '\0', 36, "");
    ExpectRow(TDW_SQL_GUID, TDW_C_CHAR, upper, {37}, upper + '\0', 36, "");
    // Only 'a' to 'f' are raised, whatever the text's length (the server sends none but its 36 characters).
    ExpectRow(TDW_SQL_GUID, TDW_C_CHAR, "abc-xyz-\xC3\xA9", {64}, "ABC-xyz-\xC3\xA9" + std::string(1, '\0'), 10, "");
    const std::string wide = canonical + " " + canonical;
    ExpectRow(TDW_SQL_GUID, TDW_C_CHAR, wide, {128}, upper + " " + upper + '\0', 73, "");
    for (const std::string& text :
         {std::string("123456789abcdef0123456789abcdef0"), "{" + canonical, canonical + "}", "\t" + canonical,
          std::string(""), std::string("   "), std::string("12345678-9abc-def0-1234-56789abcdefg"),
          "12345678-9abc-def0-1234-56789abcdef0" + std::string("0"),
          std::string("12345678_9abc-def0-1234-56789abcdef0"),
          std::string("12345678-9abc-def0-1234-56789abcde\xC3\xA9")})
    {
        const std::string posts = "22018 InvalidGuidValue|" + text;
        ExpectRow(TDW_SQL_GUID, TDW_C_GUID, text, {}, UNTOUCHED, 16, posts);
        ExpectRow(TDW_SQL_GUID, TDW_C_BINARY, text, {20}, UNTOUCHED, 20, posts);
        ExpectRow(TDW_SQL_GUID, TDW_C_BINARY, text, {15}, UNTOUCHED, 16, "22003 invalid"); // the room comes first
    }
}

// A refused date in the middle of a segment is its row's error through the fetch's listener (row and column), the rows
// around it convert; its slot holds Convert's buffer length and its buffer nothing.
TEST_F(TextParsedBulk, ARefusedDateTimeOrGuidTextIsItsRowsError)
{
    struct Case
    {
        TDWType row;
        TDWType cType;
        const char* good;
        const char* bad;
        const char* key;
        const char* param; // the part of the text the error names
    };
    const Case cases[] = {
        {TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE, "2024-02-29", "2024/02/29", "InvalidDateFormat", "2024/02/29"},
        {TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME, "12:34:56", "12-34-56", "InvalidTimeFormat", "12-34-56"},
        {TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_DATE, "2024-02-29 00:00:00", "2024-02-29 12.00.00",
         "InvalidTimestampFormat", "12.00.00"},
        {TDW_SQL_GUID, TDW_C_GUID, "12345678-9abc-def0-1234-56789abcdef0", "12345678", "InvalidGuidValue", "12345678"},
    };
    for (const Case& c : cases)
    {
        AutoPtr<ISqlToCBulkConverter> converter = Cell(c.row, c.cType);
        const std::vector<DataLengthColumn> cells = {{c.good, static_cast<std::int64_t>(std::strlen(c.good))},
                                                     {c.bad, static_cast<std::int64_t>(std::strlen(c.bad))},
                                                     {c.good, static_cast<std::int64_t>(std::strlen(c.good))}};
        const DataLengthColumnSegment segment = OvrinTest::DataLengthSegment(cells.data(), cells.size());
        std::vector<unsigned char> data(16 * cells.size(), OvrinTest::BULK_FILL);
        std::vector<long> lengths(cells.size(), -777);
        unsigned long counter = 7;
        OvrinTest::RecordingWarningListener diagnostics;
        MultiRowsConversionListener listener(4, counter, diagnostics);
        EXPECT_EQ(3, converter->Convert(segment, data.data(), 99, 16, lengths.data(), sizeof(long), listener));
        const long size = TDW_C_GUID == c.cType ? 16 : 6;
        EXPECT_EQ((std::vector<long>{size, 99, size}), lengths) << c.bad;
        EXPECT_EQ(std::string(16, static_cast<char>(OvrinTest::BULK_FILL)),
                  std::string(reinterpret_cast<char*>(data.data()) + 16, 16))
            << c.bad;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data.data()), size),
                  std::string(reinterpret_cast<char*>(data.data()) + 32, size))
            << c.bad;
        ASSERT_EQ(1u, diagnostics.posted.size()) << c.bad;
        EXPECT_EQ(c.key, diagnostics.posted[0].keyOrText) << c.bad;
        EXPECT_EQ((std::vector<std::string>{c.param}), diagnostics.posted[0].params) << c.bad;
        EXPECT_EQ(8, diagnostics.posted[0].row) << c.bad;
        EXPECT_EQ(5, diagnostics.posted[0].column) << c.bad; // the fifth column
        EXPECT_EQ((std::set<std::uint64_t>{8}), listener.GetErrorRows()) << c.bad;
    }
}
} // namespace text_parsed_bulk_test
