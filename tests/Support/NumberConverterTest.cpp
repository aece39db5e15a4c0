// Integer text: the validating and unsafe parsers, the buffer formatter, the string forms and digit counting.
#include "Support/PlatformAbstraction/NumberConverter.h"

#include "Support/ErrorException.h"
#include "Support/ovrin_wstring.h"

#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

using Ovrin::Support::ErrorException;
using Ovrin::Support::NumberConverter;
using Ovrin::Support::NumberParse;
using Ovrin::Support::ovrin_wstring;

namespace
{
/// "value" or "!<message key>[(<first parameter>)]" of what the callable returns or throws.
template <typename Callable>
std::string Outcome(Callable&& in_callable)
{
    try
    {
        return in_callable();
    }
    catch (const ErrorException& e)
    {
        const auto& diag = e.GetLocalizableDiagnostic();
        std::string text = "!" + diag.GetMessageKey().GetAsUTF8();
        if (!diag.GetMessageParameters().empty())
            text += "(" + OvrinTest::Utf8(diag.GetMessageParameters()[0].GetStringForLogging()) + ")";
        return text;
    }
}

template <typename T>
std::string Str(T in_value)
{
    return std::to_string(in_value);
}

/// The NUL-terminated validating parser of the named type.
std::string ParseText(const std::string& in_type, const char* in_text, bool in_strict)
{
    return Outcome([&]() -> std::string {
        if ("i8" == in_type)
            return Str(static_cast<int>(NumberConverter::StringToInteger<signed char>(in_text, in_strict)));
        if ("u8" == in_type)
            return Str(static_cast<int>(NumberConverter::StringToInteger<unsigned char>(in_text, in_strict)));
        if ("i16" == in_type)
            return Str(NumberConverter::StringToInteger<short>(in_text, in_strict));
        if ("u16" == in_type)
            return Str(NumberConverter::ConvertStringToUInt16(in_text, in_strict));
        if ("i32" == in_type)
            return Str(NumberConverter::ConvertStringToInt32(in_text, in_strict));
        if ("u32" == in_type)
            return Str(NumberConverter::ConvertStringToUInt32(std::string(in_text), in_strict));
        if ("i64" == in_type)
            return Str(NumberConverter::StringToInteger<long long>(in_text, in_strict));
        if ("u64" == in_type)
            return Str(NumberConverter::ConvertStringToUInt64(in_text, in_strict));
        return "unknown type";
    });
}

struct ParseCase
{
    const char* type;
    const char* text;
    bool strict;
    const char* expected;
};

// clang-format off
const ParseCase PARSE_CASES[] = {
    {"i32", "123", true, "123"},                                  // plain digits
    {"i32", "+123", true, "123"},                                 // a plus sign is skipped
    {"i32", "-0", true, "0"},                                     // negative zero of a signed type
    {"i32", "007", true, "7"},                                    // leading zeros
    {"i32", " 12", true, "!StrToNumConvFailed( 12)"},             // no whitespace is skipped
    {"i32", "12 ", true, "!StrToNumConvFailed(12 )"},
    {"i32", " 12", false, "0"},                                   // non-strict stops at the blank
    {"i32", "12 ", false, "12"},
    {"i32", "12abc", false, "12"},
    {"i32", "abc", false, "0"},
    {"i32", "", false, "0"},                                      // empty text, non-strict
    {"i32", "12abc", true, "!StrToNumConvFailed(12abc)"},
    {"i32", "abc", true, "!StrToNumConvFailed(abc)"},
    {"i32", "", true, "!StrToNumConvFailed()"},
    {"i32", "+", true, "!StrToNumConvFailed(+)"},                 // a lone sign
    {"i32", "-", false, "0"},
    {"i32", "+-1", false, "0"},                                   // only one sign
    {"i16", "32767", true, "32767"},                              // bounds of short
    {"i16", "32768", true, "!StrToNumConvFailedOverflow(32768)"},
    {"i16", "-32768", true, "-32768"},
    {"i16", "-32769", true, "!StrToNumConvFailedUnderflow(-32769)"},
    {"i8", "127", true, "127"},
    {"i8", "128", true, "!StrToNumConvFailedOverflow(128)"},
    {"i8", "-128", true, "-128"},
    {"i8", "-129", false, "!StrToNumConvFailedUnderflow(-129)"},
    {"u8", "255", true, "255"},
    {"u8", "256", true, "!StrToNumConvFailedOverflow(256)"},
    {"u16", "65535", true, "65535"},
    {"u16", "65536", true, "!StrToNumConvFailedOverflow(65536)"},
    {"u16", "65529", true, "65529"},                              // 6552*10+9 just below the limit
    {"i32", "2147483647", true, "2147483647"},
    {"i32", "2147483648", true, "!StrToNumConvFailedOverflow(2147483648)"},
    {"i32", "-2147483648", true, "-2147483648"},
    {"i32", "-2147483649", true, "!StrToNumConvFailedUnderflow(-2147483649)"},
    {"u32", "4294967295", true, "4294967295"},
    {"u32", "4294967296", true, "!StrToNumConvFailedOverflow(4294967296)"},
    {"i64", "9223372036854775807", true, "9223372036854775807"},
    {"i64", "9223372036854775808", true, "!StrToNumConvFailedOverflow(9223372036854775808)"},
    {"i64", "-9223372036854775808", true, "-9223372036854775808"},
    {"i64", "-9223372036854775809", true, "!StrToNumConvFailedUnderflow(-9223372036854775809)"},
    {"u64", "18446744073709551615", true, "18446744073709551615"},
    {"u64", "18446744073709551616", true, "!StrToNumConvFailedOverflow(18446744073709551616)"},
    {"i32", "99999999999x", true, "!StrToNumConvFailed(99999999999x)"},       // a strict non-digit wins
    {"i32", "99999999999x", false, "!StrToNumConvFailedOverflow(99999999999x)"}, // the sticky overflow flag
    {"i32", "0000000000000000000000012", true, "12"},             // zeros never overflow
    {"u32", "-0", true, "!StrToNumConvFailedUnsigned(-0)"},       // "-" refused at once for unsigned
    {"u32", "-5", false, "!StrToNumConvFailedUnsigned(-5)"},
    {"u64", "-", false, "!StrToNumConvFailedUnsigned(-)"},
};
// clang-format on
} // namespace

