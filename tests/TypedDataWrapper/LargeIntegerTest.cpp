// Large integers: the edge lists of parsing, text, digit counts, scaling, binary scaling, binary32 rounding and
// extraction, and the errors of the multi-word arithmetic.
#include "TypedDataWrapper/LargeInteger.h"

#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Ovrin::Support::LargeInteger;
using OvrinTest::Thrown;

// Drives LargeInteger through decimal text: FromDigits parses the operands, the operation under
// test runs, and Digits prints the result for comparison. PowerOfTwo and MinusOne work out
// expected texts near the word limits with character arithmetic alone, so those expectations do
// not rest on the class being tested. Expected errors pass through Thrown, which hands back key,
// parameters and SQL state. The limit that many cases probe is 14 words of 32 bits, that is 448
// bits.
LargeInteger FromDigits(const std::string& in_digits)
{
    LargeInteger value;
    value.FromString(in_digits.data(), static_cast<int>(in_digits.size()));
    return value;
}

std::string Digits(const LargeInteger& in_value, int in_fractionDigits = 0)
{
    // Must hold the digits, padding zeros, point and terminator. The largest value has 135 digits,
    // but a fraction count above the number of digits adds zeros, so a new case has to keep that
    // count well under 200.
    char text[200];
    const int length = in_value.ToString(text, in_fractionDigits);
    // The returned length does not count the terminator.
    EXPECT_EQ(std::string(text).size(), static_cast<std::size_t>(length));
    return text;
}

