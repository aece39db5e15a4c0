// Interval-to-interval conversions against the committed vectors of gen_interval_field_vectors.py: C interval
// parameters into SQL intervals (the 109-pair table transcribed in the script, at generated and edge values) and SQL
// intervals into SQL intervals, both through the one field engine under their policies.
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"

#include "CToSqlConversionTest.h"
#include "IntervalVectorFields.h"
#include "SqlToSqlConversionTest.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <map>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace IntervalFieldVectorsCases
{
using namespace Ovrin::Support;

/// The application structure of a C kind: its fields in their slots of intval (year and month share the words of day
/// and hour), the fraction in the fifth word.
std::string CStructure(const IntervalKindTraits& in_kind, const std::vector<std::uint32_t>& in_fields, bool in_negative)
{
    std::vector<std::uint32_t> words(5);
    const unsigned int first =
        TDW_SQL_INTERVAL_HOUR == in_kind.sqlType || TDW_SQL_INTERVAL_HOUR_TO_MINUTE == in_kind.sqlType ||
                TDW_SQL_INTERVAL_HOUR_TO_SECOND == in_kind.sqlType || TDW_SQL_INTERVAL_MONTH == in_kind.sqlType
            ? 1
        : TDW_SQL_INTERVAL_MINUTE == in_kind.sqlType || TDW_SQL_INTERVAL_MINUTE_TO_SECOND == in_kind.sqlType ? 2
        : TDW_SQL_INTERVAL_SECOND == in_kind.sqlType                                                         ? 3
                                                                                                             : 0;
    for (unsigned int i = 0; i <= in_kind.followingFields; ++i)
        words[first + i] = in_fields[i];
    if (in_kind.hasSeconds)
        words[4] = in_fields.back();
    return OvrinTest::CIntervalBytes(words, in_negative ? SQL_TRUE : SQL_FALSE);
}

class IntervalFieldVectorsTest : public OvrinTest::SqlToSqlConversionTest
{
};

TEST_F(IntervalFieldVectorsTest, AgreesWithTheReferenceModel)
{
    const std::vector<OvrinTest::VectorLine> lines = OvrinTest::ReadVectorLines(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/interval_field_vectors.txt"));
    ASSERT_GT(lines.size(), 2000u) << "vectors/interval_field_vectors.txt";
    int cRoad = 0;
    int sqlRoad = 0;
    for (const auto& [line, f] : lines)
    {
        ASSERT_EQ(9u, f.size()) << line;
        const TDWType source = OvrinTest::IntervalKindNamed(f[1]);
        const TDWType target = OvrinTest::IntervalKindNamed(f[2]);
        const IntervalKindTraits& kind = IntervalKindOf(source);
        const std::vector<std::uint32_t> fields = OvrinTest::IntervalFieldWords(f[3]);
        ASSERT_EQ(1u + kind.followingFields + (kind.hasSeconds ? 1u : 0u), fields.size()) << line;
        const bool negative = "1" == f[4];
        const short sourcePrecision = static_cast<short>(std::stoi(f[5]));
        OvrinTest::SqlTarget targetType{OvrinTest::SqlTypeCode(target)};
        targetType.precision = static_cast<short>(std::stoi(f[6]));
        targetType.leadingPrecision = std::stoi(f[7]);
        OvrinTest::SqlOutcome outcome;
        if ("c" == f[0])
        {
            OvrinTest::CSource cSource{static_cast<short>(kind.odbcCode), CStructure(kind, fields, negative)};
            cSource.precision = sourcePrecision;
            outcome = CToSqlConversionTest::Convert(cSource, targetType);
            ++cRoad;
        }
        else
        {
            OvrinTest::SqlType sourceType{OvrinTest::SqlTypeCode(source)};
            sourceType.precision = sourcePrecision;
            sourceType.leadingPrecision = 9;
            outcome = SqlToSqlConversionTest::Convert(sourceType, OvrinTest::SqlIntervalImage(source, fields, negative),
                                                      targetType);
            ++sqlRoad;
        }
        EXPECT_EQ(f[8], outcome.Shown() + (outcome.result.empty() ? "" : " ; " + outcome.result)) << line;
    }
    EXPECT_EQ(cRoad, sqlRoad);
    EXPECT_EQ(0, cRoad % 109) << "every pair of the table in each round";
}
} // namespace IntervalFieldVectorsCases
