// NUMERIC and DECIMAL values to every C type that takes them, through the converter and as direct functor calls
// (with a buffer and without): the integer getters' truncation and range results, FLOAT and DOUBLE, BIT, the NUMERIC
// structure, text and wide text with their short-buffer rules and flags, the 68-byte image and the intervals.
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "NumberToCTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CellOutcome;
using OvrinTest::CTarget;
using OvrinTest::ExactValue;
using OvrinTest::ShowCValue;
using OvrinTest::TextOf;
using OvrinTest::ValueBytes;
using OvrinTest::Widened;

class ExactNumericToCTest : public OvrinTest::NumberToCTest
{
protected:
    /// The cell of DECIMAL (or, for every fourth case, NUMERIC: both rows behave alike).
    CellOutcome Exact(TDWType in_cType, const std::string& in_value, const CTarget& in_target = {},
                      IConversionFlagsSource* in_flags = nullptr)
    {
        ++m_cases;
        return 0 == m_cases % 4 ? ConvertRowCell<TDW_SQL_NUMERIC>(in_cType, in_value, in_target, {}, in_flags)
                                : ConvertRowCell<TDW_SQL_DECIMAL>(in_cType, in_value, in_target, {}, in_flags);
    }

    int m_cases = 0;
    OvrinTest::FixedConversionFlags m_allFlags{true};
};

TEST_F(ExactNumericToCTest, IntegerTargetsStoreTheTruncatedIntegralPart)
{
    // clang-format off
    const struct
    {
        std::string value;
        TDWType target;
        std::string stored;
        std::string result;
    } cases[] = {
        {"127.9", TDW_C_STINYINT, "127", "01S07 down"},                 // truncated toward zero
        {"-128.9", TDW_C_STINYINT, "-128", "01S07 up"},                 // a negative value rounds up
        {"128", TDW_C_STINYINT, "0", "22003 large"},                    // the getter's 0 is stored
        {"-129", TDW_C_TINYINT, "0", "22003 small"},                    // ODBC 2 TINYINT is signed
        {"-0.5", TDW_C_UTINYINT, "0", "01S07 up"},                      // the integral part 0 fits unsigned
        {"-1", TDW_C_UTINYINT, "0", "22003 small"},
        {"300", TDW_C_UTINYINT, "44", "22003 large"},                   // the low 8 bits of 300, stored
        {"65535.5", TDW_C_USHORT, "65535", "01S07 down"},
        {"-32768", TDW_C_SHORT, "-32768", ""},
        {"2147483647.99", TDW_C_LONG, "2147483647", "01S07 down"},
        {"4294967296", TDW_C_ULONG, "0", "22003 large"},                // low 32 bits
        {"9223372036854775807.5", TDW_C_SBIGINT, "9223372036854775807", "01S07 down"},
        {"-9223372036854775808", TDW_C_SBIGINT, "-9223372036854775808", ""},
        {"9223372036854775808", TDW_C_SBIGINT, "0", "22003 large"},
        {"18446744073709551615", TDW_C_UBIGINT, "18446744073709551615", ""},
        {"18446744073709551616", TDW_C_UBIGINT, "0", "22003 large"},
        {"123e3", TDW_C_SLONG, "123000", ""},                           // a positive exponent multiplies
        {"1e140", TDW_C_SLONG, "0", "22003 large"},                     // the scaling needs more than 448 bits
        {"1.000", TDW_C_SSHORT, "1", ""},                               // zeros below the point are no fraction
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Exact(c.target, ExactValue(c.value));
        const std::string label = c.value + " to " + std::to_string(c.target);
        OvrinTest::ExpectFixedCell(out, c.stored, ShowCValue(c.target, out.converted.buffer), c.result,
                                   static_cast<long>(out.converted.buffer.size()), label);
    }
}

