// Character columns delivered to C numbers and BIT: each text of the table converts the same from a narrow source,
// from a UTF-16 source and without a target buffer (the result only); the value and length are checked where no
// error was posted.
#include "SqlToCConversionTest.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::CTarget;

/// The value in a C buffer as tables write it.
std::string Render(short in_cType, const std::vector<unsigned char>& in_buffer)
{
    char text[64] = {};
    const unsigned char* data = in_buffer.data();
    const auto get = [data](auto in_value)
    {
        std::memcpy(&in_value, data, sizeof in_value);
        return in_value;
    };
    switch (in_cType)
    {
    case SQL_C_STINYINT:
    case SQL_C_TINYINT:
        return std::to_string(get(std::int8_t()));
    case SQL_C_UTINYINT:
    case SQL_C_BIT:
        return std::to_string(get(std::uint8_t()));
    case SQL_C_SSHORT:
    case SQL_C_SHORT:
        return std::to_string(get(std::int16_t()));
    case SQL_C_USHORT:
        return std::to_string(get(std::uint16_t()));
    case SQL_C_SLONG:
    case SQL_C_LONG:
        return std::to_string(get(std::int32_t()));
    case SQL_C_ULONG:
        return std::to_string(get(std::uint32_t()));
    case SQL_C_SBIGINT:
        return std::to_string(get(std::int64_t()));
    case SQL_C_UBIGINT:
        return std::to_string(get(std::uint64_t()));
    case SQL_C_FLOAT:
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(get(0.0f)));
        return text;
    case SQL_C_DOUBLE:
        std::snprintf(text, sizeof text, "%.17g", get(0.0));
        return text;
    case SQL_C_NUMERIC:
    {
        const SQL_NUMERIC_STRUCT numeric = get(SQL_NUMERIC_STRUCT());
        std::snprintf(text, sizeof text, "p%d s%d %s ", numeric.precision, numeric.scale, numeric.sign ? "+" : "-");
        std::string shown = text;
        int last = SQL_MAX_NUMERIC_LEN - 1;
        while (last > 0 && 0 == numeric.val[last])
            --last;
        return shown + OvrinTest::Hex(numeric.val, static_cast<std::size_t>(last) + 1);
    }
    default:
        return "?";
    }
}

std::string Utf16Le(const std::string& in_ascii)
{
    std::string bytes;
    for (char c : in_ascii)
        bytes += std::string{c, '\0'};
    return bytes;
}

class CharacterToNumberTest : public OvrinTest::SqlToCConversionTest
{
};

