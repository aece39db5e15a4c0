// Floating-point text: the formatter's exact output, the parser's edge cases, the round trip and the locale.
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/PlatformAbstraction/modp_dtoa.h"
#include "Support/PlatformAbstraction/ovrin_strtod.h"

#include "Support/ErrorException.h"

#include "SupportTestUtilities.h"

#include <fast_float/fast_float.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using Ovrin::Support::ErrorException;
using Ovrin::Support::NumberConverter;

namespace
{
/// The text a converter of NumberConverter writes for the value into a buffer of 25 bytes; the length it returns is
/// checked against the text's.
template <typename Value>
std::string ConverterText(std::size_t (*in_convert)(Value, char*, std::size_t), Value in_value)
{
    char buffer[25];
    const std::size_t length = in_convert(in_value, buffer, sizeof(buffer));
    EXPECT_EQ(std::strlen(buffer), length) << in_value;
    return buffer;
}

std::string Format64(double in_value)
{
    return ConverterText(&NumberConverter::ConvertDouble64ToCharArray, in_value);
}

std::string Format32(float in_value)
{
    return ConverterText(&NumberConverter::ConvertDouble32ToCharArray, in_value);
}

std::string Dtoa(double in_value, unsigned short in_precision)
{
    char buffer[25];
    const int length = modp_dtoa3(in_value, buffer, in_precision);
    EXPECT_EQ(static_cast<int>(std::strlen(buffer)), length);
    return buffer;
}

std::uint64_t Bits(double in_value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &in_value, sizeof(bits));
    return bits;
}

/// "<value in %.17g>" or "fail" (non-strict failure flag) or "!<key>" (strict exception).
std::string Parse(const std::string& in_text, bool in_strict)
{
    bool failed = true;
    try
    {
        const double value = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            in_text.data(), in_text.size(), in_strict, &failed);
        if (failed)
            return "fail";
        char text[40];
        std::snprintf(text, sizeof(text), "%.17g", value);
        return text;
    }
    catch (const ErrorException& e)
    {
        return "!" + e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8();
    }
}

struct FormatCase
{
    double value;
    const char* expected;
};
} // namespace

TEST(FloatingPointTextTest, Double64FormatterEdgeTable)
{
    const FormatCase cases[] = {
        {0.1, "0.10000000000000001"},       // 17 places of the exact value, as "%.17g" gives them
        {0.5, "0.5"},                       // trailing zeros of the fraction are dropped
        {1.0 / 3.0, "0.33333333333333331"}, // 17 fraction digits when the whole part is 0
        {123.456, "123.456"},
        {100.0, "100"},                     // no "." without fraction digits
        {1e10, "10000000000"},              // above the threshold: "%.17g" without exponent
        {1e20, "1e+020"},                   // exponents widened to three digits
        {1e-18, "1.0000000000000001e-018"}, // below 10^-17
        {1e-17, "0.00000000000000001"},     // exactly 10^-17 stays fixed
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-2147483647.0, "-2147483647"}, // the threshold itself is fixed
        {2147483648.0, "2147483648"},   // just above it: "%.17g"
        {0.0, "0"},
        {-0.0, "0"}, // no sign on negative zero
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "INFINITY"},
        {-std::numeric_limits<double>::infinity(), "-INFINITY"},
        {std::numeric_limits<double>::denorm_min(), "4.9406564584124654e-324"},
        {-1.5e-300, "-1.5000000000000001e-300"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.expected, Format64(c.value)) << c.value;
}

TEST(FloatingPointTextTest, Double32FormatterEdgeTable)
{
    const struct
    {
        float value;
        const char* expected;
    } cases[] = {
        {-2.5f, "-2.5"},
        {0.1f, "0.100000001"}, // the float widened to double, 9 digits
        {1e-5f, "0.00001"},
        {1e-10f, "1.00000001e-010"},
        {16777216.0f, "16777216"},
        {2147483648.0f, "2.14748365e+009"},
        {std::numeric_limits<float>::max(), "3.40282347e+038"},
        {1234567936.0f, "1234567936"}, // whole part longer than the precision
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Format32(c.value)) << c.value;
}

