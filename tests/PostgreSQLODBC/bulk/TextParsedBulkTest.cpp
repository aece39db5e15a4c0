// The driver's integer and exact-numeric bulk cells, which parse the server's text of each row: the effect tables of
// the integer rows as data over every (row, C integer type) cell, the parse's edge cases and bounds, the other C
// types of each family, money text and the exact texts against reference vectors (whole segments:
// TextParsedBulkSegmentTest.cpp). Each value runs as the middle row of a segment of each layout between NULL rows,
// with and without a buffer.
#include "PostgreSQLODBC/DataEngine/Bulk/IntegerConverter.h"
#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDLongNumericText.h"
#include "PostgreSQLODBC/unit/DriverTestSupport.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ISqlToCBulkConverter.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "TestPaths.h"
#include "TextParsedBulkFixture.h"
#include "TypedDataWrapper/BulkSegmentRunner.h"
#include "TypedDataWrapper/SqlToCConversionTest.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;
using OvrinTest::BulkRowOutcome;
using OvrinTest::Hex;

namespace text_parsed_bulk_test
{
/// The magnitude of a decimal text of digits.
unsigned __int128 Magnitude(const char* in_digits)
{
    unsigned __int128 value = 0;
    for (const char* digit = in_digits; *digit; ++digit)
        value = value * 10 + static_cast<unsigned>(*digit - '0');
    return value;
}

/// The range of an integer SQL row or C type.
struct IntegerRange
{
    __int128 low;
    __int128 high;
    int width;
};

template <typename T> constexpr IntegerRange RangeOf()
{
    return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), static_cast<int>(sizeof(T))};
}

IntegerRange RowRange(TDWType in_sqlType)
{
    switch (in_sqlType)
    {
    case TDW_SQL_STINYINT:
        return RangeOf<signed char>();
    case TDW_SQL_UTINYINT:
        return RangeOf<unsigned char>();
    case TDW_SQL_SSMALLINT:
        return RangeOf<short>();
    case TDW_SQL_USMALLINT:
        return RangeOf<unsigned short>();
    case TDW_SQL_SINTEGER:
        return RangeOf<int>();
    case TDW_SQL_UINTEGER:
        return RangeOf<unsigned int>();
    case TDW_SQL_SBIGINT:
        return RangeOf<long long>();
    default:
        return RangeOf<unsigned long long>();
    }
}

// The integer cells' effects, as the tables of the small-integer, INTEGER, UINTEGER, SBIGINT and UBIGINT rows give
// them: "copy" and "ext" store every value of the row (a copy at the same width keeps the bit pattern), "lo..hi" tests
// the bounds it names (an absent bound is not tested: the row's values cannot pass it). Each cell converts the row's
// extremes, 0, 1, -1 and the values at and beside the C type's bounds that the row holds.
TEST_F(TextParsedBulk, IntegerCellsFollowTheEffectTables)
{
    struct Target
    {
        TDWType cType;
        IntegerRange range;
        const char* effects[8]; // rows 51 to 58
    };
    // clang-format off
    const Target targets[] = {
        // The effects in rows STINYINT, UTINYINT, SSMALLINT, USMALLINT, SINTEGER, UINTEGER, SBIGINT, UBIGINT.
        {TDW_C_STINYINT, RangeOf<signed char>(), {"copy", "..127", "-128..127", "..127", "-128..127", "..127", "-128..127", "..127"}},
        {TDW_C_UTINYINT, RangeOf<unsigned char>(), {"0..", "copy", "0..255", "..255", "0..255", "..255", "0..255", "..255"}},
        {TDW_C_TINYINT, RangeOf<signed char>(), {"copy", "copy", "-128..127", "..127", "-128..127", "..127", "-128..127", "..127"}},
        {TDW_C_SBIGINT, RangeOf<long long>(), {"ext", "ext", "ext", "ext", "ext", "ext", "copy", "..9223372036854775807"}},
        {TDW_C_UBIGINT, RangeOf<unsigned long long>(), {"0..", "ext", "0..", "ext", "0..", "ext", "0..", "copy"}},
        {TDW_C_SSHORT, RangeOf<short>(), {"ext", "ext", "copy", "..32767", "-32768..32767", "..32767", "-32768..32767", "..32767"}},
        {TDW_C_USHORT, RangeOf<unsigned short>(), {"0..", "ext", "0..", "copy", "0..65535", "..65535", "0..65535", "..65535"}},
        {TDW_C_SHORT, RangeOf<short>(), {"ext", "ext", "copy", "..32767", "-32768..32767", "..32767", "-32768..32767", "..32767"}},
        {TDW_C_SLONG, RangeOf<int>(), {"ext", "ext", "ext", "ext", "copy", "..2147483647", "-2147483648..2147483647", "..2147483647"}},
        {TDW_C_ULONG, RangeOf<unsigned int>(), {"0..", "ext", "0..", "ext", "0..", "copy", "0..4294967295", "..4294967295"}},
        {TDW_C_LONG, RangeOf<int>(), {"ext", "ext", "ext", "ext", "copy", "..2147483647", "-2147483648..2147483647", "..2147483647"}},
    };
    // clang-format on
    int conversions = 0;
    for (const Target& target : targets)
    {
        for (int s = TDW_SQL_STINYINT; s <= TDW_SQL_UBIGINT; ++s)
        {
            const TDWType row = static_cast<TDWType>(s);
            const IntegerRange rowRange = RowRange(row);
            const std::string effect = target.effects[s - TDW_SQL_STINYINT];
            std::optional<__int128> low;
            std::optional<__int128> high;
            const std::size_t dots = effect.find("..");
            if (std::string::npos != dots)
            {
                if (dots > 0)
                    low = std::stoll(effect.substr(0, dots));
                if (dots + 2 < effect.size())
                    high = static_cast<__int128>(std::stoull(effect.substr(dots + 2)));
            }
            const __int128 probes[] = {
                rowRange.low,      rowRange.high,        0, 1, -1, target.range.low - 1, target.range.low,
                target.range.high, target.range.high + 1};
            for (const __int128 value : probes)
            {
                if (value < rowRange.low || value > rowRange.high)
                    continue;
                const std::string where = std::to_string(s) + "/" + std::to_string(target.cType) + " " + effect + ": " +
                                          OvrinTest::SignedDecimal(value);
                Written expected{Hex(Le(value, target.range.width).data(), target.range.width), target.range.width, ""};
                if (low && value < *low)
                    expected = {UNTOUCHED, target.range.width, "22003 small"};
                else if (high && value > *high)
                    expected = {UNTOUCHED, target.range.width, "22003 large"};
                const Written written = Describe(Row(row, target.cType, OvrinTest::SignedDecimal(value)));
                EXPECT_EQ(expected.bytes, written.bytes) << where;
                EXPECT_EQ(expected.length, written.length) << where;
                EXPECT_EQ(expected.posts, written.posts) << where;
                const BulkRowOutcome none = Row(row, target.cType, OvrinTest::SignedDecimal(value), {}, false);
                EXPECT_EQ(expected.length, none.length) << where << " without a buffer";
                EXPECT_EQ(expected.posts, none.posts) << where << " without a buffer";
                ++conversions;
            }
        }
    }
    EXPECT_GT(conversions, 500);
}

