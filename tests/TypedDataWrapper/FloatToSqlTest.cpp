// The C FLOAT and C DOUBLE parameter sources: their round-trip text in narrow and wide targets (whole or 22001, the
// caps of 16 and 24 characters, the reported lengths), the range tests of the integers and REAL at their bounds, BIT,
// the exact numbers from the written decimal at the target scale, the single-field intervals, NaN refused where a
// number is needed, and no allocation. The text must not follow the process locale: the suite runs again under a
// German one.
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include "AllocationCounter.h"
#include "CToSqlConversionTest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

/// The helpers of this file, apart from the other files of the suite (which share one unity file).
namespace FloatToSqlCases
{
using namespace Ovrin::Support;
using OvrinTest::CSource;
using OvrinTest::SqlOutcome;
using OvrinTest::SqlTarget;

constexpr double INF = std::numeric_limits<double>::infinity();
const double NAN_DOUBLE = std::nan("");

/// The bytes of a text in UTF-32BE.
std::string Utf32Be(const std::string& in_text)
{
    std::string bytes;
    for (char c : in_text)
        bytes += std::string(3, '\0') + c;
    return bytes;
}

SqlTarget IntervalOf(short in_sqlType, int in_leadingPrecision, short in_fractionPrecision = 6)
{
    SqlTarget target{in_sqlType};
    target.leadingPrecision = in_leadingPrecision;
    target.precision = in_fractionPrecision;
    return target;
}

SqlTarget ExactOf(short in_sqlType, short in_precision, short in_scale)
{
    return {in_sqlType, {}, ENC_INVALID, in_precision, in_scale};
}

const SqlTarget UNSIGNED_TINYINT{SQL_TINYINT, {}, ENC_INVALID, {}, {}, {}, true};
const SqlTarget UNSIGNED_INTEGER{SQL_INTEGER, {}, ENC_INVALID, {}, {}, {}, true};
const SqlTarget UNSIGNED_BIGINT{SQL_BIGINT, {}, ENC_INVALID, {}, {}, {}, true};

class FloatToSqlTest : public OvrinTest::CToSqlConversionTest
{
protected:
    /// Runs under the locale of the environment (LC_ALL), as an application that called setlocale would.
    void SetUp() override
    {
        CToSqlConversionTest::SetUp();
        m_locale = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "");
    }

    void TearDown() override
    {
        std::setlocale(LC_ALL, m_locale.c_str());
        CToSqlConversionTest::TearDown();
    }

    SqlOutcome FromDouble(double in_value, const SqlTarget& in_target)
    {
        return Convert({SQL_C_DOUBLE, OvrinTest::ValueBytes(in_value)}, in_target);
    }

    SqlOutcome FromFloat(float in_value, const SqlTarget& in_target)
    {
        return Convert({SQL_C_FLOAT, OvrinTest::ValueBytes(in_value)}, in_target);
    }

    /// Converts into a holder whose value bytes were set to in_before first.
    SqlOutcome FromDoubleInto(double in_value, const SqlTarget& in_target, const std::string& in_before)
    {
        AutoPtr<SqlTypeMetadata> type = MakeSqlType(in_target);
        AutoPtr<SqlData> target = MakeTarget(*type, 1);
        EXPECT_EQ(in_before.size(), target->GetLength());
        std::memcpy(target->GetBuffer(), in_before.data(), in_before.size());
        SqlCData source(m_cFactory, SQL_C_DOUBLE);
        std::string storage;
        DescribeSource({SQL_C_DOUBLE, OvrinTest::ValueBytes(in_value)}, source, storage);
        AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *target, &m_listener);
        return Run(*converter, source, *target);
    }

private:
    std::string m_locale;
};

