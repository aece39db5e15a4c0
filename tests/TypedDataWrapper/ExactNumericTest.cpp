// Exact numerics: the edge lists of parsing, floating-point input, arithmetic, scale changes, extraction, the ODBC
// numeric structure and the text forms.
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqltypes.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
using Ovrin::Support::TDWExactNumericType;
using Ovrin::Support::TDWNumericParse;
using OvrinTest::Thrown;

TDWExactNumericType Parse(const std::string& in_text)
{
    return TDWExactNumericType(in_text.data(), in_text.size(), true);
}

/// "<sign>magnitude e<exponent>" of a value, or "invalid".
std::string Shape(const TDWExactNumericType& in_value)
{
    if (!in_value.IsValid())
        return "invalid";
    char digits[200];
    in_value.GetMagnitude().ToString(digits, 0);
    return std::string(in_value.GetSign() < 0 ? "-" : "+") + digits + "e" + std::to_string(in_value.GetExponent());
}

TEST(ExactNumericTest, ParsingShapes)
{
    struct Case
    {
        std::string text;
        std::string shape;
    } cases[] = {
        {"+", "+0e0"}, // a sign alone is zero
        {"-", "-0e0"},
        {"-0", "-0e0"},        // zero keeps its sign
        {"00012", "+12e0"},    // leading zeros
        {"1500", "+15e2"},     // trailing zeros go to the exponent
        {"1.500", "+1500e-3"}, // fraction digits stay
        {"0.00120", "+120e-5"},
        {"1500e2", "+15e4"},
        {"1.5e+2", "+15e1"},
        {"1.e5", "+1e5"},
        {"0.0x", "+0e0"},  // zeros around a point, then another character: zero, rest not examined
        {"0e5", "+0e5"},   // the last zero counts as the digit
        {"0.00", "+0e-2"}, // the exponent of a zero is its scale
        {".00", "+0e-2"},
        {"0.", "+0e0"},
        {".5", "+5e-1"},
        {"-12.5", "-125e-1"},
        {"1e32767", "+1e32767"},
        {"15e32767", "+15e32767"},
        {"1.5e-32768", "+15e-32769"},
        {std::string(134, '9'), "+" + std::string(134, '9') + "e0"},
        {"1" + std::string(200, '0'), "+1e200"},
        {"12345678901234567890123456789012345678901234567890.1234567890",
         "+123456789012345678901234567890123456789012345678901234567890e-10"}, // a realistic wide value
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.shape, Shape(Parse(c.text))) << c.text;
        TDWExactNumericType value;
        EXPECT_EQ(TDWNumericParse::PARSED, value.TryFromString(c.text.data(), c.text.size())) << c.text;
        EXPECT_EQ(c.shape, Shape(value)) << c.text;
    }
}

TEST(ExactNumericTest, ParsingErrors)
{
    struct Case
    {
        std::string text;
        std::string key;
    } cases[] = {
        {"0x", "TDWNumericStringError"}, // stray character after the digit zero
        {"1 ", "TDWNumericStringError"}, // blanks are never skipped
        {"  1", "TDWNumericStringError"},
        {".", "TDWNumericStringError"}, // no digit
        {"-.", "TDWNumericStringError"},
        {"e5", "TDWNumericStringError"},
        {"1.2.3", "TDWNumericStringError"}, // two points
        {"0.0.1", "TDWNumericStringError"}, // two points among zeros
        {"--1", "TDWNumericStringError"},
        {"1e", "TDWNumericStringError"}, // an empty exponent
        {"1e+", "TDWNumericStringError"},
        {"1a", "TDWNumericStringError"},
        {"", "TDWNumericStringError"},
        {"1.5e32767", "TDWNumericStringError"}, // the exponent rule
        {"1e-32768", "TDWNumericStringError"},
        {"1e99999", "TDWNumericStringError"},                 // outside the 16-bit exponent
        {std::string(135, '9'), "TDWNumericOutOfRangeError"}, // 135 significant digits
        {"1." + std::string(200, '0'), "TDWNumericOutOfRangeError"},
        {"0." + std::string(32768, '0') + "1", "TDWNumericStringError"}, // 32768 characters after the point
    };
    for (const Case& c : cases)
    {
        const OvrinTest::ThrownError error = Thrown([&] { Parse(c.text); });
        EXPECT_EQ(c.key, error.key) << c.text;
        ASSERT_EQ(2u, error.params.size()) << c.text;
        EXPECT_EQ("ToString", error.params[1]) << c.text;
        // The core names the same reason without raising; only the digit count marks the value invalid.
        const bool tooManyDigits = "TDWNumericOutOfRangeError" == c.key;
        TDWExactNumericType value;
        EXPECT_EQ(tooManyDigits ? TDWNumericParse::TOO_MANY_DIGITS : TDWNumericParse::NOT_A_NUMBER,
                  value.TryFromString(c.text.data(), c.text.size()))
            << c.text;
        EXPECT_EQ(!tooManyDigits, value.IsValid()) << c.text;
    }
    const OvrinTest::ThrownError error = Thrown([] { Parse("-1.2.3"); });
    EXPECT_EQ("22018", error.sqlState);
    EXPECT_EQ("-1.2.3", error.params[0]); // the whole text, sign included
    EXPECT_EQ("HY000", Thrown([] { Parse(std::string(135, '1')); }).sqlState);
}