namespace
{
std::string RoundTrip64(double in_value)
{
    return ConverterText(&NumberConverter::ConvertDouble64ToRoundTripCharArray, in_value);
}

std::string RoundTrip32(float in_value)
{
    return ConverterText(&NumberConverter::ConvertDouble32ToRoundTripCharArray, in_value);
}
} // namespace

// The parameter texts: below 0.1 the digits are significant ones, not places after the point (the fixed-precision
// form above gives 8.8541878128e-12 as 0.0000000000088541878, another double).
TEST(FloatingPointTextTest, RoundTripFormatterEdgeTable)
{
    const FormatCase cases[] = {
        {8.8541878128e-12, "8.8541878128e-012"}, // every digit kept below the fixed form's 17 places
        {1.2345678901234568e-15, "1.2345678901234568e-015"},
        {9.87654321e-17, "9.87654321e-017"},
        {2.5e-17, "2.5e-017"},
        {0.026038914802294255, "0.026038914802294255"}, // plain down to 10^-4: 17 significant digits, not 17 places
        {0.0001, "0.0001"},
        {0.00001, "1e-005"}, // exponent form from 10^-5 down
        {0.1, "0.1"},        // the fewest digits that read back
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123.456, "123.456"},
        {2147483647.5, "2147483647.5"},
        {1e16, "10000000000000000"}, // plain up to 17 whole digits
        {1e17, "1e+017"},
        {123456789012345678.0, "1.2345678901234568e+017"},
        {1e100, "1e+100"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-std::numeric_limits<double>::min(), "-2.2250738585072014e-308"}, // 24 characters, the longest
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {-1.5e-300, "-1.5e-300"},
        {0.0, "0"},
        {-0.0, "-0"}, // the sign of zero kept
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "INFINITY"},
        {-std::numeric_limits<double>::infinity(), "-INFINITY"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.expected, RoundTrip64(c.value)) << c.value;

    const struct
    {
        float value;
        const char* expected;
    } singles[] = {
        {0.1f, "0.1"}, // the float's own shortest text, not its widened double's
        {1.2345678e-5f, "1.2345678e-005"},
        {1.23456789e-9f, "1.2345679e-009"},
        {0.00012345678f, "0.00012345678"},
        {16777216.0f, "16777216"},
        {123456789.0f, "123456790"}, // plain up to 9 whole digits
        {2147483648.0f, "2.1474836e+009"},
        {std::numeric_limits<float>::max(), "3.4028235e+038"},
        {-std::numeric_limits<float>::min(), "-1.1754944e-038"},
        {std::numeric_limits<float>::denorm_min(), "1e-045"},
        {-0.0f, "-0"},
        {std::nanf(""), "NaN"},
        {-std::numeric_limits<float>::infinity(), "-INFINITY"},
    };
    for (const auto& c : singles)
        EXPECT_EQ(c.expected, RoundTrip32(c.value)) << c.value;

    char small[24];
    EXPECT_THROW(NumberConverter::ConvertDouble64ToRoundTripCharArray(1.0, small, sizeof(small)), ErrorException);
}

namespace
{
/// The significant digits of a decimal text in the plain or exponent form.
int SignificantDigits(const std::string& in_text)
{
    const std::string mantissa = in_text.substr(0, in_text.find('e'));
    const std::size_t first = mantissa.find_first_of("123456789");
    if (std::string::npos == first)
        return 1;
    std::string digits;
    for (std::size_t i = first; i < mantissa.size(); ++i)
        if ('.' != mantissa[i])
            digits += mantissa[i];
    // Zeros that end a plain whole number hold places, not digits.
    if (std::string::npos == mantissa.find('.'))
        digits.erase(digits.find_last_not_of('0') + 1);
    return static_cast<int>(digits.size());
}

/// The fewest digits of the C library's correctly rounded "%.*g" that read back as the value.
template <typename T> int FewestReadBackDigits(T in_value)
{
    for (int precision = 1;; ++precision)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "%.*g", precision, static_cast<double>(in_value));
        const T back =
            4 == sizeof(T) ? static_cast<T>(std::strtof(text, nullptr)) : static_cast<T>(std::strtod(text, nullptr));
        if (back == in_value)
            return precision;
    }
}
} // namespace

