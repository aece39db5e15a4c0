// REAL, FLOAT and DOUBLE values to every C type that takes them, through the converter and as direct functor calls
// (with a buffer and without): exact range tests on the whole part, BIT, FLOAT narrowing, the NUMERIC
// structure from the 9- or 17-digit value, the text with its capacity sweeps in CHAR and every wide unit and byte
// order, the binary images and the intervals; NaN refused where a number is needed.
#include "TypedDataWrapper/ConversionFunctors/ApproxNumTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"

#include "NumberToCTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CellOutcome;
using OvrinTest::CTarget;
using OvrinTest::ShowCValue;
using OvrinTest::TextOf;
using OvrinTest::ValueBytes;

// Both serve every source type: Bytes() narrows them to float for REAL, where infinity stays
// infinity and NaN stays NaN.
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NAN_VALUE = std::numeric_limits<double>::quiet_NaN();

/// A source value: a double for FLOAT and DOUBLE, a float for REAL.
struct Floating
{
    // Selects the width of the bytes in Bytes() and the functor in Approximate(). The tables spell
    // FLOAT sources out in braces, since Double() and Real() cover the other two types.
    TDWType source;
    // Held as a double for REAL too and narrowed only when the bytes are made, so a case may name
    // a number that no single holds: Real(16777217) reaches the converter as 16777216.
    double value;

    std::string Bytes() const
    {
        // The cast rounds to the nearest single, so Real(0.1) supplies four bytes that widen to
        // 0.10000000149011612 and not to 0.1.
        return TDW_SQL_REAL == source ? ValueBytes(static_cast<float>(value)) : ValueBytes(value);
    }
    std::string Label() const
    {
        // The longest label is a type word, a space and at most 24 characters of number (sign, 17
        // digits, point, three-digit exponent), well inside 64. The number shown is the double
        // before any narrowing to REAL, and FLOAT sources are labelled DOUBLE.
        char text[64];
        std::snprintf(text, sizeof text, "%s %.17g", TDW_SQL_REAL == source ? "REAL" : "DOUBLE", value);
        return text;
    }
};

Floating Double(double in_value)
{
    return {TDW_SQL_DOUBLE, in_value};
}

Floating Real(double in_value)
{
    return {TDW_SQL_REAL, in_value};
}

/// The characters of a wide target in code units of in_unit bytes (the character in the first byte, or the last for
/// big-endian units), up to the zero unit; "<untouched>" when the first unit still holds the buffer's fill.
std::string WideText(const std::vector<unsigned char>& in_bytes, int in_unit, bool in_bigEndian)
{
    // Looks at both ends of the first unit, because a written ASCII character or terminator has a
    // zero byte at one end or the other in either byte order and so cannot pass for the fill. A
    // buffer that is not empty must hold at least one whole unit, or the second index runs past
    // its end.
    if (!in_bytes.empty() && OvrinTest::GuardedBuffer::FILL == in_bytes[0] &&
        OvrinTest::GuardedBuffer::FILL == in_bytes[static_cast<std::size_t>(in_unit) - 1])
        return "<untouched>";
    std::string text;
    // Stops before an incomplete last unit, which the capacity sweep produces with byte counts
    // such as 7 for two-byte units.
    for (std::size_t at = 0; at + static_cast<std::size_t>(in_unit) <= in_bytes.size(); at += in_unit)
    {
        // Reads one byte per unit, which is enough for the ASCII texts of numbers. The other bytes
        // of the unit are not compared.
        const char c = static_cast<char>(in_bytes[at + (in_bigEndian ? in_unit - 1 : 0)]);
        if ('\0' == c)
            break;
        text += c;
    }
    return text;
}

class ApproximateToCTest : public OvrinTest::NumberToCTest
{
protected:
    // Turns the source type, known only at run time in the tables, into the template argument that
    // ConvertRowCell needs. Each case instantiates its own conversion, so a new source type needs
    // a case here; without one it would be run as DOUBLE.
    CellOutcome Approximate(const Floating& in_value, TDWType in_cType, const CTarget& in_target = {})
    {
        switch (in_value.source)
        {
        case TDW_SQL_REAL:
            return ConvertRowCell<TDW_SQL_REAL>(in_cType, in_value.Bytes(), in_target);
        case TDW_SQL_FLOAT:
            return ConvertRowCell<TDW_SQL_FLOAT>(in_cType, in_value.Bytes(), in_target);
        default:
            return ConvertRowCell<TDW_SQL_DOUBLE>(in_cType, in_value.Bytes(), in_target);
        }
    }
};