TEST(NumberConverterTest, ValidatingParserEdgeTable)
{
    for (const ParseCase& c : PARSE_CASES)
    {
        EXPECT_EQ(c.expected, ParseText(c.type, c.text, c.strict))
            << c.type << " \"" << c.text << "\" strict=" << c.strict;
    }
}

TEST(NumberConverterTest, CountedParserEdgeTable)
{
    struct Case
    {
        const char* text;
        std::size_t length;
        bool strict;
        std::string expected;
    };
    // clang-format off
    const Case cases[] = {
        {"", 0, false, "!StrToNumConvFailed(Cannot convert an empty string to an integer)"}, // empty in both modes
        {"", 0, true, "!StrToNumConvFailed(Cannot convert an empty string to an integer)"},
        {"-", 1, false, "0"},                                         // a lone sign, non-strict
        {"-", 1, true, "!StrToNumConvFailed(-)"},
        {"1234", 2, true, "12"},                                      // only the counted bytes are read
        {"1\0" "2", 3, false, "1"},                                   // an embedded NUL is a non-digit
        {"1\0" "2", 3, true, std::string("!StrToNumConvFailed(1\0" "2)", 24)},
        {"-32769", 6, true, "!StrToNumConvFailedUnderflow(-32769)"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        const std::string got = Outcome(
            [&] { return Str(NumberConverter::ConvertStringToInt16(c.text, c.length, c.strict)); });
        EXPECT_EQ(c.expected, got)
            << "\"" << std::string(c.text, c.length) << "\" strict=" << c.strict;
    }
    EXPECT_EQ("!StrToNumConvFailedUnsigned(-1)",
              Outcome([] { return Str(NumberConverter::ConvertStringToUInt32("-1", 2, false)); }));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { NumberConverter::ConvertStringToInt32(nullptr, true); }, "in_strValue"));
}