// Every binary exponent of both types with mantissas of a fixed stream: the C library reads the text back as the same
// bits (negative zero included), with no more digits than the shortest "%.*g" that does, within the length bounds.
TEST(FloatingPointTextTest, RoundTripFormatterOverEveryExponent)
{
    std::mt19937_64 random(98);
    for (std::uint64_t field = 0; field < 2047; ++field)
    {
        for (int i = 0; i < 10; ++i)
        {
            const std::uint64_t mantissa = 0 == i ? 0 : 1 == i ? (1ULL << 52) - 1 : random() >> 12;
            const std::uint64_t bits = (random() & (1ULL << 63)) | field << 52 | mantissa;
            double value;
            std::memcpy(&value, &bits, sizeof value);
            const std::string text = RoundTrip64(value);
            ASSERT_LE(text.size(), 24u) << text;
            ASSERT_EQ(bits, Bits(std::strtod(text.c_str(), nullptr))) << text;
            if (0.0 != value)
            {
                ASSERT_LE(SignificantDigits(text), FewestReadBackDigits(value)) << text;
            }
        }
    }
    for (std::uint32_t field = 0; field < 255; ++field)
    {
        for (int i = 0; i < 24; ++i)
        {
            const std::uint32_t mantissa = 0 == i   ? 0
                                           : 1 == i ? (1U << 23) - 1
                                                    : static_cast<std::uint32_t>(random() >> 41);
            const std::uint32_t bits = (static_cast<std::uint32_t>(random()) & (1U << 31)) | field << 23 | mantissa;
            float value;
            std::memcpy(&value, &bits, sizeof value);
            const std::string text = RoundTrip32(value);
            ASSERT_LE(text.size(), 16u) << text;
            const float back = std::strtof(text.c_str(), nullptr);
            std::uint32_t backBits;
            std::memcpy(&backBits, &back, sizeof backBits);
            ASSERT_EQ(bits, backBits) << text;
            if (0.0f != value)
            {
                ASSERT_LE(SignificantDigits(text), FewestReadBackDigits(value)) << text;
            }
            // The float widened: its double's text reads back as the float too, and as the double exactly.
            const std::string widened = RoundTrip64(value);
            ASSERT_EQ(value, std::strtof(widened.c_str(), nullptr)) << widened;
            ASSERT_EQ(static_cast<double>(value), std::strtod(widened.c_str(), nullptr)) << widened;
        }
    }
}

TEST(FloatingPointTextTest, Modp_dtoa3RoundingAndCarry)
{
    const struct
    {
        double value;
        unsigned short precision;
        const char* expected;
    } cases[] = {
        {0.99999999, 7, "1"}, // carry out of the fraction
        {9.99999999, 7, "10"},
        {0.00390625, 7, "0.0039062"}, // an exact half keeps an even digit
        {0.01171875, 7, "0.0117188"}, // and raises an odd one
        {1234567.5, 7, "1234568"},    // no fraction digits: a half always rounds up
        {1234568.5, 7, "1234569"},
        {0.5, 0, "0.5"},    // precision 0: below 10^0, "%.0g" gives one digit
        {2.5, 1, "3"},      // k = 0, half rounds up
        {1.25, 99, "1.25"}, // precision above 17 is lowered to 17
        {-0.0000001, 7, "-0.0000001"},
        {0.00000001, 7, "1e-08"}, // below 10^-7: "%.7g" with its two-digit exponent
        {3e9, 7, "3e+09"},
        // The digits of the exact binary value; scaling the fraction in double arithmetic got the last digits
        // wrong (the expected texts are those of printf's correctly rounded "%.*f").
        {0.44292154371214565, 17, "0.44292154371214565"}, // was ...568, which reads back as another double
        {0.69295606756891182, 17, "0.69295606756891182"}, // was ...184
        {0.84508165819957015, 17, "0.84508165819957015"}, // was ...008
        {0.97036855567710856, 15, "0.970368555677109"},   // was ...108: the converters' 15 digits were wrong too
        {0.85663592696580748, 15, "0.856635926965807"},   // was ...808
        {2.0 / 3.0, 15, "0.666666666666667"},
        {1e-15, 15, "0.000000000000001"}, // 15 places when the whole part is 0
        {1e-16, 15, "1e-16"},
        {3000000000.5, 15, "3000000000.5"},
        {1e15, 15, "1e+15"},
        {16777216.0, 7, "16777216"},
        {2147483646.5, 9, "2147483647"}, // no place kept: a half rounds up, even to odd
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, Dtoa(c.value, c.precision)) << c.value << " precision " << c.precision;
}