// The integer parse: every row's bounds, the signs and empty text, leading zeros; out-of-range texts and any minus
// sign before an unsigned row are their rows' errors (SQLGetData's) with the whole text as the parameter.
TEST_F(TextParsedBulk, IntegerTextsAndTheirBounds)
{
    struct Case
    {
        TDWType row;
        const char* text;
        const char* value; // stored (into C SBIGINT, C UBIGINT for the UBIGINT row), or "" when refused
        const char* key;   // the row's error's key, or ""
    };
    const Case cases[] = {
        {TDW_SQL_STINYINT, "127", "127", ""},
        {TDW_SQL_STINYINT, "+127", "127", ""},
        {TDW_SQL_STINYINT, "-128", "-128", ""},
        {TDW_SQL_STINYINT, "128", "", "StrToNumConvFailedOverflow"},
        {TDW_SQL_STINYINT, "-129", "", "StrToNumConvFailedUnderflow"},
        {TDW_SQL_STINYINT, "-", "0", ""}, // a sign alone is 0 on a signed row
        {TDW_SQL_UTINYINT, "255", "255", ""},
        {TDW_SQL_UTINYINT, "256", "", "StrToNumConvFailedOverflow"},
        {TDW_SQL_UTINYINT, "-", "", "StrToNumConvFailedUnsigned"},
        {TDW_SQL_UTINYINT, "-0", "", "StrToNumConvFailedUnsigned"},
        {TDW_SQL_SSMALLINT, "32767", "32767", ""},
        {TDW_SQL_SSMALLINT, "-32768", "-32768", ""},
        {TDW_SQL_SSMALLINT, "32768", "", "StrToNumConvFailedOverflow"},
        {TDW_SQL_SSMALLINT, "-32769", "", "StrToNumConvFailedUnderflow"},
        {TDW_SQL_USMALLINT, "65535", "65535", ""},
        {TDW_SQL_USMALLINT, "65536", "", "StrToNumConvFailedOverflow"},
        {TDW_SQL_USMALLINT, "-5", "", "StrToNumConvFailedUnsigned"},
        {TDW_SQL_SINTEGER, "2147483647", "2147483647", ""},
        {TDW_SQL_SINTEGER, "-2147483648", "-2147483648", ""},
        {TDW_SQL_SINTEGER, "2147483648", "", "StrToNumConvFailedOverflow"},
        {TDW_SQL_SINTEGER, "-2147483649", "", "StrToNumConvFailedUnderflow"},
        {TDW_SQL_SINTEGER, "", "0", ""},  // an empty text (not NULL) is 0
        {TDW_SQL_SINTEGER, "+", "0", ""}, // so is a plus sign alone
        {TDW_SQL_SINTEGER, "-", "0", ""},
        {TDW_SQL_UINTEGER, "4294967295", "4294967295", ""},
        {TDW_SQL_UINTEGER, "0004294967295", "4294967295", ""}, // leading zeros are digits like the others
        {TDW_SQL_UINTEGER, "4294967296", "", "StrToNumConvFailedOverflow"},
        {TDW_SQL_UINTEGER, "+42", "42", ""},
        {TDW_SQL_UINTEGER, "-0", "", "StrToNumConvFailedUnsigned"},
        {TDW_SQL_UINTEGER, "-1", "", "StrToNumConvFailedUnsigned"},
        {TDW_SQL_SBIGINT, "9223372036854775807", "9223372036854775807", ""},
        {TDW_SQL_SBIGINT, "-9223372036854775808", "-9223372036854775808", ""},
        {TDW_SQL_SBIGINT, "9223372036854775808", "", "StrToNumConvFailedOverflow"},
        {TDW_SQL_SBIGINT, "-9223372036854775809", "", "StrToNumConvFailedUnderflow"},
        {TDW_SQL_SBIGINT, "+7", "7", ""},
        {TDW_SQL_UBIGINT, "18446744073709551615", "18446744073709551615", ""},
        {TDW_SQL_UBIGINT, "00018446744073709551615", "18446744073709551615", ""},
        {TDW_SQL_UBIGINT, "18446744073709551616", "", "StrToNumConvFailedOverflow"},
        {TDW_SQL_UBIGINT, "99999999999999999999999", "", "StrToNumConvFailedOverflow"},
        {TDW_SQL_UBIGINT, "-0", "", "StrToNumConvFailedUnsigned"},
        {TDW_SQL_UBIGINT, "", "0", ""},
    };
    for (const Case& c : cases)
    {
        const std::string where = std::to_string(c.row) + " '" + c.text + "'";
        const TDWType target = TDW_SQL_UBIGINT == c.row ? TDW_C_UBIGINT : TDW_C_SBIGINT;
        const BulkRowOutcome row = Row(c.row, target, c.text);
        if (*c.key)
        {
            EXPECT_EQ(std::string("HY000 ") + c.key + "|" + c.text, row.posts) << where;
            EXPECT_EQ(UNTOUCHED, Describe(row).bytes) << where;
            EXPECT_EQ(8, row.length) << where; // as the loop preset it
            continue;
        }
        const __int128 value =
            '-' == c.value[0] ? -static_cast<__int128>(std::stoull(c.value + 1)) : std::stoull(c.value);
        EXPECT_EQ(Hex(Le(value, 8).data(), 8), Hex(row.bytes)) << where;
        EXPECT_EQ(8, row.length) << where;
        EXPECT_EQ("", row.posts) << where;
    }
}