TEST_F(CharacterToNumberTest, ResultsByText)
{
    const std::string manyDigits(135, '1');
    // clang-format off
    const struct
    {
        const char* text;
        short cType;
        const char* result;
        const char* value; // checked when no error was posted
        CTarget target = {};
    } cases[] = {
        {"  42  ", SQL_C_SLONG, "", "42"},                                              // blanks around are dropped
        {"\t42", SQL_C_SLONG, "22018", ""},                                             // a tab is no blank
        {"\t42", SQL_C_DOUBLE, "", "42"},                                 // the floating-point reader skips white space
        {"42.9", SQL_C_SLONG, "01S07 down", "42"},                                    // the fraction is cut toward zero
        {"-42.9", SQL_C_SLONG, "01S07 up", "-42"},
        {"1.5e1", SQL_C_SLONG, "", "15"},                                               // an exponent
        {"42.000", SQL_C_SSHORT, "", "42"},                                          // zero fraction digits are no loss
        {"300", SQL_C_STINYINT, "22003 large", ""},
        {"-129", SQL_C_STINYINT, "22003 small", ""},
        {"127", SQL_C_TINYINT, "", "127", {.type = TDW_C_TINYINT}},                     // C TINYINT is signed
        {"-1", SQL_C_UTINYINT, "22003 small", ""},
        {"-0.5", SQL_C_UTINYINT, "01S07 up", "0"},                          // a negative fraction fits an unsigned type
        {"65535", SQL_C_USHORT, "", "65535"},
        {"-32769", SQL_C_SHORT, "22003 small", "", {.type = TDW_C_SHORT}},
        {"2147483648", SQL_C_LONG, "22003 large", "", {.type = TDW_C_LONG}},
        {"4294967295", SQL_C_ULONG, "", "4294967295"},
        {"18446744073709551615", SQL_C_UBIGINT, "", "18446744073709551615"},
        {"18446744073709551616", SQL_C_UBIGINT, "22003 large", ""},                    // beyond the short-number reader
        {"-9223372036854775808", SQL_C_SBIGINT, "", "-9223372036854775808"},
        {"9223372036854775808", SQL_C_SBIGINT, "22003 large", ""},
        {"1e3", SQL_C_SLONG, "", "1000"},
        {"+", SQL_C_SLONG, "", "0"},                                                    // a sign alone is zero
        {"4 2", SQL_C_SLONG, "22018", ""},                                              // an inner blank
        {"0x10", SQL_C_SLONG, "22018", ""},
        {"0.0x", SQL_C_SLONG, "", "0"}, // zeros around a point end the exact-number reading; the rest is not read
        {"", SQL_C_SLONG, "22018", ""},
        {"   ", SQL_C_SBIGINT, "22018", ""},
        {manyDigits.c_str(), SQL_C_SBIGINT, "22018", ""},                               // 135 significant digits
        {"inf", SQL_C_SLONG, "22003 large", ""},                              // a prefix of INFINITY, 3 letters or more
        {"INFIN", SQL_C_SLONG, "22003 large", ""},
        {"infinity", SQL_C_UBIGINT, "22003 large", ""},
        {"in", SQL_C_SLONG, "22018", ""},                                               // too short for a word
        {"INFINITYX", SQL_C_SLONG, "22018", ""},                                        // longer than the word
        {" -INF ", SQL_C_SLONG, "22003 small", ""},
        {"-IN", SQL_C_SLONG, "22018", ""},                                             // "-INFINITY" needs 4 characters
        {"nan", SQL_C_SLONG, "22003 invalid", ""},
        {"inf", SQL_C_DOUBLE, "", "inf"},                                   // the words are values for FLOAT and DOUBLE
        {"-Infinity", SQL_C_DOUBLE, "", "-inf"},
        {"NaN", SQL_C_DOUBLE, "", "nan"},
        {"inf", SQL_C_FLOAT, "", "inf"},
        {"+inf", SQL_C_DOUBLE, "22003 large", ""},                     // no word: the reader's infinity is out of range
        {"1e400", SQL_C_DOUBLE, "22003 large", ""},
        {"-1e400", SQL_C_DOUBLE, "22003 small", ""},
        {"1e-400", SQL_C_DOUBLE, "", "0"},
        {"-1e-320", SQL_C_DOUBLE, "", "-9.9998886718268301e-321"},           // the nearest double, a subnormal
        {"4.9e-324", SQL_C_DOUBLE, "", "4.9406564584124654e-324"},                     // the smallest, as float8 gives it
        {"-1e-330", SQL_C_DOUBLE, "", "-0"},                                 // below it: a zero of the text's sign
        {"-0", SQL_C_DOUBLE, "", "-0"},                                                 // as float columns keep it
        {"-0", SQL_C_FLOAT, "", "-0"},
        {" -0.0 ", SQL_C_FLOAT, "", "-0"},
        {"1e39", SQL_C_FLOAT, "22003 large", ""},
        {"-1e39", SQL_C_FLOAT, "22003 small", ""},
        {"1e-39", SQL_C_FLOAT, "", "1.00000022e-39"},                                 // the nearest float, a subnormal
        {"1e-45", SQL_C_FLOAT, "", "1.40129846e-45"},                                   // the smallest
        {"-1e-46", SQL_C_FLOAT, "", "-0"},
        {"3.4028234663852886e38", SQL_C_FLOAT, "", "3.40282347e+38"},                   // the largest float is stored
        {"3.4028235e38", SQL_C_FLOAT, "", "3.40282347e+38"},                          // and a text that is nearest it
        {"1.00000005960464477539062500000001", SQL_C_FLOAT, "", "1.00000012"}, // above a midpoint: not the double's
        {"0.1", SQL_C_FLOAT, "", "0.100000001"},                                        // rounded to single precision
        {manyDigits.c_str(), SQL_C_DOUBLE, "", "1.1111111111111111e+134"},              // any length of digits
        {"1,5", SQL_C_DOUBLE, "22018", ""},
        {"", SQL_C_DOUBLE, "22018", ""},
        {"123.456", SQL_C_NUMERIC, "01S07 down", "p5 s2 + 3930", {.precision = 5, .scale = 2}},                 // 12345
        {"-123.456", SQL_C_NUMERIC, "01S07 up", "p5 s2 - 3930", {.precision = 5, .scale = 2}},
        {"  0.05 ", SQL_C_NUMERIC, "", "p5 s2 + 05", {.precision = 5, .scale = 2}},
        {"1234.5", SQL_C_NUMERIC, "22003 large", "", {.precision = 5, .scale = 2}},
        {"-1234.5", SQL_C_NUMERIC, "22003 small", "", {.precision = 5, .scale = 2}},
        {"12345678901234567890123456789012345678",
         SQL_C_NUMERIC,
         "",
         "p38 s0 + 4EF338DE509049C4133302F0F6B04909",
         {.precision = 38, .scale = 0}},                                                // 38 digits
        {"inf", SQL_C_NUMERIC, "22003 large", ""},
        {"nan", SQL_C_NUMERIC, "22003 invalid", ""},
        {"-inf", SQL_C_NUMERIC, "22003 small", ""},
        {manyDigits.c_str(), SQL_C_NUMERIC, "22003 invalid", ""},            // 135 digits: out of range, not unreadable
        {"1.2.3", SQL_C_NUMERIC, "22018", ""},
        {"", SQL_C_NUMERIC, "22018", ""},
        {"1", SQL_C_BIT, "", "1"},
        {" 0 ", SQL_C_BIT, "", "0"},
        {"1.000", SQL_C_BIT, "", "1"},
        {"0.5", SQL_C_BIT, "01S07 down", "0"},
        {"1.5", SQL_C_BIT, "01S07 down", "1"},
        {"2", SQL_C_BIT, "22003 large", ""},
        {"-1", SQL_C_BIT, "22003 small", ""},
        {"-0", SQL_C_BIT, "", "0"},
        {"yes", SQL_C_BIT, "22018", ""},
        {"inf", SQL_C_BIT, "22003 invalid", ""},                                        // every word is invalid for BIT
        {"", SQL_C_BIT, "22003 invalid", ""},                                           // an empty text too
        {"  ", SQL_C_BIT, "22003 invalid", ""},
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const std::string text = c.text;
        const OvrinTest::ConversionOutcome outcome =
            ConvertEverySource(text, c.cType, c.target, TDW_C_LONG != c.target.type); // no C LONG from wide text
        EXPECT_EQ(c.result, outcome.result) << "'" << text << "' to " << c.cType;
        const bool error = !outcome.result.empty() && '0' != outcome.result[0];
        if (!error)
        {
            EXPECT_EQ(c.value, Render(c.cType, outcome.buffer)) << "'" << text << "' to " << c.cType;
            const long size = SQL_C_NUMERIC == c.cType ? 19 : static_cast<long>(outcome.buffer.size());
            EXPECT_EQ(size, outcome.length) << "'" << text << "' to " << c.cType;
        }
    }
}