TEST(NumberConverterTest, WideFormsParseTheUtf8Text)
{
    EXPECT_EQ(-42, NumberConverter::ConvertWStringToInt32(ovrin_wstring(L"-42"), true));
    EXPECT_EQ(65535, NumberConverter::ConvertWStringToUInt16(ovrin_wstring(L"65535"), true));
    EXPECT_EQ(0, NumberConverter::ConvertWStringToInt64(ovrin_wstring(), false)); // NULL gives the empty text
    EXPECT_EQ(LONG_MIN, NumberConverter::ConvertWStringToIntNative(ovrin_wstring(L"-9223372036854775808"), true));
    // A non-ASCII digit is a multi-byte UTF-8 sequence: a non-digit.
    EXPECT_EQ("!StrToNumConvFailed(1\xd9\xa3)",
              Outcome([] { return Str(NumberConverter::ConvertWStringToInt32(ovrin_wstring(L"1\u0663"), true)); }));
    EXPECT_EQ(1, NumberConverter::ConvertWStringToInt32(ovrin_wstring(L"1\u0663"), false));
}

TEST(NumberConverterTest, UnsafeParserTakesEveryByteAsDigit)
{
    using I32 = NumberConverter::Integer_Only_Impl<int>;
    EXPECT_EQ(169, I32::ConvertStringToIntegerTypeUnsafe("12a", 3)); // 120 + ('a' - 48)
    EXPECT_EQ(0, I32::ConvertStringToIntegerTypeUnsafe("12", 0));
    EXPECT_EQ(0, I32::ConvertStringToIntegerTypeUnsafe("-", 1));
    EXPECT_EQ(0, I32::ConvertStringToIntegerTypeUnsafe("+", 1));
    EXPECT_EQ(-2147483648, I32::ConvertStringToIntegerTypeUnsafe("-2147483648", 11));
    EXPECT_EQ("!StrToNumConvFailedOverflow(2147483648)",
              Outcome([] { return Str(I32::ConvertStringToIntegerTypeUnsafe("2147483648", 10)); }));
    EXPECT_EQ("!StrToNumConvFailedUnderflow(-2147483649)",
              Outcome([] { return Str(I32::ConvertStringToIntegerTypeUnsafe("-2147483649", 11)); }));
    EXPECT_EQ("!StrToNumConvFailedUnsigned(-0)", Outcome([] {
                  return Str(NumberConverter::Integer_Only_Impl<unsigned int>::ConvertStringToIntegerTypeUnsafe("-0", 2));
              }));
    EXPECT_EQ(18446744073709551615ULL,
              NumberConverter::Integer_Only_Impl<unsigned long long>::ConvertStringToIntegerTypeUnsafe(
                  "18446744073709551615", 20));
    EXPECT_EQ(-128, NumberConverter::Integer_Only_Impl<signed char>::ConvertStringToIntegerTypeUnsafe("-128", 4));
    // A byte below "0" is a digit beyond every type, on either sign: out of range, in arithmetic that cannot overflow
    // (the undefined-behaviour sanitizer checks it).
    EXPECT_EQ("!StrToNumConvFailedOverflow(214748364!)",
              Outcome([] { return Str(I32::ConvertStringToIntegerTypeUnsafe("214748364!", 10)); }));
    EXPECT_EQ("!StrToNumConvFailedUnderflow(-1!)",
              Outcome([] { return Str(I32::ConvertStringToIntegerTypeUnsafe("-1!", 3)); }));
    EXPECT_EQ("!StrToNumConvFailedOverflow(922337203685477580 )",
              Outcome(
                  []
                  {
                      return Str(NumberConverter::Integer_Only_Impl<long long>::ConvertStringToIntegerTypeUnsafe(
                          "922337203685477580 ", 19));
                  }));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { I32::ConvertStringToIntegerTypeUnsafe(nullptr, 1); }, "in_strValue"));
}

