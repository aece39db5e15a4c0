// The well-formedness check of application wide text: code units, surrogate pairs and the range of UTF-32, whole and
// split at every byte, in both byte orders.
#include "ODBC/QueryManager/WideTextCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace Ovrin::ODBC;
using namespace Ovrin::Support;

namespace wide_text_check_test
{
/// The code units as bytes of the encoding's width and byte order.
std::string Bytes(const std::vector<std::uint32_t>& in_units, std::size_t in_width, bool in_bigEndian)
{
    std::string bytes;
    for (std::uint32_t unit : in_units)
    {
        for (std::size_t i = 0; i < in_width; ++i)
        {
            const std::size_t shift = 8 * (in_bigEndian ? in_width - 1 - i : i);
            bytes += static_cast<char>((unit >> shift) & 0xFF);
        }
    }
    return bytes;
}

// Whole and split into two pieces at every byte, every text gives the same answer; a check used once starts again
// clean after its End. The whole text's first ill-formed code unit is where the answer turns.
TEST(WideTextCheck, CodeUnitsPairsAndRange)
{
    struct Case
    {
        std::vector<std::uint32_t> units;
        bool utf16; // well formed as UTF-16
        bool utf32; // well formed as UTF-32
        std::size_t first16; // the first code unit that is no part of UTF-16 (N: none)
        std::size_t first32; // of UTF-32
        const char* pins;
    };
    constexpr std::size_t N = WideTextCheck::WELL_FORMED;
    const Case cases[] = {
        {{}, true, true, N, N, "an empty text"},
        {{'a', 'b'}, true, true, N, N, "plain characters"},
        {{'a', 0xD83D, 0xDE00, 'b'}, true, false, N, 1, "a pair; in UTF-32 two surrogates"},
        {{0xD800}, false, false, 0, 0, "a lone lead surrogate"},
        {{'a', 0xDC00, 'b'}, false, false, 1, 1, "a lone trail surrogate"},
        {{0xDC00, 0xD800}, false, false, 0, 0, "a reversed pair"},
        {{0xD800, 0xD800, 0xDC00}, false, false, 0, 0, "a lead before a pair"},
        {{'a', 0xDBFF}, false, false, 1, 1, "a lead at the end"},
        {{0xFFFF, 0xE000}, true, true, N, N, "the characters around the surrogates"},
        {{0x1F600}, true, true, N, N, "in UTF-32 a character beyond the BMP (in UTF-16 units of 0xF600 and 0x0001)"},
        {{0x10FFFF}, true, true, N, N, "the last code point (UTF-16: 0xFFFF and 0x0010)"},
        {{0x110000}, true, false, N, 0, "in UTF-32 beyond U+10FFFF (UTF-16: 0x0000 and 0x0011)"},
    };
    for (const Case& c : cases)
    {
        for (EncodingType encoding : {ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE, ENC_UTF_32BE})
        {
            const bool wide32 = ENC_UTF_32LE == encoding || ENC_UTF_32BE == encoding;
            const bool bigEndian = ENC_UTF_16BE == encoding || ENC_UTF_32BE == encoding;
            std::vector<std::uint32_t> units = c.units;
            if (!wide32)
            {
                // A UTF-32 value beyond 16 bits stands for its two 16-bit halves, low first.
                units.clear();
                for (std::uint32_t unit : c.units)
                {
                    units.push_back(unit & 0xFFFF);
                    if (unit > 0xFFFF)
                        units.push_back(unit >> 16);
                }
            }
            const std::string text = Bytes(units, wide32 ? 4 : 2, bigEndian);
            const bool wanted = wide32 ? c.utf32 : c.utf16;
            EXPECT_EQ(wanted, WideTextCheck::IsWellFormed(text.data(), text.size(), encoding))
                << c.pins << ", encoding " << encoding;
            EXPECT_EQ(wide32 ? c.first32 : c.first16,
                      WideTextCheck::FirstIllFormedUnit(text.data(), text.size(), encoding))
                << c.pins << ", encoding " << encoding;
            WideTextCheck check(encoding);
            for (std::size_t cut = 0; cut <= text.size(); ++cut)
            {
                const bool first = check.Add(text.data(), cut);
                const bool second = check.Add(text.data() + cut, text.size() - cut);
                EXPECT_EQ(wanted, first && second && check.End())
                    << c.pins << ", encoding " << encoding << ", cut at " << cut;
            }
        }
    }
}

// Text that ends inside a code unit, in any width and order, and the encodings the check applies to.
TEST(WideTextCheck, CutUnitsAndEncodings)
{
    EXPECT_FALSE(WideTextCheck::IsWellFormed("a\0b", 3, ENC_UTF_16LE)) << "an odd byte count";
    EXPECT_FALSE(WideTextCheck::IsWellFormed("\0\0\0a\0\0", 6, ENC_UTF_32BE)) << "a unit and a half";
    EXPECT_EQ(1u, WideTextCheck::FirstIllFormedUnit("a\0b", 3, ENC_UTF_16LE)) << "the cut unit begins at 1";
    EXPECT_EQ(1u, WideTextCheck::FirstIllFormedUnit("\0\0\0a\0\0", 6, ENC_UTF_32BE)) << "the half unit";
    WideTextCheck check(ENC_UTF_16LE);
    EXPECT_TRUE(check.Add("a", 1));
    EXPECT_FALSE(check.End()) << "half a unit at the end";
    EXPECT_TRUE(check.Add("a\0", 2));
    EXPECT_TRUE(check.End()) << "the check starts again after its end";
    EXPECT_FALSE(check.Add("\0\xDC", 2));
    EXPECT_FALSE(check.Add("a\0", 2)) << "refused from the bad unit on";
    EXPECT_FALSE(check.End());
    EXPECT_TRUE(check.End()) << "and clean again";
    for (EncodingType encoding : {ENC_UTF_16LE, ENC_UTF_16BE, ENC_UTF_32LE, ENC_UTF_32BE})
        EXPECT_TRUE(WideTextCheck::AppliesTo(encoding)) << encoding;
    for (EncodingType encoding : {ENC_UTF_8, ENC_US_ASCII, ENC_LATIN1})
        EXPECT_FALSE(WideTextCheck::AppliesTo(encoding)) << encoding;
}
} // namespace wide_text_check_test
