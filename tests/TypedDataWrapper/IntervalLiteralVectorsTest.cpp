// Interval literals against the committed vectors of gen_interval_literal_vectors.py: C interval parameters into the
// six SQL character types (column bound, padding from the description, the builder or both) and SQL intervals into
// the same types (never cut), as narrow text and as UTF-16LE, UTF-16BE and UTF-32BE code units.
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"

#include "IntervalVectorFields.h"
#include "SqlToSqlConversionTest.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <map>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace IntervalLiteralVectorsCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;

/// The encodings by the script's names (narrow text has none).
EncodingType LiteralEncodingNamed(const std::string& in_name)
{
    return "utf16le" == in_name   ? ENC_UTF_16LE
           : "utf16be" == in_name ? ENC_UTF_16BE
           : "utf32be" == in_name ? ENC_UTF_32BE
                                  : ENC_UTF_8;
}

/// One of the three narrow or three wide character types, taken in turn.
short CharacterType(bool in_wide, std::size_t in_turn)
{
    static const short narrow[] = {SQL_CHAR, SQL_VARCHAR, SQL_LONGVARCHAR};
    static const short wide[] = {SQL_WCHAR, SQL_WVARCHAR, SQL_WLONGVARCHAR};
    return (in_wide ? wide : narrow)[in_turn % 3];
}

/// The expected outcome's literal as the target's bytes: the characters, or their code units.
std::string ExpectedBytes(const std::string& in_expected, EncodingType in_encoding)
{
    const std::size_t bar = in_expected.find(" | ");
    const std::string text = std::string::npos == bar ? in_expected : in_expected.substr(bar + 3);
    return ENC_UTF_8 == in_encoding ? text : OvrinTest::Widen(text, in_encoding);
}

class IntervalLiteralVectorsTest : public OvrinTest::SqlToSqlConversionTest
{
protected:
    /// The result and its message key, with " | " and the target's bytes when the result leaves a literal; the bytes
    /// alone without a result.
    static std::string Outcome(const ConversionResult* in_result, SqlData& in_target)
    {
        const std::string bytes(reinterpret_cast<const char*>(in_target.GetBuffer()), in_target.GetLength());
        if (!in_result)
            return bytes;
        const std::string key = OvrinTest::Text(in_result->GetMessageKey());
        const std::string described = OvrinTest::DescribeResult(in_result).substr(0, 5) + " " + key;
        return "InvalidFractionalPrecision" == key ? described + " | " + bytes : described;
    }

    /// A C interval parameter through a factory of its own, so that a line may have no builder source.
    std::string CParameter(const std::vector<std::string>& in_line, std::size_t in_turn)
    {
        const TDWType kind = OvrinTest::IntervalKindNamed(in_line[1]);
        const std::vector<std::uint32_t> words = OvrinTest::IntervalFieldWords(in_line[2]);
        EXPECT_EQ(5u, words.size());
        const std::string& padding = in_line[8];
        OvrinTest::FixedConversionFlags description('1' == padding[1]);
        OvrinTest::FixedConversionFlags builder(padding.size() > 2 && '1' == padding[3]);
        SqlTypeMetadataFactory sqlFactory(ENC_UTF_8, ENC_UTF_16LE);
        sqlFactory.AssociateConversionFlagsSource(description);
        SqlConverterFactory factory;
        if (padding.size() > 2)
            factory.AssociateConversionFlagsSource(builder);
        const EncodingType encoding = LiteralEncodingNamed(in_line[7]);
        AutoPtr<SqlTypeMetadata> type =
            sqlFactory.CreateNewSqlTypeMetadata(CharacterType(ENC_UTF_8 != encoding, in_turn), false);
        type->SetLength(std::stoul(in_line[6]));
        if (ENC_UTF_8 != encoding)
            type->SetEncoding(encoding);
        const std::string bytes = OvrinTest::CIntervalBytes(words, static_cast<std::int16_t>(std::stoi(in_line[3])));
        AutoPtr<SqlData> target = MakeTarget(*type, bytes.size());
        SqlCData source(m_cFactory, static_cast<short>(IntervalKindOf(kind).odbcCode));
        std::string storage;
        OvrinTest::CSource described{0, bytes};
        described.leadingPrecision = std::stoi(in_line[4]);
        described.precision = static_cast<short>(std::stoi(in_line[5]));
        DescribeSource(described, source, storage);
        AutoPtr<ICToSqlConverter> converter = factory.CreateNewCToSqlConverter(source, *target, &m_listener);
        AutoPtr<ConversionResult> result(converter->Convert(source, *target));
        return Outcome(result.Get(), *target);
    }