TEST_F(FloatToSqlTest, TextOfDoubles)
{
    struct Case
    {
        double value;
        std::uint64_t length; // of the VARCHAR
        const char* text;     // the bytes written
        const char* result;
        std::int64_t converted; // the reported length
    };
    const Case cases[] = {
        {NAN_DOUBLE, 30, "NaN", "", 3},
        {INF, 30, "INFINITY", "", 8},
        {-INF, 30, "-INFINITY", "", 9},
        {-INF, 8, "", "22001", 9}, // the text whole or not at all
        {0.0, 30, "0", "", 1},
        {-0.0, 30, "-0", "", 2}, // the sign of zero kept
        {0.1, 30, "0.1", "", 3}, // the fewest digits that read back as the value
        {0.1 + 0.2, 30, "0.30000000000000004", "", 19},
        {-2.5, 30, "-2.5", "", 4},
        {1e-15, 30, "1e-015", "", 6},
        {1.23456789e-10, 30, "1.23456789e-010", "", 15},            // significant digits below 1, not 15 places
        {8.8541878128e-12, 30, "8.8541878128e-012", "", 17},        // was 0.00000000000885, another double
        {0.026038914802294255, 30, "0.026038914802294255", "", 20}, // plain down to 10^-4
        {9e-16, 30, "9e-016", "", 6},
        {2147483647, 30, "2147483647", "", 10},
        {2147483647.5, 30, "2147483647.5", "", 12},
        {3000000000, 30, "3000000000", "", 10},
        {1e15, 30, "1000000000000000", "", 16}, // plain below 10^17
        {1e17, 30, "1e+017", "", 6},
        {1e100, 30, "1e+100", "", 6},
        {-DBL_MAX, 30, "-1.7976931348623157e+308", "", 24}, // the longest texts, the cap of 24
        {-DBL_MIN, 30, "-2.2250738585072014e-308", "", 24},
        // A number is never cut: 123.456 into CHAR(5) once stored 123.4 with 01S07.
        {123.456, 5, "", "22001", 7},
        {-123.456, 5, "", "22001", 8},
        {123.456, 3, "", "22001", 7},
        {123.456, 7, "123.456", "", 7},
        {123456.789, 8, "", "22001", 10},
        {-1.5, 3, "", "22001", 4},
        {123.4, 2, "", "22001", 5},
        {1e20, 5, "", "22001", 6},
        {1e20, 6, "1e+020", "", 6},
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = FromDouble(c.value, {SQL_VARCHAR, c.length});
        EXPECT_EQ(c.result, outcome.result) << c.value << " in " << c.length;
        if (c.result[0] != '2')
        {
            EXPECT_EQ(c.text, outcome.value) << c.value << " in " << c.length;
        }
        EXPECT_EQ(c.converted, outcome.convertedLength) << c.value << " in " << c.length;
    }
    // CHAR and LONGVARCHAR alike; any double fits a wide column whole.
    EXPECT_EQ("-1.7976931348623157e+308", FromDouble(-DBL_MAX, {SQL_CHAR, 255}).value);
    EXPECT_EQ("22001", FromDouble(1e100, {SQL_LONGVARCHAR, 5}).result);
    const SqlOutcome capped = FromDouble(-DBL_MAX, {SQL_LONGVARCHAR, 30});
    EXPECT_EQ(24u, capped.length);
}