// The other C types of the integer rows, and the C types the rows lack.
TEST_F(TextParsedBulk, IntegerRowsIntoBitBinaryNumericFloatingAndIntervals)
{
    struct Case
    {
        TDWType row;
        TDWType cType;
        const char* text;
        Binding binding;
        std::string bytes; // "<untouched>" or the bytes written
        long length;
        const char* posts;
    };
    const Binding lp2{64, std::nullopt, std::nullopt, 2};
    const Binding lp10{64, std::nullopt, std::nullopt, 10};
    const Binding lp19{64, std::nullopt, std::nullopt, 19};
    const std::string& untouched = UNTOUCHED;
    const Case cases[] = {
        {TDW_SQL_STINYINT, TDW_C_BIT, "1", {}, "\x01", 1, ""},
        {TDW_SQL_STINYINT, TDW_C_BIT, "2", {}, untouched, 1, "22003 large"},
        {TDW_SQL_STINYINT, TDW_C_BIT, "-1", {}, untouched, 1, "22003 small"},
        {TDW_SQL_UBIGINT, TDW_C_BIT, "0", {}, std::string(1, '\0'), 1, ""},
        {TDW_SQL_UBIGINT, TDW_C_BIT, "18446744073709551615", {}, untouched, 1, "22003 large"},
        // BINARY: the value's bytes when the captured octet length holds them.
        {TDW_SQL_STINYINT, TDW_C_BINARY, "-1", {8}, "\xFF" + std::string(7, '\xAB'), 1, ""},
        {TDW_SQL_UTINYINT, TDW_C_BINARY, "7", {0}, "", 0, "22003 invalid"},
        {TDW_SQL_SSMALLINT, TDW_C_BINARY, "258", {1}, untouched, 1, "22003 invalid"},
        {TDW_SQL_SINTEGER, TDW_C_BINARY, "1", {3}, untouched, 3, "22003 invalid"},
        {TDW_SQL_SINTEGER, TDW_C_BINARY, "16909060", {4}, "\x04\x03\x02\x01", 4, ""},
        {TDW_SQL_UBIGINT, TDW_C_BINARY, "1", {7}, untouched, 7, "22003 invalid"},
        {TDW_SQL_UBIGINT, TDW_C_BINARY, "1", {8}, Le(1, 8), 8, ""},
        // NUMERIC with the binding's precision and scale.
        {TDW_SQL_SINTEGER, TDW_C_NUMERIC, "-1234", {64, 38, 0}, Numeric(38, 0, 0, 1234), 19, ""},
        {TDW_SQL_SINTEGER, TDW_C_NUMERIC, "1234", {64, 10, 2}, Numeric(10, 2, 1, 123400), 19, ""},
        {TDW_SQL_SINTEGER, TDW_C_NUMERIC, "1234", {64, 3, 0}, untouched, 19, "22003 large"},
        {TDW_SQL_SBIGINT,
         TDW_C_NUMERIC,
         "-9223372036854775808",
         {64, 19, 0},
         Numeric(19, 0, 0, 9223372036854775808ULL),
         19,
         ""},
        {TDW_SQL_SBIGINT, TDW_C_NUMERIC, "-9223372036854775808", {64, 18, 0}, untouched, 19, "22003 small"},
        // FLOAT and DOUBLE: the nearest value.
        {TDW_SQL_UINTEGER, TDW_C_FLOAT, "4294967295", {}, Float(4294967296.0f), 4, ""},
        {TDW_SQL_SBIGINT, TDW_C_FLOAT, "16777217", {}, Float(16777216.0f), 4, ""},
        {TDW_SQL_UINTEGER, TDW_C_DOUBLE, "4294967295", {}, Double(4294967295.0), 8, ""},
        {TDW_SQL_UBIGINT, TDW_C_DOUBLE, "18446744073709551615", {}, Double(18446744073709551616.0), 8, ""},
        // Single-field intervals: the magnitude in the field within the leading precision.
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_DAY, "99", lp2, Interval(3, 0, {99}), 28, ""},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_DAY, "-5", lp2, Interval(3, 1, {5}), 28, ""},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_DAY, "100", lp2, Interval(3, 0, {}), 28, "22015 large"},
        {TDW_SQL_SSMALLINT, TDW_C_INTERVAL_DAY, "-5", lp2, Interval(3, 1, {5}), 28, ""},
        // A leading precision of 0 refuses every value, zero too (as a positive value: TOO_LARGE).
        {TDW_SQL_UTINYINT,
         TDW_C_INTERVAL_YEAR,
         "0",
         {64, std::nullopt, std::nullopt, 0},
         Interval(1, 0, {}),
         28,
         "22015 large"},
        {TDW_SQL_UINTEGER, TDW_C_INTERVAL_HOUR, "999999999", lp10, Interval(4, 0, {0, 999999999}), 28, ""},
        // At a magnitude of 1,000,000,000 or more UINTEGER leaves the field 0, SINTEGER keeps the magnitude and
        // SBIGINT the low 32 bits.
        {TDW_SQL_UINTEGER, TDW_C_INTERVAL_HOUR, "1000000000", lp10, Interval(4, 0, {}), 28, "22015 large"},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_SECOND, "1000000000", lp10, Interval(6, 0, {0, 0, 0, 1000000000}), 28,
         "22015 large"},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_SECOND, "-2147483648", lp10, Interval(6, 1, {0, 0, 0, 2147483648u}), 28,
         "22015 small"},
        {TDW_SQL_SBIGINT, TDW_C_INTERVAL_DAY, "9223372036854775807", lp19, Interval(3, 0, {4294967295u}), 28,
         "22015 large"},
        {TDW_SQL_UBIGINT, TDW_C_INTERVAL_MONTH, "1000000000", lp10, Interval(2, 0, {}), 28, "22015 large"},
        // Multi-field intervals: no such conversion (07006) for every value, 0 included, the length kept at the
        // buffer length.
        {TDW_SQL_STINYINT, TDW_C_INTERVAL_DAY_TO_HOUR, "1", {}, untouched, 28, "07006"},
        {TDW_SQL_UINTEGER, TDW_C_INTERVAL_MINUTE_TO_SECOND, "5", {}, untouched, 28, "07006"},
        {TDW_SQL_UBIGINT, TDW_C_INTERVAL_HOUR_TO_MINUTE, "5", {}, untouched, 28, "07006"},
        {TDW_SQL_SINTEGER, TDW_C_INTERVAL_YEAR_TO_MONTH, "0", {}, untouched, 28, "07006"},
    };
    for (const Case& c : cases)
        ExpectRow(c.row, c.cType, c.text, c.binding, c.bytes, c.length, c.posts);

    // No date, time, GUID or custom cell in these rows; INTERVAL_MINUTE_TO_SECOND only from SINTEGER has none.
    OvrinTest::RecordingWarningListener unused;
    ISqlToCBulkConverterFactory& factory = *m_connection->GetSqlToCBulkConverterFactory();
    for (int s = TDW_SQL_NUMERIC; s <= TDW_SQL_UBIGINT; ++s)
    {
        for (TDWType c : {TDW_C_TYPE_DATE, TDW_C_TYPE_TIME, TDW_C_TYPE_TIMESTAMP, TDW_C_GUID, TDW_C_XML})
            EXPECT_TRUE(factory.Create(*Column(static_cast<TDWType>(s)), *Bound(c, {}), unused).IsNull()) << s << c;
    }
    EXPECT_TRUE(
        factory.Create(*Column(TDW_SQL_SINTEGER), *Bound(TDW_C_INTERVAL_MINUTE_TO_SECOND, {}), unused).IsNull());
    for (TDWType s : {TDW_SQL_NUMERIC, TDW_SQL_DECIMAL})
        EXPECT_TRUE(factory.Create(*Column(s), *Bound(TDW_C_LONG, {}), unused).IsNull()) << s;
}