// Random sign-and-digit texts: whatever the validating parsers accept, strtoll/strtoull read the same way; what
// they refuse as out of range, strtoll/strtoull saturate.
TEST(NumberConverterTest, ValidatingParserAgreesWithStrtoll)
{
    std::mt19937_64 random(20240601);
    const char signs[] = {'\0', '+', '-'};
    for (int i = 0; i < 20000; ++i)
    {
        std::string text;
        if (const char sign = signs[random() % 3])
            text += sign;
        const int digits = 1 + static_cast<int>(random() % 21);
        for (int d = 0; d < digits; ++d)
            text += static_cast<char>('0' + random() % 10);

        errno = 0;
        char* end = nullptr;
        const long long expected = std::strtoll(text.c_str(), &end, 10);
        const bool inRange = ERANGE != errno;
        const std::string got = ParseText("i64", text.c_str(), true);
        if (inRange)
            ASSERT_EQ(std::to_string(expected), got) << text;
        else
            ASSERT_EQ('!', got[0]) << text;

        if ('-' == text[0])
            continue;
        errno = 0;
        const unsigned long long expectedU = std::strtoull(text.c_str(), &end, 10);
        const std::string gotU = ParseText("u64", text.c_str(), true);
        if (ERANGE != errno)
            ASSERT_EQ(std::to_string(expectedU), gotU) << text;
        else
            ASSERT_EQ("!StrToNumConvFailedOverflow(" + text + ")", gotU) << text;
    }
}

TEST(NumberConverterTest, BufferFormatterEdgeTable)
{
    char buffer[32];
    // 1234 into 8 terminated bytes: digits at 3 to 6, NUL at 7, bytes before untouched.
    std::memset(buffer, 'x', sizeof(buffer));
    char* text = NumberConverter::Int_And_Float_Impl<int>::ConvertToString(1234, 8, buffer, true);
    EXPECT_EQ(buffer + 3, text);
    EXPECT_EQ(std::string("xxx1234\0", 8), std::string(buffer, 8));

    std::memset(buffer, 'x', sizeof(buffer));
    text = NumberConverter::Int_And_Float_Impl<int>::ConvertToString(-5, 2, buffer, false);
    EXPECT_EQ(buffer, text);
    EXPECT_EQ("-5", std::string(buffer, 2));

    text = NumberConverter::Int_And_Float_Impl<unsigned short>::ConvertToString(0, 4, buffer, true);
    EXPECT_EQ(std::string("0"), text);

    text = NumberConverter::Int_And_Float_Impl<long long>::ConvertToString(LLONG_MIN, 21, buffer, true);
    EXPECT_EQ(buffer, text);
    EXPECT_STREQ("-9223372036854775808", text);
    text = NumberConverter::Int_And_Float_Impl<signed char>::ConvertToString(-128, 4, buffer, false);
    EXPECT_EQ("-128", std::string(text, 4));
    text = NumberConverter::ConvertUInt32ToString(4294967295U, 11, buffer);
    EXPECT_STREQ("4294967295", text);

    struct Failure
    {
        const char* what;
        std::function<void()> call;
        const char* expected;
    };
    const Failure failures[] = {
        {"-5 into 1 byte", [&] { NumberConverter::Int_And_Float_Impl<int>::ConvertToString(-5, 1, buffer, false); },
         "!NumToStrConvFailed"},
        {"0 bytes", [&] { NumberConverter::Int_And_Float_Impl<int>::ConvertToString(1, 0, buffer, false); },
         "!NumToStrConvFailed"},
        {"1 terminated byte", [&] { NumberConverter::Int_And_Float_Impl<int>::ConvertToString(0, 1, buffer, true); },
         "!NumToStrConvFailed"},
        {"10 digits into 9", [&] { NumberConverter::ConvertUInt32ToString(4294967295U, 10, buffer); },
         "!NumToStrConvFailed"},
        {"minimum into 20 terminated bytes",
         [&] { NumberConverter::Int_And_Float_Impl<long long>::ConvertToString(LLONG_MIN, 20, buffer, true); },
         "!StrToNumConvFailed(-9223372036854775808)"},
    };
    for (const Failure& f : failures)
        EXPECT_EQ(f.expected, Outcome([&] { f.call(); return std::string("returned"); })) << f.what;
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [] { NumberConverter::Int_And_Float_Impl<int>::ConvertToString(1, 4, nullptr, true); }, "io_buffer"));
}

