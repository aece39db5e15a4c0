// Intervals and numbers against the committed vectors of gen_interval_number_vectors.py: single-field C interval
// parameters into SQL integers, NUMERIC and DECIMAL; SQL BIT, integer, exact and floating values into the thirteen
// SQL intervals; SQL intervals into SQL integers, NUMERIC and DECIMAL.
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "IntervalVectorFields.h"
#include "SqlToSqlConversionTest.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <map>

// A namespace of its own: the suite builds as unity files, where another file has helpers of the same names.
namespace IntervalNumberVectorsCases
{
using namespace Ovrin::Support;
using OvrinTest::SqlType;

/// The number types by the script's names: the SQL description and the byte width of an integer value (0 otherwise).
std::pair<SqlType, int> NumberTypeNamed(const std::string& in_name)
{
    struct Named
    {
        short sqlType;
        bool isUnsigned;
        int width;
    };
    static const std::map<std::string, Named> types = {
        {"BIT", {SQL_BIT, false, 1}},           {"STINYINT", {SQL_TINYINT, false, 1}},
        {"UTINYINT", {SQL_TINYINT, true, 1}},   {"SSMALLINT", {SQL_SMALLINT, false, 2}},
        {"USMALLINT", {SQL_SMALLINT, true, 2}}, {"SINTEGER", {SQL_INTEGER, false, 4}},
        {"UINTEGER", {SQL_INTEGER, true, 4}},   {"SBIGINT", {SQL_BIGINT, false, 8}},
        {"UBIGINT", {SQL_BIGINT, true, 8}},     {"NUMERIC", {SQL_NUMERIC, false, 0}},
        {"DECIMAL", {SQL_DECIMAL, false, 0}},   {"REAL", {SQL_REAL, false, 0}},
        {"FLOAT", {SQL_FLOAT, false, 0}},       {"DOUBLE", {SQL_DOUBLE, false, 0}}};
    const Named& named = types.at(in_name);
    SqlType type{named.sqlType};
    type.isUnsigned = named.isUnsigned;
    return {type, named.width};
}

/// The bytes of a source value as the script writes it.
std::string NumberSourceBytes(const std::string& in_value, int in_width)
{
    if ('r' == in_value[0] || 'd' == in_value[0])
    {
        const std::uint64_t bits = std::stoull(in_value.substr(1), nullptr, 16);
        return std::string(reinterpret_cast<const char*>(&bits), 'r' == in_value[0] ? 4 : 8);
    }
    if (0 == in_width)
    {
        const TDWExactNumericType value(in_value.c_str(), in_value.size(), true);
        return std::string(reinterpret_cast<const char*>(&value), sizeof value);
    }
    const std::uint64_t bits = '-' == in_value[0] ? static_cast<std::uint64_t>(std::stoll(in_value))
                                                  : static_cast<std::uint64_t>(std::stoull(in_value));
    return std::string(reinterpret_cast<const char*>(&bits), static_cast<std::size_t>(in_width));
}

/// An error alone, else the value (NUMERIC and DECIMAL with "-" for a negative sign, zero included) and any warning.
std::string NumberDescribed(const OvrinTest::SqlOutcome& in_outcome)
{
    const std::string& result = in_outcome.result;
    if (0 == result.rfind("22", 0) || 0 == result.rfind("07", 0))
        return result;
    std::string shown = in_outcome.Shown();
    if (TDW_SQL_NUMERIC == in_outcome.type || TDW_SQL_DECIMAL == in_outcome.type)
    {
        const TDWExactNumericType value = OvrinTest::ValueAs<TDWExactNumericType>(in_outcome.value);
        shown = value.ToString(true);
        if ('-' == shown[0])
            shown.erase(0, 1);
        shown = (value.GetSign() < 0 ? "-" : "") + shown;
    }
    return shown + (result.empty() ? "" : " ; " + result);
}

class IntervalNumberVectorsTest : public OvrinTest::SqlToSqlConversionTest
{
};

TEST_F(IntervalNumberVectorsTest, AgreesWithTheReferenceModel)
{
    const std::vector<OvrinTest::VectorLine> lines = OvrinTest::ReadVectorLines(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/interval_number_vectors.txt"));
    ASSERT_GT(lines.size(), 4000u) << "vectors/interval_number_vectors.txt";
    std::map<std::string, int> perRoad;
    for (const auto& [line, f] : lines)
    {
        ASSERT_EQ(9u, f.size()) << line;
        OvrinTest::SqlOutcome outcome;
        if ("n" == f[0])
        {
            const auto [source, width] = NumberTypeNamed(f[1]);
            SqlType target{OvrinTest::SqlTypeCode(OvrinTest::IntervalKindNamed(f[3]))};
            target.leadingPrecision = std::stoi(f[4]);
            target.precision = static_cast<short>(std::stoi(f[5]));
            outcome = Convert(source, NumberSourceBytes(f[2], width), target);
        }
        else
        {
            const TDWType kind = OvrinTest::IntervalKindNamed(f[1]);
            SqlType target = NumberTypeNamed(f[5]).first;
            target.precision = static_cast<short>(std::stoi(f[6]));
            target.scale = static_cast<short>(std::stoi(f[7]));
            const std::vector<std::uint32_t> fields = OvrinTest::IntervalFieldWords(f[2]);
            if ("c" == f[0])
            {
                ASSERT_EQ(5u, fields.size()) << line;
                OvrinTest::CSource source{
                    static_cast<short>(IntervalKindOf(kind).odbcCode),
                    OvrinTest::CIntervalBytes(fields, static_cast<std::int16_t>(std::stoi(f[3])))};
                source.precision = static_cast<short>(std::stoi(f[4]));
                outcome = CToSqlConversionTest::Convert(source, target);
            }
            else
            {
                SqlType source{OvrinTest::SqlTypeCode(kind)};
                source.precision = static_cast<short>(std::stoi(f[4]));
                source.leadingPrecision = 9;
                outcome = SqlToSqlConversionTest::Convert(
                    source, OvrinTest::SqlIntervalImage(kind, fields, "1" == f[3]), target);
            }
        }
        EXPECT_EQ(f[8], NumberDescribed(outcome)) << line;
        ++perRoad[f[0]];
    }
    EXPECT_EQ(3u, perRoad.size()) << "the three roads";
}
} // namespace IntervalNumberVectorsCases
