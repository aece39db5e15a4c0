// SQL character values read as the thirteen SQL intervals against the committed vectors of
// gen_interval_text_vectors.py: the same text as narrow VARCHAR (ASCII texts), UTF-16LE WVARCHAR and UTF-32BE WCHAR.
#include "IntervalVectorFields.h"
#include "SqlToSqlConversionTest.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>

#include <map>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace IntervalTextVectorsCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;

/// The code points of UTF-8 text (the vectors' few non-ASCII characters are two-byte sequences).
std::u32string CodePoints(const std::string& in_text)
{
    std::u32string points;
    for (std::size_t i = 0; i < in_text.size(); ++i)
    {
        const unsigned char c = static_cast<unsigned char>(in_text[i]);
        if (c < 0x80 || i + 1 == in_text.size())
            points.push_back(c);
        else
            points.push_back(static_cast<char32_t>(((c & 0x1F) << 6) | (in_text[++i] & 0x3F)));
    }
    return points;
}

/// Code points as UTF-16LE or UTF-32BE bytes.
std::string TextUnits(const std::u32string& in_text, EncodingType in_encoding)
{
    std::string bytes;
    for (char32_t c : in_text)
    {
        if (ENC_UTF_16LE == in_encoding)
            bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        else
            bytes += std::string{'\0', '\0', static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    }
    return bytes;
}

class IntervalTextVectorsTest : public OvrinTest::SqlToSqlConversionTest
{
};

TEST_F(IntervalTextVectorsTest, AgreesWithTheReferenceModel)
{
    const std::vector<OvrinTest::VectorLine> lines = OvrinTest::ReadVectorLines(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/interval_text_vectors.txt"));
    ASSERT_GT(lines.size(), 3000u) << "vectors/interval_text_vectors.txt";
    std::map<std::string, int> perTarget;
    for (const auto& [line, f] : lines)
    {
        ASSERT_EQ(5u, f.size()) << line;
        const TDWType kind = OvrinTest::IntervalKindNamed(f[1]);
        SqlType target{OvrinTest::SqlTypeCode(kind)};
        target.leadingPrecision = std::stoi(f[2]);
        target.precision = static_cast<short>(std::stoi(f[3]));
        const std::u32string text = CodePoints(f[0]);
        const std::vector<std::pair<SqlType, std::string>> sources = {
            {{SQL_WVARCHAR, 200, ENC_UTF_16LE}, TextUnits(text, ENC_UTF_16LE)},
            {{SQL_WCHAR, 200, ENC_UTF_32BE}, TextUnits(text, ENC_UTF_32BE)}};
        for (const auto& [source, bytes] : sources)
        {
            const OvrinTest::SqlOutcome outcome = Convert(source, bytes, target);
            EXPECT_EQ(f[4], outcome.Described()) << line << " (wide, encoding " << source.encoding << ")";
            EXPECT_FALSE(outcome.isNull) << line;
            EXPECT_EQ(static_cast<std::int64_t>(GetTDWImageSize(kind)), outcome.convertedLength) << line;
        }
        if (text.size() == f[0].size())
        {
            EXPECT_EQ(f[4], Convert({SQL_VARCHAR, 200, ENC_UTF_8}, f[0], target).Described()) << line << " (narrow)";
        }
        ++perTarget[f[1]];
    }
    EXPECT_EQ(13u, perTarget.size()) << "every interval target";
}
} // namespace IntervalTextVectorsCases
