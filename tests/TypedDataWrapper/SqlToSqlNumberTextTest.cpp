// SQL-to-SQL numbers as narrow and wide text: integers in plain decimal, floating values with 7 or 15 significant
// digits and three-digit exponents, exact values with their full scale under the text options, whatever the target's
// column size; targets that grant less than the text; the approximate classes' conversion of application buffers.
#include "TypedDataWrapper/Conversions/ApproxNumToCharCvt.h"
#include "TypedDataWrapper/Conversions/QELExactNumToCharCvt.h"

#include "SqlToSqlConversionTest.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlNumberTextCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;
using OvrinTest::TypeOf;
using OvrinTest::ValueBytes;

// Shorter than most texts converted into it, such as "12345" and "0.3333333", so a converter that
// began to respect the column size would fail at once.
const SqlType CHAR3{SQL_CHAR, 3, ENC_UTF_8};
const SqlType VARCHAR{SQL_VARCHAR, 40, ENC_UTF_8};
const SqlType WVARCHAR16{SQL_WVARCHAR, 40, ENC_UTF_16LE};
const SqlType WVARCHAR32{SQL_WVARCHAR, 40, ENC_UTF_32LE};

// Gives the bytes of the numeric object itself, which is the form a DECIMAL source's buffer takes
// in these tests. The scale comes from the text, so "1.50" and "1.5" are different inputs.
std::string Exact(const char* in_text)
{
    return ValueBytes(TDWExactNumericType(in_text, std::strlen(in_text), true));
}

class SqlToSqlNumberTextTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    /// The environment's locale is in force (a German one in the de_DE run), which no text may follow.
    void SetUp() override
    {
        // The base class is set up first. A failed assertion here is fatal, and the framework then
        // skips the test's body, so no text is judged under the wrong locale.
        SqlToSqlConversionTest::SetUp();
        ASSERT_TRUE(m_locale.IsSet()) << "the environment's locale is not installed or not in force";
    }

    // As a member it is constructed before SetUp and lives until the test ends, which covers each
    // conversion. If formatting followed a locale with a decimal comma, 0.1 would come out as 0,1
    // and the comparisons would fail.
    const OvrinTest::EnvironmentLocale m_locale;

    /// The text of the value in a narrow target; the wide targets must hold the same characters, and every converted
    /// length must be the text's bytes.
    std::string Text(TDWType in_source, const std::string& in_bytes)
    {
        const OvrinTest::SqlOutcome narrow = Convert(TypeOf(in_source), in_bytes, VARCHAR);
        // An empty result means neither an error nor a warning, so this helper suits only values
        // whose text fits. Targets that grant less go through ConvertCapped.
        EXPECT_EQ("", narrow.result);
        EXPECT_EQ(static_cast<std::int64_t>(narrow.value.size()), narrow.convertedLength);
        // The same source bytes are converted again for both code unit sizes, so each call with a
        // value tests three targets.
        for (EncodingType encoding : {ENC_UTF_16LE, ENC_UTF_32LE})
        {
            const OvrinTest::SqlOutcome wide = Convert(TypeOf(in_source), in_bytes, {SQL_WVARCHAR, 40, encoding});
            EXPECT_EQ(OvrinTest::Widen(narrow.value, encoding), wide.value) << narrow.value;
            // Lengths are in bytes, not characters: a text of three characters reports 6 in UTF-16
            // and 12 in UTF-32.
            EXPECT_EQ(static_cast<std::int64_t>(wide.value.size()), wide.convertedLength) << narrow.value;
        }
        return narrow.value;
    }
};

