// SQL-to-SQL conversions against the committed reference vectors of gen_sql_to_sql_vectors.py: the integer pairs at
// every bound, floating values into integers, BIT, REAL and exact numbers, numbers as text, text read by every
// reader narrow and wide, hexadecimal text both ways, binary images, GUID text, dates, times and timestamps.
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

#include "SqlToSqlConversionTest.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace SqlToSqlVectorsCases
{
using namespace Ovrin::Support;

/// The options of a line: k keep the leading zero, t truncate zeros, m keep a time's zero fraction, s a timestamp's.
struct LineOptions : IConversionFlagsSource
{
    explicit LineOptions(const std::string& in_letters) : letters(in_letters) {}
    bool Has(char in_letter) const { return std::string::npos != letters.find(in_letter); }
    bool ShouldNumericToStringKeepLeadingZero() const override { return Has('k'); }
    bool ShouldNumericToStringTruncateZero() const override { return Has('t'); }
    bool IsPaddingIntervalLeadingField() const override { return false; }
    bool IsKeepTimestampZeroFraction() const override { return Has('s'); }
    bool IsKeepTimeZeroFraction() const override { return Has('m'); }
    std::string letters;
};

class SqlToSqlVectorsTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    /// The environment's locale is in force (a German one in the de_DE run), which no text may follow.
    void SetUp() override
    {
        SqlToSqlConversionTest::SetUp();
        ASSERT_TRUE(m_locale.IsSet()) << "the environment's locale is not installed or not in force";
    }

    const OvrinTest::EnvironmentLocale m_locale;
};

TEST_F(SqlToSqlVectorsTest, AgreesWithTheReferenceVectors)
{
    const std::vector<OvrinTest::VectorLine> lines = OvrinTest::ReadVectorLines(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/sql_to_sql_vectors.txt"));
    ASSERT_GT(lines.size(), 6000u) << "vectors/sql_to_sql_vectors.txt";
    for (const auto& [line, f] : lines)
    {
        ASSERT_EQ(13u, f.size()) << line;
        auto given = [&fields = f](std::size_t in_index) { return "-" != fields[in_index]; };
        OvrinTest::SqlType source{static_cast<short>(std::stoi(f[0]))};
        source.isUnsigned = "1" == f[1];
        if (given(2))
            source.encoding = static_cast<EncodingType>(std::stoi(f[2]));
        if (given(3))
            source.precision = static_cast<short>(std::stoi(f[3]));
        const std::string bytes = given(4) ? OvrinTest::Bytes(f[4]) : std::string();
        OvrinTest::SqlType target{static_cast<short>(std::stoi(f[5]))};
        target.isUnsigned = "1" == f[6];
        if (given(7))
            target.length = std::stoull(f[7]);
        if (given(8))
            target.encoding = static_cast<EncodingType>(std::stoi(f[8]));
        if (given(9))
            target.precision = static_cast<short>(std::stoi(f[9]));
        if (given(10))
            target.scale = static_cast<short>(std::stoi(f[10]));
        if (IsWideCharacterSqlType(static_cast<TDWType>(MakeSqlType(source)->GetTDWType())) && !given(2))
            source.encoding = ENC_UTF_16LE;
        LineOptions options(given(11) ? f[11] : "");
        m_factory.AssociateConversionFlagsSource(options);
        const OvrinTest::SqlOutcome outcome = Convert(source, bytes, target);
        const bool textOrBinary = IsCharacterSqlType(outcome.type) || IsBinarySqlType(outcome.type);
        std::string shown = textOrBinary ? outcome.HexValue() : outcome.Shown();
        if (!outcome.result.empty() && '2' == outcome.result[0])
            shown = outcome.result;
        else if (!outcome.result.empty())
            shown += "|" + outcome.result;
        EXPECT_EQ("-" == f[12] ? "" : f[12], shown) << "line: " << line;
    }
}
} // namespace SqlToSqlVectorsCases