TEST(ExactNumericTest, InvalidMarkSurvivesSetButNotCopy)
{
    TDWExactNumericType value("abc", 3, false);
    EXPECT_FALSE(value.IsValid());
    value.Set("5", 1, false);
    EXPECT_FALSE(value.IsValid()); // Set does not clear the mark
    const TDWExactNumericType copy(value);
    EXPECT_TRUE(copy.IsValid());
    TDWExactNumericType assigned;
    assigned = value;
    EXPECT_FALSE(assigned.IsValid()); // assignment carries it
    TDWExactNumericType tooLong;
    tooLong.Set(std::string(140, '7').c_str(), 140, false);
    EXPECT_FALSE(tooLong.IsValid());
}

TEST(ExactNumericTest, FromFloatingPoint)
{
    struct Case
    {
        double value;
        std::string shape;
    } cases[] = {
        {1.0, "+10000000000000000e-16"},
        {0.1, "+10000000000000001e-17"},
        {2.5, "+25000000000000000e-16"},
        {5e-324, "+49406564584124654e-340"},                    // the smallest subnormal
        {19342813113834066795298816.0, "+19342813113834067e9"}, // 2^84, rounded to 17 digits
        {-0.0, "+0e0"},
        {-2.0, "-20000000000000000e-16"},
        {1.7976931348623157e308, "+17976931348623157e292"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shape, Shape(TDWExactNumericType(c.value))) << c.value;

    EXPECT_EQ("+100000000e-8", Shape(TDWExactNumericType(1.0f)));
    EXPECT_EQ("+100000001e-9", Shape(TDWExactNumericType(0.1f)));
    EXPECT_EQ("+16777216e0", Shape(TDWExactNumericType(16777216.0f)));

    // Infinities and NaN have no decimal value: the value is invalid (the consumer's numeric range error).
    EXPECT_FALSE(TDWExactNumericType(std::numeric_limits<double>::infinity()).IsValid());
    EXPECT_FALSE(TDWExactNumericType(-std::numeric_limits<double>::infinity()).IsValid());
    EXPECT_FALSE(TDWExactNumericType(std::numeric_limits<double>::quiet_NaN()).IsValid());
    EXPECT_FALSE(TDWExactNumericType(std::numeric_limits<float>::infinity()).IsValid());
    TDWExactNumericType reassigned(std::numeric_limits<double>::quiet_NaN());
    reassigned = 1.5;
    EXPECT_TRUE(reassigned.IsValid());
}

TEST(ExactNumericTest, AdditionAndComparison)
{
    const TDWExactNumericType zero = Parse("0.5") + Parse("-0.5");
    EXPECT_EQ("-0e-1", Shape(zero)); // the right operand's sign
    EXPECT_TRUE(zero.IsPositive());
    EXPECT_EQ("0.0", zero.ToString(true));
    bool overflow = false;
    EXPECT_TRUE(std::signbit(zero.GetSingle(overflow)));
    SQL_NUMERIC_STRUCT numeric{};
    bool truncated = false;
    zero.ToSqlNumericStruct(numeric, 10, 1, overflow, truncated);
    EXPECT_EQ(0, numeric.sign);

    EXPECT_EQ("+12375e-3", Shape(Parse("12.25") + Parse("0.125")));
    EXPECT_EQ("-5e0", Shape(Parse("5") + Parse("-10")));
    const OvrinTest::ThrownError sum = Thrown([] { (void)(Parse("1e200") + Parse("1e-1")); });
    EXPECT_EQ("TDWNumericArithmeticError", sum.key);
    ASSERT_EQ(2u, sum.params.size()); // the value and the operation
    EXPECT_EQ("+", sum.params[1]);

    struct Case
    {
        std::string a;
        std::string b;
        int comparison;
    } cases[] = {
        {"1.50", "1.5", 0}, {"-1", "1", -1},  {"0", "-0", 0},    {"1e100", "1", 1},      {"-1e100", "-1", -1},
        {"0", "-3", 1},     {"1e-5", "0", 1}, {"10", "9.99", 1}, {"1e200", "1e-200", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.comparison, Parse(c.a).Compare(Parse(c.b))) << c.a << " vs " << c.b;
    EXPECT_TRUE(Parse("7.0") == 7);
    EXPECT_TRUE(Parse("-0.1") < 0);
    EXPECT_TRUE(Parse("0") >= 0);
}

TEST(ExactNumericTest, ScaleChanges)
{
    TDWExactNumericType value = Parse("1.25");
    value.Round(1);
    EXPECT_EQ("+13e-1", Shape(value));
    value = Parse("-1.25");
    value.Round(1);
    EXPECT_EQ("-13e-1", Shape(value));
    value = Parse("9.5");
    value.Round(-1);
    EXPECT_EQ("+1e1", Shape(value));
    value = Parse("1");
    value.Round(-1);
    EXPECT_EQ("+0e1", Shape(value));

    value = Parse("1.25");
    EXPECT_TRUE(value.SetScale(1));
    EXPECT_EQ("+12e-1", Shape(value)); // truncates, never rounds
    value = Parse("1500");
    EXPECT_FALSE(value.SetScale(-2));
    EXPECT_EQ("+15e2", Shape(value));
    bool failed = false;
    value = Parse("9.5");
    value.SetScale(-1, failed);
    EXPECT_TRUE(failed); // a digit left of the point would be dropped
    EXPECT_EQ("TDWNumericArithmeticError", Thrown([] { Parse("9.5").SetScale(-1); }).key);

    bool truncated = false;
    value = Parse("123.45");
    value.Adjust(5, 1, &truncated);
    EXPECT_EQ("+1234e-1", Shape(value));
    EXPECT_TRUE(truncated);
    const OvrinTest::ThrownError tooMany = Thrown([] { Parse("123.45").Adjust(2, 0, nullptr); });
    EXPECT_EQ("TDWNumericOutOfRangeError", tooMany.key);
    EXPECT_EQ("123|Adjust", OvrinTest::Join(tooMany.params));
    value = Parse("123.45");
    EXPECT_EQ("TDWNumericOutOfRangeError", Thrown([&] { value.Adjust(2, 3, nullptr); }).key);
    EXPECT_EQ("+12345e-2", Shape(value)); // raised before any change

    EXPECT_EQ(3, Parse("0.005").GetPrecision());
    EXPECT_EQ(3, Parse("12.5").GetPrecision());
    EXPECT_EQ(4, Parse("1500").GetPrecision());
    EXPECT_TRUE(Parse("1.0001").HasFraction());
    EXPECT_FALSE(Parse("1.000").HasFraction());
}

TEST(ExactNumericTest, IntegerExtraction)
{
    struct Case
    {
        std::string text;
        std::string int8; // value or "ovf"
        std::string uint8;
        std::string uint32;
        std::string int64;
    } cases[] = {
        {"127.9", "127", "127", "127", "127"},
        {"128", "ovf", "128", "128", "128"},
        {"-128", "-128", "ovf", "ovf", "-128"},
        {"-0.5", "0", "0", "0", "0"}, // no integral part: 0 without overflow
        {"-1.5", "-1", "ovf", "ovf", "-1"},
        {"18446744073709551615", "ovf", "ovf", "ovf", "ovf"},
        {"-9223372036854775808", "ovf", "ovf", "ovf", "-9223372036854775808"},
        {"1e200", "ovf", "ovf", "ovf", "ovf"}, // the scaling itself overflows
        {"4.2e1", "42", "42", "42", "42"},
        {"0", "0", "0", "0", "0"},
    };
    const auto shown = [](auto in_getter)
    {
        bool overflow = false;
        const long long value = static_cast<long long>(in_getter(overflow));
        return overflow ? std::string("ovf") : std::to_string(value);
    };
    for (const Case& c : cases)
    {
        const TDWExactNumericType value = Parse(c.text);
        EXPECT_EQ(c.int8, shown([&](bool& o) { return value.GetInt8(o); })) << c.text;
        EXPECT_EQ(c.uint8, shown([&](bool& o) { return value.GetUInt8(o); })) << c.text;
        EXPECT_EQ(c.uint32, shown([&](bool& o) { return value.GetUInt32(o); })) << c.text;
        EXPECT_EQ(c.int64, shown([&](bool& o) { return value.GetInt64(o); })) << c.text;
    }
    bool overflow = false;
    EXPECT_EQ(18446744073709551615ull, Parse("18446744073709551615").GetUInt64(overflow));
    EXPECT_FALSE(overflow);
}

TEST(ExactNumericTest, FloatingPointExtraction)
{
    bool overflow = false;
    EXPECT_EQ(3.4e38f, Parse("3.4e38").GetSingle(overflow));
    EXPECT_FALSE(overflow);
    Parse("3.5e38").GetSingle(overflow);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(std::numeric_limits<float>::denorm_min(), Parse("1e-45").GetSingle(overflow));
    EXPECT_FALSE(overflow);
    Parse("1e-46").GetSingle(overflow);
    EXPECT_TRUE(overflow); // a non-zero value that rounds to zero
    EXPECT_EQ(-0.1f, Parse("-0.1").GetSingle(overflow));

    Parse("18e308").GetDouble(overflow);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(0.0, Parse("1e-330").GetDouble(overflow));
    EXPECT_FALSE(overflow);
    EXPECT_EQ(-123.456, Parse("-123.456").GetDouble(overflow));

    bool truncated = false;
    EXPECT_EQ(234u, Parse("1.2345").GetFraction(truncated, overflow, 3));
    EXPECT_TRUE(truncated);
    EXPECT_EQ(234500u, Parse("1.2345").GetFraction(truncated, overflow, 6));
    EXPECT_FALSE(truncated);
    EXPECT_EQ(0u, Parse("12").GetFraction(truncated, overflow, 6));
}

TEST(ExactNumericTest, NumericStructure)
{
    struct Case
    {
        std::string text;
        std::int16_t precision;
        std::int16_t scale;
        std::string expected; // "val=..., sign, precision, scale, truncated" or "overflow"
    } cases[] = {
        {"123.45", 10, 1, "1234 s1 p10 c1 t1"},
        {"-123.45", 10, 4, "-1234500 s0 p10 c4 t0"},
        {"1" + std::string(38, '0'), 38, 0, "overflow"},
        {"12", 200, 0, "12 s1 p127 c0 t0"}, // the precision is clamped
        {"0.5", 1, 0, "0 s1 p1 c0 t1"},
        {"99999", 4, 0, "overflow"},
        {"1.5", 2, -1, "overflow"}, // scale -1 drops the integral digit
        {std::string(38, '9'), 38, 0, "99999999999999999999999999999999999999 s1 p38 c0 t0"},
    };
    for (const Case& c : cases)
    {
        SQL_NUMERIC_STRUCT numeric{};
        bool overflow = false;
        bool truncated = false;
        Parse(c.text).ToSqlNumericStruct(numeric, c.precision, c.scale, overflow, truncated);
        std::string shown = "overflow";
        if (!overflow)
        {
            TDWExactNumericType back(numeric, 0);
            shown = back.ToString(false) + " s" + std::to_string(numeric.sign) + " p" +
                    std::to_string(numeric.precision) + " c" + std::to_string(numeric.scale) + " t" +
                    std::to_string(truncated);
        }
        EXPECT_EQ(c.expected, shown) << c.text;
    }
    SQL_NUMERIC_STRUCT numeric{};
    numeric.sign = 0;
    numeric.val[0] = 0x39;
    numeric.val[1] = 0x30;
    EXPECT_EQ("-123.45", TDWExactNumericType(numeric, 2).ToString(true)); // 12345 with the given scale
}

TEST(ExactNumericTest, TextForms)
{
    struct Case
    {
        std::string text;
        std::string keepZero;
        std::string withoutZero;
        std::string scientific;
        std::size_t size;
    } cases[] = {
        {"5e-1", "0.5", ".5", "5e-1", 6},
        {"-12345e-7", "-0.0012345", "-.0012345", "-12345e-7", 16}, // 7 takes 3 bits: one digit
        {"0.000", "0.000", "0.000", "0", 6},
        {"0", "0", "0", "0", 2},
        {"5", "5", "5", "5", 5},
        {"-5e-3", "-0.005", "-.005", "-5e-3", 8},
        {"15e2", "1500", "1500", "15e2", 8},
        {"1e9", "1000000000", "1000000000", "1e09", 14}, // 9 takes 4 bits: two digits
        {"15e-100", "0." + std::string(98, '0') + "15", "." + std::string(98, '0') + "15", "15e-100", 106},
        {"1e64", "1" + std::string(64, '0'), "1" + std::string(64, '0'), "1e064", 69},
        {"123.45", "123.45", "123.45", "12345e-2", 11},
    };
    for (const Case& c : cases)
    {
        const TDWExactNumericType value = Parse(c.text);
        EXPECT_EQ(c.keepZero, value.ToString(true)) << c.text;
        EXPECT_EQ(c.withoutZero, value.ToString(false)) << c.text;
        char scientific[200];
        EXPECT_EQ(c.scientific.size(), value.ToCharArrayInScientific(scientific)) << c.text;
        EXPECT_EQ(c.scientific, scientific) << c.text;
        EXPECT_EQ(c.size, value.GetCharArraySize(true)) << c.text;
        std::size_t length = 0;
        char* array = value.ToCharArray(length, true);
        EXPECT_EQ(c.keepZero, std::string(array, length)) << c.text;
        delete[] array;
    }
}

// The scientific text keeps every digit, trailing zeros included, while the parser moves those zeros into the
// exponent before it tests a negative written exponent E (admitted while that count is at most E + 32767). So a
// value near the exponent limit with zeros at the end of its digits writes a scientific text the parser refuses (the
// fuzz target's finding); its plain text reads back, and the same value written without the zeros is admitted.
TEST(ExactNumericTest, ScientificTextOfTrailingZerosMeetsTheExponentRule)
{
    const std::string text = "1.66666000000000000000000000000000000000000000000e-32713";
    const TDWExactNumericType value = Parse(text);
    EXPECT_EQ("+166666" + std::string(42, '0') + "e-32760", Shape(value));
    std::vector<char> scientific(value.GetCharArraySize(true) + 16);
    const std::size_t length = value.ToCharArrayInScientific(scientific.data());
    EXPECT_EQ("166666" + std::string(42, '0') + "e-32760", std::string(scientific.data(), length));
    TDWExactNumericType back;
    EXPECT_EQ(TDWNumericParse::NOT_A_NUMBER, back.TryFromString(scientific.data(), length)); // 42 > -32760 + 32767
    EXPECT_EQ("TDWNumericStringError", Thrown([&] { Parse(std::string(scientific.data(), length)); }).key);
    EXPECT_EQ(0, Parse(value.ToString(true)).Compare(value));
    EXPECT_EQ(0, Parse("166666e-32718").Compare(value));
    EXPECT_EQ("+166666e-32760", Shape(Parse("166666e-32760"))); // no zeros to move: admitted
}

TEST(ExactNumericTest, ImageIsDeterministicAndValidated)
{
    // Two values built differently hold the same 68 bytes, padding included.
    TDWExactNumericType a = Parse("-12.5");
    TDWExactNumericType b(static_cast<std::uint64_t>(125), 1, -1);
    EXPECT_EQ(0, std::memcmp(&a, &b, sizeof a));
    TDWExactNumericType::Validate(nullptr, &a, sizeof a);

    unsigned char image[68];
    std::memcpy(image, &a, sizeof image);
    image[64] = 0; // sign byte neither 1 nor -1
    EXPECT_EQ("InvalidNumeric", Thrown([&] { TDWExactNumericType::Validate(nullptr, image, 68); }).key);
    EXPECT_EQ("runtime_error", Thrown([&] { TDWExactNumericType::Validate(nullptr, image, 67); }).type);

    TDWExactNumericType fromBytes;
    const unsigned char bytes[] = {0x39, 0x30};
    fromBytes.Set(bytes, 2, false, 2, true);
    EXPECT_EQ("-123.45", fromBytes.ToString(true));
    EXPECT_EQ("TDWNumericOutOfRangeError", Thrown([&] { fromBytes.Set(bytes, -1, true, 0, true); }).key);
    fromBytes.Set(bytes, 56, true, 0, false);
    EXPECT_FALSE(fromBytes.IsValid());
}
} // namespace