TEST(NumberConverterTest, StringFormsAndDigitCounts)
{
    EXPECT_EQ("-2147483648", NumberConverter::ConvertInt32ToString(INT_MIN));
    EXPECT_EQ("0", NumberConverter::ConvertUInt16ToString(0));
    EXPECT_EQ("18446744073709551615", NumberConverter::ConvertUInt64ToString(ULLONG_MAX));
    EXPECT_EQ("4294967295", NumberConverter::ConvertUInt32ToString(4294967295U));
    EXPECT_EQ("-9223372036854775808", NumberConverter::ConvertInt64ToWString(LLONG_MIN).GetAsUTF8());
    EXPECT_EQ("-128", NumberConverter::ConvertInt8ToWString(-128).GetAsUTF8());
    EXPECT_EQ("114", NumberConverter::ConvertIntNativeToWString(114).GetAsUTF8());
    EXPECT_EQ("65535", NumberConverter::Int_And_Float_Impl<unsigned short>::ConvertToWString(65535).GetAsUTF8());

    using NC = NumberConverter;
    EXPECT_EQ(1, NC::Integer_Only_Impl<int>::GetNumberOfDigits(0));
    EXPECT_EQ(1, NC::Integer_Only_Impl<int>::GetNumberOfDigits(-1));
    EXPECT_EQ(2, NC::Integer_Only_Impl<int>::GetNumberOfDigits(99));
    EXPECT_EQ(3, NC::Integer_Only_Impl<int>::GetNumberOfDigits(100));
    EXPECT_EQ(3, NC::Integer_Only_Impl<signed char>::GetNumberOfDigits(-128));
    EXPECT_EQ(10, NC::Integer_Only_Impl<int>::GetNumberOfDigits(INT_MIN));
    EXPECT_EQ(20, NC::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(ULLONG_MAX));
    EXPECT_EQ(19, NC::Integer_Only_Impl<long long>::GetNumberOfDigits(LLONG_MIN));
    // Every power of ten and its predecessor, against the length of the text.
    unsigned long long power = 1;
    for (int digits = 1; digits <= 20; ++digits, power *= 10)
    {
        EXPECT_EQ(digits, NC::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(power)) << power;
        if (power > 1)
        {
            EXPECT_EQ(digits - 1, NC::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(power - 1)) << power - 1;
        }
    }
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(c >= '0' && c <= '9', NC::IsDigit(static_cast<char>(c))) << c;
}

namespace
{
/// The expected outcome in Outcome's form for a key and the text the exception carries (converted as the converter
/// converts it: in the application encoding).
std::string Failure(const char* in_key, const std::string& in_text)
{
    return std::string("!") + in_key + "(" +
           OvrinTest::Utf8(ovrin_wstring(in_text.data(), static_cast<int>(in_text.size()),
                                         ovrin_wstring::s_appCharEncoding)) +
           ")";
}

template <typename T>
std::string ValueText(__int128 in_value)
{
    if (std::is_unsigned<T>::value)
        return std::to_string(static_cast<unsigned long long>(in_value));
    return std::to_string(static_cast<long long>(in_value));
}

/// The validating parsers' rules applied byte by byte in 128-bit arithmetic, independent of the converter: the
/// oracle of the randomized tests. A NUL-terminated text ends at its first NUL.
template <typename T>
std::string ReferenceValidating(const std::string& in_text, bool in_strict, bool in_counted)
{
    const std::string text = in_counted ? in_text : in_text.substr(0, in_text.find('\0'));
    if (in_counted && text.empty())
        return "!StrToNumConvFailed(Cannot convert an empty string to an integer)";
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && '+' == text[i])
        ++i;
    else if (i < text.size() && '-' == text[i])
    {
        if (std::is_unsigned<T>::value)
            return Failure("StrToNumConvFailedUnsigned", text);
        negative = true;
        ++i;
    }
    if (i == text.size())
        return in_strict ? Failure("StrToNumConvFailed", text) : "0";
    const __int128 limit = negative ? -static_cast<__int128>(std::numeric_limits<T>::min())
                                    : static_cast<__int128>(std::numeric_limits<T>::max());
    __int128 magnitude = 0;
    bool overflow = false;
    for (; i < text.size(); ++i)
    {
        if (text[i] < '0' || text[i] > '9')
        {
            if (in_strict)
                return Failure("StrToNumConvFailed", text);
            break;
        }
        if (!overflow)
        {
            magnitude = magnitude * 10 + (text[i] - '0');
            overflow = magnitude > limit;
        }
    }
    if (overflow)
        return Failure(negative ? "StrToNumConvFailedUnderflow" : "StrToNumConvFailedOverflow", text);
    return ValueText<T>(negative ? -magnitude : magnitude);
}

