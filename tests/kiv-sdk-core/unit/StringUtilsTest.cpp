// The string tools: replacing, splitting in its three modes, URL coding, trimming and conversion.
#include "kiv-sdk-core/utils/StringUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Kiv::Utils::StringUtils;
using Parts = std::vector<std::string>;
using Option = StringUtils::SplitOptions;

TEST(KivStringUtils, ReplaceNeverSearchesInsertedText)
{
    struct Case
    {
        std::string text;
        const char* from;
        const char* to;
        std::string expected;
    } cases[] = {
        {"aaaa", "aa", "a", "aa"},    // occurrences do not overlap
        {"a", "a", "aa", "aa"},       // no endless growth
        {"abcabc", "b", "", "acac"},  // removal
        {"abc", "", "x", "abc"},      // an empty from changes nothing
        {"abc", nullptr, "x", "abc"}, // null from
        {"abc", "b", nullptr, "abc"}, // null to
        {"x&amp;y", "&amp;", "&", "x&y"},
    };
    for (Case c : cases)
    {
        StringUtils::Replace(c.text, c.from, c.to);
        EXPECT_EQ(c.text, c.expected) << c.expected;
    }
}

TEST(KivStringUtils, SplitModes)
{
    const size_t all = std::numeric_limits<size_t>::max();
    struct Case
    {
        std::string text;
        size_t parts;
        Option option;
        Parts expected;
    } cases[] = {
        {"a,b,,c", all, Option::DROP_EMPTY, {"a", "b", "c"}},
        {"a,b,,c", all, Option::KEEP_EMPTY_ENTRIES, {"a", "b", "", "c"}},
        {"a,b,,c", all, Option::KEEP_EMPTY_SEGMENTS, {"a", "b", "", "c"}},
        {",a,", all, Option::DROP_EMPTY, {"a"}},
        {",a,", all, Option::KEEP_EMPTY_ENTRIES, {"", "a", ""}}, // one empty piece for the trailing separator
        {",a,", all, Option::KEEP_EMPTY_SEGMENTS, {"", "a"}},    // no empty piece at the end
        {"a,b,c", 2, Option::DROP_EMPTY, {"a", "b,c"}},
        {",,b,c", 2, Option::DROP_EMPTY, {"b", "c"}}, // empty pieces do not count
        {",,b,c", 2, Option::KEEP_EMPTY_ENTRIES, {"", ",b,c"}},
        {"a,b,c", 1, Option::DROP_EMPTY, {"a,b,c"}},                // the whole text
        {",a,b", 1, Option::DROP_EMPTY, {"a,b"}},                   // its leading separators dropped
        {"a,b,c", 0, Option::DROP_EMPTY, {"a", "b", "c"}},          // 0: no limit
        {"a,b,c", 2, Option::KEEP_EMPTY_SEGMENTS, {"a", "b", "c"}}, // the count is ignored
        {"", all, Option::DROP_EMPTY, {}},
        {"", all, Option::KEEP_EMPTY_ENTRIES, {}},
        {"a,b\xff,c", 2, Option::DROP_EMPTY, {"a", "b"}}, // the rest stops at a 0xFF byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::Split(c.text, ',', c.parts, c.option), c.expected)
            << c.text << " parts " << c.parts << " option " << static_cast<int>(c.option);
    EXPECT_EQ(StringUtils::Split("a,,b", ','), (Parts{"a", "b"}));
    EXPECT_EQ(StringUtils::Split("a,,b", ',', Option::KEEP_EMPTY_ENTRIES), (Parts{"a", "", "b"}));
    EXPECT_EQ(StringUtils::Split("a,,b", ',', size_t{2}), (Parts{"a", "b"}));
    EXPECT_EQ(StringUtils::SplitOnLine("x\n\ny\r\n"), (Parts{"x", "y\r"}));
}

TEST(KivStringUtils, UrlCoding)
{
    EXPECT_EQ(StringUtils::URLEncode("a b/c~"), "a%20b%2Fc~");
    EXPECT_EQ(StringUtils::URLEncode("-._~AZaz09"), "-._~AZaz09");
    EXPECT_EQ(StringUtils::URLEncode("\xc3\xa4+="), "%C3%A4%2B%3D");
    EXPECT_EQ(StringUtils::URLEncode(nullptr), "");
    struct Case
    {
        const char* text;
        std::string decoded;
    } cases[] = {
        {"a%20b+c%zz%4", "a b c%zz%4"}, // bad escapes pass through
        {"%41%6a", "Aj"},               // either case
        {"%+2", "%+2"},                 // a "+" after a bad "%" stays
        {"%%41", "%%41"},               // the two characters after a bad "%" are copied, not decoded
        {"%", "%"},
        {"%4", "%4"},
        {"100%", "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringUtils::URLDecode(c.text), c.decoded) << c.text;
}

TEST(KivStringUtils, CaseTrimAndConversions)
{
    EXPECT_EQ(StringUtils::ToLower("AbC\xc4"), "abc\xc4"); // ASCII only
    EXPECT_TRUE(StringUtils::CaselessCompare("Content-Type", "content-TYPE"));
    EXPECT_FALSE(StringUtils::CaselessCompare("a", "b"));
    EXPECT_EQ(StringUtils::Trim(" \t\n\v\f\rx y\r\n"), "x y");
    EXPECT_EQ(StringUtils::LTrim("  x  "), "x  ");
    EXPECT_EQ(StringUtils::RTrim("  x  "), "  x");
    EXPECT_EQ(StringUtils::Trim("\xa0x\xa0"), "\xa0x\xa0"); // bytes above 127 are never white space
    EXPECT_EQ(StringUtils::Trim(nullptr), "");

    EXPECT_EQ(StringUtils::ConvertToInt64("9223372036854775807"), 9223372036854775807LL);
    EXPECT_EQ(StringUtils::ConvertToInt64(" -42abc"), -42);
    EXPECT_EQ(StringUtils::ConvertToInt64("abc"), 0);
    EXPECT_EQ(StringUtils::ConvertToInt64(nullptr), 0);
    EXPECT_EQ(StringUtils::ConvertToInt32("4294967297"), 1); // truncated to 32 bits
    EXPECT_EQ(StringUtils::ConvertToDouble("1.5e3x"), 1500.0);
    EXPECT_EQ(StringUtils::ConvertToDouble(nullptr), 0.0);

    struct Case
    {
        const char* text;
        bool value;
    } bools[] = {{"TRUE", true}, {"true", true}, {"1", true},     {"yes", false},
                 {"10", false},  {"", false},    {nullptr, false}};
    for (const Case& c : bools)
        EXPECT_EQ(StringUtils::ConvertToBool(c.text), c.value) << (c.text != nullptr ? c.text : "null");
}
} // namespace