// NUMERIC and DECIMAL text into each kind of C type: the exact value, never a double, with the integral part and
// fraction rules of the exact conversions, the 68-byte image, and the texts of money columns.
TEST_F(TextParsedBulk, ExactTextsIntoEveryKindOfTarget)
{
    struct Case
    {
        TDWType cType;
        const char* text;
        Binding binding;
        std::string bytes;
        long length;
        const char* posts;
    };
    const std::string& untouched = UNTOUCHED;
    const Binding lp2{64, 6, std::nullopt, 2};
    const Binding money{64, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 790};
    // The 68-byte image of 12.34: exponent -2, magnitude 1234 in one word, sign +1, every other byte zero.
    const std::string image = Le(-2, 4) + Le(1234, 4) + std::string(52, '\0') + Le(1, 2) + std::string(2, '\0') +
                              Le(1, 1) + std::string(3, '\0');
    // Texts of more significant digits than the exact value holds (135 or more) answer as a shorter number of the
    // same value (they were the row's error, HY000 TDWNumericOutOfRangeError).
    const std::string nines = std::string(135, '9');
    const std::string minusNines = "-" + nines;
    const std::string tenth = "0." + std::string(140, '1'); // 0.111...
    const std::string minusTenth = "-" + tenth;
    const std::string aboveOne = "1." + std::string(139, '0') + "1"; // 1.000...0001
    const std::string exactOne = "1." + std::string(140, '0');
    const std::string twelve = "12." + std::string(200, '5');
    const std::string tiny = "0." + std::string(400, '0') + std::string(140, '3'); // below the smallest double
    const std::string huge = std::string(310, '1') + "." + std::string(10, '1');   // beyond the largest double
    const Case cases[] = {
        {TDW_C_SLONG, "12.34", {}, Le(12, 4), 4, "01S07 down"},
        {TDW_C_SLONG, "-12.34", {}, Le(-12, 4), 4, "01S07 up"},
        {TDW_C_SLONG, "12", {}, Le(12, 4), 4, ""},
        {TDW_C_STINYINT, "300", {}, Le(0, 1), 1, "22003 large"}, // the getter's overflow result is stored
        {TDW_C_UTINYINT, "-1", {}, Le(0, 1), 1, "22003 small"},
        {TDW_C_SBIGINT, "-9223372036854775808", {}, Le(INT64_MIN, 8), 8, ""},
        {TDW_C_SBIGINT, "9223372036854775808", {}, Le(0, 8), 8, "22003 large"},
        {TDW_C_UBIGINT, "18446744073709551615.5", {}, Le(-1, 8), 8, "01S07 down"},
        {TDW_C_UBIGINT, "18446744073709551616", {}, Le(0, 8), 8, "22003 large"},
        {TDW_C_BIT, "0.5", {}, std::string(1, '\0'), 1, "01S07 down"},
        {TDW_C_BIT, "1.5", {}, "\x01", 1, "01S07 down"},
        {TDW_C_BIT, "2", {}, untouched, 1, "22003 large"},
        {TDW_C_BIT, "-1", {}, untouched, 1, "22003 small"},
        {TDW_C_NUMERIC, "12.345", {64, 38, 2}, Numeric(38, 2, 1, 1234), 19, "01S07 down"},
        {TDW_C_NUMERIC, "12.345", {64, 38, 0}, Numeric(38, 0, 1, 12), 19, "01S07 down"},
        {TDW_C_NUMERIC, "-9223372036854775808", {64, 18, 0}, untouched, 19, "22003 small"},
        {TDW_C_NUMERIC, "-9223372036854775808", {64, 19, 0}, Numeric(19, 0, 0, 9223372036854775808ULL), 19, ""},
        {TDW_C_NUMERIC,
         "12345678901234567890123456789012345678",
         {64, 38, 0},
         Numeric(38, 0, 1, Magnitude("12345678901234567890123456789012345678")),
         19,
         ""},
        {TDW_C_DOUBLE, "0.1", {}, Double(0.1), 8, ""},
        {TDW_C_DOUBLE, "1e400", {}, Double(0.0), 8, "22003 large"},
        {TDW_C_FLOAT, "-1e39", {}, Float(0.0f), 4, "22003 small"},
        {TDW_C_INTERVAL_DAY, "5", lp2, Interval(3, 0, {5}), 28, ""},
        {TDW_C_INTERVAL_DAY, "123", lp2, Interval(0, 0, {}), 28, "22015 large"}, // only the sign is kept
        {TDW_C_INTERVAL_DAY, "-123", lp2, Interval(0, 1, {}), 28, "22015 small"},
        {TDW_C_INTERVAL_HOUR, "-7", lp2, Interval(4, 1, {0, 7}), 28, ""},
        {TDW_C_INTERVAL_SECOND, "1.25", lp2, Interval(6, 0, {0, 0, 0, 1, 250000}), 28, ""},
        {TDW_C_INTERVAL_DAY, "9223372036854775807", {64, 6, std::nullopt, 19}, Interval(0, 0, {}), 28, "22015 large"},
        {TDW_C_INTERVAL_DAY_TO_HOUR, "1", {}, untouched, 28, "07006"},
        {TDW_C_INTERVAL_YEAR_TO_MONTH, "0", {}, untouched, 28, "07006"},
        {TDW_C_BINARY, "12.34", {68}, image, 68, ""},
        {TDW_C_BINARY, "12.34", {67}, untouched, 67, "22003 invalid"},
        // Money columns (server type 790): normalised in a copy of the text, the sign from '-', '(' or '[', whatever
        // currency and separators the server's lc_monetary prints.
        {TDW_C_DOUBLE, "$1,234.56", money, Double(1234.56), 8, ""},
        {TDW_C_DOUBLE, "-$5.00", money, Double(-5.0), 8, ""},
        {TDW_C_DOUBLE, "($5.00)", money, Double(-5.0), 8, ""},
        {TDW_C_DOUBLE, "$-5.00", money, Double(-5.0), 8, ""},
        {TDW_C_DOUBLE, "$1,000", money, Double(1000.0), 8, ""},
        {TDW_C_DOUBLE, "$10,00", money, Double(10.0), 8, ""}, // two digits after the last separator are cents
        {TDW_C_DOUBLE, "1.234,56 \xE2\x82\xAC", money, Double(1234.56), 8, ""}, // lc_monetary de_DE: no "$"
        {TDW_C_DOUBLE, "-1.234,56 \xE2\x82\xAC", money, Double(-1234.56), 8, ""},
        {TDW_C_DOUBLE, "12.50", money, Double(12.5), 8, ""},
        {TDW_C_DOUBLE, "$", money, untouched, 8, "22018 TDWNumericStringError||ToString"}, // no digits: refused
        {TDW_C_NUMERIC,
         "-$92,233,720,368,547,758.08",
         {64, 38, 2, std::nullopt, std::nullopt, 790},
         Numeric(38, 2, 0, 9223372036854775808ULL),
         19,
         ""},
        // A currency sign in a numeric column's text is no number: the column decides, not the text.
        {TDW_C_DOUBLE, "$1,234.56", {}, untouched, 8, "22018 TDWNumericStringError|$1,234.56|ToString"},
        // The server's NaN and infinities: the floating values into C DOUBLE and C FLOAT, which hold them (as
        // SQLGetData stores them); only the server's spellings; every other C type refuses them as before.
        {TDW_C_DOUBLE, "NaN", {}, Double(std::numeric_limits<double>::quiet_NaN()), 8, ""},
        {TDW_C_DOUBLE, "Infinity", {}, Double(std::numeric_limits<double>::infinity()), 8, ""},
        {TDW_C_DOUBLE, "-Infinity", {}, Double(-std::numeric_limits<double>::infinity()), 8, ""},
        {TDW_C_FLOAT, "NaN", {}, Float(std::numeric_limits<float>::quiet_NaN()), 4, ""},
        {TDW_C_FLOAT, "Infinity", {}, Float(std::numeric_limits<float>::infinity()), 4, ""},
        {TDW_C_FLOAT, "-Infinity", {}, Float(-std::numeric_limits<float>::infinity()), 4, ""},
        {TDW_C_DOUBLE, "nan", {}, untouched, 8, "22018 TDWNumericStringError|nan|ToString"},
        {TDW_C_FLOAT, "-infinity", {}, untouched, 4, "22018 TDWNumericStringError|-infinity|ToString"},
        {TDW_C_SLONG, "NaN", {}, untouched, 4, "22018 TDWNumericStringError|NaN|ToString"},
        {TDW_C_NUMERIC, "Infinity", {64, 38, 0}, untouched, 19, "22018 TDWNumericStringError|Infinity|ToString"},
        {TDW_C_BIT, "-Infinity", {}, untouched, 1, "22018 TDWNumericStringError|-Infinity|ToString"},
        {TDW_C_DOUBLE, nines.c_str(), {}, Double(1e135), 8, ""}, // the nearest double
        {TDW_C_DOUBLE, tenth.c_str(), {}, Double(0.1111111111111111), 8, ""},
        {TDW_C_DOUBLE, minusTenth.c_str(), {}, Double(-0.1111111111111111), 8, ""},
        {TDW_C_DOUBLE, tiny.c_str(), {}, Double(0.0), 8, ""}, // below the smallest: zero
        {TDW_C_DOUBLE, huge.c_str(), {}, Double(0.0), 8, "22003 large"},
        {TDW_C_FLOAT, nines.c_str(), {}, Float(0.0f), 4, "22003 large"}, // beyond the largest float
        {TDW_C_FLOAT, minusNines.c_str(), {}, Float(0.0f), 4, "22003 small"},
        {TDW_C_FLOAT, tenth.c_str(), {}, Float(0.111111112f), 4, ""},
        {TDW_C_SLONG, nines.c_str(), {}, Le(0, 4), 4, "22003 large"},
        {TDW_C_SBIGINT, minusNines.c_str(), {}, Le(0, 8), 8, "22003 small"},
        {TDW_C_SLONG, twelve.c_str(), {}, Le(12, 4), 4, "01S07 down"},
        {TDW_C_UTINYINT, minusTenth.c_str(), {}, Le(0, 1), 1, "01S07 up"},
        {TDW_C_BIT, nines.c_str(), {}, untouched, 1, "22003 large"},
        {TDW_C_BIT, minusTenth.c_str(), {}, untouched, 1, "22003 small"},
        {TDW_C_BIT, tenth.c_str(), {}, std::string(1, '\0'), 1, "01S07 down"},
        {TDW_C_BIT, aboveOne.c_str(), {}, "\x01", 1, "01S07 down"},
        {TDW_C_BIT, exactOne.c_str(), {}, "\x01", 1, ""},
        {TDW_C_NUMERIC, twelve.c_str(), {64, 38, 2}, Numeric(38, 2, 1, 1255), 19, "01S07 down"},
        {TDW_C_NUMERIC, nines.c_str(), {64, 38, 0}, untouched, 19, "22003 large"},
        {TDW_C_INTERVAL_DAY, nines.c_str(), lp2, Interval(0, 0, {}), 28, "22015 large"},
        {TDW_C_INTERVAL_SECOND, twelve.c_str(), lp2, Interval(6, 0, {0, 0, 0, 12, 555555}), 28, "01S07 down"},
        {TDW_C_INTERVAL_DAY_TO_HOUR, nines.c_str(), {}, untouched, 28, "07006"},
        {TDW_C_BINARY, nines.c_str(), {68}, untouched, 68, "22003 large"}, // no image holds it
        {TDW_C_BINARY, minusTenth.c_str(), {68}, untouched, 68, "22003 small"},
    };
    for (TDWType s : {TDW_SQL_NUMERIC, TDW_SQL_DECIMAL})
    {
        for (const Case& c : cases)
            ExpectRow(s, c.cType, c.text, c.binding, c.bytes, c.length, c.posts);
    }
}
/// The decimal digits of a magnitude of 32-bit words, least significant first.
std::string WordsToDecimal(std::vector<std::uint32_t> in_words)
{
    std::string digits;
    while (std::any_of(in_words.begin(), in_words.end(), [](std::uint32_t in_word) { return 0 != in_word; }))
    {
        std::uint64_t remainder = 0;
        for (std::size_t i = in_words.size(); i-- > 0;)
        {
            const std::uint64_t current = (remainder << 32) | in_words[i];
            in_words[i] = static_cast<std::uint32_t>(current / 10);
            remainder = current % 10;
        }
        digits.insert(digits.begin(), static_cast<char>('0' + remainder));
    }
    return digits.empty() ? "0" : digits;
}