/// The unsafe parser's rules for texts whose bytes after the sign are all "0" or above: each is worth its code
/// minus 48.
template <typename T>
std::string ReferenceUnsafe(const std::string& in_text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < in_text.size() && '+' == in_text[i])
        ++i;
    else if (i < in_text.size() && '-' == in_text[i])
    {
        if (std::is_unsigned<T>::value)
            return Failure("StrToNumConvFailedUnsigned", in_text);
        negative = true;
        ++i;
    }
    const __int128 limit = negative ? -static_cast<__int128>(std::numeric_limits<T>::min())
                                    : static_cast<__int128>(std::numeric_limits<T>::max());
    __int128 magnitude = 0;
    for (; i < in_text.size(); ++i)
    {
        magnitude = magnitude * 10 + (static_cast<unsigned char>(in_text[i]) - '0');
        if (magnitude > limit)
            return Failure(negative ? "StrToNumConvFailedUnderflow" : "StrToNumConvFailedOverflow", in_text);
    }
    return ValueText<T>(negative ? -magnitude : magnitude);
}

/// Every parser of one type against the oracles: counted and NUL-terminated, strict and not, and the counted one's
/// core that returns the reason; the unsafe parser where the oracle covers the text. The first mismatch is returned
/// ("" when none). Not inlined: one function per type keeps the optimised test's compile short.
template <typename T> [[gnu::noinline]] std::string CheckParsers(const std::string& in_text, bool in_unsafeToo)
{
    for (const bool strict : {true, false})
    {
        const std::string counted = Outcome([&] {
            return ValueText<T>(NumberConverter::StringToInteger<T>(in_text.data(), in_text.size(), strict));
        });
        if (counted != ReferenceValidating<T>(in_text, strict, true))
            return "counted strict=" + std::to_string(strict) + " gave " + counted;
        const std::string terminated =
            Outcome([&] { return ValueText<T>(NumberConverter::StringToInteger<T>(in_text.c_str(), strict)); });
        if (terminated != ReferenceValidating<T>(in_text, strict, false))
            return "NUL-terminated strict=" + std::to_string(strict) + " gave " + terminated;
        // The core of the counted parser names the reason without raising; the raising form throws for it.
        T value = 0;
        NumberParse reason = NumberParse::PARSED;
        try
        {
            reason = NumberConverter::TryFromString<T>(in_text.data(), in_text.size(), strict, value);
        }
        catch (...)
        {
            return "TryFromString strict=" + std::to_string(strict) + " raised";
        }
        const std::string core =
            NumberParse::PARSED == reason
                ? ValueText<T>(value)
                : Outcome([&]() -> std::string
                          { NumberConverter::RaiseParseFailure(reason, in_text.data(), in_text.size()); });
        if (core != counted)
            return "TryFromString strict=" + std::to_string(strict) + " gave " + core;
    }
    if (in_unsafeToo)
    {
        const std::string unsafe = Outcome([&] {
            using Unsafe = NumberConverter::Integer_Only_Impl<T>;
            return ValueText<T>(Unsafe::ConvertStringToIntegerTypeUnsafe(in_text.data(), in_text.size()));
        });
        if (unsafe != ReferenceUnsafe<T>(in_text))
            return "unsafe gave " + unsafe;
    }
    return "";
}

std::string CheckAllTypes(const std::string& in_text, bool in_unsafeToo)
{
    const std::string results[] = {
        CheckParsers<signed char>(in_text, in_unsafeToo),     CheckParsers<short>(in_text, in_unsafeToo),
        CheckParsers<int>(in_text, in_unsafeToo),             CheckParsers<long long>(in_text, in_unsafeToo),
        CheckParsers<unsigned char>(in_text, in_unsafeToo),   CheckParsers<unsigned short>(in_text, in_unsafeToo),
        CheckParsers<unsigned int>(in_text, in_unsafeToo),    CheckParsers<unsigned long long>(in_text, in_unsafeToo),
    };
    const char* const names[] = {"i8", "i16", "i32", "i64", "u8", "u16", "u32", "u64"};
    for (int i = 0; i < 8; ++i)
    {
        if (!results[i].empty())
            return std::string(names[i]) + " " + results[i];
    }
    return "";
}