TEST_F(FloatToSqlTest, TextOfFloats)
{
    struct Case
    {
        float value;
        std::uint64_t length;
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {0.1f, 30, "0.1", ""}, // the float's own fewest digits, not its widened double's
        {-0.0f, 30, "-0", ""},
        {3e9f, 30, "3e+009", ""},
        {1e-8f, 30, "1e-008", ""},
        {1.2345678e-5f, 30, "1.2345678e-005", ""}, // was 0.0000123, another single
        {FLT_MAX, 30, "3.4028235e+038", ""},
        {-FLT_MAX, 30, "-3.4028235e+038", ""},
        {-1.00041105e-36f, 30, "-1.00041105e-036", ""}, // the longest texts: 16, the cap
        {-1.00041105e-36f, 15, "", "22001"},            // the text whole or not at all
        {123456792.0f, 30, "123456790", ""},            // plain below 10^9
        {2147483520.0f, 30, "2.1474835e+009", ""},
        {2147483648.0f, 30, "2.1474836e+009", ""},
        {1234567.5f, 30, "1234567.5", ""}, // every digit the single has
        {123.456f, 5, "", "22001"},
        {123.456f, 7, "123.456", ""},
        {std::numeric_limits<float>::quiet_NaN(), 3, "NaN", ""},
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = FromFloat(c.value, {SQL_VARCHAR, c.length});
        EXPECT_EQ(c.result, outcome.result) << c.value;
        if (c.result[0] != '2')
        {
            EXPECT_EQ(c.text, outcome.value) << c.value;
        }
    }
    EXPECT_EQ(16u, FromFloat(-1.00041105e-36f, {SQL_VARCHAR, 100}).length) << "the cap of 16 characters";
}

TEST_F(FloatToSqlTest, WideText)
{
    SqlOutcome outcome = FromDouble(1.5, {SQL_WCHAR, 10, ENC_UTF_16LE});
    EXPECT_EQ(std::string("1\0.\0"
                          "5\0",
                          6),
              outcome.value);
    EXPECT_EQ(6, outcome.convertedLength);
    outcome = FromDouble(1.5, {SQL_WVARCHAR, 10, ENC_UTF_32BE});
    EXPECT_EQ(Utf32Be("1.5"), outcome.value) << "each character in the fourth byte of its unit";
    outcome = FromDouble(1.5, {SQL_WLONGVARCHAR, 10, ENC_UTF_8});
    EXPECT_EQ("1.5", outcome.value);
    outcome = FromDouble(1.5, {SQL_WCHAR, 10, ENC_UTF_16BE});
    EXPECT_EQ(OvrinTest::Widen("1.5", ENC_UTF_16BE), outcome.value);

    // The text whole or 22001, as narrow: -1.5 into WVARCHAR(3) once stored "-1." with 01S07.
    EXPECT_EQ("22001", FromDouble(123.456, {SQL_WCHAR, 4, ENC_UTF_16LE}).result);
    EXPECT_EQ("22001", FromDouble(-1.5, {SQL_WVARCHAR, 3, ENC_UTF_16LE}).result);
    EXPECT_EQ("22001", FromDouble(123.456, {SQL_WCHAR, 2, ENC_UTF_16LE}).result);
    EXPECT_EQ("22001", FromDouble(-INF, {SQL_WCHAR, 8, ENC_UTF_16LE}).result);
    outcome = FromDouble(-1.5, {SQL_WVARCHAR, 4, ENC_UTF_16LE});
    EXPECT_EQ(OvrinTest::Widen("-1.5", ENC_UTF_16LE), outcome.value);
    EXPECT_EQ(8, outcome.convertedLength);
    EXPECT_EQ(OvrinTest::Widen("-INFINITY", ENC_UTF_16LE), FromDouble(-INF, {SQL_WCHAR, 9, ENC_UTF_16LE}).value);
    outcome = FromDouble(-DBL_MAX, {SQL_WVARCHAR, 200, ENC_UTF_16LE});
    EXPECT_EQ(OvrinTest::Widen("-1.7976931348623157e+308", ENC_UTF_16LE), outcome.value)
        << "within the cap of 24 units";
    EXPECT_EQ(Utf32Be("-3.4028235e+038"), FromFloat(-FLT_MAX, {SQL_WVARCHAR, 200, ENC_UTF_32BE}).value);
    EXPECT_EQ(Utf32Be("-1.00041105e-036"), FromFloat(-1.00041105e-36f, {SQL_WVARCHAR, 200, ENC_UTF_32BE}).value);
}