    /// A SQL interval value into a character type; the formatter's error by its key.
    std::string SqlValue(const std::vector<std::string>& in_line, std::size_t in_turn)
    {
        const TDWType kind = OvrinTest::IntervalKindNamed(in_line[1]);
        SqlType sourceType{OvrinTest::SqlTypeCode(kind)};
        sourceType.leadingPrecision = std::stoi(in_line[4]);
        sourceType.precision = static_cast<short>(std::stoi(in_line[5]));
        const EncodingType encoding = LiteralEncodingNamed(in_line[7]);
        SqlType targetType{CharacterType(ENC_UTF_8 != encoding, in_turn), 4};
        if (ENC_UTF_8 != encoding)
            targetType.encoding = encoding;
        OvrinTest::FixedConversionFlags padding("b1" == in_line[8]);
        m_factory.AssociateConversionFlagsSource(padding);
        std::string outcome;
        const OvrinTest::ThrownError error = OvrinTest::Thrown(
            [&]
            {
                AutoPtr<SqlTypeMetadata> source = MakeSqlType(sourceType);
                AutoPtr<SqlTypeMetadata> target = MakeSqlType(targetType);
                AutoPtr<SqlData> sourceData =
                    MakeSource(*source, OvrinTest::SqlIntervalImage(kind, OvrinTest::IntervalFieldWords(in_line[2]),
                                                                    "1" == in_line[3]));
                AutoPtr<SqlData> targetData = MakeTarget(*target, 1);
                AutoPtr<ISqlToSqlConverter> converter =
                    m_factory.CreateNewSqlToSqlConverter(*sourceData, *targetData, &m_listener);
                AutoPtr<ConversionResult> result(converter->Convert(*sourceData, *targetData));
                outcome = Outcome(result.Get(), *targetData);
                if (!result.Get())
                {
                    EXPECT_EQ(static_cast<std::int64_t>(outcome.size()), targetData->GetConvertedLength());
                }
            });
        return error.thrown ? error.key : outcome;
    }
};

TEST_F(IntervalLiteralVectorsTest, AgreesWithTheReferenceModel)
{
    const std::vector<OvrinTest::VectorLine> lines = OvrinTest::ReadVectorLines(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/interval_literal_vectors.txt"));
    ASSERT_GT(lines.size(), 3000u) << "vectors/interval_literal_vectors.txt";
    std::map<std::string, int> perRoad;
    std::size_t turn = 0;
    for (const auto& [line, f] : lines)
    {
        ASSERT_EQ(10u, f.size()) << line;
        const std::string actual = "c" == f[0] ? CParameter(f, turn) : SqlValue(f, turn);
        const bool literal =
            0 != f[9].rfind("22001 ", 0) && 0 != f[9].rfind("22015 ", 0) && "NumToStrConvFailed" != f[9];
        const bool partial = std::string::npos != f[9].find(" | ");
        const EncodingType encoding = LiteralEncodingNamed(f[7]);
        if (literal)
            EXPECT_EQ(ExpectedBytes(f[9], encoding), actual) << line;
        else if (partial)
            EXPECT_EQ(f[9].substr(0, f[9].find(" | ") + 3) + ExpectedBytes(f[9], encoding), actual) << line;
        else
            EXPECT_EQ(f[9], actual) << line;
        ++perRoad[f[0]];
        ++turn;
    }
    EXPECT_EQ(2u, perRoad.size()) << "both roads";
}
} // namespace IntervalLiteralVectorsCases