/// Magnitudes at and around every type's limits (and 0), as decimal text.
std::vector<std::string> LimitMagnitudes()
{
    const unsigned long long limits[] = {0,     127,        128,        255,        32767,
                                         32768, 65535,      2147483647, 2147483648, 4294967295,
                                         9223372036854775807ULL,       9223372036854775808ULL,
                                         18446744073709551615ULL,      99999999ULL, 100000000ULL,
                                         9999999999999999ULL,          10000000000000000ULL};
    std::vector<std::string> result;
    for (const unsigned long long limit : limits)
    {
        for (int delta = -2; delta <= 2; ++delta)
        {
            const unsigned __int128 value = static_cast<unsigned __int128>(limit) + delta;
            if (delta < 0 && limit < static_cast<unsigned long long>(-delta))
                continue;
            std::string digits;
            for (unsigned __int128 rest = value; rest != 0 || digits.empty(); rest /= 10)
                digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
            result.push_back(digits);
        }
    }
    return result;
}

/// Whether ReferenceUnsafe covers the text: after an optional sign, bytes "0" to 0x7F only (worth 0 to 79, which
/// fit every type; lower bytes would be worth less than 0).
bool UnsafeOracleCovers(const std::string& in_text)
{
    const std::size_t start = !in_text.empty() && ('+' == in_text[0] || '-' == in_text[0]) ? 1 : 0;
    return std::all_of(in_text.begin() + static_cast<std::ptrdiff_t>(start), in_text.end(), [](char c) {
        return static_cast<unsigned char>(c) >= '0' && static_cast<unsigned char>(c) <= 0x7F;
    });
}

/// Bytes that are not digits, to be put anywhere in a text.
const char NON_DIGITS[] = {'\0', ' ', '+', '-', '.', '/', ':', 'a', 'e', '\t', '\x7f', '\x80', '\xff'};
} // namespace

// Random texts of 0 to 25 bytes (a sign or none, leading zeros, magnitudes near every type's limits or random
// digits, a non-digit at a random position in a third of them) read by every parser of every type exactly as the
// byte-by-byte oracle reads them: the short all-digit fast path and the full parsers agree everywhere.
TEST(NumberConverterTest, ParsersAgreeWithTheOracleOnRandomTexts)
{
    std::mt19937_64 random(4);
    const std::vector<std::string> limits = LimitMagnitudes();
    const char* const signs[] = {"", "", "+", "-", "-", "+-", "--"};
    for (int i = 0; i < 4000; ++i)
    {
        std::string text = signs[random() % 7];
        text.append(random() % 4 ? 0 : random() % 6, '0');
        if (random() % 2)
            text += limits[random() % limits.size()];
        else
        {
            const std::size_t digits = random() % 26;
            for (std::size_t d = 0; d < digits; ++d)
                text += static_cast<char>('0' + random() % 10);
        }
        if (text.size() > 25)
            text.resize(25);
        if (0 == random() % 3 && !text.empty())
            text[random() % text.size()] = NON_DIGITS[random() % sizeof(NON_DIGITS)];
        const bool unsafeCovered = UnsafeOracleCovers(text);
        const std::string mismatch = CheckAllTypes(text, unsafeCovered);
        ASSERT_EQ("", mismatch) << "\"" << text << "\" (" << text.size() << " bytes)";
    }
}

// Every non-digit at every position of texts of every length up to 21 bytes, signed and not, with the largest and
// smallest values: a single bad byte anywhere is seen by the fast path's eight-byte checks.
TEST(NumberConverterTest, ParsersSeeANonDigitAtEveryPosition)
{
    const std::string bases[] = {"18446744073709551615", "-9223372036854775808", "+00000000000000000001"};
    for (const std::string& base : bases)
    {
        for (std::size_t length = 1; length <= base.size(); ++length)
        {
            for (std::size_t position = 0; position < length; ++position)
            {
                for (const char bad : NON_DIGITS)
                {
                    std::string text = base.substr(0, length);
                    text[position] = bad;
                    const std::string mismatch = CheckAllTypes(text, false);
                    ASSERT_EQ("", mismatch) << "\"" << text << "\"";
                }
                // The unsafe parser takes other bytes from "0" up as digits worth more than 9.
                std::string text = base.substr(0, length);
                text[position] = ':';
                ASSERT_EQ("", CheckAllTypes(text, UnsafeOracleCovers(text))) << "\"" << text << "\"";
            }
        }
    }
}