TEST_F(SqlToSqlNumberTextTest, IntegersInPlainDecimal)
{
    // The smallest value has no positive counterpart in its type, so a conversion that simply
    // negated it before printing would overflow.
    EXPECT_EQ("-9223372036854775808", Text(TDW_SQL_SBIGINT, ValueBytes(std::numeric_limits<long long>::min())));
    // All 64 bits set: 2^64 - 1 when read as unsigned, but -1 if the source's signedness were
    // ignored.
    EXPECT_EQ("18446744073709551615", Text(TDW_SQL_UBIGINT, ValueBytes(~0ULL)));
    EXPECT_EQ("0", Text(TDW_SQL_SINTEGER, ValueBytes(0)));
    EXPECT_EQ("-5", Text(TDW_SQL_SSMALLINT, ValueBytes(std::int16_t{-5})));
    // A single byte is the whole source image. 0xFF reads as 255 in the unsigned type, and 0x80
    // below reads as -128 in the signed one.
    EXPECT_EQ("255", Text(TDW_SQL_UTINYINT, "\xFF"));
    EXPECT_EQ("-128", Text(TDW_SQL_STINYINT, "\x80"));
    // No column-size test: CHAR(3) receives the whole text.
    const OvrinTest::SqlOutcome whole = Convert(TypeOf(TDW_SQL_SINTEGER), ValueBytes(12345), CHAR3);
    EXPECT_EQ("12345", whole.value);
    EXPECT_EQ("", whole.result);
    // -42 in UTF-16 is 6 bytes, in UTF-32 12.
    EXPECT_EQ(6u, Convert(TypeOf(TDW_SQL_SINTEGER), ValueBytes(-42), WVARCHAR16).length);
    EXPECT_EQ(12u, Convert(TypeOf(TDW_SQL_SINTEGER), ValueBytes(-42), WVARCHAR32).length);
    // A target that grants less than the text: 22003, nothing written.
    const OvrinTest::SqlOutcome small = ConvertCapped(TypeOf(TDW_SQL_SINTEGER), ValueBytes(12345), VARCHAR, 4);
    EXPECT_EQ("22003 invalid", small.result);
    EXPECT_EQ(0u, small.length);
    // The cap counts bytes: "12" in UTF-16 needs four, so three are too few although the first
    // digit would fit.
    EXPECT_EQ("22003 invalid", ConvertCapped(TypeOf(TDW_SQL_SINTEGER), ValueBytes(12), WVARCHAR16, 3).result);
}

