// The C NUMERIC parameter source: the structure read with the C description's scale (its own precision and scale
// bytes ignored, any sign byte but 1 negative), NUMERIC and DECIMAL never rounded, the integers and floating types,
// BIT, text within 136 or 137 characters, the single-field intervals and SECOND's fraction, and no allocation.
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include "AllocationCounter.h"
#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

/// The helpers of this file, apart from the other files of the suite (which share one unity file).
namespace NumericStructToSqlCases
{
using namespace Ovrin::Support;
using OvrinTest::CSource;
using OvrinTest::SqlOutcome;
using OvrinTest::SqlTarget;

/// A structure of the sign byte and magnitude; its precision and scale bytes 5 and 2 unless given.
std::string Numeric(unsigned char in_sign, unsigned __int128 in_magnitude, unsigned char in_precision = 5,
                    signed char in_scale = 2)
{
    SQL_NUMERIC_STRUCT numeric;
    std::memset(&numeric, 0, sizeof numeric);
    numeric.precision = in_precision;
    numeric.scale = in_scale;
    numeric.sign = in_sign;
    for (int i = 0; i < 16; ++i)
        numeric.val[i] = static_cast<unsigned char>(in_magnitude >> (8 * i));
    return OvrinTest::ValueBytes(numeric);
}

constexpr unsigned __int128 ALL_ONES = ~static_cast<unsigned __int128>(0); // 2^128 - 1

class NumericStructToSqlTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// The structure with the C description's precision and scale when given (else 38 and 0).
    SqlOutcome From(const std::string& in_numeric, const SqlTarget& in_target,
                    std::optional<short> in_scale = std::nullopt, std::optional<short> in_precision = std::nullopt)
    {
        CSource source{SQL_C_NUMERIC, in_numeric};
        source.scale = in_scale;
        source.precision = in_precision;
        return Convert(source, in_target);
    }
};

SqlTarget Exact(short in_sqlType, short in_precision, short in_scale)
{
    return {in_sqlType, {}, ENC_INVALID, in_precision, in_scale};
}

SqlTarget Interval(short in_sqlType, int in_leadingPrecision, short in_fractionPrecision = 6)
{
    SqlTarget target{in_sqlType};
    target.leadingPrecision = in_leadingPrecision;
    target.precision = in_fractionPrecision;
    return target;
}

TEST_F(NumericStructToSqlTest, TheCDescriptionsScaleAndTheSignByte)
{
    const std::string value = Numeric(1, 12345); // its own bytes say precision 5, scale 2
    EXPECT_EQ("12345", From(value, {SQL_VARCHAR, 40}).value) << "the default C description: scale 0";
    EXPECT_EQ("123.45", From(value, {SQL_VARCHAR, 40}, 2).value);
    EXPECT_EQ("1234500", From(value, {SQL_VARCHAR, 40}, -2).value) << "a negative scale multiplies";
    EXPECT_EQ("-12345", From(Numeric(0, 12345), Exact(SQL_NUMERIC, 10, 0)).Described());
    EXPECT_EQ("-12345", From(Numeric(2, 12345), Exact(SQL_NUMERIC, 10, 0)).Described());
    EXPECT_EQ("-12345", From(Numeric(0xFF, 12345), Exact(SQL_NUMERIC, 10, 0)).Described());
    EXPECT_EQ("0", From(Numeric(0, 0), {SQL_VARCHAR, 40}).value) << "a zero magnitude is positive";
    EXPECT_EQ("0", From(Numeric(0, 0), {SQL_TINYINT, {}, ENC_INVALID, {}, {}, {}, true}).Described())
        << "nor below an unsigned type's range";
}