std::string PowerOfTwo(int in_exponent)
{
    // Decimal text of 2^n by repeated doubling.
    std::string digits = "1";
    for (int i = 0; i < in_exponent; ++i)
    {
        int carry = 0;
        // Works from the last digit up. "512" becomes 4, then 2, then 10, which leaves 0 and
        // carries 1; the carry is put in front and gives "1024".
        for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        {
            const int d = (*it - '0') * 2 + carry;
            *it = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        // The carry is at most 1, since 9 * 2 + 1 = 19, so one more digit is enough.
        if (carry)
            digits.insert(digits.begin(), static_cast<char>('0' + carry));
    }
    return digits;
}

std::string MinusOne(std::string in_digits)
{
    for (auto it = in_digits.rbegin(); it != in_digits.rend(); ++it)
    {
        // Borrows from the right: "1000" turns its three zeros into nines and its 1 into 0, giving
        // "0999". The text must stand for a number above zero, otherwise no digit ends the borrow.
        if (*it != '0')
        {
            --*it;
            break;
        }
        *it = '9';
    }
    // Drops the zero a borrow can leave in front, but keeps a lone "0", the result for "1".
    return in_digits.size() > 1 && in_digits[0] == '0' ? in_digits.substr(1) : in_digits;
}

TEST(LargeIntegerTest, FromStringAndBack)
{
    // 2^448 is about 7.27 * 10^134, a number of 135 digits. So 134 nines still fit, while a text
    // of 135 digits may or may not.
    struct Case
    {
        std::string text;
        std::uint16_t words;
        std::string back;
    } cases[] = {
        {"000000000", 0, "0"},                                      // all zeros: count 0
        {"4294967296", 2, "4294967296"},                            // 2^32 needs a second word
        {"0000000001234", 1, "1234"},                               // leading zeros, two groups
        {std::string(134, '9'), 14, std::string(134, '9')},         // the largest decimal that always fits
        {MinusOne(PowerOfTwo(448)), 14, MinusOne(PowerOfTwo(448))}, // 2^448 - 1
    };
    for (const Case& c : cases)
    {
        const LargeInteger value = FromDigits(c.text);
        EXPECT_EQ(c.words, value.GetWordCount()) << c.text;
        EXPECT_EQ(c.back, Digits(value)) << c.text;
        // Throws when a word above the count is not zero, as the corrupted value in
        // ArithmeticAndErrors shows. Here it checks that parsing left the upper words zero.
        value.Validate();
    }
}

TEST(LargeIntegerTest, FromStringErrors)
{
    struct Case
    {
        std::string text;
        // The key, a colon, then the parameters joined with "|". The overflow error carries the
        // whole rejected text as its first parameter.
        std::string expected; // key and parameters
    } cases[] = {
        {"12345678a", "InvalidArgumentParam:FromString"},   // last of a full group
        {"a12345678", "InvalidArgumentParam:FromString"},   // first of a full group
        {"a", "InvalidArgumentParam:FromString"},           // a short group
        {"1234567890a", "InvalidArgumentParam:FromString"}, // last group read first
        {"-5", "InvalidArgumentParam:FromString"},          // signs are rejected
        {"", "InvalidArgumentParam:FromString"},            // empty text
        {PowerOfTwo(448), "TDWNumericArithmeticError:" + PowerOfTwo(448) + "|RadixTwoConversion"}, // 2^448 does not fit
        {std::string(135, '9'),
         "TDWNumericArithmeticError:" + std::string(135, '9') + "|RadixTwoConversion"}, // nor 135 nines
    };
    for (const Case& c : cases)
    {
        const OvrinTest::ThrownError error = Thrown([&] { FromDigits(c.text); });
        EXPECT_EQ(c.expected, error.key + ":" + OvrinTest::Join(error.params)) << c.text;
        EXPECT_EQ("HY000", error.sqlState) << c.text;
    }
}

TEST(LargeIntegerTest, ToStringWithFractionDigits)
{
    struct Case
    {
        std::string value;
        int fraction;
        std::string text;
    } cases[] = {
        {"12300", 4, "1.2300"},           // more digits than the fraction
        {"50", 2, ".50"},                 // exactly the fraction: no leading zero
        {"1", 18, ".000000000000000001"}, // zeros in front
        {"0", 3, "0"},                    // zero whatever the fraction
        {"12345", 2, "123.45"},
        {"1200", 3, "1.200"},
        {"5", 3, ".005"},
        {"12345", 5, ".12345"},
        {"12345", -3, "12345"},                             // no fraction digits
        {"1000000000000000000", 9, "1000000000.000000000"}, // digits across base-10^9 chunks
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, Digits(FromDigits(c.value), c.fraction)) << c.value << " " << c.fraction;
}

TEST(LargeIntegerTest, DigitCount)
{
    // Zero counts as one digit although it has no words. The pairs 9 and 10, and 20 nines and
    // 10^20, sit on both sides of a step in the count.
    struct Case
    {
        std::string value;
        std::uint16_t digits;
    } cases[] = {
        {"0", 1},
        {"9", 1},
        {"10", 2},
        {"4294967296", 10},
        {"99999999999999999999", 20},
        {"100000000000000000000", 21},
        {MinusOne(PowerOfTwo(448)), 135},
        {std::string(134, '9'), 134},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.digits, FromDigits(c.value).DigitCount()) << c.value;
}

TEST(LargeIntegerTest, ScaleByPowersOfTen)
{
    LargeInteger value = FromDigits("12345678901");
    LargeInteger remainder;
    // A negative exponent divides, and the digits cut off come back as a number in the remainder.
    // The result false means that nothing overflowed.
    EXPECT_FALSE(value.ScaleByPow10(-10, &remainder));
    EXPECT_EQ("1", Digits(value));
    EXPECT_EQ("2345678901", Digits(remainder));

    // A remainder over several divisions by 10^9 and the final short one.
    value = FromDigits("123456789012345678901234567890");
    // Cleared so that nothing of the first remainder can pass into this case.
    remainder.Clear();
    value.ScaleByPow10(-25, &remainder);
    EXPECT_EQ("12345", Digits(value));
    EXPECT_EQ("6789012345678901234567890", Digits(remainder));

    // Rounding one digit at a time would turn 149 into 15 and then 2. The expected 1 comes from
    // looking at the 4 alone.
    struct RoundCase
    {
        std::string value;
        int exponent;
        std::string rounded;
    } roundCases[] = {
        {"125", -1, "13"}, {"124", -1, "12"},
        {"149", -2, "1"},  {"150", -2, "2"}, // only the first removed digit decides
        {"999", -3, "1"},  {"5", -1, "1"},
        {"4", -1, "0"},    {"7", 3, "7000"},
    };
    for (const RoundCase& c : roundCases)
    {
        LargeInteger rounded = FromDigits(c.value);
        rounded.ScaleByPow10AndRound(c.exponent);
        EXPECT_EQ(c.rounded, Digits(rounded)) << c.value << " " << c.exponent;
    }

    LargeInteger large = FromDigits(MinusOne(PowerOfTwo(448)));
    EXPECT_TRUE(large.ScaleByPow10(1)); // a fifteenth word would be needed
    // 133 nines followed by a zero make 134 digits, which stay below 2^448.
    LargeInteger fits = FromDigits(std::string(133, '9'));
    EXPECT_FALSE(fits.ScaleByPow10(1));
    EXPECT_EQ(std::string(133, '9') + "0", Digits(fits));
}

TEST(LargeIntegerTest, SetValueScaleByPow2)
{
    LargeInteger value;
    // The call returns the decimal exponent that belongs to the stored digits. Since 2^-52 equals
    // 5^52 * 10^-52, the digits become 2^52 * 5^52 = 10^52 and the exponent is -52.
    EXPECT_EQ(-52, value.SetValueScaleByPow2(std::uint64_t(1) << 52, -52));
    EXPECT_EQ("1" + std::string(52, '0'), Digits(value)); // 2^52 * 2^-52 = 10^52 * 10^-52

    // 2^384 has 116 digits; keeping 19 of them leaves an exponent of 97.
    EXPECT_EQ(97, value.SetValueScaleByPow2(1, 384)); // 2^384 rounded to 19 digits
    const std::string power = PowerOfTwo(384);
    EXPECT_EQ(19u, Digits(value).size());
    // The nineteenth digit is left out of the comparison because rounding may have changed it.
    EXPECT_EQ(power.substr(0, 18), Digits(value).substr(0, 18));

    EXPECT_EQ(0, value.SetValueScaleByPow2(0xFFFFFFFFFFFull, 32)); // exact below 448 bits
    EXPECT_EQ("75557863725910028451840", Digits(value));           // 0xFFFFFFFFFFF * 2^32

    EXPECT_EQ(0, value.SetValueScaleByPow2(12345, 0));
    EXPECT_EQ("12345", Digits(value));
}

TEST(LargeIntegerTest, Top24BitsRoundHalfUp)
{
    // For a normal result the value is significand * 2^(binaryExponent - 23), with the significand
    // from 2^23 up to 2^24 - 1. 16777217 halves to 8388608.5, which rounds to 8388609 with
    // exponent 24. An exponent of -127 marks zero and the subnormals, whose significand counts
    // steps of 2^-149.
    struct Case
    {
        std::string value;
        int exponent;
        std::uint32_t significand;
        int binaryExponent;
    } cases[] = {
        {"16777217", 0, 8388609, 24}, // 2^24 + 1: the half rounds up
        {"33554431", 0, 8388608, 25}, // the carry renormalises
        {"1", -40, 71362, -127},      // subnormal quantum 2^-149
        {"1", -46, 0, -127},          // below half the smallest subnormal
        {"0", 0, 0, -127},            // zero
        {"1", 0, 8388608, 0},         // one
        {"5", -1, 8388608, -1},       // a half
        {"35", 37, 0, 128},           // beyond the float range: the exponent says so
    };
    for (const Case& c : cases)
    {
        std::int16_t binaryExponent = 0;
        const std::uint32_t significand = FromDigits(c.value).GetTop24Bits(c.exponent, binaryExponent);
        EXPECT_EQ(c.binaryExponent, binaryExponent) << c.value << "e" << c.exponent;
        // At 128 the exponent alone reports the overflow, so the significand is not compared and
        // the 0 in that row is only a filler.
        if (c.binaryExponent < 128)
        {
            EXPECT_EQ(c.significand, significand) << c.value << "e" << c.exponent;
        }
    }
}

TEST(LargeIntegerTest, Extraction)
{
    // The extractions write this flag in both directions, so it needs no reset between calls: it
    // is true after the positive 128 and false again after the next call.
    bool overflow = false;
    // The first argument is the sign, because the object holds only a magnitude. 128 fits an int8
    // when negative; as a positive value it overflows and gives 0.
    EXPECT_EQ(-128, FromDigits("128").GetInt8(true, overflow));
    EXPECT_FALSE(overflow);
    EXPECT_EQ(0, FromDigits("128").GetInt8(false, overflow));
    EXPECT_TRUE(overflow);
    EXPECT_EQ(INT64_MIN, FromDigits("9223372036854775808").GetInt64(true, overflow));
    EXPECT_FALSE(overflow);
    EXPECT_EQ(0, FromDigits("9223372036854775808").GetInt64(false, overflow));
    EXPECT_TRUE(overflow);
    EXPECT_EQ(4294967295u, FromDigits("18446744073709551615").GetUInt32(overflow));
    EXPECT_TRUE(overflow);
    EXPECT_EQ(18446744073709551615ull, FromDigits("18446744073709551615").GetUInt64(overflow));
    EXPECT_FALSE(overflow);
    // 300 is 0x12C, and the unsigned extraction keeps the low byte on overflow, where the signed
    // ones give 0.
    EXPECT_EQ(0x2C, FromDigits("300").GetUInt8(overflow));
    EXPECT_TRUE(overflow);

    std::uint8_t bytes[16];
    std::uint8_t digits = 0;
    FromDigits(std::string(38, '9')).GetAsSqlStructArr(bytes, digits, overflow);
    EXPECT_FALSE(overflow);
    EXPECT_EQ(38, digits);
    // 10^38 is below 2^128 and would fit the 16 bytes, so this overflow comes from the limit of 38
    // digits and not from the size.
    FromDigits("1" + std::string(38, '0')).GetAsSqlStructArr(bytes, digits, overflow);
    EXPECT_TRUE(overflow); // 39 digits
    // A known pattern, so that the next call can be seen to leave the buffer alone.
    std::fill(bytes, bytes + 16, 0xAB);
    FromDigits(PowerOfTwo(128)).GetAsSqlStructArr(bytes, digits, overflow);
    EXPECT_TRUE(overflow);
    EXPECT_EQ(0xAB, bytes[0]); // five words: nothing written
    // 258 is 0x0102, stored with the low byte first. Byte 15 held 0xAB until now, so its zero
    // shows that the unused bytes are written too.
    FromDigits("258").GetAsSqlStructArr(bytes, digits, overflow);
    EXPECT_EQ(2, bytes[0]);
    EXPECT_EQ(1, bytes[1]);
    EXPECT_EQ(0, bytes[15]);
}

TEST(LargeIntegerTest, ArithmeticAndErrors)
{
    const LargeInteger a = FromDigits("18446744073709551616"); // 2^64
    const LargeInteger b = FromDigits("1");
    // 2^64 has two zero words below its single one bit, so the borrow crosses both and the result
    // needs one word less.
    EXPECT_EQ("18446744073709551615", Digits(a - b)); // borrow through the words
    EXPECT_EQ("18446744073709551617", Digits(a + b));
    EXPECT_EQ(0, (a - a).GetWordCount());
    EXPECT_EQ(1, a.Compare(b));
    EXPECT_TRUE(a > 5);
    // The value is a magnitude, so it is greater than a negative operand.
    EXPECT_TRUE(b > -1);
    EXPECT_FALSE(b > 1);

    // The first difference fails on the number of words, the second between two values of one word
    // each.
    EXPECT_EQ("Subtract", OvrinTest::Join(Thrown([&] { (void)(b - a); }).params));
    EXPECT_EQ("Subtract", OvrinTest::Join(Thrown([&] { (void)(FromDigits("4") - FromDigits("5")); }).params));
    const LargeInteger top = FromDigits(MinusOne(PowerOfTwo(448)));
    EXPECT_EQ("LargeInteger|Add", OvrinTest::Join(Thrown([&] { (void)(top + b); }).params));

    // The image check: a word above the count.
    LargeInteger corrupt = FromDigits("5");
    // Writes straight into the object, so it depends on the class layout: the 32-bit word at index
    // 3 has to be a value word above the single one that "5" uses. A change of the members can
    // move it elsewhere.
    reinterpret_cast<std::uint32_t*>(&corrupt)[3] = 7;
    EXPECT_EQ("InvalidNumeric", Thrown([&] { corrupt.Validate(); }).key);

    LargeInteger absolute;
    // The magnitude of INT64_MIN is 2^63, which no int64 can hold, so assignment cannot simply
    // negate the signed value.
    absolute = std::int64_t(INT64_MIN);
    EXPECT_EQ("9223372036854775808", Digits(absolute));
    absolute = std::int32_t(-5);
    EXPECT_EQ("5", Digits(absolute));
}
} // namespace
