// Byte-string helpers: case-insensitive comparison, trimming, removal, replacement without rescanning, splitting, and
// the hex and pointer-value converters.
#include "Support/StringUtilities.h"

#include "Support/TypeConverter.h"
#include "Support/VoidPtrConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Ovrin::Support;

namespace
{
TEST(StringUtilities, CaseInsensitiveComparison)
{
    // The arguments differ only in letter case, so a case-sensitive comparison would fail here.
    EXPECT_TRUE(IsEqualCI("ODBC", "odbc"));
    EXPECT_FALSE(IsEqualCI("ab", "abc"));              // lengths differ
    EXPECT_TRUE(IsEqualCI("a\0B", 3, "A\0b", 3));      // counted, embedded zero bytes included
    EXPECT_TRUE(DoesStringBeginWithCI("Driver=x", 8, "DRIVER", 6));
    EXPECT_FALSE(DoesStringBeginWithCI("Dr", 2, "DRIVER", 6)); // shorter than the prefix
}

TEST(StringUtilities, TrimsAndRemoval)
{
    const struct
    {
        // In "\xA0x\xA0" the first hex escape ends before the x, because x is no hex digit; the
        // input is three bytes.
        const char* input;
        const char* ltrim;
        const char* rtrim;
        const char* pins;
    } cases[] = {
        {" \t\r\n", "", "", "only white space"},
        {"x ", "x ", "x", "trailing space"},
        {"\v\fx\n", "x\n", "\v\fx", "vertical tab and form feed"},
        {"\xA0x\xA0", "\xA0x\xA0", "\xA0x\xA0", "a no-break byte is not white space"},
    };
    for (const auto& c : cases)
    {
        // Each trim gets its own copy, so an expected column shows the effect on one side only:
        // "\v\fx\n" keeps its line feed after LTrim and its leading bytes after RTrim.
        std::string left(c.input), right(c.input);
        EXPECT_EQ(c.ltrim, LTrim(left)) << c.pins;
        EXPECT_EQ(c.rtrim, RTrim(right)) << c.pins;
    }
    std::string upper("AbC-1");
    StrToLower(upper);
    EXPECT_EQ("abc-1", upper);
    std::string text("a,b,,c");
    RemoveAll(text, ',');
    EXPECT_EQ("abc", text);
}

TEST(StringUtilities, ReplaceAllNeverRescans)
{
    // Three matches of one byte become two bytes each, giving six; searching the inserted text
    // again would find another "a" every time.
    std::string grow("aaa");
    ReplaceAll(grow, "a", "aa");
    EXPECT_EQ("aaaaaa", grow); // no endless loop
    // Four bytes hold two matches that do not overlap, each leaving one "a"; a second pass over
    // the result would shrink it to "a".
    std::string shrink("aaaa");
    ReplaceAll(shrink, "aa", "a");
    EXPECT_EQ("aa", shrink);
    std::string bytes("a-b-c");
    ReplaceAll(bytes, '-', "--");
    EXPECT_EQ("a--b--c", bytes);
    ReplaceAll(bytes, "--", '+');
    EXPECT_EQ("a+b+c", bytes);
    ReplaceAll(bytes, '+', nullptr); // a null replacement removes
    EXPECT_EQ("abc", bytes);
    ReplaceAll(bytes, "", "x");      // an empty search text changes nothing
    ReplaceAll(bytes, nullptr, "x");
    EXPECT_EQ("abc", bytes);
    // The explicit length 3 is needed, since the constructor without it would stop at the zero
    // byte and keep only "x".
    std::string counted("x\0y", 3);
    ReplaceAll(counted, "\0", 1, "zz", 2);
    EXPECT_EQ("xzzy", counted);
}

TEST(StringUtilities, SplitAppendsEveryPiece)
{
    // The vector starts filled to show that Split adds behind existing elements. Four separators
    // give five pieces, the first, third and last of them empty.
    std::vector<std::string> parts{"kept"};
    Split(",a,,b,", ',', parts);
    EXPECT_EQ((std::vector<std::string>{"kept", "", "a", "", "b", ""}), parts);
    parts.clear();
    Split("abc", ',', parts);
    EXPECT_EQ(std::vector<std::string>{"abc"}, parts);
    parts.clear();
    // Empty input adds nothing, not one empty piece.
    Split("", ',', parts);
    EXPECT_TRUE(parts.empty());
}

TEST(StringUtilities, HexAndPointerValues)
{
    const unsigned char bytes[] = {0x0A, 0xFF};
    // Two bytes need four digits, and the fifth element holds the terminating zero.
    char hex[5] = {};
    TypeConverter::ConvertToHexString(bytes, 2, hex, false);
    EXPECT_STREQ("0AFF", hex);
    // The flag reverses the order of the bytes, not of the digits within a byte: FF0A, not FFA0.
    TypeConverter::ConvertToHexString(bytes, 2, hex, true);
    EXPECT_STREQ("FF0A", hex);
    // Digits from any place: a byte's second digit first, a byte's first digit last.
    char digits[5] = {};
    TypeConverter::ConvertToHexDigits(bytes, 1, 3, digits);
    EXPECT_STREQ("AFF", digits);
    TypeConverter::ConvertToHexDigits(bytes, 0, 3, digits);
    EXPECT_STREQ("0AF", digits);
    // The low 16 bits are 0xFFFF, which reads as -1 signed and 65535 unsigned; the bit above them
    // is dropped.
    void* value = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0x1FFFF));
    EXPECT_EQ(-1, VoidPtrConverter::GetInt16FromVoidPtr(value));
    EXPECT_EQ(65535, VoidPtrConverter::GetUInt16FromVoidPtr(value));
}
} // namespace