TEST_F(NumericStructToSqlTest, ExactTargetsAreNeverRounded)
{
    struct Case
    {
        std::string numeric;
        short cScale;
        std::optional<short> cPrecision;
        SqlTarget target;
        const char* expected;
    };
    const Case cases[] = {
        {Numeric(1, 12345), 2, {}, Exact(SQL_NUMERIC, 10, 1), "22003 large"}, // the dropped 5 is not zero
        {Numeric(0, 12345), 2, {}, Exact(SQL_NUMERIC, 10, 1), "22003 small"},
        {Numeric(1, 12340), 2, {}, Exact(SQL_NUMERIC, 10, 1), "123.4"}, // a dropped zero is silent
        {Numeric(1, 12345), 2, {}, Exact(SQL_NUMERIC, 10, 4), "123.4500"},
        {Numeric(0, 5), 2, {}, Exact(SQL_NUMERIC, 10, 1), "22003 large"},    // -0.05 cut to zero: positive
        {Numeric(1, 12345), 2, {}, Exact(SQL_NUMERIC, 4, 2), "22003 large"}, // five digits, C precision 38
        {Numeric(1, 12345), 2, {}, Exact(SQL_DECIMAL, 4, 2), "123.45"},      // DECIMAL has no precision step
        {Numeric(1, 12345), 0, 4, Exact(SQL_NUMERIC, 4, 0), "12345"},        // target precision not below C's
        {Numeric(1, 12345), 0, 5, Exact(SQL_NUMERIC, 4, 0), "22003 large"},
        {Numeric(1, 12345), 0, 38, Exact(SQL_DECIMAL, 1, 0), "12345"},
        {Numeric(1, ALL_ONES), 0, {}, Exact(SQL_DECIMAL, 38, 10), "340282366920938463463374607431768211455.0000000000"},
        // 39 digits: counted only when the target precision is below the C one (38 unless set).
        {Numeric(1, ALL_ONES), 0, {}, Exact(SQL_NUMERIC, 38, 0), "340282366920938463463374607431768211455"},
        {Numeric(1, ALL_ONES), 0, 39, Exact(SQL_NUMERIC, 38, 0), "22003 large"},
        {Numeric(0, ALL_ONES), 0, 39, Exact(SQL_NUMERIC, 38, 0), "22003 small"},
        {Numeric(1, ALL_ONES), 0, {}, Exact(SQL_DECIMAL, 38, 200), "22003 large"}, // the magnitude outgrows the value
        {Numeric(1, 1), -3, {}, Exact(SQL_NUMERIC, 4, 0), "1000"},
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = From(c.numeric, c.target, c.cScale, c.cPrecision);
        EXPECT_EQ(c.expected, outcome.Described())
            << OvrinTest::Hex(c.numeric.data(), c.numeric.size()) << " scale " << c.cScale << " to " << c.target.sqlType
            << "(" << *c.target.precision << "," << *c.target.scale << ")";
        EXPECT_EQ(68u, outcome.length);
    }
}

TEST_F(NumericStructToSqlTest, IntegerFloatingAndBitTargets)
{
    struct Case
    {
        std::string numeric;
        short cScale;
        SqlTarget target;
        const char* expected;
    };
    const SqlTarget ubigint{SQL_BIGINT, {}, ENC_INVALID, {}, {}, {}, true};
    const Case cases[] = {
        {Numeric(1, 12345), 2, {SQL_BIGINT}, "123"}, // a lost fraction is silent
        {Numeric(0, 5), 1, ubigint, "0"},            // -0.5: integral part zero
        {Numeric(0, 15), 1, ubigint, "22003 small"},
        {Numeric(1, 128), 0, {SQL_TINYINT}, "22003 large"},
        {Numeric(0, 128), 0, {SQL_TINYINT}, "-128"},
        {Numeric(0, 1290), 1, {SQL_TINYINT}, "22003 small"},
        {Numeric(1, 18446744073709551615ull), 0, ubigint, "18446744073709551615"},
        {Numeric(1, ALL_ONES), 0, ubigint, "22003 large"},
        {Numeric(1, ALL_ONES), 0, {SQL_REAL}, "22003 large"},
        {Numeric(0, ALL_ONES), 0, {SQL_REAL}, "22003 small"},
        {Numeric(1, ALL_ONES), 0, {SQL_DOUBLE}, "3.4028236692093846e+38"},
        {Numeric(1, 1), 50, {SQL_REAL}, "22003 large"}, // too small for a single
        {Numeric(1, 1), 50, {SQL_FLOAT}, "1e-50"},
        {Numeric(1, 12345), 2, {SQL_REAL}, "123.449997"},
        // BIT by ODBC's rule for a number into a bit: above 0 and below 2 other than 1, 22001 (0.5 was stored
        // false and 1.5 true with 01S07)
        {Numeric(1, 5), 1, {SQL_BIT}, "22001"},
        {Numeric(1, 15), 1, {SQL_BIT}, "22001"},
        {Numeric(1, 199), 2, {SQL_BIT}, "22001"},
        {Numeric(1, 1), 38, {SQL_BIT}, "22001"},
        {Numeric(1, 100), 2, {SQL_BIT}, "1"},
        {Numeric(1, 2), 0, {SQL_BIT}, "22003 large"},
        {Numeric(0, 1), 1, {SQL_BIT}, "22003 small"},
        {Numeric(0, 0), 1, {SQL_BIT}, "0"},
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = From(c.numeric, c.target, c.cScale);
        EXPECT_EQ(c.expected, outcome.Described()) << OvrinTest::Hex(c.numeric.data(), c.numeric.size()) << " scale "
                                                   << c.cScale << " to " << c.target.sqlType;
    }
    // REAL beyond its range stores 0 with the error.
    const SqlOutcome real = From(Numeric(1, ALL_ONES), {SQL_REAL}, 0);
    EXPECT_EQ(OvrinTest::ValueBytes(0.0f), real.value);
}