TEST_F(ExactNumericToCTest, FloatingTargetsRoundToNearest)
{
    // clang-format off
    const struct
    {
        std::string value;
        TDWType target;
        std::string stored;
        std::string result;
    } cases[] = {
        {"0.1", TDW_C_DOUBLE, "0.10000000000000001", ""},
        {"0.1", TDW_C_FLOAT, "0.100000001", ""},
        {"1E39", TDW_C_FLOAT, "0", "22003 large"},                      // beyond the single range: 0.0 stored
        {"-1E39", TDW_C_FLOAT, "0", "22003 small"},
        {"1E-40", TDW_C_FLOAT, "9.9999461e-41", ""},                   // a subnormal single
        {"1E-46", TDW_C_FLOAT, "0", ""},                       // below half the smallest subnormal: its nearest, 0
        {"-1E-201", TDW_C_FLOAT, "-0", ""},                                            // zero of the value's sign
        {"8E-46", TDW_C_FLOAT, "1.40129846e-45", ""},                       // above the half: the smallest subnormal
        {"1E-300", TDW_C_DOUBLE, "1e-300", ""},
        {"1E-46", TDW_C_DOUBLE, "1e-46", ""},
        {"1E309", TDW_C_DOUBLE, "0", "22003 large"},
        {"123456789012345678901234567890", TDW_C_DOUBLE, "1.2345678901234568e+29", ""}, // precision lost silently
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Exact(c.target, ExactValue(c.value));
        OvrinTest::ExpectFixedCell(out, c.stored, ShowCValue(c.target, out.converted.buffer), c.result,
                                   TDW_C_FLOAT == c.target ? 4 : 8, c.value);
    }
}

TEST_F(ExactNumericToCTest, NegativeZeroCountsAsPositive)
{
    const std::string zero = ValueBytes(TDWExactNumericType(std::uint64_t{0}, 0, -1));
    for (TDWType target : {TDW_C_STINYINT, TDW_C_UTINYINT, TDW_C_SLONG, TDW_C_UBIGINT, TDW_C_BIT})
    {
        const CellOutcome out = Exact(target, zero);
        EXPECT_EQ("0", ShowCValue(target, out.converted.buffer)) << target;
        EXPECT_EQ("", out.posts) << target;
    }
    EXPECT_EQ("-0", ShowCValue(TDW_C_FLOAT, Exact(TDW_C_FLOAT, zero).converted.buffer));
    // The structure takes the stored sign.
    EXPECT_EQ("38/0/0/0", OvrinTest::ShowNumericStruct(Exact(TDW_C_NUMERIC, zero).converted.buffer));
}