namespace
{
/// One value of type T through the buffer writer into every buffer length from 0 to 24, with and without the NUL,
/// against std::to_chars. Not inlined: one function per type keeps the optimised test's compile short.
template <typename T> [[gnu::noinline]] void CheckBufferWriter(T in_value, const char* in_type)
{
    char expected[32];
    const std::string text(expected, std::to_chars(expected, expected + sizeof(expected), in_value).ptr);
    for (std::size_t length = 0; length <= 24; ++length)
    {
        for (const bool addNull : {false, true})
        {
            char area[48];
            std::memset(area, 'x', sizeof(area));
            char* const buffer = area + 12;
            const std::size_t usable = length - (addNull && length > 0 ? 1 : 0);
            const std::string got = Outcome(
                [&]
                {
                    const char* first =
                        NumberConverter::Int_And_Float_Impl<T>::ConvertToString(in_value, length, buffer, addNull);
                    return std::string(static_cast<std::size_t>(first - buffer), '.') +
                           std::string(first, static_cast<const char*>(buffer + usable));
                });
            std::string want;
            if (0 == length || (addNull && 1 == length))
                want = "!NumToStrConvFailed";
            else if (std::is_same<T, long long>::value && "-9223372036854775808" == text && usable < 20)
                want = "!StrToNumConvFailed(-9223372036854775808)";
            else if (text.size() > usable)
                want = "!NumToStrConvFailed";
            else
                want = std::string(usable - text.size(), '.') + text;
            const std::string where =
                std::string(in_type) + " " + text + " into " + std::to_string(length) + (addNull ? " terminated" : "");
            ASSERT_EQ(want, got) << where;
            if ('!' != want[0])
            {
                ASSERT_EQ(std::string(usable - text.size(), 'x'), std::string(buffer, usable - text.size())) << where;
            }
            if (addNull && length > 0)
            {
                ASSERT_EQ('\0', buffer[length - 1]) << where;
            }
            ASSERT_EQ(std::string(12, 'x'), std::string(area, 12)) << where;
            ASSERT_EQ(std::string(sizeof(area) - 12 - length, 'x'), std::string(buffer + length, area + sizeof(area)))
                << where;
        }
    }
}
} // namespace

// The buffer writer against std::to_chars for values near every limit and of every width, into every buffer
// length from 0 to 24 with and without the NUL: the text right-aligned, the bytes before it and around the buffer
// untouched, and the failures where the text does not fit.
TEST(NumberConverterTest, BufferWriterAgreesWithToChars)
{
    std::mt19937_64 random(5);
    std::vector<long long> signedValues = {0, 1, -1, 9, 10, -10, 99999999, 100000000, -100000000, LLONG_MAX, LLONG_MIN,
                                           LLONG_MIN + 1, 9999999999999999LL, 10000000000000000LL};
    std::vector<unsigned long long> unsignedValues = {0, 1, 99999999, 100000000, 9999999999999999ULL,
                                                      10000000000000000ULL, ULLONG_MAX, ULLONG_MAX - 1};
    for (int i = 0; i < 300; ++i)
    {
        const unsigned long long bits = random() >> (random() % 64);
        signedValues.push_back(static_cast<long long>(bits) * (random() % 2 ? 1 : -1));
        unsignedValues.push_back(bits);
    }

    for (const long long value : signedValues)
    {
        CheckBufferWriter(value, "i64");
        CheckBufferWriter(static_cast<int>(value), "i32");
        CheckBufferWriter(static_cast<short>(value), "i16");
        CheckBufferWriter(static_cast<signed char>(value), "i8");
    }
    for (const unsigned long long value : unsignedValues)
    {
        CheckBufferWriter(value, "u64");
        CheckBufferWriter(static_cast<unsigned int>(value), "u32");
        CheckBufferWriter(static_cast<unsigned short>(value), "u16");
        CheckBufferWriter(static_cast<unsigned char>(value), "u8");
        char expected[32];
        const std::string text(expected, std::to_chars(expected, expected + sizeof(expected), value).ptr);
        ASSERT_EQ(text, NumberConverter::ConvertUInt64ToString(value));
        ASSERT_EQ(text, NumberConverter::ConvertUInt64ToWString(value).GetAsUTF8());
    }
}