TEST_F(NumericStructToSqlTest, TextWholeOrRefused)
{
    struct Case
    {
        std::string numeric;
        short cScale;
        SqlTarget target;
        const char* expected; // the text written
        const char* result;
    };
    const Case cases[] = {
        // Whole or 22001, ODBC's rule for a number into a character type (123.45 into CHAR(5) was stored as 123.4
        // with 01004; integral digits that did not fit answered 22003).
        {Numeric(0, 5), 1, {SQL_VARCHAR, 3}, "-.5", ""},
        {Numeric(0, 5), 1, {SQL_VARCHAR, 2}, "", "22001"}, // never "0"
        {Numeric(1, 12345), 2, {SQL_CHAR, 6}, "123.45", ""},
        {Numeric(1, 12345), 2, {SQL_CHAR, 5}, "", "22001"},
        {Numeric(1, 12345), 2, {SQL_WCHAR, 5, ENC_UTF_16LE}, "", "22001"},
        {Numeric(1, 12345), 2, {SQL_CHAR, 2}, "", "22001"},
        {Numeric(1, 12345), 0, {SQL_VARCHAR, 0}, "", "22001"}, // a SQL length of 0 takes nothing
        {Numeric(1, 0), 3, {SQL_CHAR, 10}, ".000", ""},
        {Numeric(1, 0), 3, {SQL_CHAR, 3}, "", "22001"},
        // The cap is the longest text of the C scale: 39 digits and the scale's zeros, a sign, a point.
        {Numeric(1, ALL_ONES), -97, {SQL_LONGVARCHAR, 1000}, "", ""}, // 136 characters
        {Numeric(1, ALL_ONES), -98, {SQL_LONGVARCHAR, 1000}, "", ""}, // 137: beyond the cap once fixed at 136
        {Numeric(1, ALL_ONES), -99, {SQL_WLONGVARCHAR, 1000, ENC_UTF_16LE}, "", ""},
        {Numeric(0, 1), 127, {SQL_LONGVARCHAR, 1000}, "", ""}, // -.000...1
        {Numeric(1, ALL_ONES), -98, {SQL_LONGVARCHAR, 136}, "", "22001"},
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = From(c.numeric, c.target, c.cScale);
        const std::string where = OvrinTest::Hex(c.numeric.data(), c.numeric.size()) + " scale " +
                                  std::to_string(c.cScale) + " to " + std::to_string(c.target.sqlType);
        EXPECT_EQ(c.result, outcome.result) << where;
        if (*c.expected)
        {
            EXPECT_EQ(c.expected, outcome.value) << where;
        }
    }
    SqlOutcome outcome = From(Numeric(1, ALL_ONES), {SQL_LONGVARCHAR, 1000}, -98);
    EXPECT_EQ("340282366920938463463374607431768211455" + std::string(98, '0'), outcome.value);
    EXPECT_EQ(137u, outcome.length);
    outcome = From(Numeric(0, 1), {SQL_LONGVARCHAR, 1000}, 127);
    EXPECT_EQ("-." + std::string(126, '0') + "1", outcome.value);
    outcome = From(Numeric(0, 12345), {SQL_WVARCHAR, 10, ENC_UTF_16BE}, 3);
    EXPECT_EQ(OvrinTest::Widen("-12.345", ENC_UTF_16BE), outcome.value) << "no terminator";

    OvrinTest::FixedConversionFlags keep(true); // keep the leading zero, and truncate zeros
    m_sqlFactory.AssociateConversionFlagsSource(keep);
    EXPECT_EQ("-0.5", From(Numeric(0, 5), {SQL_VARCHAR, 10}, 1).value);
    EXPECT_EQ("0", From(Numeric(1, 0), {SQL_VARCHAR, 10}, 3).value);
}