TEST_F(ExactNumericToCTest, BitFollowsTheExactNumberRule)
{
    // clang-format off
    const struct
    {
        std::string value;
        std::string stored;
        std::string result;
    } cases[] = {
        {"0", "0", ""},
        {"1.000", "1", ""},
        {"0.5", "0", "01S07 down"},    // rounded down like every other fraction of the rule
        {"1.5", "1", "01S07 down"},
        {"-0.5", "<untouched>", "22003 small"},
        {"2", "<untouched>", "22003 large"},
        {"1.9999999999999999999999", "1", "01S07 down"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Exact(TDW_C_BIT, ExactValue(c.value));
        OvrinTest::ExpectFixedCell(out, c.stored, ShowCValue(TDW_C_BIT, out.converted.buffer), c.result, 1, c.value);
    }
}

TEST_F(ExactNumericToCTest, NumericStructureTakesTheTargetPrecisionAndScale)
{
    // clang-format off
    const struct
    {
        std::string value;
        std::optional<short> precision;
        std::optional<short> scale;
        std::string stored; // precision/scale/sign/val (hex)
        std::string result;
    } cases[] = {
        {"123.456", 5, 2, "5/2/1/3039", "01S07 down"},                  // 12345
        {"123.456", 4, 2, "<untouched>", "22003 large"},
        {"-123.456", 5, 2, "5/2/0/3039", "01S07 up"},
        {"0.05", 1, 2, "<untouched>", "22003 large"},                   // a scale of 2 needs two digits
        {"0.05", 2, 2, "2/2/1/5", ""},
        {"12300", 5, -2, "5/-2/1/7b", ""},                              // 123 hundreds
        {"12345", 5, -2, "<untouched>", "22003 large"},                 // integral digits would be dropped
        {"12300.5", 5, -2, "5/-2/1/7b", "01S07 down"},
        {"1.5", std::nullopt, std::nullopt, "38/0/1/1", "01S07 down"},  // the C defaults: precision 38, scale 0
        {"123.45", 200, 2, "127/2/1/3039", ""},                         // precision clamped to 127
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out =
            Exact(TDW_C_NUMERIC, ExactValue(c.value), CTarget{.precision = c.precision, .scale = c.scale});
        OvrinTest::ExpectFixedCell(out, c.stored, OvrinTest::ShowNumericStruct(out.converted.buffer), c.result, 19,
                                   c.value);
    }
}

TEST_F(ExactNumericToCTest, CharText)
{
    // clang-format off
    const struct
    {
        std::string value;
        long capacity;
        bool flags;        // keep-leading-zero and truncate-zero set
        std::string text;  // "<untouched>" when nothing is written
        long length;
        std::string result;
    } cases[] = {
        {"123.45", 10, false, "123.45", 6, ""},
        {"123.45", 7, false, "123.45", 6, ""},
        {"123.45", 6, false, "123.4", 5, "01004"},
        {"123.45", 5, false, "123", 3, "01004"},                        // never ends in the point
        {"123.45", 4, false, "123", 3, "01004"},
        {"123.45", 3, false, "<untouched>", 3, "22003 invalid"},        // the length stays as preset
        {"-123.45", 6, false, "-123", 4, "01004"},
        {"-123.45", 5, false, "-123", 4, "01004"},
        {"-123.45", 4, false, "<untouched>", 4, "22003 invalid"},
        {"0.25", 10, false, ".25", 3, ""},
        {"0.25", 10, true, "0.25", 4, ""},
        {"0.25", 3, false, "0", 1, "01004"},                            // no room for a fraction digit
        {"-0.5", 5, false, "-.5", 3, ""},
        {"-0.5", 4, false, "-.5", 3, ""},                               // the whole text fits: not "0"
        {"-0.5", 3, false, "0", 1, "01004"},
        {"-0.125", 5, false, "-.12", 4, "01004"},
        {"0.00", 10, false, ".00", 3, ""},
        {"0.00", 10, true, "0", 1, ""},                                 // truncate-zero wins
        {"0.00", 2, false, "0", 1, "01004"},
        {"0", 2, false, "0", 1, ""},
        {"123e3", 10, false, "123000", 6, ""},
        {"1.5000", 10, false, "1.5000", 6, ""},                         // the scale's digits stay
        {"-1e2", 5, false, "-100", 4, ""},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out =
            Exact(TDW_C_CHAR, ExactValue(c.value), CTarget{.capacity = c.capacity}, c.flags ? &m_allFlags : nullptr);
        const std::string label = c.value + " in " + std::to_string(c.capacity) + (c.flags ? " with flags" : "");
        EXPECT_EQ(c.text, TextOf(out.converted.buffer)) << label;
        EXPECT_EQ(c.length, out.converted.length) << label;
        EXPECT_EQ(c.result, out.converted.result) << label;
    }
}

TEST_F(ExactNumericToCTest, KeepLeadingZeroAloneKeepsTheZeroBeforeThePoint)
{
    struct KeepOnly : OvrinTest::FixedConversionFlags
    {
        KeepOnly() : FixedConversionFlags(false) {}
        bool ShouldNumericToStringKeepLeadingZero() const override { return true; }
    } keep;
    const CellOutcome zero = Exact(TDW_C_CHAR, ExactValue("0.00"), CTarget{.capacity = 10}, &keep);
    EXPECT_EQ("0.00", TextOf(zero.converted.buffer));
    const CellOutcome cut = Exact(TDW_C_CHAR, ExactValue("0.000"), CTarget{.capacity = 4}, &keep);
    EXPECT_EQ("0.0", TextOf(cut.converted.buffer));
    EXPECT_EQ("01004", cut.converted.result);
}

TEST_F(ExactNumericToCTest, CharWithoutBufferReportsTheMinimumLength)
{
    // clang-format off
    const struct
    {
        std::string value;
        long capacity;
        long length;
        std::string posts;
    } cases[] = {
        {"123.45", 64, 4, ""},              // three digits and the terminator
        {"-123.45", 64, 5, ""},
        {"-0.5", 64, 2, ""},                // the sign of a value between -1 and 1 is not counted
        {"123.45", 3, 3, "22003 invalid"},  // the capacity is still tested
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Exact(TDW_C_CHAR, ExactValue(c.value), CTarget{.capacity = c.capacity});
        EXPECT_EQ(c.length, out.nullLength) << c.value;
        EXPECT_EQ(c.posts, out.nullPosts) << c.value;
    }
}

TEST_F(ExactNumericToCTest, WideTextInEveryUnitAndByteOrder)
{
    // clang-format off
    const struct
    {
        std::string value;
        EncodingType encoding;
        long capacity;
        std::string text;   // the characters written
        long length;
        std::string result;
    } cases[] = {
        {"123.45", ENC_UTF_16LE, 14, "123.45", 12, ""},
        {"123.45", ENC_UTF_16LE, 10, "123", 6, "01004"},                // five characters, cut before the point
        {"123.45", ENC_UTF_16BE, 14, "123.45", 12, ""},
        {"123.45", ENC_UTF_32LE, 28, "123.45", 24, ""},
        {"-123.45", ENC_UTF_32BE, 28, "-123.4", 24, "01004"},           // six characters and the terminator
        {"123.45", ENC_UTF_16LE, 7, "", 7, "22003 invalid"},             // three characters: no room for "123"
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const int unit = CharacterCodeUnitWidth(c.encoding);
        const bool bigEndian = ENC_UTF_16BE == c.encoding || ENC_UTF_32BE == c.encoding;
        const CellOutcome out =
            Exact(TDW_C_WCHAR, ExactValue(c.value), CTarget{.capacity = c.capacity, .encoding = c.encoding});
        const std::string label = c.value + " in " + std::to_string(c.capacity);
        if (c.result.rfind("22003", 0) == 0)
        {
            EXPECT_EQ("<untouched>", TextOf(out.converted.buffer)) << label;
            EXPECT_EQ(c.length, out.converted.length) << label;
            EXPECT_EQ(c.result, out.converted.result) << label;
            continue;
        }
        const std::string bytes = Widened(c.text, unit, bigEndian);
        EXPECT_EQ(bytes, std::string(out.converted.buffer.begin(), out.converted.buffer.begin() + bytes.size()))
            << label;
        EXPECT_EQ(c.length, out.converted.length) << label;
        EXPECT_EQ(c.result, out.converted.result) << label;
        // Without a buffer the text is still made: the same length and result.
        EXPECT_EQ(c.length, out.nullLength) << label;
        EXPECT_EQ(c.result, out.nullPosts) << label;
    }
}

TEST_F(ExactNumericToCTest, BinaryImage)
{
    const std::string value = ExactValue("-123.45");
    const CellOutcome whole = Exact(TDW_C_BINARY, value, CTarget{.capacity = 68});
    EXPECT_EQ(value, std::string(whole.converted.buffer.begin(), whole.converted.buffer.end()));
    EXPECT_EQ(68, whole.converted.length);
    EXPECT_EQ("", whole.converted.result);
    const CellOutcome shortBuffer = Exact(TDW_C_BINARY, value, CTarget{.capacity = 67});
    EXPECT_EQ("<untouched>", ShowCValue(TDW_C_BINARY, shortBuffer.converted.buffer));
    EXPECT_EQ(67, shortBuffer.converted.length);
    EXPECT_EQ("22003 invalid", shortBuffer.converted.result);
    EXPECT_EQ("22003 invalid", shortBuffer.nullPosts);
}

TEST_F(ExactNumericToCTest, SingleFieldIntervals)
{
    // clang-format off
    const struct
    {
        std::string value;
        TDWType target;
        int leading;
        short fraction;
        std::string stored; // type/sign/fields
        std::string result;
    } cases[] = {
        {"99", TDW_C_INTERVAL_DAY, 2, 6, "3/0/99/0/0/0/0", ""},
        {"100", TDW_C_INTERVAL_DAY, 2, 6, "0/0/0/0/0/0/0", "22015 large"},      // type 0 after a failure
        {"-99.5", TDW_C_INTERVAL_DAY, 2, 6, "3/1/99/0/0/0/0", "01S07 up"},
        {"-100", TDW_C_INTERVAL_HOUR, 2, 6, "0/1/0/0/0/0/0", "22015 small"},    // the sign stays
        {"0", TDW_C_INTERVAL_YEAR, 0, 6, "0/0/0/0/0/0/0", "22015 large"},       // a precision of 0 takes nothing
        {"25", TDW_C_INTERVAL_MONTH, 2, 6, "2/0/0/25/0/0/0", ""},               // no carry into years
        {"59.9", TDW_C_INTERVAL_MINUTE, 2, 6, "5/0/0/0/59/0/0", "01S07 down"},
        {"999999999", TDW_C_INTERVAL_YEAR, 9, 6, "1/0/999999999/0/0/0/0", ""},
        {"1000000000", TDW_C_INTERVAL_YEAR, 10, 6, "0/0/0/0/0/0/0", "22015 large"}, // above the field limit
        {"12.3456789", TDW_C_INTERVAL_SECOND, 2, 6, "6/0/0/0/0/12/345678", "01S07 down"},
        {"-12.5", TDW_C_INTERVAL_SECOND, 2, 6, "6/1/0/0/0/12/500000", ""},
        {"-12.3456789", TDW_C_INTERVAL_SECOND, 2, 6, "6/1/0/0/0/12/345678", "01S07 down"}, // down for negatives too
        {"12.5", TDW_C_INTERVAL_SECOND, 2, 0, "6/0/0/0/0/12/0", "01S07 down"},
        {"12", TDW_C_INTERVAL_SECOND, 2, 6, "6/0/0/0/0/12/0", ""},
        // Fractional-seconds precisions outside 0..9 count as the nearest bound.
        {"1.1234567891", TDW_C_INTERVAL_SECOND, 2, 12, "6/0/0/0/0/1/123456789", "01S07 down"},
        {"1.5", TDW_C_INTERVAL_SECOND, 2, -3, "6/0/0/0/0/1/0", "01S07 down"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out =
            Exact(c.target, ExactValue(c.value), CTarget{.precision = c.fraction, .leadingPrecision = c.leading});
        const std::string label = c.value + " to " + std::to_string(c.target);
        OvrinTest::ExpectFixedCell(out, c.stored, OvrinTest::ShowIntervalStruct(out.converted.buffer), c.result, 28,
                                   label);
    }
}

// ODBC has no conversion of an exact number into a multi-field interval: 07006 for every value, 0 included.
TEST_F(ExactNumericToCTest, MultiFieldIntervalsRefuseEveryValue)
{
    for (TDWType target : {TDW_C_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_YEAR_TO_MONTH,
                           TDW_C_INTERVAL_MINUTE_TO_SECOND})
    {
        for (const char* value : {"1", "0", "-2.5"})
        {
            const CellOutcome out = Exact(target, ExactValue(value));
            EXPECT_EQ("<untouched>", OvrinTest::ShowIntervalStruct(out.converted.buffer)) << target << " " << value;
            EXPECT_EQ(28, out.converted.length) << target << " " << value;
            EXPECT_EQ("07006", out.converted.result) << target << " " << value;
        }
    }
}

TEST_F(ExactNumericToCTest, NullSourceIsACallerError)
{
    SqlToCFunctor<TDW_SQL_DECIMAL, TDW_C_SLONG> functor;
    OvrinTest::RecordingConversionListener listener;
    long length = 4;
    std::int32_t target = 0;
    const OvrinTest::ThrownError error = OvrinTest::Thrown([&] { functor(nullptr, 0, &target, length, listener); });
    EXPECT_EQ("runtime_error", error.type);
    EXPECT_NE(std::string::npos, error.key.find("in_source")) << error.key;
}
} // namespace
