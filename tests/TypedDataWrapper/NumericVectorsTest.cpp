// Differential test of exact numerics against the reference vectors of gen_numeric_vectors.py (100,000 values:
// parsing and extraction, addition and comparison, scale changes, the ODBC numeric structure, floating-point input).
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "Support/ErrorException.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <cstdio>
#include <cstring>

namespace
{
using Ovrin::Support::TDWExactNumericType;

// Every line draws from one generator started here, so a changed seed, or one draw added, dropped
// or moved, alters all the lines after it and the vector file no longer matches.
constexpr std::uint64_t NUMERIC_SEED = 0x5EED0123456789ABull;

// Good for exponents up to 19; from 20 on the product wraps silently in 64 bits. The callers here
// ask for 18 at most, and an exponent of 0 gives 1.
std::uint64_t Power10(std::uint64_t in_exponent)
{
    std::uint64_t value = 1;
    while (in_exponent--)
        value *= 10;
    return value;
}

/// The generator's random_text, call for call.
std::string RandomText(OvrinTest::Rng& io_rng)
{
    // The kind is drawn before the sign, and each branch draws in a fixed order. Draws that depend
    // on order stand in separate statements, because C++ leaves the order of operands of +
    // unspecified.
    const std::uint64_t kind = io_rng.Below(100);
    static const char* const SIGNS[] = {"", "", "-", "+"};
    const std::string sign = SIGNS[io_rng.Below(4)];
    if (kind < 35)
    {
        // 38 to 60 digits with the first not zero, so all of them count. The scale is 0 to 20,
        // which leaves at least 18 digits before the point: total 38 with scale 20 gives 18 and
        // 20.
        const std::uint64_t total = 38 + io_rng.Below(23);
        const std::uint64_t scale = io_rng.Below(std::min<std::uint64_t>(total - 1, 20) + 1);
        std::string digits(1, io_rng.NonZeroDigit());
        digits += io_rng.Digits(total - 1);
        return sign + digits.substr(0, total - scale) + (scale ? "." + digits.substr(total - scale) : "");
    }
    if (kind < 60)
    {
        // The limit is drawn first, 10 to 10^12, so short numbers turn up as often as long ones; a
        // single draw below 10^12 would nearly always have 11 or 12 digits.
        const std::uint64_t limit = Power10(1 + io_rng.Below(12));
        const std::string whole = std::to_string(io_rng.Below(limit));
        const std::string fraction = io_rng.Digits(io_rng.Below(7));
        return sign + whole + (fraction.empty() ? "" : "." + fraction);
    }
    if (kind < 75)
    {
        // Up to three leading and six trailing zeros around a number from 1 to 10^8. The point may
        // fall at either end: "00123000" can become ".00123000" or "00123000.".
        std::string text(io_rng.Below(4), '0');
        text += std::to_string(1 + io_rng.Below(Power10(8)));
        text += std::string(io_rng.Below(7), '0');
        if (io_rng.Below(2))
        {
            const std::uint64_t point = io_rng.Below(text.size() + 1);
            text.insert(point, ".");
        }
        return sign + text;
    }
    if (kind < 93)
    {
        // A mantissa of 1 to 10^18 with an exponent of -60 to 60. The point goes after the first
        // digit, so a one-digit mantissa becomes "7." before the "e".
        const std::uint64_t limit = Power10(1 + io_rng.Below(18));
        std::string mantissa = std::to_string(1 + io_rng.Below(limit));
        if (io_rng.Below(2))
            mantissa.insert(1, ".");
        const long long exponent = static_cast<long long>(io_rng.Below(121)) - 60;
        return sign + mantissa + "e" + std::to_string(exponent);
    }
    if (kind < 95)
    {
        // 101 to 134 digits without a point.
        std::string digits(1, io_rng.NonZeroDigit());
        digits += io_rng.Digits(100 + io_rng.Below(34));
        return sign + digits;
    }
    static const char* const ZEROS[] = {"0", "0.0", "0.000", "00", ".00", "0e3"};
    return sign + ZEROS[io_rng.Below(6)];
}

TDWExactNumericType ParseText(const std::string& in_text)
{
    return TDWExactNumericType(in_text.data(), in_text.size(), true);
}

std::string Hex(unsigned long long in_value, int in_width)
{
    // Width 0 gives the shortest form, "0" for zero. A 64-bit value needs 16 digits and the
    // terminator, so widths up to 31 fit the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%0*llx", in_width, in_value);
    return text;
}

// The value keeps the getter's own type, so signed and unsigned results each print through their
// own std::to_string; on overflow the value is dropped.
template <typename Getter> std::string Checked(Getter&& in_getter)
{
    bool overflow = false;
    const auto value = in_getter(overflow);
    return overflow ? std::string("ovf") : std::to_string(value);
}

std::string ParseLine(OvrinTest::Rng& io_rng)
{
    const std::string text = RandomText(io_rng);
    const TDWExactNumericType value = ParseText(text);
    bool overflow = false;
    // Floating results are compared by their bits, so an error in the last place shows, as does a
    // zero of the wrong sign.
    const double asDouble = value.GetDouble(overflow);
    std::uint64_t doubleBits = 0;
    std::memcpy(&doubleBits, &asDouble, sizeof doubleBits);
    const std::string doubleText = overflow ? "ovf" : Hex(doubleBits, 16);
    // The flag is used again here, so the double's text has to be complete before this call.
    const float asFloat = value.GetSingle(overflow);
    std::uint32_t floatBits = 0;
    std::memcpy(&floatBits, &asFloat, sizeof floatBits);
    const std::string floatText = overflow ? "ovf" : Hex(floatBits, 8);
    return "P " + text + " " + value.ToString(true) + " " + std::to_string(value.GetPrecision()) + " " +
           Checked([&](bool& o) { return value.GetInt64(o); }) + " " +
           Checked([&](bool& o) { return value.GetUInt32(o); }) + " " + doubleText + " " + floatText;
}

std::string AdditionLine(OvrinTest::Rng& io_rng)
{
    const std::string aText = RandomText(io_rng);
    const std::string bText = RandomText(io_rng);
    const TDWExactNumericType a = ParseText(aText);
    const TDWExactNumericType b = ParseText(bText);
    std::string sum;
    try
    {
        sum = (a + b).ToString(true);
    }
    catch (const Ovrin::Support::ErrorException&)
    {
        sum = "err";
    }
    // Compare's number is printed as returned, not reduced to its sign, and is recorded even when
    // the addition threw.
    return "A " + aText + " " + bText + " " + sum + " " + std::to_string(a.Compare(b));
}

std::string ScaleLine(OvrinTest::Rng& io_rng)
{
    const std::string text = RandomText(io_rng);
    // From -10 to 30; a negative scale reaches into the integral digits.
    const std::int16_t scale = static_cast<std::int16_t>(static_cast<long long>(io_rng.Below(41)) - 10);
    TDWExactNumericType truncatedValue = ParseText(text);
    bool failed = false;
    const bool truncated = truncatedValue.SetScale(scale, failed);
    // SetScale has changed the first value in place, so rounding starts from a fresh parse of the
    // same text.
    TDWExactNumericType rounded = ParseText(text);
    std::string roundedText;
    try
    {
        rounded.Round(scale);
        roundedText = rounded.ToString(true);
    }
    catch (const Ovrin::Support::ErrorException&)
    {
        roundedText = "err";
    }
    return "S " + text + " " + std::to_string(scale) + " " + (failed ? "fail" : truncatedValue.ToString(true)) + " " +
           std::to_string(truncated ? 1 : 0) + " " + roundedText;
}

std::string NumericLine(OvrinTest::Rng& io_rng)
{
    const std::string text = RandomText(io_rng);
    // All three precisions and both scales are drawn though one of each is used, so every line
    // takes the same draws here; a braced list is evaluated left to right. The ranges are 1 to 38,
    // 38, and -2 to 140; the scales 0 to 10 and -5 to 40.
    const long long precisions[] = {1 + static_cast<long long>(io_rng.Below(38)), 38,
                                    static_cast<long long>(io_rng.Below(143)) - 2};
    const long long precision = precisions[io_rng.Below(3)];
    const long long scales[] = {static_cast<long long>(io_rng.Below(11)), static_cast<long long>(io_rng.Below(46)) - 5};
    const long long scale = scales[io_rng.Below(2)];
    SQL_NUMERIC_STRUCT numeric{};
    bool overflow = false;
    bool truncated = false;
    ParseText(text).ToSqlNumericStruct(numeric, static_cast<std::int16_t>(precision), static_cast<std::int16_t>(scale),
                                       overflow, truncated);
    std::string result = "ovf";
    if (!overflow)
    {
        // The lowest byte is val[0], so the loop runs from the top: val[1] = 0x30 and val[0] =
        // 0x39 give 0x3039, 12345.
        unsigned __int128 magnitude = 0;
        for (int i = 15; i >= 0; --i)
            magnitude = (magnitude << 8) | numeric.val[i];
        const std::uint64_t high = static_cast<std::uint64_t>(magnitude >> 64);
        const std::uint64_t low = static_cast<std::uint64_t>(magnitude);
        // The low half is padded to 16 digits when a high half precedes it; otherwise 2^64 would
        // read "10" instead of 1 and sixteen zeros.
        result = (high ? Hex(high, 0) + Hex(low, 16) : Hex(low, 0)) + " " + std::to_string(numeric.sign) + " " +
                 std::to_string(truncated ? 1 : 0);
    }
    return "N " + text + " " + std::to_string(precision) + " " + std::to_string(scale) + " " + result;
}

// Shows the stored form, not just the value: 10 with exponent 0 and 1 with exponent 1 are equal
// numbers but give different lines.
std::string ShapeOf(const TDWExactNumericType& in_value)
{
    char digits[200];
    in_value.GetMagnitude().ToString(digits, 0);
    return std::to_string(in_value.GetSign()) + " " + digits + " " + std::to_string(in_value.GetExponent());
}

std::string DoubleLine(OvrinTest::Rng& io_rng)
{
    std::uint64_t bits = 0;
    if (io_rng.Below(2))
    {
        // Raw bits reach subnormals, infinities and NaNs.
        bits = io_rng.Next();
    }
    else
    {
        std::string text = io_rng.Below(2) ? "-" : "";
        text += io_rng.NonZeroDigit();
        text += ".";
        text += io_rng.Digits(io_rng.Below(18));
        // Exponents of -323 to 306 keep the parsed value finite and not zero: 1e-323 is still a
        // subnormal, and 9.99e306 is below the largest double.
        text += "e" + std::to_string(static_cast<long long>(io_rng.Below(630)) - 323);
        const double parsed = std::strtod(text.c_str(), nullptr);
        std::memcpy(&bits, &parsed, sizeof bits);
    }
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    const int exponentField = static_cast<int>((bits >> 52) & 0x7FF);
    // The mask drops the sign bit, so -0.0 counts as zero too.
    if (0x7FF == exponentField || 0 == (bits & 0x7FFFFFFFFFFFFFFFull))
    {
        const TDWExactNumericType special(value);
        // The line's text is the same for zero, infinity and NaN, so the difference is checked
        // here: zero must be valid, the other two not.
        EXPECT_EQ(0x7FF != exponentField, special.IsValid()) << Hex(bits, 16);
        return "D " + Hex(bits, 16) + " invalid-or-zero";
    }
    return "D " + Hex(bits, 16) + " " + ShapeOf(TDWExactNumericType(value));
}

std::string FloatLine(OvrinTest::Rng& io_rng)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(io_rng.Next());
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    const int exponentField = static_cast<int>((bits >> 23) & 0xFF);
    // Special values return before any numeric is built, so unlike DoubleLine this checks nothing
    // about their validity.
    if (0xFF == exponentField || 0 == (bits & 0x7FFFFFFFu))
        return "F " + Hex(bits, 8) + " invalid-or-zero";
    return "F " + Hex(bits, 8) + " " + ShapeOf(TDWExactNumericType(value));
}

