// The type-code tables checked whole against independent transcriptions: the 81 type codes, both code maps over
// every code, the interval kinds in their four numberings, and the unixODBC constants and structure sizes.
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include "Support/SingletonWrapperT.h"
#include "TypeUtilitiesTest.h"
#include "TypedDataTestUtilities.h"

#include <gtest/gtest.h>
#include <sqlext.h>

#include <map>
#include <string>

namespace
{
using namespace Ovrin::Support;
using OvrinTest::Text;

// The ODBC headers agree with the codes the tables are written in.
static_assert(28 == sizeof(SQL_INTERVAL_STRUCT) && 19 == sizeof(SQL_NUMERIC_STRUCT) && 16 == sizeof(SQLGUID) &&
                  16 == sizeof(SQL_TIMESTAMP_STRUCT) && 6 == sizeof(SQL_DATE_STRUCT) && 6 == sizeof(SQL_TIME_STRUCT),
              "ODBC C structures");
static_assert(-28 == SQL_C_UTINYINT && -27 == SQL_C_UBIGINT && -26 == SQL_C_STINYINT && -25 == SQL_C_SBIGINT &&
                  -18 == SQL_C_ULONG && -17 == SQL_C_USHORT && -16 == SQL_C_SLONG && -15 == SQL_C_SSHORT &&
                  99 == SQL_C_DEFAULT && 16384 == SQL_DRIVER_C_TYPE_BASE,
              "SQL_C codes");

// Each C row's image size is the size of its ODBC structure: the fixed lengths the converters report come from it.
struct TDWVariableImage
{
};
// TDWTypes.def expands this macro once for each C row, so a wrong size stops the build instead of
// failing a test. A row with IMAGE_SIZE 0 skips the sizeof comparison, because no type has a
// sizeof of 0: even the empty TDWVariableImage has 1.
#define TDW_C_TYPE(NAME, VALUE, ODBC_CODE, DISPLAY_NAME, IMAGE, IMAGE_SIZE)                                            \
    static_assert(GetTDWImageSize(NAME) == (IMAGE_SIZE) && (0 == (IMAGE_SIZE) || sizeof(IMAGE) == (IMAGE_SIZE)),       \
                  #NAME " has the size of its C structure");
#include "TypedDataWrapper/TDWTypes.def"

/// The tables consult the process-wide utilities.
using TypeCodeTablesTest = OvrinTest::TypeUtilitiesTest;

// One expected row of the table. The numbers are written out as plain integers, not taken from the
// enumerators, so that a renumbered enumerator shows up as a failure.
struct TypeCodeRow
{
    int value;
    // 0 where the type has no ODBC code of its own to report. The SQL interval rows are among
    // them: row 65, SQL_INTERVAL_DAY, gives 0, while its C counterpart, row 21, gives 103.
    int odbcCode;
    // A null name skips the name check for that row.
    const char* name;
    // The value of another row in this table: SQL_BIGINT appears as 57 and 58, signed and
    // unsigned, and their defaults 8 and 9 are SQL_C_SBIGINT and SQL_C_UBIGINT.
    int defaultCType; // -1: none
};

// Transcribed from the type-code table: value, ODBC code, display name, default C type.
const TypeCodeRow TYPE_CODES[] = {
    {0, 1, "SQL_C_CHAR", -1},
    {1, -7, "SQL_C_BIT", -1},
    {2, -8, "SQL_C_WCHAR", -1},
    {3, -2, "SQL_C_BINARY", -1},
    {4, 2, "SQL_C_NUMERIC", -1},
    {5, -26, "SQL_C_STINYINT", -1},
    {6, -28, "SQL_C_UTINYINT", -1},
    {7, -6, "SQL_C_TINYINT", -1},
    {8, -25, "SQL_C_SBIGINT", -1},
    {9, -27, "SQL_C_UBIGINT", -1},
    {10, -15, "SQL_C_SSHORT", -1},
    {11, -17, "SQL_C_USHORT", -1},
    {12, 5, "SQL_C_SHORT", -1},
    {13, -16, "SQL_C_SLONG", -1},
    {14, -18, "SQL_C_ULONG", -1},
    {15, 4, "SQL_C_LONG", -1},
    {16, 7, "SQL_C_FLOAT", -1},
    {17, 8, "SQL_C_DOUBLE", -1},
    {18, 91, "SQL_C_TYPE_DATE", -1},
    {19, 92, "SQL_C_TYPE_TIME", -1},
    {20, 93, "SQL_C_TYPE_TIMESTAMP", -1},
    {21, 103, "SQL_C_INTERVAL_DAY", -1},
    {22, 108, "SQL_C_INTERVAL_DAY_TO_HOUR", -1},
    {23, 109, "SQL_C_INTERVAL_DAY_TO_MINUTE", -1},
    {24, 110, "SQL_C_INTERVAL_DAY_TO_SECOND", -1},
    {25, 104, "SQL_C_INTERVAL_HOUR", -1},
    {26, 111, "SQL_C_INTERVAL_HOUR_TO_MINUTE", -1},
    {27, 112, "SQL_C_INTERVAL_HOUR_TO_SECOND", -1},
    {28, 105, "SQL_C_INTERVAL_MINUTE", -1},
    {29, 113, "SQL_C_INTERVAL_MINUTE_TO_SECOND", -1},
    {30, 102, "SQL_C_INTERVAL_MONTH", -1},
    {31, 106, "SQL_C_INTERVAL_SECOND", -1},
    {32, 101, "SQL_C_INTERVAL_YEAR", -1},
    {33, 107, "SQL_C_INTERVAL_YEAR_TO_MONTH", -1},
    {34, -11, "SQL_C_GUID", -1},
    {35, 99, "SQL_C_DEFAULT", -1},
    {36, 0, "SQL_C_XML", -1},
    {37, 0, nullptr, -1},
    {38, 0, "UNKNOWN", -1},
    {39, 1, "SQL_CHAR", 0},
    {40, 12, "SQL_VARCHAR", 0},
    {41, -1, "SQL_LONGVARCHAR", 0},
    {42, -8, "SQL_WCHAR", 2},
    {43, -9, "SQL_WVARCHAR", 2},
    {44, -10, "SQL_WLONGVARCHAR", 2},
    {45, -7, "SQL_BIT", 1},
    {46, -2, "SQL_BINARY", 3},
    {47, -3, "SQL_VARBINARY", 3},
    {48, -4, "SQL_LONGVARBINARY", 3},
    {49, 2, "SQL_NUMERIC", 0},
    {50, 3, "SQL_DECIMAL", 0},
    {51, -6, "SQL_TINYINT", 5},
    {52, -6, "SQL_TINYINT", 6},
    {53, 5, "SQL_SMALLINT", 10},
    {54, 5, "SQL_SMALLINT", 11},
    {55, 4, "SQL_INTEGER", 13},
    {56, 4, "SQL_INTEGER", 14},
    {57, -5, "SQL_BIGINT", 8},
    {58, -5, "SQL_BIGINT", 9},
    {59, 7, "SQL_REAL", 16},
    {60, 6, "SQL_FLOAT", 17},
    {61, 8, "SQL_DOUBLE", 17},
    {62, 91, "SQL_TYPE_DATE", 18},
    {63, 92, "SQL_TYPE_TIME", 19},
    {64, 93, "SQL_TYPE_TIMESTAMP", 20},
    {65, 0, "SQL_INTERVAL_DAY", 21},
    {66, 0, "SQL_INTERVAL_DAY_TO_HOUR", 22},
    {67, 0, "SQL_INTERVAL_DAY_TO_MINUTE", 23},
    {68, 0, "SQL_INTERVAL_DAY_TO_SECOND", 24},
    {69, 0, "SQL_INTERVAL_HOUR", 25},
    {70, 0, "SQL_INTERVAL_HOUR_TO_MINUTE", 26},
    {71, 0, "SQL_INTERVAL_HOUR_TO_SECOND", 27},
    {72, 0, "SQL_INTERVAL_MINUTE", 28},
    {73, 0, "SQL_INTERVAL_MINUTE_TO_SECOND", 29},
    {74, 0, "SQL_INTERVAL_MONTH", 30},
    {75, 0, "SQL_INTERVAL_SECOND", 31},
    {76, 0, "SQL_INTERVAL_YEAR", 32},
    {77, 0, "SQL_INTERVAL_YEAR_TO_MONTH", 33},
    {78, -11, "SQL_GUID", 34},
    {79, 0, "SQL_NOTYPE", -1},
    {80, 0, nullptr, -1},
};
// The test walks only the rows that are present, so a row left out would go unnoticed without this
// count.
static_assert(81 == sizeof(TYPE_CODES) / sizeof(TYPE_CODES[0]), "one row per type code");

TEST_F(TypeCodeTablesTest, EveryTypeCode)
{
    SqlTypeMetadataFactory factory(ENC_UTF_8, ENC_UTF_16LE);
    for (const TypeCodeRow& row : TYPE_CODES)
    {
        const TDWType type = static_cast<TDWType>(row.value);
        EXPECT_EQ(row.odbcCode, TypeConversionInfo::GetSqlTypeForTDWType(type)) << row.value;
        // The numbering is split in two: 0 to 38 are not SQL types, 39 and up are, and SQL_NOTYPE
        // at 79 counts as one of them.
        EXPECT_EQ(row.value >= 39, TypeConversionInfo::IsSqlType(type)) << row.value;
        if (row.name)
        {
            // The name of a description of that type.
            SqlTypeMetadata metadata(factory);
            metadata.SetTDWType(type);
            EXPECT_EQ(row.name, Text(TypeConversionInfo::s_instance.GetNameStringForTypeMetadata(&metadata)))
                << row.value;
        }
        if (row.defaultCType >= 0)
        {
            EXPECT_EQ(row.defaultCType, TypeConversionInfo::s_instance.GetCDefaultType(type)) << row.value;
        }
        else
        {
            // The C rows and the last two SQL rows have no default C type. Asking for one has to
            // throw and name the offending argument, not return a placeholder code.
            const OvrinTest::ThrownError error =
                OvrinTest::Thrown([&] { TypeConversionInfo::s_instance.GetCDefaultType(type); });
            EXPECT_EQ("InvalidArgumentParam", error.key) << row.value;
            // Stops the test here when there are no parameters, because the next line reads the
            // first one.
            ASSERT_FALSE(error.params.empty());
            EXPECT_EQ("in_srcTDWType", error.params[0]);
        }
    }
    // One value past each end of the table, 81 and -1: the lookup has to answer 0 for a code that
    // has no row.
    EXPECT_EQ(0, TypeConversionInfo::GetSqlTypeForTDWType(static_cast<TDWType>(81)));
    EXPECT_EQ(0, TypeConversionInfo::GetSqlTypeForTDWType(static_cast<TDWType>(-1)));
}

TEST_F(TypeCodeTablesTest, NamesOfCustomAndUnsetTypes)
{
    SqlTypeMetadataFactory factory(ENC_UTF_8, ENC_UTF_16LE);
    SqlTypeMetadata notype(factory);
    notype.SetTDWType(TDW_SQL_NOTYPE);
    notype.SetTypeName(ovrin_wstring("GEOMETRY"));
    EXPECT_EQ("SQL_NOTYPE", Text(TypeConversionInfo::s_instance.GetNameStringForTypeMetadata(&notype)));
    // The type name was already set above and had no effect. It is the user data type that
    // switches the lookup from the table's name to the description's own.
    notype.SetUserDataType(3000); // a user type is named by its type name
    EXPECT_EQ("GEOMETRY", Text(TypeConversionInfo::s_instance.GetNameStringForTypeMetadata(&notype)));

    // A custom SQL type is named through its ODBC code, so a code that the standard map knows
    // still gives the standard name.
    SqlTypeMetadata custom(factory);
    custom.SetTDWType(TDW_SQL_CUSTOM);
    custom.SetSqlType(SQL_BIGINT);
    EXPECT_EQ("SQL_BIGINT", Text(TypeConversionInfo::s_instance.GetNameStringForTypeMetadata(&custom)));

    // A custom C code has no name to look up, so the number itself is returned as text.
    SqlCTypeMetadata cCustom(20000);
    cCustom.SetTDWType(TDW_C_CUSTOM);
    EXPECT_EQ("20000", Text(TypeConversionInfo::s_instance.GetNameStringForTypeMetadata(&cCustom)));

    // The constructor argument sets only the ODBC code. The type code stays at 38 until SetTDWType
    // is called, hence UNKNOWN and not SQL_C_CHAR.
    SqlCTypeMetadata fresh(SQL_C_CHAR);
    EXPECT_EQ("UNKNOWN", Text(TypeConversionInfo::s_instance.GetNameStringForTypeMetadata(&fresh))); // type 38
    EXPECT_EQ("runtime_error",
              OvrinTest::Thrown([] { TypeConversionInfo::s_instance.GetNameStringForTypeMetadata(nullptr); }).type);
}

// Walks every code from -40 to 130, which covers both maps, the gaps inside them and a margin on
// either side, so an extra entry in that range is caught as well as a missing one.
TEST_F(TypeCodeTablesTest, CodeMapsOverEveryCode)
{
    // Transcribed from the two maps; every other code maps to TDW_SQL_NOTYPE.
    const std::map<int, int> sqlMap = {
        {-11, 78}, {-10, 44}, {-9, 43},  {-8, 42},  {-7, 45},  {-6, 52},  {-5, 57},  {-4, 48},  {-3, 47},  {-2, 46},
        {-1, 41},  {1, 39},   {2, 49},   {3, 50},   {4, 55},   {5, 53},   {6, 60},   {7, 59},   {8, 61},   {9, 62},
        {91, 62},  {10, 63},  {92, 63},  {11, 64},  {93, 64},  {12, 40},  {101, 76}, {102, 74}, {103, 65}, {104, 69},
        {105, 72}, {106, 75}, {107, 77}, {108, 66}, {109, 67}, {110, 68}, {111, 70}, {112, 71}, {113, 73}};
    // Several codes share a target. The older date and time codes 9, 10 and 11 land with 91, 92
    // and 93, and the codes without a sign take a fixed one: 4 gives 13 (SQL_C_SLONG), 5 gives 10
    // (SQL_C_SSHORT) and -6 gives 6 (SQL_C_UTINYINT). Rows 7, 12 and 15 are therefore never a
    // result of this map.
    const std::map<int, int> cMap = {
        {-28, 6},  {-27, 9},  {-26, 5},  {-25, 8},  {-18, 14}, {-17, 11}, {-16, 13}, {-15, 10}, {-11, 34}, {-8, 2},
        {-7, 1},   {-6, 6},   {-2, 3},   {1, 0},    {2, 4},    {4, 13},   {5, 10},   {7, 16},   {8, 17},   {9, 18},
        {91, 18},  {10, 19},  {92, 19},  {11, 20},  {93, 20},  {99, 35},  {101, 32}, {102, 30}, {103, 21}, {104, 25},
        {105, 28}, {106, 31}, {107, 33}, {108, 22}, {109, 23}, {110, 24}, {111, 26}, {112, 27}, {113, 29}};
    const TypeConversionInfo& info = TypeConversionInfo::s_instance;
    for (int code = -40; code <= 130; ++code)
    {
        const auto sql = sqlMap.find(code);
        const auto c = cMap.find(code);
        // 79 is the SQL_NOTYPE row. Both maps use it for an unknown code, the C map included.
        EXPECT_EQ(sql == sqlMap.end() ? 79 : sql->second, info.GetTDWTypeForSqlType(static_cast<std::int16_t>(code)))
            << code;
        EXPECT_EQ(c == cMap.end() ? 79 : c->second, info.GetTDWTypeForCType(static_cast<std::int16_t>(code))) << code;
        EXPECT_EQ(sql != sqlMap.end(), info.IsSupportedSQLType(static_cast<std::int16_t>(code))) << code;
        EXPECT_EQ(c != cMap.end(), info.IsSupportedCType(static_cast<std::int16_t>(code))) << code;
    }
    // A std::map silently drops a repeated key in its initializer, so the counts reveal a code
    // that was transcribed twice.
    EXPECT_EQ(39u, sqlMap.size());
    EXPECT_EQ(39u, cMap.size());
    EXPECT_FALSE(info.IsSupportedCType(16384)); // asks the C type utilities
}

// Codes outside the range of the maps are passed on to the utilities objects. The stubs below
// accept a few such codes, which shows who gave the answer.
TEST_F(TypeCodeTablesTest, CustomTypesAskTheUtilities)
{
    struct CustomSql : SqlDataTypeUtilities
    {
        bool IsSupportedCustomType(short in_type) const override { return 20000 == in_type || -12 == in_type; }
    } sqlUtilities;
    struct CustomC : SqlCDataTypeUtilities
    {
        bool IsSupportedCustomType(short in_type) const override { return 16384 == in_type; }
    } cUtilities;
    // A local object built on the stubs, so the shared s_instance and the process-wide utilities
    // stay as they are for other tests.
    const TypeConversionInfo info(&cUtilities, &sqlUtilities, nullptr);
    EXPECT_TRUE(info.IsSupportedSQLType(20000));
    EXPECT_TRUE(info.IsSupportedSQLType(-12)); // below -11: the utilities decide
    EXPECT_FALSE(info.IsSupportedSQLType(0));  // in range: the map decides
    EXPECT_TRUE(info.IsSupportedCType(16384));
    // One below the lowest C code, -28. The question goes to the stub, which accepts only 16384.
    EXPECT_FALSE(info.IsSupportedCType(-29));
}

// Each interval kind is looked up by type code, ODBC code and parser kind, and all three must lead
// to the same entry, whose SQL_IS code is then compared.
TEST_F(TypeCodeTablesTest, IntervalKindsInAllFourNumberings)
{
    struct Row
    {
        TDWType sqlType;
        int odbcCode;
        SQLINTERVAL isCode;
        // The parser's numbering follows neither of the ODBC ones: MONTH is 0 and YEAR is 1,
        // although SQL_INTERVAL_YEAR comes before SQL_INTERVAL_MONTH.
        int parserKind;
        const char* name;
    } rows[] = {
        {TDW_SQL_INTERVAL_YEAR, SQL_INTERVAL_YEAR, SQL_IS_YEAR, 1, "YEAR"},
        {TDW_SQL_INTERVAL_MONTH, SQL_INTERVAL_MONTH, SQL_IS_MONTH, 0, "MONTH"},
        {TDW_SQL_INTERVAL_DAY, SQL_INTERVAL_DAY, SQL_IS_DAY, 3, "DAY"},
        {TDW_SQL_INTERVAL_HOUR, SQL_INTERVAL_HOUR, SQL_IS_HOUR, 4, "HOUR"},
        {TDW_SQL_INTERVAL_MINUTE, SQL_INTERVAL_MINUTE, SQL_IS_MINUTE, 5, "MINUTE"},
        {TDW_SQL_INTERVAL_SECOND, SQL_INTERVAL_SECOND, SQL_IS_SECOND, 6, "SECOND"},
        {TDW_SQL_INTERVAL_YEAR_TO_MONTH, SQL_INTERVAL_YEAR_TO_MONTH, SQL_IS_YEAR_TO_MONTH, 2, "YEAR TO MONTH"},
        {TDW_SQL_INTERVAL_DAY_TO_HOUR, SQL_INTERVAL_DAY_TO_HOUR, SQL_IS_DAY_TO_HOUR, 7, "DAY TO HOUR"},
        {TDW_SQL_INTERVAL_DAY_TO_MINUTE, SQL_INTERVAL_DAY_TO_MINUTE, SQL_IS_DAY_TO_MINUTE, 8, "DAY TO MINUTE"},
        {TDW_SQL_INTERVAL_DAY_TO_SECOND, SQL_INTERVAL_DAY_TO_SECOND, SQL_IS_DAY_TO_SECOND, 9, "DAY TO SECOND"},
        {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, SQL_INTERVAL_HOUR_TO_MINUTE, SQL_IS_HOUR_TO_MINUTE, 10, "HOUR TO MINUTE"},
        {TDW_SQL_INTERVAL_HOUR_TO_SECOND, SQL_INTERVAL_HOUR_TO_SECOND, SQL_IS_HOUR_TO_SECOND, 11, "HOUR TO SECOND"},
        {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, SQL_INTERVAL_MINUTE_TO_SECOND, SQL_IS_MINUTE_TO_SECOND, 12,
         "MINUTE TO SECOND"},
    };
    for (const Row& row : rows)
    {
        const IntervalKindTraits* bySql = GetIntervalKindForTDWType(row.sqlType);
        // A null result ends the test here, since the entry is dereferenced below.
        ASSERT_NE(nullptr, bySql) << row.name;
        // The pointers are compared, not the contents: all lookups must return the same entry, so
        // a second copy of the table would fail.
        EXPECT_EQ(bySql, GetIntervalKindForOdbcCode(row.odbcCode)) << row.name; // SQL_C codes are the same numbers
        EXPECT_EQ(bySql, GetIntervalKindForParserKind(row.parserKind)) << row.name;
        EXPECT_EQ(row.isCode, bySql->sqlIsCode) << row.name;
        // The entry is found from its C type as well as from its SQL type.
        EXPECT_EQ(bySql, GetIntervalKindForTDWType(bySql->cType)) << row.name;
        // Goes through the C type because the SQL interval types report 0 as their ODBC code.
        EXPECT_EQ(row.odbcCode, TypeConversionInfo::GetSqlTypeForTDWType(bySql->cType)) << row.name;
    }
    // Near misses for each lookup: 100 is one below SQL_INTERVAL_YEAR, -1 is one below the first
    // parser kind, and GUID is a valid type that is no interval. All give null, so callers have to
    // check the result.
    EXPECT_EQ(nullptr, GetIntervalKindForOdbcCode(100));
    EXPECT_EQ(nullptr, GetIntervalKindForParserKind(-1));
    EXPECT_EQ(nullptr, GetIntervalKindForTDWType(TDW_SQL_GUID));
}
} // namespace