// The edge cases sit where a limit is not representable in the source type. INT64_MAX turned into
// a double rounds up to 2^63, so a test of "value <= maximum" made in double would let 2^63
// through, although it does not fit. The same happens with a single at 2^31, where the nearest
// lower value is 2147483520.
TEST_F(ApproximateToCTest, IntegerTargetsTestTheWholePart)
{
    // clang-format off
    const struct
    {
        Floating value;
        TDWType target;
        // What ShowCValue must print for the target buffer; a refused value has to leave the fill
        // in place.
        std::string stored;
        // SQLSTATE and direction of the expected post, empty for an exact conversion. Cutting goes
        // towards zero, so 2.7 to 2 is "down" and -2.7 to -2 is "up"; for 22003 the word tells
        // which end of the range was passed.
        std::string result;
    } cases[] = {
        {Double(2147483647.5), TDW_C_SLONG, "2147483647", "01S07 down"},          // the whole part fits: truncated
        {Double(2147483647.9999998), TDW_C_SLONG, "2147483647", "01S07 down"},    // the double below 2^31
        {Double(2147483648.0), TDW_C_SLONG, "<untouched>", "22003 large"},        // a whole part beyond the maximum
        {Double(2147483647.0), TDW_C_SLONG, "2147483647", ""},
        {Double(-2147483648.5), TDW_C_SLONG, "-2147483648", "01S07 up"},
        {Double(-2147483649.0), TDW_C_SLONG, "<untouched>", "22003 small"},
        {Double(-2147483648.0), TDW_C_LONG, "-2147483648", ""},
        {Double(9223372036854775808.0), TDW_C_SBIGINT, "<untouched>", "22003 large"}, // 2^63
        {Double(9223372036854774784.0), TDW_C_SBIGINT, "9223372036854774784", ""},    // the double below it
        {Double(18446744073709551616.0), TDW_C_UBIGINT, "<untouched>", "22003 large"},
        {Double(9223372036854775808.0), TDW_C_UBIGINT, "9223372036854775808", ""},    // as unsigned
        {Real(2147483648.0), TDW_C_SLONG, "<untouched>", "22003 large"},              // REAL 2^31
        {Real(2147483648.0), TDW_C_LONG, "<untouched>", "22003 large"},
        {Real(2147483520.0), TDW_C_SLONG, "2147483520", ""},                          // the single below 2^31
        {Real(4294967296.0), TDW_C_ULONG, "<untouched>", "22003 large"},
        {Double(2.7), TDW_C_SSHORT, "2", "01S07 down"},
        {Double(-2.7), TDW_C_SSHORT, "-2", "01S07 up"},
        {Double(-0.0), TDW_C_SSHORT, "0", ""},
        {Double(-0.5), TDW_C_USHORT, "0", "01S07 up"},                                // below 0, but its whole part is 0
        {Double(-1.0), TDW_C_USHORT, "<untouched>", "22003 small"},
        {Double(-0.5), TDW_C_SHORT, "0", "01S07 up"},
        {Double(127.5), TDW_C_STINYINT, "127", "01S07 down"},
        {Double(128.0), TDW_C_STINYINT, "<untouched>", "22003 large"},
        {Double(-128.5), TDW_C_TINYINT, "-128", "01S07 up"},
        {Double(-129.0), TDW_C_TINYINT, "<untouched>", "22003 small"},
        {Real(254.75), TDW_C_UTINYINT, "254", "01S07 down"},
        {Real(255.5), TDW_C_UTINYINT, "255", "01S07 down"},
        {Double(255.5), TDW_C_UTINYINT, "255", "01S07 down"},
        {Real(256.0), TDW_C_UTINYINT, "<untouched>", "22003 large"},
        {Double(65535.99), TDW_C_USHORT, "65535", "01S07 down"},
        {Double(INF), TDW_C_UTINYINT, "<untouched>", "22003 large"},
        {Double(-INF), TDW_C_SBIGINT, "<untouched>", "22003 small"},
        {Double(NAN_VALUE), TDW_C_SLONG, "<untouched>", "22003 invalid"},             // no number: refused
        {Real(NAN_VALUE), TDW_C_UBIGINT, "<untouched>", "22003 invalid"},
        {{TDW_SQL_FLOAT, 65535.0}, TDW_C_USHORT, "65535", ""},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Approximate(c.value, c.target);
        const std::string label = c.value.Label() + " to " + std::to_string(c.target);
        // The expected length comes from the buffer itself, because the integer targets in this
        // table differ in width.
        OvrinTest::ExpectFixedCell(out, c.stored, ShowCValue(c.target, out.converted.buffer), c.result,
                                   static_cast<long>(out.converted.buffer.size()), label);
    }
}