// Exact texts of up to 140 significant digits against the committed vectors of Python's decimal module: the NUMERIC
// cell's 68-byte image holds each value exactly (compared as sign, coefficient without trailing zeros and exponent),
// and a text outside the grammar is the row's error, SQLGetData's, as is a text of more than 134 significant digits in
// a form the service never writes (an exponent); a plain one is 22003 by its sign (no image holds it).
TEST_F(TextParsedBulk, ExactTextsAgreeWithPythonsDecimal)
{
    const std::string path = std::string(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR)) +
                             "/TypedDataWrapper/vectors/exact_text_vectors.txt";
    std::ifstream file(path);
    ASSERT_TRUE(file.good()) << path;
    AutoPtr<ISqlToCBulkConverter> converter = Cell(TDW_SQL_NUMERIC, TDW_C_BINARY, {68});
    int values = 0;
    int refused = 0;
    for (std::string line; std::getline(file, line);)
    {
        if (line.empty() || '#' == line[0])
            continue;
        std::stringstream fields(line);
        std::string text;
        std::string sign;
        fields >> text >> sign;
        const BulkRowOutcome row = OvrinTest::RunBulkValue(*converter, text, 68);
        if ("refused" == sign)
        {
            std::string key;
            fields >> key;
            const char* state = "TDWNumericStringError" == key ? "22018" : "HY000";
            if (VUDLongNumericText::IsLong(text.data(), text.size()))
            {
                // A plain text of more significant digits than the exact value holds: no image holds it, 22003 by
                // sign as a value beyond the type; a text of another form (an exponent) is the row's error.
                EXPECT_EQ('-' == text[0] ? "22003 small" : "22003 large", row.posts) << line;
                EXPECT_EQ(68, row.length) << line;
                ++refused;
                continue;
            }
            EXPECT_EQ(std::string(state) + " " + key + "|" + text + "|ToString", row.posts) << line;
            EXPECT_EQ(68, row.length) << line;
            ++refused;
            continue;
        }
        std::string coefficient;
        long long exponent = 0;
        fields >> coefficient >> exponent;
        ASSERT_EQ(68u, row.bytes.size()) << line;
        std::int32_t imageExponent = 0;
        std::memcpy(&imageExponent, row.bytes.data(), 4);
        std::vector<std::uint32_t> words(14);
        std::memcpy(words.data(), row.bytes.data() + 4, 56);
        std::string digits = WordsToDecimal(words);
        long long valueExponent = imageExponent;
        while (digits.size() > 1 && '0' == digits.back())
        {
            digits.pop_back();
            ++valueExponent;
        }
        const bool negative = -1 == static_cast<signed char>(row.bytes[64]);
        const std::string found =
            "0" == digits ? std::string("0 0 0")
                          : std::string(negative ? "-" : "+") + " " + digits + " " + std::to_string(valueExponent);
        EXPECT_EQ(sign + " " + coefficient + " " + std::to_string(exponent), found) << line;
        EXPECT_EQ(0, row.bytes[65]) << line << ": the invalid flag";
        EXPECT_EQ("", row.posts) << line;
        ++values;
    }
    EXPECT_GT(values, 1000);
    EXPECT_GT(refused, 300);
}

