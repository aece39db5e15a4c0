// The description of result columns from their server types: the whole type table against its golden file, and
// the cases of type modifiers, settings and OIDs that the table alone does not show.
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"
#include "TestPaths.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <fstream>
#include <sstream>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using namespace Ovrin::Support;

namespace column_types_test
{
/// A metadata factory of its own, with the standard type utilities.
struct Types
{
    Types() { factory.SetSqlDataTypeUtilities(&utilities); }
    SqlDataTypeUtilities utilities;
    SqlTypeMetadataFactory factory{ENC_UTF_8, ENC_UTF_16LE};
};

/// One line per description: everything a column shows the ODBC layer.
std::string Line(Types& in_types, Oid in_oid, std::int32_t in_typmod, const VUDSettings& in_settings, bool in_odbc3)
{
    const VUDColumnTypes::Description d = VUDColumnTypes::Describe(in_types.factory, in_oid, in_typmod, in_settings,
                                                                   in_odbc3, VUDColumnTypes::UNSEEN_NUMERIC_DIGITS);
    const SqlTypeMetadata& m = *d.metadata;
    std::ostringstream out;
    out << in_types.utilities.GetStringForSqlType(m.GetSqlType()).GetAsUTF8() << " name=" << m.GetTypeName().GetAsUTF8()
        << " unsigned=" << m.IsUnsigned() << " attached=" << (m.GetBufferOwnership() == TDW_BUFFER_ATTACHED)
        << " length=" << m.GetLength() << " precision=" << m.GetPrecision() << " scale=" << m.GetScale()
        << " size=" << m.GetColumnSize() << " display=" << m.GetDisplaySize() << " known=" << m.HasKnownLength()
        << " fixed=" << m.IsFixedPrecScale() << " radix=" << m.GetNumPrecRadix() << " binary=" << d.isBinary
        << " source=" << m.GetDataSourceType();
    return out.str();
}

/// The settings of a connection that gave no keys (the key reader's defaults) and all of them turned round.
VUDSettings DefaultKeys()
{
    VUDSettings settings;
    settings.m_useUnicode = true;
    settings.m_boolsAsChar = true;
    settings.m_textAsLongVarchar = true;
    settings.m_byteaAsLongVarBinary = true;
    settings.m_timetzAsVarchar = false;
    return settings;
}

VUDSettings TurnedRound()
{
    VUDSettings settings;
    settings.m_useUnicode = false;
    settings.m_boolsAsChar = false;
    settings.m_textAsLongVarchar = false;
    settings.m_byteaAsLongVarBinary = false;
    settings.m_timetzAsVarchar = true;
    settings.m_maxVarchar = 100;
    settings.m_maxLongVarchar = 4000;
    return settings;
}

// Every row of the type table, without a type modifier, under the default keys with ODBC 3 and under every setting
// turned round with ODBC 2, against tests/PostgreSQLODBC/golden/column-types.txt; OIDs the table does not list
// (also those that share their low 16 bits with a listed type) are "unknown" text.
TEST(VUDColumnTypes, EveryRowAgainstTheGoldenFile)
{
    Types types;
    const VUDSettings defaults = DefaultKeys();
    const VUDSettings turned = TurnedRound();
    std::vector<Oid> oids;
    for (const VUDColumnTypeRow* row = VUDColumnTypes::Begin(); row != VUDColumnTypes::End(); ++row)
        oids.push_back(row->oid);
    for (const Oid unknown : {0u, 99999u, 65536u + 16u, 65536u + 790u, 65536u + 3999u, 65536u + 6551u, 4000000000u})
        oids.push_back(unknown);
    std::ostringstream actual;
    for (const Oid oid : oids)
    {
        actual << oid << " default: " << Line(types, oid, -1, defaults, true) << "\n";
        actual << oid << " turned: " << Line(types, oid, -1, turned, false) << "\n";
    }
    const std::string goldenPath =
        std::string(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR)) + "/PostgreSQLODBC/golden/column-types.txt";
    std::ifstream file(goldenPath);
    ASSERT_TRUE(file.good()) << goldenPath;
    std::ostringstream expected;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && '#' != line[0])
            expected << line << "\n";
    if (expected.str() != actual.str())
    {
        std::ofstream(OvrinTest::BesideTestProgram("column-types.actual.txt")) << actual.str();
        ADD_FAILURE() << "the descriptions differ from the golden file; they are written to column-types.actual.txt "
                         "beside the test program";
    }
    EXPECT_EQ(102, VUDColumnTypes::End() - VUDColumnTypes::Begin());
}