TEST_F(NumericStructToSqlTest, SingleFieldIntervals)
{
    struct Case
    {
        std::string numeric;
        short cScale;
        SqlTarget target;
        const char* expected; // "field -", "seconds fraction -"
    };
    const Case cases[] = {
        {Numeric(1, 90123456789ull), 9, Interval(SQL_INTERVAL_SECOND, 2, 6), "90 123456 ; 01S07 down"},
        {Numeric(0, 90123456789ull), 9, Interval(SQL_INTERVAL_SECOND, 2, 6), "90 123456 - ; 01S07 up"},
        {Numeric(1, 90123456789ull), 9, Interval(SQL_INTERVAL_SECOND, 1, 6), "22015 large"},
        {Numeric(0, 55), 1, Interval(SQL_INTERVAL_SECOND, 2, 3), "5 500 -"},
        {Numeric(1, 1000000000), 0, Interval(SQL_INTERVAL_SECOND, 10, 3), "22015 large"},
        {Numeric(0, 1000000000), 0, Interval(SQL_INTERVAL_SECOND, 10, 3), "22015 small"},
        {Numeric(1, 5), 1, Interval(SQL_INTERVAL_SECOND, 0, 3), "22015 large"},
        {Numeric(1, 5), 1, Interval(SQL_INTERVAL_SECOND, 1, 0), "0 0 ; 01S07 down"},
        {Numeric(1, 12), 0, Interval(SQL_INTERVAL_SECOND, 2, 6), "12 0"},
        {Numeric(1, 12), -1, Interval(SQL_INTERVAL_SECOND, 3, 6), "120 0"},
        {Numeric(1, ALL_ONES), 0, Interval(SQL_INTERVAL_SECOND, 9, 6), "22015 large"},
        {Numeric(1, 1234), 2, Interval(SQL_INTERVAL_DAY, 2), "12 ; 01S07 down"},
        {Numeric(0, 1234), 2, Interval(SQL_INTERVAL_MONTH, 2), "12 - ; 01S07 up"},
        {Numeric(1, 1200), 2, Interval(SQL_INTERVAL_YEAR, 2), "12"},
        {Numeric(0, 12345), 0, Interval(SQL_INTERVAL_HOUR, 4), "22015 small"},
        {Numeric(1, 0), 0, Interval(SQL_INTERVAL_MINUTE, 0), "22015 large"},
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = From(c.numeric, c.target, c.cScale);
        EXPECT_EQ(c.expected, outcome.Described())
            << OvrinTest::Hex(c.numeric.data(), c.numeric.size()) << " scale " << c.cScale << " to " << c.target.sqlType
            << "(" << *c.target.leadingPrecision << "," << *c.target.precision << ")";
        EXPECT_EQ(SQL_INTERVAL_SECOND == c.target.sqlType ? 12u : 8u, outcome.length);
    }
}

TEST_F(NumericStructToSqlTest, ConversionsAllocateNothing)
{
    const SqlTarget targets[] = {Exact(SQL_NUMERIC, 38, 10),
                                 Exact(SQL_DECIMAL, 18, 4),
                                 {SQL_INTEGER},
                                 {SQL_DOUBLE},
                                 {SQL_REAL},
                                 {SQL_BIT},
                                 {SQL_VARCHAR, 200},
                                 {SQL_WVARCHAR, 200, ENC_UTF_16LE},
                                 Interval(SQL_INTERVAL_DAY, 9),
                                 Interval(SQL_INTERVAL_SECOND, 9, 6)};
    for (const SqlTarget& target : targets)
    {
        AutoPtr<SqlTypeMetadata> type = MakeSqlType(target);
        AutoPtr<SqlData> holder = MakeTarget(*type, 1);
        SqlCData source(m_cFactory, SQL_C_NUMERIC);
        std::string storage;
        CSource value{SQL_C_NUMERIC, Numeric(1, SQL_BIT == target.sqlType ? 100 : 12345600)};
        value.scale = 2;
        DescribeSource(value, source, storage);
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *holder, &m_listener);
        delete converter->Convert(source, *holder);
        const OvrinTest::AllocationCount count;
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(nullptr, converter->Convert(source, *holder)) << target.sqlType;
        EXPECT_EQ(0u, count.Allocations()) << target.sqlType;
    }
}
} // namespace NumericStructToSqlCases