TEST_F(FloatToSqlTest, IntegersAtTheirBounds)
{
    struct Case
    {
        double value;
        SqlTarget target;
        const char* expected;
    };
    const double belowTwo64 = std::nextafter(18446744073709551616.0, 0.0);
    const Case cases[] = {
        {127, {SQL_TINYINT}, "127"},
        {-128, {SQL_TINYINT}, "-128"},
        {127.5, {SQL_TINYINT}, "22003 large"}, // the untruncated value is tested
        {std::nextafter(127.0, INF), {SQL_TINYINT}, "22003 large"},
        {-128.5, {SQL_TINYINT}, "22003 small"},
        {-0.5, {SQL_TINYINT}, "0"},
        {-0.0, UNSIGNED_TINYINT, "0"},
        {-0.5, UNSIGNED_TINYINT, "22003 small"},
        {255.9, UNSIGNED_TINYINT, "22003 large"},
        {99.9, {SQL_SMALLINT}, "99"}, // a lost fraction is silent
        {-99.9, {SQL_SMALLINT}, "-99"},
        {2147483647.9, {SQL_INTEGER}, "22003 large"},
        {2147483647, {SQL_INTEGER}, "2147483647"},
        {-2147483648.0, {SQL_INTEGER}, "-2147483648"},
        {std::nextafter(-2147483648.0, -INF), {SQL_INTEGER}, "22003 small"},
        {4294967295, UNSIGNED_INTEGER, "4294967295"},
        {9223372036854775808.0, {SQL_BIGINT}, "22003 large"},
        {std::nextafter(9223372036854775808.0, 0.0), {SQL_BIGINT}, "9223372036854774784"},
        {-9223372036854775808.0, {SQL_BIGINT}, "-9223372036854775808"},
        {belowTwo64, UNSIGNED_BIGINT, "18446744073709549568"},
        {18446744073709551616.0, UNSIGNED_BIGINT, "22003 large"},
        {INF, {SQL_SMALLINT}, "22003 large"},
        {-INF, UNSIGNED_BIGINT, "22003 small"},
        {NAN_DOUBLE, {SQL_INTEGER}, "22003 invalid"}, // no range test fails for it: refused first
        {-NAN_DOUBLE, UNSIGNED_BIGINT, "22003 invalid"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FromDouble(c.value, c.target).Described()) << c.value << " to " << c.target.sqlType;

    EXPECT_EQ("22003 large", FromFloat(128.0f, {SQL_TINYINT}).Described());
    EXPECT_EQ("16777216", FromFloat(16777216.0f, {SQL_INTEGER}).Described());
    EXPECT_EQ("22003 large", FromFloat(2147483648.0f, {SQL_INTEGER}).Described());
    EXPECT_EQ("-2147483648", FromFloat(-2147483648.0f, {SQL_INTEGER}).Described());
    EXPECT_EQ("22003 invalid", FromFloat(std::numeric_limits<float>::quiet_NaN(), {SQL_BIGINT}).Described());

    // A refused value leaves the target as it was.
    const std::string before = OvrinTest::ValueBytes(std::int32_t{4242});
    EXPECT_EQ(before, FromDoubleInto(NAN_DOUBLE, {SQL_INTEGER}, before).value);
    EXPECT_EQ(before, FromDoubleInto(-3e9, {SQL_INTEGER}, before).value);
}

TEST_F(FloatToSqlTest, ApproximateTargets)
{
    const double aboveFloatMax = std::nextafter(static_cast<double>(FLT_MAX), INF);
    // (Values compared as bytes: the fixture shows floating values in the process locale.)
    EXPECT_EQ(OvrinTest::ValueBytes(FLT_MAX), FromDouble(FLT_MAX, {SQL_REAL}).value);
    SqlOutcome outcome = FromDouble(aboveFloatMax, {SQL_REAL});
    EXPECT_EQ("22003 large", outcome.result);
    EXPECT_EQ(OvrinTest::ValueBytes(FLT_MAX), outcome.value) << "the nearest single is stored first";
    outcome = FromDouble(1e39, {SQL_REAL});
    EXPECT_EQ("22003 large", outcome.result);
    EXPECT_EQ(OvrinTest::ValueBytes(std::numeric_limits<float>::infinity()), outcome.value);
    EXPECT_EQ("22003 small", FromDouble(-aboveFloatMax, {SQL_REAL}).result);
    // The infinities are values of a single.
    outcome = FromDouble(-INF, {SQL_REAL});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(OvrinTest::ValueBytes(-std::numeric_limits<float>::infinity()), outcome.value);
    outcome = FromDouble(INF, {SQL_REAL});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(OvrinTest::ValueBytes(std::numeric_limits<float>::infinity()), outcome.value);
    EXPECT_EQ(OvrinTest::ValueBytes(0.0f), FromDouble(1e-50, {SQL_REAL}).value) << "an underflow is silent";
    outcome = FromDouble(1.5e-45, {SQL_REAL});
    EXPECT_EQ("", outcome.result);
    EXPECT_EQ(OvrinTest::ValueBytes(std::numeric_limits<float>::denorm_min()), outcome.value) << "so is a subnormal";
    outcome = FromDouble(NAN_DOUBLE, {SQL_REAL});
    EXPECT_EQ("", outcome.result);
    EXPECT_TRUE(std::isnan(OvrinTest::ValueAs<float>(outcome.value)));

    // Copies of the bytes: a NaN's payload and a negative zero stay.
    const std::uint32_t nanBits = 0x7FC01234u;
    EXPECT_EQ(OvrinTest::ValueBytes(nanBits), Convert({SQL_C_FLOAT, OvrinTest::ValueBytes(nanBits)}, {SQL_REAL}).value);
    EXPECT_EQ(OvrinTest::ValueBytes(-0.0), FromDouble(-0.0, {SQL_DOUBLE}).value);
    EXPECT_EQ(OvrinTest::ValueBytes(-0.0), FromDouble(-0.0, {SQL_FLOAT}).value);
    EXPECT_EQ(OvrinTest::ValueBytes(static_cast<double>(0.1f)), FromFloat(0.1f, {SQL_DOUBLE}).value)
        << "widened exactly";
    EXPECT_EQ(OvrinTest::ValueBytes(-INF), FromFloat(-std::numeric_limits<float>::infinity(), {SQL_FLOAT}).value);
}

TEST_F(FloatToSqlTest, Bit)
{
    struct Case
    {
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        // A fraction would be lost: 22001, as for the same number as text (once stored with 01S07).
        {0.5, "22001"},
        {0.9999999, "22001"},
        {1.5, "22001"},
        {std::nextafter(2.0, 0.0), "22001"},
        {std::nextafter(0.0, 1.0), "22001"},
        {2, "22003 large"},
        {-0.1, "22003 small"},
        {INF, "22003 large"},
        {NAN_DOUBLE, "22003 invalid"}, // every comparison fails for it: refused first
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FromDouble(c.value, {SQL_BIT}).Described()) << c.value;
    EXPECT_EQ("22001", FromFloat(0.5f, {SQL_BIT}).Described());
    EXPECT_EQ("22001", FromFloat(0.9999999f, {SQL_BIT}).Described());
    EXPECT_EQ("1", FromFloat(1.0f, {SQL_BIT}).Described());
    EXPECT_EQ("\x07", FromDoubleInto(1.5, {SQL_BIT}, "\x07").value) << "nothing written";
    EXPECT_EQ("22003 invalid", FromFloat(std::numeric_limits<float>::quiet_NaN(), {SQL_BIT}).Described());
    EXPECT_EQ("\x07", FromDoubleInto(NAN_DOUBLE, {SQL_BIT}, "\x07").value) << "nothing written";
}

TEST_F(FloatToSqlTest, ExactNumbers)
{
    struct Case
    {
        double value;
        SqlTarget target;
        const char* expected;
    };
    const Case cases[] = {
        // The decimal the application wrote, not the double's binary expansion (0.6999999999999999555...): once cut
        // one unit low.
        {0.1, ExactOf(SQL_NUMERIC, 10, 2), "0.10"},
        {0.7, ExactOf(SQL_NUMERIC, 18, 1), "0.7"},
        {0.29, ExactOf(SQL_NUMERIC, 18, 2), "0.29"},
        {19.99, ExactOf(SQL_DECIMAL, 18, 2), "19.99"},
        {0.3, ExactOf(SQL_NUMERIC, 18, 2), "0.30"},
        {4.35, ExactOf(SQL_NUMERIC, 18, 2), "4.35"},
        {-99.99, ExactOf(SQL_DECIMAL, 18, 2), "-99.99"},
        {1.5, ExactOf(SQL_NUMERIC, 10, 2), "1.50"},
        {0.25, ExactOf(SQL_DECIMAL, 10, 2), "0.25"},
        // More fraction digits than the scale: rounded half away from zero, as the server rounds, with 01S07 by the
        // side the value moved to.
        {0.125, ExactOf(SQL_NUMERIC, 10, 2), "0.13 ; 01S07 up"},
        {-0.125, ExactOf(SQL_NUMERIC, 10, 2), "-0.13 ; 01S07 down"},
        {0.124, ExactOf(SQL_NUMERIC, 10, 2), "0.12 ; 01S07 down"},
        {-0.124, ExactOf(SQL_NUMERIC, 10, 2), "-0.12 ; 01S07 up"},
        {2.675, ExactOf(SQL_NUMERIC, 10, 2), "2.68 ; 01S07 up"}, // the written 2.675, not 2.67499999999999982...
        {2.5, ExactOf(SQL_NUMERIC, 10, 0), "3 ; 01S07 up"},      // halves away from zero, not to even
        {-0.5, ExactOf(SQL_NUMERIC, 10, 0), "-1 ; 01S07 down"},
        {1e-7, ExactOf(SQL_NUMERIC, 18, 4), "0.0000 ; 01S07 down"},
        {-0.001, ExactOf(SQL_NUMERIC, 10, 2), "0.00 ; 01S07 up"}, // rounded to the positive zero
        {-0.0, ExactOf(SQL_NUMERIC, 10, 2), "0.00"},
        {1e-300, ExactOf(SQL_NUMERIC, 38, 10), "0.0000000000 ; 01S07 down"},
        {8.8541878128e-12, ExactOf(SQL_NUMERIC, 38, 30), "0.000000000008854187812800000000"},
        // The precision holds the rounded value.
        {9.995, ExactOf(SQL_NUMERIC, 4, 2), "10.00 ; 01S07 up"},
        {9.995, ExactOf(SQL_NUMERIC, 3, 2), "22003 large"},
        {123.456, ExactOf(SQL_NUMERIC, 4, 2), "22003 large"},
        {-123.456, ExactOf(SQL_DECIMAL, 4, 2), "22003 small"},
        {-123.456, ExactOf(SQL_DECIMAL, 6, 2), "-123.46 ; 01S07 down"},
        {1e20, ExactOf(SQL_NUMERIC, 21, 0), "100000000000000000000"},
        {1e20, ExactOf(SQL_NUMERIC, 20, 0), "22003 large"},
        {123456789012345678.0, ExactOf(SQL_NUMERIC, 38, 0), "123456789012345680"}, // the double's own shortest text
        {123.0, ExactOf(SQL_NUMERIC, 10, -1), "22003 large"}, // a digit left of the point cannot go
        {120.0, ExactOf(SQL_NUMERIC, 10, -1), "120"},
        {DBL_MAX, ExactOf(SQL_DECIMAL, 38, 0), "22003 large"},
        {INF, ExactOf(SQL_NUMERIC, 38, 0), "22003 large"},
        {-INF, ExactOf(SQL_NUMERIC, 38, 0), "22003 small"},
        {NAN_DOUBLE, ExactOf(SQL_NUMERIC, 38, 0), "22003 large"},
        {-NAN_DOUBLE, ExactOf(SQL_NUMERIC, 38, 0), "22003 small"}, // by its sign bit
        {0, ExactOf(SQL_NUMERIC, 0, 0), "22003 large"},
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = FromDouble(c.value, c.target);
        EXPECT_EQ(c.expected, outcome.Described())
            << c.value << " to " << c.target.sqlType << "(" << *c.target.precision << "," << *c.target.scale << ")";
        EXPECT_EQ(68u, outcome.length);
    }
    // A FLOAT by its own shortest text: 0.1f is 0.1, not 0.100000001.
    EXPECT_EQ("0.100000000", FromFloat(0.1f, ExactOf(SQL_NUMERIC, 12, 9)).Described());
    EXPECT_EQ("0.10", FromFloat(0.1f, ExactOf(SQL_NUMERIC, 10, 2)).Described());
    EXPECT_EQ("19.99", FromFloat(19.99f, ExactOf(SQL_DECIMAL, 10, 2)).Described());
    EXPECT_EQ("0.13 ; 01S07 up", FromFloat(0.125f, ExactOf(SQL_NUMERIC, 10, 2)).Described());
    EXPECT_EQ("16777216", FromFloat(16777216.0f, ExactOf(SQL_NUMERIC, 10, 0)).Described());
    EXPECT_EQ("22003 large", FromFloat(std::numeric_limits<float>::infinity(), ExactOf(SQL_NUMERIC, 38, 0)).result);
}

TEST_F(FloatToSqlTest, SingleFieldIntervals)
{
    struct Case
    {
        double value;
        SqlTarget target;
        const char* expected;
    };
    const Case cases[] = {
        {123, IntervalOf(SQL_INTERVAL_DAY, 2), "22015 large"},
        {-123, IntervalOf(SQL_INTERVAL_DAY, 2), "22015 large"}, // too large whatever the sign
        {99.9, IntervalOf(SQL_INTERVAL_DAY, 2), "99 ; 01S07 down"},
        {-99.9, IntervalOf(SQL_INTERVAL_DAY, 2), "99 - ; 01S07 down"}, // rounded down whatever the sign
        {-5, IntervalOf(SQL_INTERVAL_MONTH, 2), "5 -"},
        {-0.0, IntervalOf(SQL_INTERVAL_YEAR, 1), "0"},
        {0, IntervalOf(SQL_INTERVAL_YEAR, 0), "22015 large"},
        {1e9, IntervalOf(SQL_INTERVAL_HOUR, 9), "22015 large"},
        {999999999, IntervalOf(SQL_INTERVAL_MINUTE, 9), "999999999"},
        {999999998.5, IntervalOf(SQL_INTERVAL_MINUTE, 9), "999999998 ; 01S07 down"},
        // The magnitude itself is held to the limit, before its integral part is taken.
        {std::nextafter(999999999.0, INF), IntervalOf(SQL_INTERVAL_MINUTE, 9), "22015 large"},
        {INF, IntervalOf(SQL_INTERVAL_HOUR, 9), "22015 large"},
        {-INF, IntervalOf(SQL_INTERVAL_HOUR, 9), "22015 large"},
        {NAN_DOUBLE, IntervalOf(SQL_INTERVAL_HOUR, 9), "22015 invalid"},
        {NAN_DOUBLE, IntervalOf(SQL_INTERVAL_SECOND, 9), "22015 invalid"},
        {1.5, IntervalOf(SQL_INTERVAL_SECOND, 2, 6), "1 500000"},
        {1.1, IntervalOf(SQL_INTERVAL_SECOND, 2, 6), "1 100000 ; 01S07 down"},
        {-1.25, IntervalOf(SQL_INTERVAL_SECOND, 2, 1), "1 2 - ; 01S07 down"},
        {-1.25, IntervalOf(SQL_INTERVAL_SECOND, 2, 2), "1 25 -"},
        {100.5, IntervalOf(SQL_INTERVAL_SECOND, 2, 6), "22015 large"},
    };
    for (const Case& c : cases)
    {
        const SqlOutcome outcome = FromDouble(c.value, c.target);
        EXPECT_EQ(c.expected, outcome.Described()) << c.value << " to " << c.target.sqlType << "("
                                                   << *c.target.leadingPrecision << "," << *c.target.precision << ")";
        EXPECT_EQ(SQL_INTERVAL_SECOND == c.target.sqlType ? 12u : 8u, outcome.length);
    }
    // A FLOAT's limit is 10^9, the single nearest 999,999,999; its fraction is taken in single precision.
    EXPECT_EQ("22015 large", FromFloat(1e9f, IntervalOf(SQL_INTERVAL_DAY, 9)).Described());
    EXPECT_EQ("999999936", FromFloat(999999936.0f, IntervalOf(SQL_INTERVAL_DAY, 9)).Described());
    EXPECT_EQ("1 100000 ; 01S07 down", FromFloat(1.1f, IntervalOf(SQL_INTERVAL_SECOND, 2, 6)).Described());
    EXPECT_EQ("1 1 ; 01S07 down", FromFloat(1.1f, IntervalOf(SQL_INTERVAL_SECOND, 2, 1)).Described());

    // A failure writes the sign alone; a refused NaN nothing.
    const std::string before = OvrinTest::ValueBytes(TDWSingleFieldInterval{77, false, {}});
    EXPECT_EQ("77 -", FromDoubleInto(-123, IntervalOf(SQL_INTERVAL_DAY, 2), before).Shown());
    EXPECT_EQ(before, FromDoubleInto(-NAN_DOUBLE, IntervalOf(SQL_INTERVAL_DAY, 2), before).value);
    const std::string second = OvrinTest::ValueBytes(TDWSecondInterval{77, 5, false, {}});
    EXPECT_EQ("77 5 -", FromDoubleInto(-1e10, IntervalOf(SQL_INTERVAL_SECOND, 9), second).Shown());
}

TEST_F(FloatToSqlTest, ConversionsAllocateNothing)
{
    const SqlTarget targets[] = {{SQL_VARCHAR, 30},
                                 {SQL_WVARCHAR, 30, ENC_UTF_16LE},
                                 ExactOf(SQL_NUMERIC, 18, 4),
                                 {SQL_INTEGER},
                                 {SQL_REAL},
                                 {SQL_DOUBLE},
                                 {SQL_BIT},
                                 IntervalOf(SQL_INTERVAL_DAY, 9),
                                 IntervalOf(SQL_INTERVAL_SECOND, 9, 6)};
    for (short cType : {SQL_C_DOUBLE, SQL_C_FLOAT})
    {
        for (const SqlTarget& target : targets)
        {
            AutoPtr<SqlTypeMetadata> type = MakeSqlType(target);
            AutoPtr<SqlData> holder = MakeTarget(*type, 1);
            SqlCData source(m_cFactory, cType);
            std::string storage;
            DescribeSource({cType, SQL_C_DOUBLE == cType ? OvrinTest::ValueBytes(1.0) : OvrinTest::ValueBytes(1.0f)},
                           source, storage);
            AutoPtr<ICToSqlConverter> converter = m_factory.CreateNewCToSqlConverter(source, *holder, &m_listener);
            delete converter->Convert(source, *holder);
            const OvrinTest::AllocationCount count;
            for (int i = 0; i < 100; ++i)
                EXPECT_EQ(nullptr, converter->Convert(source, *holder)) << cType << " to " << target.sqlType;
            EXPECT_EQ(0u, count.Allocations()) << cType << " to " << target.sqlType;
        }
    }
}
} // namespace FloatToSqlCases