// Type modifiers, lengths against MaxVarchar, ODBC 2 date-times and the full 32-bit OID.
TEST(VUDColumnTypes, ModifiersAndSettings)
{
    struct Case
    {
        Oid oid;
        std::int32_t typmod;
        bool useUnicode;
        bool odbc3;
        std::int16_t sqlType;
        std::uint64_t length; // checked for character types only
        std::int16_t precision, scale;
        const char* name;
        const char* pins;
    };
    const Case cases[] = {
        {1043, 14, true, true, SQL_WVARCHAR, 10, -1, -1, "varchar", "varchar(10): typmod less 4, wide"},
        {1043, 14, false, true, SQL_VARCHAR, 10, -1, -1, "varchar", "varchar(10) without UseUnicode"},
        {1043, 304, true, true, SQL_WLONGVARCHAR, 300, -1, -1, "varchar", "varchar(300) above MaxVarchar 255: long"},
        {1043, 304, false, true, SQL_LONGVARCHAR, 300, -1, -1, "varchar", "the same, narrow"},
        {1043, 259, true, true, SQL_WVARCHAR, 255, -1, -1, "varchar", "varchar(255): MaxVarchar itself is not long"},
        {1043, -1, true, true, SQL_WVARCHAR, 255, -1, -1, "varchar", "varchar without a length: MaxVarchar"},
        {1042, -1, true, true, SQL_WCHAR, 255, -1, -1, "bpchar", "bpchar without a length: MaxVarchar, CHAR base"},
        {1042, 9, false, true, SQL_CHAR, 5, -1, -1, "bpchar", "char(5)"},
        {18, -1, false, true, SQL_CHAR, 1, -1, -1, "bpchar", "\"char\": one byte, named bpchar"},
        {1700, 655366, true, true, SQL_NUMERIC, 0, 10, 2, "numeric", "numeric(10,2)"},
        {1700, -1, true, true, SQL_NUMERIC, 0, 28, 6, "numeric", "numeric without a typmod: 28, 6"},
        {1186, -1, true, true, SQL_WVARCHAR, 89, 89, -1, "interval",
         "interval: character 89 (the longest text, IntervalStyle postgres_verbose), precision 89"},
        {1082, -1, true, false, SQL_DATE, 0, -1, -1, "date", "ODBC 2 date"},
        {1114, -1, true, false, SQL_TIMESTAMP, 0, 6, 6, "timestamp", "ODBC 2 timestamp, six digits"},
        {1082, -1, true, true, SQL_TYPE_DATE, 0, -1, -1, "date", "ODBC 3 date"},
        {702, -1, true, true, SQL_TYPE_TIMESTAMP, 0, 0, 0, "abstime", "abstime: no fraction"},
        {99999, -1, true, true, SQL_WVARCHAR, 255, -1, -1, "unknown", "an unknown OID"},
        {65536 + 16, -1, false, true, SQL_VARCHAR, 255, -1, -1, "unknown", "OID 65552 is no bool"},
        {65536 + 1043, 14, false, true, SQL_VARCHAR, 255, -1, -1, "unknown", "OID 66579 is no varchar: no typmod rule"},
        {600, 40, false, true, SQL_VARCHAR, 40, -1, -1, "point", "a listed type with a typmod: the typmod itself"},
        {705, -1, true, true, SQL_WLONGVARCHAR, 8190, -1, -1, "unknown", "705: MaxLongVarchar, long"},
    };
    Types types;
    for (const Case& c : cases)
    {
        VUDSettings settings = DefaultKeys();
        settings.m_useUnicode = c.useUnicode;
        const VUDColumnTypes::Description d = VUDColumnTypes::Describe(types.factory, c.oid, c.typmod, settings,
                                                                       c.odbc3, VUDColumnTypes::NumericDigits());
        EXPECT_EQ(c.sqlType, d.metadata->GetSqlType()) << c.pins;
        EXPECT_EQ(c.name, d.metadata->GetTypeName().GetAsUTF8()) << c.pins;
        if (d.metadata->IsAnyCharacterType())
        {
            EXPECT_EQ(c.length, d.metadata->GetLength()) << c.pins;
        }
        if (c.precision != -1)
        {
            EXPECT_EQ(c.precision, d.metadata->GetPrecision()) << c.pins;
        }
        if (c.scale != -1)
        {
            EXPECT_EQ(c.scale, d.metadata->GetScale()) << c.pins;
        }
        EXPECT_EQ(static_cast<std::int16_t>(c.oid & 0xFFFF), d.metadata->GetDataSourceType()) << c.pins;
    }
}
} // namespace column_types_test