/// A million random texts, in range and out of range, through the parse of T against std::from_chars: the same
/// value, or a refusal whose error names the side the value leaves T (any '-' before an unsigned T).
template <typename T> void ExpectParsesAsFromChars(std::mt19937_64& io_random, int in_count)
{
    // Lengths up to the type's widest decimal (whose values may or may not fit), and one text in eight longer.
    constexpr int widest = std::numeric_limits<T>::digits10 + 1;
    for (int i = 0; i < in_count; ++i)
    {
        std::string text;
        const int sign = static_cast<int>(io_random() % 4); // 0, 1: none; 2: '-'; 3: '+'
        const int length = 1 + static_cast<int>(io_random() % (0 == io_random() % 8 ? widest + 4 : widest));
        for (int d = 0; d < length; ++d)
            text.push_back(static_cast<char>('0' + io_random() % 10));
        const std::string oracle = (2 == sign ? "-" : "") + text;
        text = (2 == sign ? "-" : 3 == sign ? "+" : "") + text;

        T expected{};
        const std::from_chars_result found = std::from_chars(oracle.data(), oracle.data() + oracle.size(), expected);
        std::string key;
        if (2 == sign && !std::is_signed_v<T>)
            key = "StrToNumConvFailedUnsigned";
        else if (std::errc::result_out_of_range == found.ec)
            key = 2 == sign ? "StrToNumConvFailedUnderflow" : "StrToNumConvFailedOverflow";
        else
            ASSERT_TRUE(std::errc() == found.ec && found.ptr == oracle.data() + oracle.size()) << oracle;

        T value{};
        const VUDNumberParse outcome = IntegerConverter<T>::Parse(text.data(), text.size(), value);
        ASSERT_EQ(key.empty(), VUDNumberParse::PARSED == outcome) << text;
        if (key.empty())
        {
            ASSERT_EQ(expected, value) << text;
            continue;
        }
        const OvrinTest::ThrownError refusal =
            OvrinTest::Thrown([&] { throw IntegerConverter<T>::Refusal(outcome, text.data(), text.size()); });
        ASSERT_EQ(key, refusal.key) << text;
        ASSERT_EQ(std::vector<std::string>{text}, refusal.params) << text;
    }
}

TEST(IntegerConverterProperty, EveryWidthParsesAsFromChars)
{
    std::mt19937_64 random(60);
    ExpectParsesAsFromChars<signed char>(random, 125000);
    ExpectParsesAsFromChars<unsigned char>(random, 125000);
    ExpectParsesAsFromChars<short>(random, 125000);
    ExpectParsesAsFromChars<unsigned short>(random, 125000);
    ExpectParsesAsFromChars<int>(random, 125000);
    ExpectParsesAsFromChars<unsigned int>(random, 125000);
    ExpectParsesAsFromChars<long long>(random, 125000);
    ExpectParsesAsFromChars<unsigned long long>(random, 125000);
}
} // namespace text_parsed_bulk_test