TEST(FloatingPointTextTest, FormatterRefusesSmallBuffers)
{
    char buffer[25];
    try
    {
        NumberConverter::ConvertDouble64ToCharArray(0.0, buffer, 24);
        ADD_FAILURE() << "no exception for 24 bytes";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("NumToStrConvFailed", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
        EXPECT_TRUE(e.GetLocalizableDiagnostic().GetMessageParameters().empty());
    }
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { NumberConverter::ConvertDouble32ToCharArray(1.0f, nullptr, 25); },
                                           "out_buffer"));
}

TEST(FloatingPointTextTest, ParserEdgeTable)
{
    const struct
    {
        const char* text;
        const char* expected; // value in %.17g, or "fail" when not strict
    } cases[] = {
        {"1.5", "1.5"},
        {" 1.5", "1.5"}, // leading blanks are skipped
        {"+1.5", "1.5"},
        {"1.5 ", "fail"}, // trailing bytes of any kind
        {"+-1.5", "fail"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1e", "fail"},
        {"1,5", "fail"},  // never a comma, whatever the locale
        {"0x10", "fail"}, // no hexadecimal
        {"", "fail"},
        {"   ", "fail"},
        {"++1", "fail"},
        {"1e400", "inf"},  // out of range: infinity without failure
        {"-1e-400", "-0"}, // and zero
        {"-0", "-0"},
        {"INF", "inf"},
        {"infin", "inf"},
        {"Infinity", "inf"},
        {"-inf", "-inf"},
        {"-INFINITY", "-inf"},
        {"nan", "nan"},
        {"NaN", "nan"},
        {"infinityx", "fail"}, // 9 bytes, not a word: the general parse refuses it
        {"infinite", "fail"},
        {"-nan", "-nan"}, // through the general parse
        {"nan(1)", "nan"},
        {"1.7976931348623157e308", "1.7976931348623157e+308"},
        {"4.9406564584124654e-324", "4.9406564584124654e-324"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.expected, Parse(c.text, false)) << "\"" << c.text << "\"";
        const std::string strict = Parse(c.text, true);
        EXPECT_EQ(0 == std::strcmp(c.expected, "fail") ? "!StrToNumConvFailed" : c.expected, strict)
            << "strict \"" << c.text << "\"";
    }
    bool failed = true;
    EXPECT_TRUE(
        std::isinf(NumberConverter::Float_only_Impl<float>::ConvertStringToFloatingPoint("1e39", 4, true, &failed)));
    EXPECT_FALSE(failed);
    EXPECT_EQ(2.5, NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType("2.5", 3, true));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [] { NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(nullptr, 1, true, nullptr); },
        "in_source"));
}

