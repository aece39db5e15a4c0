// Parameter conversions against the committed reference vectors of gen_param_vectors.py (re-encoding, hexadecimal
// text, exact numbers, integers, GUIDs, dates and timestamps, and the C date-time structures as text).
#include "CToSqlConversionTest.h"
#include "TestPaths.h"
#include "VectorTestUtilities.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace Ovrin::Support;

class ParamVectorsTest : public OvrinTest::CToSqlConversionTest
{
};

TEST_F(ParamVectorsTest, AgreesWithTheReferenceVectors)
{
    const std::vector<OvrinTest::VectorLine> lines = OvrinTest::ReadVectorLines(
        OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/TypedDataWrapper/vectors/param_vectors.txt"));
    ASSERT_GT(lines.size(), 2000u) << "vectors/param_vectors.txt";
    for (const auto& [line, f] : lines)
    {
        ASSERT_EQ(12u, f.size()) << line;
        auto given = [&fields = f](std::size_t in_index) { return "-" != fields[in_index]; };
        OvrinTest::CSource source;
        source.cType = static_cast<short>(std::stoi(f[0]));
        if (given(1))
            source.encoding = static_cast<EncodingType>(std::stoi(f[1]));
        if (given(2))
            source.precision = static_cast<short>(std::stoi(f[2]));
        source.bytes = given(3) ? OvrinTest::Bytes(f[3]) : std::string();
        OvrinTest::SqlTarget target;
        target.sqlType = static_cast<short>(std::stoi(f[4]));
        if (given(5))
            target.length = std::stoull(f[5]);
        if (given(6))
            target.precision = static_cast<short>(std::stoi(f[6]));
        if (given(7))
            target.scale = static_cast<short>(std::stoi(f[7]));
        if (given(8))
            target.leadingPrecision = std::stoi(f[8]);
        if (given(9))
            target.encoding = static_cast<EncodingType>(std::stoi(f[9]));
        target.isUnsigned = "1" == f[10];
        const std::string expected = "-" == f[11] ? "" : f[11];
        EXPECT_EQ(expected, Convert(source, target).Brief()) << "line: " << line;
    }
}
} // namespace