namespace column_types_test
{
// The sizes of the columns whose texts the standard sizes of their SQL types do not hold: a numeric without a declared
// precision from the widest of its values, times and timestamps from their declared fraction digits and the longest
// texts of their type, as SQLDescribeCol (column size, decimal digits) and SQLColAttribute (DISPLAY_SIZE,
// OCTET_LENGTH) report them.
TEST(VUDColumnTypes, SizesHoldTheLongestTexts)
{
    struct Case
    {
        Oid oid;
        std::int32_t typmod;
        VUDColumnTypes::NumericDigits digits; // the widest value of a numeric column
        std::int16_t precision, scale;
        std::uint64_t size, display;
        std::int64_t octets;
        const char* pins;
    };
    const Case cases[] = {
        {1700, -1, {}, 28, 6, 28, 30, 30, "no value (or only NULL, NaN, infinities): 28, 6 at the least"},
        {1700, -1, {1, 20}, 28, 20, 28, 30, 30, "1::numeric/3 = 0.33333333333333333333: the scale grows, 28 holds"},
        {1700, -1, {31, 16}, 47, 16, 47, 49, 49, "2::numeric ^ 100: 31 integral digits and 16 fraction digits"},
        {1700, -1, {300, 0}, 306, 6, 306, 308, 308, "a 300-digit integer, the scale kept at 6"},
        {1700, 0, {22, 6}, 28, 6, 28, 30, 30, "typmod 0 is no declared precision either"},
        {1700, -1, {40000, 0}, 32767, 6, 40006, 40008, 40008, "PRECISION stops at 32,767, the sizes go on"},
        {1700, -1, VUDColumnTypes::UNSEEN_NUMERIC_DIGITS, 1000, 500, 1000, 1002, 1002,
         "values not all at hand: the widest declared numeric, a cell a client can allocate"},
        {1700, 655366, {31, 16}, 10, 2, 10, 12, 12, "numeric(10,2) keeps its declared sizes whatever the values"},
        {1083, -1, {}, 6, 6, 15, 15, 6, "time: 23:59:59.999999"},
        {1083, 0, {}, 0, 0, 8, 8, 6, "time(0): 24:00:00"},
        {1083, 3, {}, 3, 3, 12, 12, 6, "time(3): 23:59:59.999"},
        {1266, -1, {}, 6, 6, 24, 24, 6, "timetz: 23:59:59.999999+15:59:59"},
        {1266, 2, {}, 2, 2, 20, 20, 6, "timetz(2): 23:59:59.99+15:59:59"},
        {1082, -1, {}, 0, 0, 13, 13, 6, "date: 4714-11-24 BC, 5874897-12-31"},
        {1114, -1, {}, 6, 6, 29, 29, 16, "timestamp: 4714-11-24 00:00:00.999999 BC"},
        {1114, 0, {}, 0, 0, 22, 22, 16, "timestamp(0): 4714-11-24 00:00:00 BC"},
        {1184, -1, {}, 6, 6, 38, 38, 16, "timestamptz: 4714-11-24 05:53:28.999999+05:53:28 BC"},
        {1184, 1, {}, 1, 1, 33, 33, 16, "timestamptz(1): 4714-11-24 05:53:28.9+05:53:28 BC"},
        {702, -1, {}, 0, 0, 19, 19, 16, "abstime keeps its standard sizes"},
    };
    Types types;
    const VUDSettings settings = DefaultKeys();
    for (const Case& c : cases)
    {
        const VUDColumnTypes::Description d =
            VUDColumnTypes::Describe(types.factory, c.oid, c.typmod, settings, true, c.digits);
        const SqlTypeMetadata& m = *d.metadata;
        EXPECT_EQ(c.precision, m.GetPrecision()) << c.pins;
        EXPECT_EQ(c.scale, m.GetScale()) << c.pins;
        EXPECT_EQ(c.size, m.GetColumnSize()) << c.pins;
        EXPECT_EQ(c.display, m.GetDisplaySize()) << c.pins;
        EXPECT_EQ(c.octets, m.GetOctetLength()) << c.pins;
        const AutoPtr<SqlTypeMetadata> copy(m.Clone());
        EXPECT_EQ(c.size, copy->GetColumnSize()) << c.pins << " (a copy)";
        EXPECT_EQ(c.display, copy->GetDisplaySize()) << c.pins << " (a copy)";
    }
}
} // namespace column_types_test