// The nearest float of a text, by its bits: a double halfway between two floats stands for texts on either side of the
// midpoint, whose nearest floats differ (narrowing the double gave the even one for both).
TEST(FloatingPointTextTest, NearestSingleOfTextsNearMidpoints)
{
    const struct
    {
        const char* text;
        std::uint32_t bits; // 0 with failed for a refused text
        bool failed;
    } cases[] = {
        {"1.5", 0x3fc00000, false},
        {"1.000000059604644775390625", 0x3f800000, false},           // 1 + 2^-24 itself: ties to even
        {"1.00000005960464477539062500000001", 0x3f800001, false},   // just above it (the double is the midpoint)
        {"1.00000005960464477539062499999999", 0x3f800000, false},   // just below it
        {" +1.00000005960464477539062500000001", 0x3f800001, false}, // blanks and "+" skipped again
        {"2.1019476964872256063855943749348741969203928e-45", 0x00000001, false}, // below 3 x 2^-150 (subnormals)
        {"7.0064923216240854e-46", 0x00000001, false},                    // above 2^-150, the smallest float's half
        {"1e-40", 0x000116c2, false},                                     // a subnormal, not 0
        {"-1e-45", 0x80000001, false},                                    // the smallest one, negative
        {"-1e-50", 0x80000000, false},                                    // a zero of the text's sign
        {"3.4028235e38", 0x7f7fffff, false},                              // above FLT_MAX, nearest to it
        {"340282356779733661637539395458142568447.9", 0x7f7fffff, false}, // just below the way to infinity
        {"340282356779733661637539395458142568448", 0x7f800000, false},   // on it: ties to even, infinity
        {"-1e39", 0xff800000, false},
        {"x", 0, true},
    };
    for (const auto& c : cases)
    {
        bool failed = !c.failed;
        const float value = NumberConverter::ConvertStringToNearestSingle(c.text, std::strlen(c.text), &failed);
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        EXPECT_EQ(c.bits, bits) << "\"" << c.text << "\"";
        EXPECT_EQ(c.failed, failed) << "\"" << c.text << "\"";
    }
}

TEST(FloatingPointTextTest, StrtodReportsThroughErrno)
{
    const struct
    {
        const char* text;
        int expectedErrno;
        std::ptrdiff_t used;
    } cases[] = {
        {"1e400", ERANGE, 5},                         // infinite from finite digits
        {"-1e400", ERANGE, 6}, {"1e-400", ERANGE, 6}, // zero from non-zero digits
        {"0e-400", 0, 6},                             // zero digits give zero honestly
        {"0.000", 0, 5},       {"inf", 0, 3},         // the word is no range error
        {"\t\n 7x", 0, 4},                            // whitespace skipped, the rest left
        {"+-1", EINVAL, 1},                           // the out-pointer names the "-"
        {"abc", EINVAL, 0},
    };
    for (const auto& c : cases)
    {
        const char* end = nullptr;
        errno = 12345;
        Ovrin::ovrin_strtod(c.text, c.text + std::strlen(c.text), &end);
        EXPECT_EQ(c.expectedErrno, errno) << c.text;
        EXPECT_EQ(c.used, end - c.text) << c.text;
    }
    errno = 0;
    EXPECT_EQ(0.0, Ovrin::ovrin_strtod(nullptr, nullptr, nullptr));
    EXPECT_EQ(EINVAL, errno);
}