// BIT is stricter below zero than the integer targets: -0.5 is refused here, while an unsigned
// short takes it as 0 with 01S07. Above, everything under 2 is cut to 0 or 1. For FLOAT only a
// finite value that overflows is an error; infinity and NaN pass through, and 1e-50 becomes a zero
// of the same sign without a post.
TEST_F(ApproximateToCTest, BitFloatAndDouble)
{
    // clang-format off
    const struct
    {
        Floating value;
        TDWType target;
        // For FLOAT nine significant digits are shown and for DOUBLE seventeen, enough to tell
        // neighbouring values apart.
        std::string stored;
        std::string result;
    } cases[] = {
        {Double(0.0), TDW_C_BIT, "0", ""},
        {Double(-0.0), TDW_C_BIT, "0", ""},
        {Real(1.0), TDW_C_BIT, "1", ""},
        {Double(0.5), TDW_C_BIT, "0", "01S07 down"},
        {Double(1.5), TDW_C_BIT, "1", "01S07 down"},
        {Double(2.0), TDW_C_BIT, "<untouched>", "22003 large"},
        {Double(-0.5), TDW_C_BIT, "<untouched>", "22003 small"},
        {Double(NAN_VALUE), TDW_C_BIT, "<untouched>", "22003 invalid"},             // not 1 with 01S07
        {Double(1e300), TDW_C_FLOAT, "inf", "22003 large"},                         // stored, then refused
        {Double(-1e300), TDW_C_FLOAT, "-inf", "22003 small"},
        {Double(3.4028234663852886e38), TDW_C_FLOAT, "3.40282347e+38", ""},
        {Double(1e-50), TDW_C_FLOAT, "0", ""},
        {Double(-1e-50), TDW_C_FLOAT, "-0", ""},
        {Double(NAN_VALUE), TDW_C_FLOAT, "nan", ""},
        {Double(INF), TDW_C_FLOAT, "inf", ""},                                      // a single holds it
        {Double(-INF), TDW_C_FLOAT, "-inf", ""},
        {{TDW_SQL_FLOAT, 0.1}, TDW_C_FLOAT, "0.100000001", ""},
        {Real(INF), TDW_C_FLOAT, "inf", ""},
        {Real(INF), TDW_C_DOUBLE, "inf", ""},
        {Real(0.1), TDW_C_DOUBLE, "0.10000000149011612", ""},                      // widened exactly
        {Double(-INF), TDW_C_DOUBLE, "-inf", ""},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Approximate(c.value, c.target);
        const std::string label = c.value.Label() + " to " + std::to_string(c.target);
        // The last number is the width of the target in bytes: 1 for BIT, 4 for FLOAT and 8 for
        // DOUBLE.
        OvrinTest::ExpectFixedCell(out, c.stored, ShowCValue(c.target, out.converted.buffer), c.result,
                                   TDW_C_BIT == c.target     ? 1
                                   : TDW_C_FLOAT == c.target ? 4
                                                             : 8,
                                   label);
    }
}