/// Wide texts are narrowed to one byte per code unit first: a character above U+00FF fails before any parsing, one
/// from U+0080 to U+00FF reaches the parser as its byte.
TEST_F(CharacterToNumberTest, WideTextIsNarrowedFirst)
{
    // clang-format off
    const struct
    {
        EncodingType encoding;
        std::string bytes;
        short cType;
        const char* result;
        const char* value;
    } cases[] = {
        {ENC_UTF_16LE, OvrinTest::Bytes("34003200"), SQL_C_SLONG, "", "42"},
        {ENC_UTF_16LE, OvrinTest::Bytes("3400320033"), SQL_C_SLONG, "", "42"},          // a half unit is ignored
        {ENC_UTF_16BE, OvrinTest::Bytes("00340032"), SQL_C_SLONG, "", "42"},            // the low byte comes last
        {ENC_UTF_32LE, OvrinTest::Bytes("3400000032000000"), SQL_C_UBIGINT, "", "42"},
        {ENC_UTF_32BE, OvrinTest::Bytes("0000003100000030"), SQL_C_BIT, "22003 large", ""},                      // "10"
        {ENC_UTF_16LE, OvrinTest::Bytes("E900"), SQL_C_SLONG, "22018", ""},             // U+00E9: not a number
        {ENC_UTF_16LE, OvrinTest::Bytes("6106"), SQL_C_SLONG, "22018", ""},             // U+0661 fails narrowing
        {ENC_UTF_16LE, OvrinTest::Bytes("31002E00AC20"), SQL_C_DOUBLE, "22018", ""},    // "1.€"
        {ENC_UTF_16LE, OvrinTest::Bytes("3100AC20"), SQL_C_NUMERIC, "22018", ""},
        {ENC_UTF_16LE, OvrinTest::Bytes("3100AC20"), SQL_C_BIT, "22018", ""},           // not 22003 as for words
        {ENC_UTF_8, "42", SQL_C_SSHORT, "", "42"},                                      // one-byte units as they are
    };
    // clang-format on
    for (const auto& c : cases)
    {
        const OvrinTest::ConversionOutcome outcome = Convert(SQL_WCHAR, c.bytes, c.cType, {}, c.encoding);
        EXPECT_EQ(c.result, outcome.result) << OvrinTest::Hex(c.bytes.data(), c.bytes.size());
        if (outcome.result.empty())
        {
            EXPECT_EQ(c.value, Render(c.cType, outcome.buffer)) << OvrinTest::Hex(c.bytes.data(), c.bytes.size());
        }
    }
    // A value of 300 characters narrows on the heap.
    const std::string longText = Utf16Le(std::string(297, ' ') + "123");
    EXPECT_EQ("123", Render(SQL_C_SLONG, Convert(SQL_WLONGVARCHAR, longText, SQL_C_SLONG, {}, ENC_UTF_16LE).buffer));
}
} // namespace