TEST(FloatingPointTextTest, IsNanJudgesTheBits)
{
    EXPECT_TRUE(NumberConverter::IsNan(std::nan("")));
    EXPECT_TRUE(NumberConverter::IsNan(std::nanf("")));
    EXPECT_FALSE(NumberConverter::IsNan(std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(NumberConverter::IsNan(-std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(NumberConverter::IsNan(0.0));
}

namespace
{
/// modp_dtoa3's text rebuilt from the C++ library: "%.*g" outside 10^-p to 2147483647, else the magnitude in
/// std::to_chars' fixed form with p minus the whole-part digits places (a whole part of 0 counting none), halves
/// rounded up where no place is kept, trailing zeros and a bare point dropped.
std::string ReferenceDtoa(double in_value, unsigned short in_precision)
{
    char buffer[400];
    const double magnitude = std::fabs(in_value);
    if (magnitude > 2147483647.0 || magnitude < std::pow(10.0, -in_precision) || 0.0 == in_value)
    {
        *std::to_chars(buffer, buffer + sizeof(buffer), in_value, std::chars_format::general, in_precision).ptr = '\0';
        return buffer;
    }
    const double whole = std::floor(magnitude);
    const int wholeDigits = 0.0 == whole ? 0 : static_cast<int>(std::to_string(static_cast<long long>(whole)).size());
    const int places = wholeDigits < in_precision ? in_precision - wholeDigits : 0;
    std::string text;
    if (0 == places)
        text = std::to_string(static_cast<long long>(whole) + (magnitude - whole >= 0.5 ? 1 : 0));
    else
    {
        *std::to_chars(buffer, buffer + sizeof(buffer), magnitude, std::chars_format::fixed, places).ptr = '\0';
        text = buffer;
        text.erase(text.find_last_not_of('0') + 1);
        if ('.' == text.back())
            text.pop_back();
    }
    return (in_value < 0 ? "-" : "") + text;
}

/// A double from one of several spreads: any bit pattern, near 1, below 1 down to 10^-24, and up to 2^40.
double RandomDouble(std::mt19937_64& io_random)
{
    const std::uint64_t bits = io_random();
    double value;
    switch (io_random() % 4)
    {
    case 0:
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    case 1:
        return std::ldexp(static_cast<double>(bits >> 11), -53 - static_cast<int>(io_random() % 4));
    case 2:
        return std::ldexp(static_cast<double>(bits >> 11), -53 - static_cast<int>(io_random() % 80));
    default:
        return (bits & 1 ? -1.0 : 1.0) *
               std::ldexp(static_cast<double>(bits >> 11), -53 + static_cast<int>(io_random() % 94));
    }
}
} // namespace

// Every range at the precisions in use: the text is the reference's. At 17 digits, a text that carries 17
// significant digits (at least 0.1 in magnitude, or the "%.17g" form) reads back as the same bits; below 0.1 the 17
// places read back within half a unit of the last place.
TEST(FloatingPointTextTest, RandomizedRoundTrip)
{
    std::mt19937_64 random(7);
    int exact = 0;
    int withinHalfUnit = 0;
    for (int i = 0; i < 200000; ++i)
    {
        const double value = RandomDouble(random);
        if (!std::isfinite(value))
            continue;
        for (const unsigned short precision : {7, 9, 15, 17})
            ASSERT_EQ(ReferenceDtoa(value, precision), Dtoa(value, precision)) << value << " precision " << precision;
        const std::string text = Format64(value);
        const double back = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            text.data(), text.size(), true, nullptr);
        const double magnitude = std::fabs(value);
        if (magnitude > 1e-17 && magnitude < 0.1)
        {
            ASSERT_LE(std::fabs(back - value), 0.5e-17 + std::ldexp(magnitude, -52)) << text;
            ++withinHalfUnit;
            continue;
        }
        ASSERT_EQ(Bits(0.0 == value ? 0.0 : value), Bits(back)) << text;
        ++exact;
    }
    EXPECT_GT(exact, 100000);
    EXPECT_GT(withinHalfUnit, 20000);
}

// The "%.*g" form does not follow the process locale: the same bytes as under "C" with a German LC_NUMERIC.
TEST(FloatingPointTextTest, FallbackIgnoresTheProcessLocale)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/install-deps.sh generates it)";
    char probe[16];
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    const bool german = std::string("1,5") == probe;

    const double values[] = {1e20, 1.5e-18, 2147483648.5, -3.25e100, 1e-300};
    std::string underGerman[5], underC[5];
    for (int i = 0; i < 5; ++i)
        underGerman[i] = Format64(values[i]);
    std::setlocale(LC_NUMERIC, "C");
    for (int i = 0; i < 5; ++i)
        underC[i] = Format64(values[i]);
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_TRUE(german) << "the German locale did not switch the decimal comma on";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(underC[i], underGerman[i]) << values[i];
    EXPECT_EQ("2147483648.5", underC[2]);
    EXPECT_EQ("-3.25e+100", underC[3]);
}

namespace
{
/// The whole-text parse's steps rebuilt on fast_float alone (blanks, one "+", "+-" refused, fast_float's general
/// format, out of range by the value and the digits): the oracle of the parsers' plain-decimal fast path. For texts
/// without letters, so without the special words.
struct ReferenceParse
{
    double value;
    std::ptrdiff_t used;
    int error;
};

ReferenceParse ReferenceStrtod(const std::string& in_text)
{
    const char* const start = in_text.data();
    const char* const end = start + in_text.size();
    const char* p = start;
    while (p != end && (' ' == *p || (*p >= '\t' && *p <= '\r')))
        ++p;
    if (p != end && '+' == *p)
    {
        ++p;
        if (p != end && '-' == *p)
            return {0.0, p - start, EINVAL};
    }
    double value = 0.0;
    const fast_float::from_chars_result result = fast_float::from_chars_advanced(
        p, end, value, fast_float::parse_options(fast_float::chars_format::general, '.'));
    if (result.ec != std::errc())
        return {value, result.ptr - start, EINVAL};
    bool nonZeroDigit = false;
    for (const char* q = p; q != result.ptr && 'e' != *q && 'E' != *q; ++q)
        nonZeroDigit = nonZeroDigit || (*q >= '1' && *q <= '9');
    const int error = std::isinf(value) || (0.0 == value && nonZeroDigit) ? ERANGE : 0;
    return {value, result.ptr - start, error};
}

/// Decimal texts around the fast path's edges: signs and blanks, 0 to 11 integer and 0 to 21 fraction digits
/// (runs of 0 and 9 among them), a "." or none, sometimes an exponent, and in a quarter of them one byte replaced
/// or appended.
std::string RandomDecimalText(std::mt19937_64& io_random)
{
    const char* const prefixes[] = {"", "", "", "-", "-", "+", " ", "+-", "\t-", "--"};
    std::string text = prefixes[io_random() % 10];
    const char digitSets[][11] = {"0123456789", "0000000001", "9999999990", "0"};
    const char* const digits = digitSets[io_random() % 4];
    const std::size_t setSize = std::strlen(digits);
    const std::size_t integerDigits = io_random() % 12;
    for (std::size_t i = 0; i < integerDigits; ++i)
        text += digits[io_random() % setSize];
    if (io_random() % 5)
        text += '.';
    const std::size_t fractionDigits = io_random() % 22;
    for (std::size_t i = 0; i < fractionDigits; ++i)
        text += digits[io_random() % setSize];
    if (0 == io_random() % 10)
    {
        text += "eE"[io_random() % 2];
        text += std::string("+- ").substr(io_random() % 3, 1);
        text += std::to_string(io_random() % 500);
    }
    const char junk[] = {' ', '.', '-', '+', 'e', 'x', '\0', ',', '5', '/', ':', '\x80'};
    if (0 == io_random() % 4 && !text.empty())
    {
        if (io_random() % 2)
            text[io_random() % text.size()] = junk[io_random() % sizeof(junk)];
        else
            text += junk[io_random() % sizeof(junk)];
    }
    return text;
}
} // namespace

// Random decimal texts read by ovrin_strtod and by both parse modes exactly as by the oracle: the same bits, the
// same end, the same errno (written over a stale value), the whole-text rule and the failure flag. Most of them take
// the plain-decimal fast path; the rest, and every text it refuses, fast_float itself.
TEST(FloatingPointTextTest, ParsersAgreeWithFastFloatOnRandomTexts)
{
    std::mt19937_64 random(11);
    int whole = 0;
    for (int i = 0; i < 60000; ++i)
    {
        const std::string text = RandomDecimalText(random);
        const ReferenceParse expected = ReferenceStrtod(text);

        const char* end = nullptr;
        errno = 12345;
        const double value = Ovrin::ovrin_strtod(text.data(), text.data() + text.size(), &end);
        ASSERT_EQ(expected.error, errno) << "ovrin_strtod \"" << text << "\"";
        ASSERT_EQ(expected.used, end - text.data()) << "ovrin_strtod \"" << text << "\"";
        ASSERT_EQ(Bits(expected.value), Bits(value)) << "ovrin_strtod \"" << text << "\"";

        const bool accepted =
            static_cast<std::size_t>(expected.used) == text.size() && (0 == expected.error || ERANGE == expected.error);
        whole += accepted ? 1 : 0;
        bool failed = !accepted;
        errno = 12345;
        const double converted = NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            text.data(), text.size(), false, &failed);
        ASSERT_EQ(expected.error, errno) << "\"" << text << "\"";
        ASSERT_EQ(!accepted, failed) << "\"" << text << "\"";
        ASSERT_EQ(Bits(accepted ? expected.value : 0.0), Bits(converted)) << "\"" << text << "\"";
        if (i % 16 == 0)
        {
            const std::string strict = Parse(text, true);
            ASSERT_EQ(accepted, "!StrToNumConvFailed" != strict) << "strict \"" << text << "\"";
        }
    }
    EXPECT_GT(whole, 20000);
}