// The source type decides the form as well as the digits: 3e9 is 3e+009 from REAL but 3000000000
// from DOUBLE. Small fixed values are limited by places after the point, so REAL 0.00001234 loses
// its 4 and gives 0.0000123. Whole values may show more than seven digits: 16777217 becomes
// 16777216 when stored as a float, and all eight digits are printed. Negative zero loses its sign.
TEST_F(SqlToSqlNumberTextTest, FloatingValuesWithSevenOrFifteenDigits)
{
    struct Case
    {
        TDWType source;
        double value;
        const char* expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {TDW_SQL_REAL, 0.1, "0.1"},
        {TDW_SQL_DOUBLE, 0.1, "0.1"},
        {TDW_SQL_REAL, 0.00001234, "0.0000123"},
        {TDW_SQL_DOUBLE, 1.0 / 3, "0.333333333333333"},
        {TDW_SQL_REAL, 1.0 / 3, "0.3333333"},
        {TDW_SQL_DOUBLE, 2.0 / 3, "0.666666666666667"},
        {TDW_SQL_REAL, 1e10, "1e+010"},
        {TDW_SQL_REAL, 3e9, "3e+009"},
        {TDW_SQL_DOUBLE, 3e9, "3000000000"},
        {TDW_SQL_FLOAT, 1e15, "1e+015"},
        {TDW_SQL_DOUBLE, 1e100, "1e+100"},
        {TDW_SQL_DOUBLE, 1e-16, "1e-016"},
        {TDW_SQL_DOUBLE, 1e-5, "0.00001"},
        {TDW_SQL_REAL, 1.5e-8, "1.5e-008"},
        {TDW_SQL_REAL, 9.99e-8, "9.99e-008"},
        {TDW_SQL_REAL, 16777217, "16777216"},
        {TDW_SQL_REAL, 1234567.5, "1234568"},
        {TDW_SQL_REAL, 9.9999999, "10"},
        {TDW_SQL_DOUBLE, 123456789.123456789, "123456789.123457"},
        {TDW_SQL_DOUBLE, 2147483647, "2147483647"},
        {TDW_SQL_DOUBLE, DBL_MAX, "1.79769313486232e+308"},
        {TDW_SQL_DOUBLE, -0.0, "0"},
        {TDW_SQL_REAL, -0.0, "0"},
        {TDW_SQL_DOUBLE, std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {TDW_SQL_REAL, inf, "INFINITY"},
        {TDW_SQL_DOUBLE, -inf, "-INFINITY"},
        {TDW_SQL_DOUBLE, -2.5, "-2.5"},
    };
    for (const Case& c : cases)
    {
        // The image must have the width of the source type, so REAL rows are narrowed to a float
        // first. This also brings in the float's rounding, which the expected texts take into
        // account.
        const std::string bytes =
            TDW_SQL_REAL == c.source ? ValueBytes(static_cast<float>(c.value)) : ValueBytes(c.value);
        EXPECT_EQ(c.expected, Text(c.source, bytes)) << c.value;
    }
    // No column-size test.
    EXPECT_EQ("0.3333333", Convert(TypeOf(TDW_SQL_REAL), ValueBytes(1.0f / 3), CHAR3).value);
}

// Only digits after the point may be given up, with a 01S07 warning; if the integral part does not
// fit, the result is 22003. With room for four characters 1234.5 becomes 1234, and with room for
// three it fails. Cutting -0.666... to -0.66 raises the value, so its direction is up.
TEST_F(SqlToSqlNumberTextTest, FloatingTextInATargetGrantingLess)
{
    struct Case
    {
        TDWType source;
        double value;
        SqlType target;
        // In bytes, for wide targets too: 9 bytes hold four whole UTF-16 units, "0.33", and the
        // ninth stays unused; 7 bytes hold three, too few for 1234.
        unsigned int cap;
        std::string expected; // result, then the characters kept (wide targets: their first byte each)
        const char* what;
    };
    const Case cases[] = {
        {TDW_SQL_REAL, 1.0 / 3, VARCHAR, 4, "01S07 down|0.33", "fraction digits cut"},
        {TDW_SQL_DOUBLE, -2.0 / 3, VARCHAR, 5, "01S07 up|-0.66", "negative: rounded up"},
        {TDW_SQL_DOUBLE, 1234.5, VARCHAR, 3, "22003 invalid|", "integral digits do not fit"},
        {TDW_SQL_DOUBLE, 1234.5, VARCHAR, 4, "01S07 down|1234", "the point goes first"},
        {TDW_SQL_REAL, 1e10, VARCHAR, 5, "22003 invalid|", "an exponent form is never cut"},
        {TDW_SQL_DOUBLE, -std::numeric_limits<double>::infinity(), VARCHAR, 8, "22003 invalid|", "nor a word"},
        {TDW_SQL_REAL, 1.0 / 3, WVARCHAR16, 9, "01S07 down|0.33", "whole code units"},
        {TDW_SQL_DOUBLE, 1234.5, WVARCHAR16, 7, "22003 invalid|", "wide integral digits"},
    };
    for (const Case& c : cases)
    {
        const std::string bytes =
            TDW_SQL_REAL == c.source ? ValueBytes(static_cast<float>(c.value)) : ValueBytes(c.value);
        const OvrinTest::SqlOutcome outcome = ConvertCapped(TypeOf(c.source), bytes, c.target, c.cap);
        std::string kept;
        // The wide rows are all UTF-16LE, where the low byte comes first, so taking each second
        // byte yields the ASCII characters. A UTF-32 row would need a step of 4.
        const std::size_t unit = SQL_WVARCHAR == c.target.sqlType ? 2 : 1;
        // Tells the truncation warning 01S07 from the error 22003 by the first character. After an
        // error nothing is collected, so the expected string ends at the bar.
        if (outcome.result[0] == '0')
        {
            for (std::size_t i = 0; i < outcome.value.size(); i += unit)
                kept += outcome.value[i];
        }
        EXPECT_EQ(c.expected, outcome.result + "|" + kept) << c.what;
        if (outcome.result[0] == '0')
        {
            // Formats the value again without a limit to learn its full length. The cast matters,
            // because it selects the float overload with its seven digits over the double one.
            const ApproximateText text = TDW_SQL_REAL == c.source
                                             ? ApproxNumTypesConversion::FormatText(static_cast<float>(c.value))
                                             : ApproxNumTypesConversion::FormatText(c.value);
            // A third from REAL is "0.3333333", nine characters. Cut to four, the narrow target
            // still reports 9, whereas the wide target reports the 8 bytes it holds.
            const std::int64_t expectedLength = SQL_WVARCHAR == c.target.sqlType
                                                    ? static_cast<std::int64_t>(outcome.value.size())
                                                    : static_cast<std::int64_t>(text.length);
            EXPECT_EQ(expectedLength, outcome.convertedLength)
                << c.what << ": narrow keeps the whole length, wide the units kept";
        }
    }
}

TEST_F(SqlToSqlNumberTextTest, ApplicationBuffersGetATerminatedText)
{
    AutoPtr<SqlTypeMetadata> varchar = MakeSqlType(VARCHAR);
    AutoPtr<SqlData> target = MakeTarget(*varchar, 1);
    ApproxNumToCharCvt<double> converter;
    // Calling through this interface selects the conversion whose source is an application buffer
    // and not SQL data.
    ICToSqlConverter& fromC = converter;
    SqlCData source(m_cFactory, SQL_C_DOUBLE);
    std::string storage;
    DescribeSource({SQL_C_DOUBLE, ValueBytes(-0.5)}, source, storage);
    AutoPtr<ConversionResult> result(fromC.Convert(source, *target));
    EXPECT_EQ(nullptr, result.Get());
    // Five bytes are compared, so the terminator after the four characters is part of the check.
    // It is also the difference between the length of 5 and the converted length of 4 below.
    EXPECT_EQ(std::string("-0.5\0", 5), std::string(reinterpret_cast<const char*>(target->GetBuffer()), 5));
    EXPECT_EQ(5u, target->GetLength()) << "the terminator counts in the length";
    EXPECT_EQ(4, target->GetConvertedLength()) << "not in the converted length";
    // The number is still described in the source, so the null flag alone has to decide, and the
    // target that just received a text must turn null.
    source.SetNull(true);
    result.Reset(fromC.Convert(source, *target));
    EXPECT_TRUE(target->IsNull());
}

// The first option acts where the integral part is zero: 0.05 prints as .05 without it. The second
// acts on a value of zero as a whole, turning 0.00 into 0 even when the first is also on, and
// leaves the 0.05 rows unchanged. Trailing zeros of the scale stay in 1.50 and -123.4500, and a
// plain "0" keeps its only digit with both options off.
TEST_F(SqlToSqlNumberTextTest, ExactValuesWithTheirScaleUnderTheOptions)
{
    struct Case
    {
        const char* value;
        bool keepLeadingZero;
        bool truncateZero;
        const char* expected;
    };
    const Case cases[] = {
        {"1.50", false, false, "1.50"},
        {"0.05", false, false, ".05"},
        {"0.05", true, false, "0.05"},
        {"0.05", false, true, ".05"},
        {"0.05", true, true, "0.05"},
        {"0.00", false, false, ".00"},
        {"0.00", true, false, "0.00"},
        {"0.00", false, true, "0"},
        {"0.00", true, true, "0"},
        {"-0.75", false, false, "-.75"},
        {"-0.75", true, false, "-0.75"},
        {"-123.4500", false, false, "-123.4500"},
        {"12345678901234567890.123", false, false, "12345678901234567890.123"},
        {"0", false, false, "0"},
    };
    for (const Case& c : cases)
    {
        // The base class takes just the leading zero option, so the other is added by overriding
        // its query. Being local to the loop, each row gets a flags object of its own.
        struct Flags : OvrinTest::FixedConversionFlags
        {
            Flags(bool in_keep, bool in_truncate) : FixedConversionFlags(in_keep), truncate(in_truncate) {}
            bool ShouldNumericToStringTruncateZero() const override { return truncate; }
            bool truncate;
        } flags(c.keepLeadingZero, c.truncateZero);
        // Associated before the converters of this row are created, since each inner pass asks the
        // factory for a new one.
        m_factory.AssociateConversionFlagsSource(flags);
        for (const SqlType& target : {CHAR3, WVARCHAR16})
        {
            AutoPtr<SqlTypeMetadata> sourceType = MakeSqlType(TypeOf(TDW_SQL_DECIMAL));
            AutoPtr<SqlTypeMetadata> targetType = MakeSqlType(target);
            AutoPtr<SqlData> source = MakeSource(*sourceType, Exact(c.value));
            AutoPtr<SqlData> holder = MakeTarget(*targetType, 1);
            // No text has a negative length, so this mark shows whether the converter touches the
            // field. Exact values leave it alone, unlike the integer and floating conversions
            // above. Setting it first is why this test builds its own target and calls Run.
            holder->SetConvertedLength(-5);
            AutoPtr<ISqlToSqlConverter> converter = m_factory.CreateNewSqlToSqlConverter(*source, *holder, &m_listener);
            const OvrinTest::SqlOutcome outcome = Run(*converter, *source, *holder);
            // The expected text is widened for the UTF-16 target, so one table serves both
            // encodings. CHAR(3) gets the whole text, even the 24 characters of the longest row.
            const std::string expected =
                SQL_CHAR == target.sqlType ? std::string(c.expected) : OvrinTest::Widen(c.expected, ENC_UTF_16LE);
            EXPECT_EQ(expected, outcome.value) << c.value << " " << c.keepLeadingZero << c.truncateZero;
            EXPECT_EQ("", outcome.result) << c.value;
            EXPECT_EQ(-5, outcome.convertedLength) << "left as it was";
        }
    }
}
} // namespace SqlToSqlNumberTextCases