TEST(NumericVectorsTest, AgreesWithTheReferenceVectors)
{
    const OvrinTest::VectorFile vectors(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/numeric_vectors.txt"));
    ASSERT_TRUE(vectors.loaded) << "vectors/numeric_vectors.txt";
    // The order and counts must follow the vector file; they add up to 100,000.
    struct Kind
    {
        std::size_t count;
        std::string (*make)(OvrinTest::Rng&);
    } kinds[] = {{40000, ParseLine},   {15000, AdditionLine}, {15000, ScaleLine},
                 {15000, NumericLine}, {10000, DoubleLine},   {5000, FloatLine}};
    std::size_t total = 0;
    for (const Kind& kind : kinds)
        total += kind.count;
    OvrinTest::Rng rng(NUMERIC_SEED);
    std::size_t kindIndex = 0;
    std::size_t madeOfKind = 0;
    const std::string report =
        OvrinTest::CompareWithVectors(vectors, total, 10, "tests/TypedDataWrapper/gen_numeric_vectors.py",
                                      [&](std::size_t)
                                      {
                                          // The index passed in is ignored, so the lines must be
                                          // asked for once each and in order. Call 40,001 finds
                                          // 40,000 made and moves on to AdditionLine; a call
                                          // beyond the total would read past the table.
                                          if (madeOfKind == kinds[kindIndex].count)
                                          {
                                              ++kindIndex;
                                              madeOfKind = 0;
                                          }
                                          ++madeOfKind;
                                          return kinds[kindIndex].make(rng);
                                      });
    EXPECT_EQ("", report);
}
} // namespace