// The value first becomes a decimal of 17 digits (9 for REAL) and is then cut, not rounded, at the
// scale. DOUBLE 123.45 gives 123.45000000000000, hence 12345 or hex 3039 with nothing lost; REAL
// 123.45 gives 123.449997, hence 12344 or hex 3038 with 01S07. At scale 0, 1e38 just fits because
// its 17-digit form starts with 9 and needs 38 digits, while 1e39 needs more.
TEST_F(ApproximateToCTest, NumericStructureFromTheRoundedDecimal)
{
    // clang-format off
    const struct
    {
        Floating value;
        // Number of decimal places kept: with scale 2, the decimal 0.29999999999999999 is stored
        // as 29, hex 1d.
        short scale;
        // Precision, scale, sign and the scaled whole number in hex. The sign is 1 for positive
        // and 0 for negative values; negative zero is expected as positive.
        std::string stored;
        std::string result;
    } cases[] = {
        {Double(0.1), 2, "38/2/1/a", "01S07 down"},             // 0.10000000000000001 cut at the scale
        {Double(123.45), 2, "38/2/1/3039", ""},                 // 123.45000000000000
        {Real(123.45), 2, "38/2/1/3038", "01S07 down"},         // 123.449997
        {Double(0.3), 2, "38/2/1/1d", "01S07 down"},            // 0.29999999999999999
        {Double(1.5), 0, "38/0/1/1", "01S07 down"},
        {Double(-1.5), 0, "38/0/0/1", "01S07 up"},
        {Double(-0.0), 0, "38/0/1/0", ""},
        {Double(1e38), 0, "38/0/1/4b3b4ca85a86c40d9df6c6b442c00000", ""}, // 99999999999999998 and 21 zeros
        {Double(1e39), 0, "<untouched>", "22003 large"},
        {Double(-1e39), 0, "<untouched>", "22003 small"},
        {Double(INF), 0, "<untouched>", "22003 large"},
        {Real(-INF), 0, "<untouched>", "22003 small"},
        {Double(NAN_VALUE), 0, "<untouched>", "22003 large"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Approximate(c.value, TDW_C_NUMERIC, CTarget{.scale = c.scale});
        // 19 bytes are one each for precision, scale and sign and 16 for the number. NaN is
        // expected as "22003 large" here, unlike the "invalid" of the integer and BIT targets.
        OvrinTest::ExpectFixedCell(out, c.stored, OvrinTest::ShowNumericStruct(out.converted.buffer), c.result, 19,
                                   c.value.Label());
    }
}

TEST_F(ApproximateToCTest, BinaryImages)
{
    // 1.0 is 3FF0000000000000 as a double, so the expected image starts with its low-order bytes.
    // Eight bytes are an exact fit, as a binary image has no terminator.
    const CellOutcome image = Approximate(Double(1.0), TDW_C_BINARY, CTarget{.capacity = 8});
    EXPECT_EQ("000000000000F03F", OvrinTest::Hex(image.converted.buffer));
    EXPECT_EQ(8, image.converted.length);
    // One byte short is refused as a whole, since part of a floating-point image means nothing.
    // The length stays at the 7 that was passed in and does not report the 8 bytes needed.
    const CellOutcome tooShort = Approximate(Double(1.0), TDW_C_BINARY, CTarget{.capacity = 7});
    EXPECT_EQ("<untouched>", ShowCValue(TDW_C_BINARY, tooShort.converted.buffer));
    EXPECT_EQ(7, tooShort.converted.length);
    EXPECT_EQ("22003 invalid", tooShort.converted.result);
    // The capacity is tested even when there is no buffer, in contrast to the text targets, which
    // post nothing then.
    EXPECT_EQ("22003 invalid", tooShort.nullPosts);
    // A REAL image takes four bytes; the two spare ones must still hold the fill AB, which shows
    // that nothing is padded or written past the image.
    const CellOutcome single = Approximate(Real(1.0), TDW_C_BINARY, CTarget{.capacity = 6});
    EXPECT_EQ("0000803FABAB", OvrinTest::Hex(single.converted.buffer));
    EXPECT_EQ(4, single.converted.length);
}

/// The texts of the values, 15 significant digits for FLOAT and DOUBLE and 7 for REAL, three-digit exponents.
struct TextCase
{
    Floating value;
    // The form changes with the digits available. 1e-15 still fits 15 decimal places, but 1e-16
    // needs an exponent; for REAL the same step lies between 1e-7 and 9.9e-8. Rounding comes
    // first: 999999999999999.9 rounds to a 16-digit whole part and so turns into 1e+015.
    std::string text;
};

// clang-format off
const TextCase TEXTS[] = {
    {Double(0.1), "0.1"},
    {Double(1.0 / 3), "0.333333333333333"},
    {Double(2.0 / 3), "0.666666666666667"},
    {Double(-1.5), "-1.5"},
    {Double(100), "100"},
    {Double(-0.0), "0"},
    {Double(123456.7890123456), "123456.789012346"},
    {Double(0.9999999999999999), "1"},                       // the fraction rounds up into the integral part
    {Double(1e-15), "0.000000000000001"},
    {Double(1e-16), "1e-016"},
    {Double(3000000000), "3000000000"},
    {Double(3000000000.5), "3000000000.5"},
    {Double(999999999999999.9), "1e+015"},
    {Double(123456789012345678.0), "1.23456789012346e+017"},
    {Double(DBL_MAX), "1.79769313486232e+308"},
    {Double(4.9406564584124654e-324), "4.94065645841247e-324"},
    {Double(123.456), "123.456"},
    {Double(-123.456), "-123.456"},
    {Double(1e20), "1e+020"},
    {{TDW_SQL_FLOAT, 1.5}, "1.5"},
    {Real(0.1), "0.1"},
    {Real(16777217), "16777216"},
    {Real(1234567.5), "1234568"},
    {Real(3e9), "3e+009"},
    {Real(9.9e-8), "9.9e-008"},
    {Real(1e-7), "0.0000001"},
    {Real(FLT_MAX), "3.402823e+038"},
    {Double(NAN_VALUE), "NaN"},
    {Double(INF), "INFINITY"},
    {Real(-INF), "-INFINITY"},
};
// clang-format on

/// What a buffer of the capacity (characters before the terminator: in_room) holds of the text: everything, a cut
/// that keeps the integral part (01S07 by sign), or nothing (22003). Special words and exponent forms are never cut.
struct Fitted
{
    std::string text;
    std::string result;
};

// Computes the expectation for both capacity sweeps, so a change here changes what every swept
// case demands. For "123.456" a room of 6 gives "123.45", 4 gives "123.", 3 gives "123", and 2
// gives nothing.
Fitted Fit(const std::string& in_text, long in_room)
{
    // An 'e' marks the exponent forms, and 'N' occurs in NaN, INFINITY and -INFINITY. Cutting one
    // of these would leave a different number or word: "1e+020" cut to one character would read as
    // 1.
    const bool indivisible = std::string::npos != in_text.find('e') || std::string::npos != in_text.find('N');
    const std::size_t point = in_text.find('.');
    // The number of characters that must fit. It counts a minus sign, so "-123.456" needs 4, and a
    // text without a point must fit completely.
    const long integral =
        indivisible || std::string::npos == point ? static_cast<long>(in_text.size()) : static_cast<long>(point);
    // Must come before the cut below: it also catches a negative room, which would otherwise turn
    // into a huge count when cast to size_t.
    if (integral > in_room)
        return {"<untouched>", "22003 invalid"};
    if (static_cast<long>(in_text.size()) <= in_room)
        return {in_text, ""};
    // Reached only with a point in the text and a room from the integral part up to one less than
    // the whole. Dropping fraction digits moves a negative value up and a positive one down.
    return {in_text.substr(0, static_cast<std::size_t>(in_room)), '-' == in_text[0] ? "01S07 up" : "01S07 down"};
}

TEST_F(ApproximateToCTest, CharTextAtEveryCapacity)
{
    for (const TextCase& c : TEXTS)
    {
        const long length = static_cast<long>(c.text.size());
        // Runs from no room at all past the exact fit at length + 1, so that both sides of every
        // limit are met.
        for (long capacity = 0; capacity <= length + 2; ++capacity)
        {
            const CellOutcome out = Approximate(c.value, TDW_C_CHAR, CTarget{.capacity = capacity});
            // One byte goes to the terminator. Capacity 0 gives a room of -1, which Fit refuses
            // for every text.
            const Fitted expected = Fit(c.text, capacity - 1);
            const std::string label = c.value.Label() + " in " + std::to_string(capacity);
            // With capacity 0 there is no byte to read back, so the expected word is supplied
            // directly.
            EXPECT_EQ(expected.text, 0 == capacity ? std::string("<untouched>") : TextOf(out.converted.buffer))
                << label;
            EXPECT_EQ(expected.result, out.converted.result) << label;
            // CHAR reports the length of the uncut text even when it is cut or refused, so a
            // caller can size a second attempt from it. The wide targets differ.
            EXPECT_EQ(length, out.converted.length) << label << ": the whole text's length";
            EXPECT_EQ(length, out.nullLength) << label;
            EXPECT_EQ("", out.nullPosts) << label << ": nothing posted without a buffer";
        }
    }
}

TEST_F(ApproximateToCTest, WideTextAtEveryCapacity)
{
    for (EncodingType encoding : {ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE, ENC_UTF_32BE})
    {
        const int unit = CharacterCodeUnitWidth(encoding);
        const bool bigEndian = ENC_UTF_16BE == encoding || ENC_UTF_32BE == encoding;
        for (const TextCase& c : TEXTS)
        {
            const long length = static_cast<long>(c.text.size());
            // Counts in bytes and not in units, so capacities that end inside a unit are covered
            // too.
            for (long capacity = 0; capacity <= (length + 2) * unit; ++capacity)
            {
                const CellOutcome out =
                    Approximate(c.value, TDW_C_WCHAR, CTarget{.capacity = capacity, .encoding = encoding});
                // Whole units left after the terminator: 7 bytes of UTF-16 give (7 - 2) / 2 = 2
                // characters. Integer division rounds towards zero, so 1 byte would give -1 / 2 =
                // 0; the correction makes it -1, meaning not even the terminator fits.
                const Fitted expected = Fit(c.text, (capacity - unit) / unit - (capacity < unit ? 1 : 0));
                const std::string label =
                    c.value.Label() + " in " + std::to_string(capacity) + " bytes of " + std::to_string(encoding);
                // Below one unit WideText may not be called, as it reads the last byte of the
                // first unit.
                EXPECT_EQ(expected.text, capacity < unit ? std::string("<untouched>")
                                                         : WideText(out.converted.buffer, unit, bigEndian))
                    << label;
                EXPECT_EQ(expected.result, out.converted.result) << label;
                // Wide targets report what was written when the text is cut, but the whole length
                // when it is refused. "123.456" in UTF-16 gives 10 bytes for a capacity of 12
                // ("123.4") and 14 for a capacity of 7.
                const long written = "<untouched>" == expected.text ? length : static_cast<long>(expected.text.size());
                EXPECT_EQ(written * unit, out.converted.length) << label << ": the bytes written";
                EXPECT_EQ(length * unit, out.nullLength) << label << ": the whole text without a buffer";
                EXPECT_EQ("", out.nullPosts) << label;
            }
        }
    }
}

// Spells out texts, lengths and posts by hand, so these limits are pinned without the help of Fit.
TEST_F(ApproximateToCTest, TextExamplesAtTheirCapacities)
{
    // clang-format off
    const struct
    {
        Floating value;
        TDWType target;
        EncodingType encoding;
        // In bytes and including the terminator, for the wide targets too: "1.5" in UTF-32 needs 4
        // units, which is 16.
        long capacity;
        std::string text;
        // In bytes without the terminator. In the cut cases CHAR expects the full 7 for "123.45",
        // while WCHAR expects 10 for "123.4".
        long length;
        std::string result;
    } cases[] = {
        {Double(123.456), TDW_C_CHAR, ENC_INVALID, 8, "123.456", 7, ""},
        {Double(123.456), TDW_C_CHAR, ENC_INVALID, 7, "123.45", 7, "01S07 down"},   // the whole length reported
        {Double(123.456), TDW_C_CHAR, ENC_INVALID, 5, "123.", 7, "01S07 down"},
        {Double(123.456), TDW_C_CHAR, ENC_INVALID, 4, "123", 7, "01S07 down"},
        {Double(123.456), TDW_C_CHAR, ENC_INVALID, 3, "<untouched>", 7, "22003 invalid"},
        {Double(-123.456), TDW_C_CHAR, ENC_INVALID, 5, "-123", 8, "01S07 up"},
        {Double(-123.456), TDW_C_CHAR, ENC_INVALID, 4, "<untouched>", 8, "22003 invalid"},
        {Double(3000000000), TDW_C_CHAR, ENC_INVALID, 10, "<untouched>", 10, "22003 invalid"},
        {Double(1e20), TDW_C_CHAR, ENC_INVALID, 4, "<untouched>", 6, "22003 invalid"},   // an exponent is never cut
        {Double(1e20), TDW_C_CHAR, ENC_INVALID, 7, "1e+020", 6, ""},
        {Double(NAN_VALUE), TDW_C_CHAR, ENC_INVALID, 3, "<untouched>", 3, "22003 invalid"},
        {Double(INF), TDW_C_CHAR, ENC_INVALID, 9, "INFINITY", 8, ""},
        {Double(-INF), TDW_C_CHAR, ENC_INVALID, 9, "<untouched>", 9, "22003 invalid"},
        {Double(123.456), TDW_C_WCHAR, ENC_UTF_16LE, 16, "123.456", 14, ""},
        {Double(123.456), TDW_C_WCHAR, ENC_UTF_16LE, 12, "123.4", 10, "01S07 down"}, // the bytes written
        {Double(123.456), TDW_C_WCHAR, ENC_UTF_16LE, 8, "123", 6, "01S07 down"},
        {Double(123.456), TDW_C_WCHAR, ENC_UTF_16LE, 7, "<untouched>", 14, "22003 invalid"},
        {Double(1.5), TDW_C_WCHAR, ENC_UTF_32BE, 16, "1.5", 12, ""},
        {Double(1e20), TDW_C_WCHAR, ENC_UTF_16LE, 10, "<untouched>", 12, "22003 invalid"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out = Approximate(c.value, c.target, CTarget{.capacity = c.capacity, .encoding = c.encoding});
        const std::string label = c.value.Label() + " in " + std::to_string(c.capacity);
        // CHAR cases carry ENC_INVALID, which has no code unit to ask for, so their width is given
        // as 1.
        const int unit = TDW_C_CHAR == c.target ? 1 : CharacterCodeUnitWidth(c.encoding);
        const bool bigEndian = ENC_UTF_32BE == c.encoding || ENC_UTF_16BE == c.encoding;
        EXPECT_EQ(c.text, TDW_C_CHAR == c.target ? TextOf(out.converted.buffer)
                                                 : WideText(out.converted.buffer, unit, bigEndian))
            << label;
        EXPECT_EQ(c.length, out.converted.length) << label;
        EXPECT_EQ(c.result, out.converted.result) << label;
    }
}

// A negative capacity, the most negative one too, is no room: nothing is written, 22003 is posted.
TEST_F(ApproximateToCTest, TextTakesANegativeCapacityAsNone)
{
    AutoPtr<SqlTypeMetadata> source = m_sqlFactory.CreateNewSqlTypeMetadata(SQL_DOUBLE);
    AutoPtr<SqlCTypeMetadata> wide = m_cFactory.CreateNewSqlCTypeMetadata(SQL_C_WCHAR);
    // Set before the build context is made, so that the functor finds UTF-16LE whenever it reads
    // the metadata.
    wide->SetEncoding(ENC_UTF_16LE);
    const SqlToCFunctor<TDW_SQL_DOUBLE, TDW_C_WCHAR> toWide(SqlToCBuildContext(*source, *wide, nullptr));
    const SqlToCFunctor<TDW_SQL_DOUBLE, TDW_C_CHAR> toChar;
    // LONG_MIN is the hard case: taking the terminator off it before testing the sign would
    // overflow a signed long, which is undefined behaviour.
    for (const long capacity : {-16L, -1L, LONG_MIN})
    {
        for (const bool isWide : {false, true})
        {
            const double value = 1.5;
            // Large enough for "1.5" and its terminator in both targets (4 and 8 bytes), so a
            // refusal can come only from the capacity passed.
            unsigned char buffer[16];
            std::memset(buffer, 0xAB, sizeof buffer);
            // The functor takes the capacity and returns the length through the same variable, so
            // each call starts with a fresh one.
            long length = capacity;
            OvrinTest::RecordingConversionListener listener;
            if (isWide)
                toWide(&value, 8, buffer, length, listener);
            else
                toChar(&value, 8, buffer, length, listener);
            const std::string label = (isWide ? "WCHAR " : "CHAR ") + std::to_string(capacity);
            EXPECT_EQ("22003 invalid", listener.Joined()) << label;
            // Compares all 16 bytes by explicit size, so a stray zero byte would not end the
            // comparison early.
            EXPECT_EQ(std::string(16, '\xAB'), std::string(reinterpret_cast<char*>(buffer), sizeof buffer)) << label;
        }
    }
}

// The sign is stored apart from the fields, so the tests work on the magnitude: -7.9 is cut "down"
// to 7 and -100 is too "large". Unlike the integer targets, the whole part alone does not decide:
// 999999999.5 is refused for nine digits. REAL 999999936 is the single just below 1e9, the largest
// that fits.
TEST_F(ApproximateToCTest, SingleFieldIntervals)
{
    // clang-format off
    const struct
    {
        Floating value;
        TDWType target;
        // Digits allowed in the leading field: 2 admits 99 but not 100. With 0 even a value cut to
        // zero is refused, and 10 does not admit 1e9.
        int leading;
        // Digits kept of the seconds fraction, which is stored as a count of that decimal unit:
        // 2.25 with 2 digits stores 25, and 1.5 with 6 stores 500000. What lies beyond them gives
        // 01S07, as for 1.1, whose nearest double and single both lie slightly above it.
        short fraction;
        std::string stored; // type/sign/fields
        std::string result;
    } cases[] = {
        {Double(5.0), TDW_C_INTERVAL_DAY, 2, 6, "3/0/5/0/0/0/0", ""},
        {Double(-5.0), TDW_C_INTERVAL_DAY, 2, 6, "3/1/5/0/0/0/0", ""},
        {Double(99.0), TDW_C_INTERVAL_HOUR, 2, 6, "4/0/0/99/0/0/0", ""},
        {Double(100.0), TDW_C_INTERVAL_HOUR, 2, 6, "4/0/0/0/0/0/0", "22015 large"},   // type and sign stand
        {Double(-100.0), TDW_C_INTERVAL_HOUR, 2, 6, "4/1/0/0/0/0/0", "22015 large"},  // the magnitude is too large
        {Double(7.9), TDW_C_INTERVAL_MINUTE, 2, 6, "5/0/0/0/7/0/0", "01S07 down"},
        {Double(-7.9), TDW_C_INTERVAL_MINUTE, 2, 6, "5/1/0/0/7/0/0", "01S07 down"},
        {Double(0.4), TDW_C_INTERVAL_YEAR, 2, 6, "1/0/0/0/0/0/0", "01S07 down"},
        {Double(0.4), TDW_C_INTERVAL_YEAR, 0, 6, "1/0/0/0/0/0/0", "22015 large"},
        {Double(-0.0), TDW_C_INTERVAL_MONTH, 2, 6, "2/0/0/0/0/0/0", ""},
        {Double(999999999.0), TDW_C_INTERVAL_DAY, 9, 6, "3/0/999999999/0/0/0/0", ""},
        {Double(999999999.5), TDW_C_INTERVAL_DAY, 9, 6, "3/0/0/0/0/0/0", "22015 large"},
        {Double(INF), TDW_C_INTERVAL_DAY, 9, 6, "3/0/0/0/0/0/0", "22015 large"},
        {Double(-INF), TDW_C_INTERVAL_DAY, 9, 6, "3/1/0/0/0/0/0", "22015 large"},
        {Real(1e9), TDW_C_INTERVAL_DAY, 10, 6, "3/0/0/0/0/0/0", "22015 large"},
        {Real(999999936.0), TDW_C_INTERVAL_DAY, 9, 6, "3/0/999999936/0/0/0/0", ""},
        {Double(1.5), TDW_C_INTERVAL_SECOND, 2, 6, "6/0/0/0/0/1/500000", ""},
        {Double(1.5), TDW_C_INTERVAL_SECOND, 2, 0, "6/0/0/0/0/1/0", "01S07 down"},
        {Double(1.1), TDW_C_INTERVAL_SECOND, 2, 6, "6/0/0/0/0/1/100000", "01S07 down"}, // binary 1.1 is above
        {Double(-2.25), TDW_C_INTERVAL_SECOND, 2, 2, "6/1/0/0/0/2/25", ""},
        {Real(1.1), TDW_C_INTERVAL_SECOND, 2, 6, "6/0/0/0/0/1/100000", "01S07 down"},
        // No number: refused and nothing written.
        {Double(NAN_VALUE), TDW_C_INTERVAL_DAY, 9, 6, "<untouched>", "22015 invalid"},
        {Real(NAN_VALUE), TDW_C_INTERVAL_SECOND, 9, 6, "<untouched>", "22015 invalid"},
        // Fractional-seconds precisions outside 0..9 count as the nearest bound.
        {Double(1.5), TDW_C_INTERVAL_SECOND, 2, 12, "6/0/0/0/0/1/500000000", ""},
        {Double(1.5), TDW_C_INTERVAL_SECOND, 2, -3, "6/0/0/0/0/1/0", "01S07 down"},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const CellOutcome out =
            Approximate(c.value, c.target, CTarget{.precision = c.fraction, .leadingPrecision = c.leading});
        const std::string label = c.value.Label() + " to " + std::to_string(c.target);
        // The 28 bytes of the structure are expected for refused values too.
        OvrinTest::ExpectFixedCell(out, c.stored, OvrinTest::ShowIntervalStruct(out.converted.buffer), c.result, 28,
                                   label);
    }
}

// A single number cannot be split over several fields, so the refusal depends on the target and
// not on the value: 1.0 and NaN get the same answer. Type and sign stay unwritten too, unlike a
// single-field interval whose value is too large.
TEST_F(ApproximateToCTest, MultiFieldIntervalsRefuseEveryValue)
{
    for (const Floating& value : {Double(1.0), Real(NAN_VALUE)})
    {
        for (TDWType target : {TDW_C_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_YEAR_TO_MONTH})
        {
            const CellOutcome out = Approximate(value, target);
            EXPECT_EQ("<untouched>", OvrinTest::ShowIntervalStruct(out.converted.buffer)) << target;
            EXPECT_EQ(28, out.converted.length) << target;
            EXPECT_EQ("22015 invalid", out.converted.result) << target;
        }
    }
}
} // namespace
