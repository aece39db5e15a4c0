// The parameter tables, each checked whole against a listing written out here: how a value is sent by SQL type,
// which type a direct execution declares (with the statement's own types as hints), and how a described parameter
// is registered by its OID under the mapping settings; and the date-time text rules.
#include "PostgreSQLODBC/API/VUDParameterTypes.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/VUDColumnTypes.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"

#include <gtest/gtest.h>

#include <sqlext.h>

#include <sstream>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;

namespace parameter_types_test
{
const char* RenderingName(VUDParamRendering in_rendering)
{
    switch (in_rendering)
    {
    case VUDParamRendering::TEXT:
        return "text";
    case VUDParamRendering::CHARACTER:
        return "character";
    case VUDParamRendering::BIT:
        return "bit";
    case VUDParamRendering::BINARY:
        return "binary";
    case VUDParamRendering::DATE:
        return "date";
    case VUDParamRendering::TIME:
        return "time";
    case VUDParamRendering::TIMESTAMP:
        return "timestamp";
    }
    return "?";
}

/// Every SQL type code from -30 to 120: those that can be sent and how.
TEST(VUDParameterTables, RenderingBySqlType)
{
    std::ostringstream listing;
    for (int code = -30; code <= 120; ++code)
        if (const VUDParamSqlType* row = VUDParameterTypes::FindSqlType(static_cast<std::int16_t>(code)))
            listing << code << " " << row->name << " " << RenderingName(row->rendering) << "\n";
    EXPECT_EQ("-11 GUID text\n"
              "-10 WLONGVARCHAR character\n"
              "-9 WVARCHAR character\n"
              "-8 WCHAR character\n"
              "-7 BIT bit\n"
              "-5 BIGINT text\n"
              "-4 LONGVARBINARY binary\n"
              "-3 VARBINARY binary\n"
              "-2 BINARY binary\n"
              "-1 LONGVARCHAR character\n"
              "1 CHAR character\n"
              "2 NUMERIC text\n"
              "3 DECIMAL text\n"
              "4 INTEGER text\n"
              "5 SMALLINT text\n"
              "6 FLOAT text\n"
              "7 REAL text\n"
              "8 DOUBLE text\n"
              "9 DATE date\n"
              "10 TIME time\n"
              "11 TIMESTAMP timestamp\n"
              "12 VARCHAR character\n"
              "91 TYPE_DATE date\n"
              "92 TYPE_TIME time\n"
              "93 TYPE_TIMESTAMP timestamp\n",
              listing.str());
}

/// Every SQL type code from -30 to 120 without hints, then each type under each hint that matters.
TEST(VUDParameterTables, DeclaredOidBySqlTypeAndHints)
{
    std::ostringstream plain;
    for (int code = -30; code <= 120; ++code)
        if (VUDParameterTypes::FindSqlType(static_cast<std::int16_t>(code)) != nullptr)
            plain << code << ":" << VUDParameterTypes::DeclaredOid(static_cast<std::int16_t>(code), 0, 0) << " ";
    EXPECT_EQ("-11:2950 -10:25 -9:25 -8:25 -7:16 -5:20 -4:0 -3:0 -2:0 -1:25 1:25 2:1700 3:1700 4:23 5:21 6:701 7:700 "
              "8:701 9:1082 10:1083 11:1114 12:25 91:1082 92:1083 93:1114 ",
              plain.str());
    EXPECT_EQ(25u, VUDParameterTypes::DeclaredOid(-6, 0, 0)) << "a type without a row declares text";

    struct Case
    {
        std::int16_t sqlType;
        Oid hint, procType, expected;
        const char* pins;
    };
    const Case cases[] = {
        {SQL_VARCHAR, 114, 0, 114, "a json statement type"},
        {SQL_WCHAR, 3802, 0, 3802, "jsonb"},
        {SQL_CHAR, 4072, 0, 4072, "jsonpath"},
        {SQL_VARCHAR, 4000, 0, 25, "a short character type does not follow 4000"},
        {SQL_WLONGVARCHAR, 4000, 0, 4000, "a long character type does"},
        {SQL_LONGVARCHAR, 114, 0, 114, "long character follows json too"},
        {SQL_VARCHAR, 1043, 0, 25, "any other statement type declares text"},
        {SQL_VARCHAR, 114, 1790, 1790, "a procedure's 1790 wins over the hint"},
        {SQL_LONGVARCHAR, 0, 1790, 25, "but not for long character"},
        {SQL_INTEGER, 114, 1790, 23, "hints never change other types"},
        {SQL_VARBINARY, 3000, 3000, 0, "binary declares no type"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, VUDParameterTypes::DeclaredOid(c.sqlType, c.hint, c.procType)) << c.pins;
}

std::string Describe(Oid in_oid, const VUDSettings& in_settings)
{
    const VUDParamDescription d = VUDParameterTypes::DescribeOid(in_oid, in_settings);
    std::ostringstream out;
    out << d.sqlType;
    if (d.length >= 0)
        out << "/" << d.length;
    if (d.precision >= 0)
        out << " p" << d.precision << " s" << d.scale;
    return out.str();
}

/// Every OID from 0 to 20000 under two opposite settings records: the registration of each described type. An OID
/// without a row (0, and the system types name 19, "char" 18, oid 26, regclass 2205) is character data of MaxVarchar,
/// as the rows of VARCHAR_MAX are, the arrays, regproc and aclitem among them (once described with no length, which
/// SQLDescribeParam answered as a size of 1); the listing shows every OID described otherwise.
TEST(VUDParameterTables, DescriptionByOidAndSettings)
{
    VUDSettings first;
    first.m_useUnicode = true;
    first.m_textAsLongVarchar = false;
    first.m_boolsAsChar = false;
    first.m_byteaAsLongVarBinary = true;
    first.m_timetzAsVarchar = false;
    first.m_maxVarchar = 300;
    first.m_maxLongVarchar = 9000;
    first.m_maxBytea = 400;
    VUDSettings second = first;
    second.m_useUnicode = false;
    second.m_textAsLongVarchar = true;
    second.m_boolsAsChar = true;
    second.m_byteaAsLongVarBinary = false;
    second.m_timetzAsVarchar = true;

    const std::string unlisted = Describe(0, first) + " " + Describe(0, second);
    EXPECT_EQ("-9/300 12/300", unlisted);
    for (const Oid oid : {18u, 19u, 26u, 2205u, 114u, 1043u, 24u, 1007u, 1033u, 2277u})
        EXPECT_EQ(unlisted, Describe(oid, first) + " " + Describe(oid, second)) << oid;
    std::ostringstream listing;
    for (Oid oid = 0; oid <= 20000; ++oid)
    {
        const std::string both = Describe(oid, first) + " " + Describe(oid, second);
        if (both != unlisted)
            listing << oid << " " << both << "\n";
    }
    EXPECT_EQ("16 -7 12/5\n"
              "17 -4/9000 -3/400\n" // the long form sized as the long text (was 0, which left no buffer)
              "20 -5 -5\n"
              "21 5 5\n"
              "23 4 4\n"
              "25 -9/300 -1/9000\n"
              "28 4 4\n"
              "142 -10/300 -1/300\n"
              "700 7 7\n"
              "701 6 6\n"
              "790 3 3\n"
              "1042 -8/300 1/300\n"
              "1082 91 91\n"
              "1083 92 92\n"
              "1114 93 93\n"
              "1184 93 93\n"
              "1186 -9/89 12/89\n"
              "1266 92 12/300\n"
              "1700 2 p28 s6 2 p28 s6\n"
              "2950 -11 -11\n"
              "3000 -4/0 -4/0\n"
              "3001 -4/0 -4/0\n"
              "3999 -4/0 -4/0\n"
              "4000 -10/4194304 -1/4194304\n"
              "5069 -5 -5\n"
              "6551 -4/0 -4/0\n",
              listing.str());
}

/// An interval parameter is described as an interval result column is: its SQL type and its length, under each
/// UseUnicode and a MaxVarchar below the longest interval text (a long text then), so that its text goes through.
TEST(VUDParameterTables, IntervalParameterAsItsColumn)
{
    Support::SqlDataTypeUtilities utilities;
    Support::SqlTypeMetadataFactory factory(Support::ENC_UTF_8, Support::ENC_UTF_16LE);
    factory.SetSqlDataTypeUtilities(&utilities);
    struct Case
    {
        bool useUnicode;
        std::int32_t maxVarchar;
        std::int16_t sqlType; // of both
    };
    const Case cases[] = {
        {false, 255, SQL_VARCHAR},    // the default MaxVarchar holds the 89 characters
        {true, 255, SQL_WVARCHAR},    // wide under UseUnicode
        {false, 50, SQL_LONGVARCHAR}, // a MaxVarchar below 89: a long text
        {true, 89, SQL_WVARCHAR},     // exactly the longest text
        {true, 88, SQL_WLONGVARCHAR}, // one below
    };
    for (const Case& c : cases)
    {
        VUDSettings settings;
        settings.m_useUnicode = c.useUnicode;
        settings.m_maxVarchar = c.maxVarchar;
        const VUDParamDescription parameter = VUDParameterTypes::DescribeOid(1186, settings);
        const VUDColumnTypes::Description column = VUDColumnTypes::Describe(factory, 1186, -1, settings, true, {});
        const std::string what = std::to_string(c.useUnicode) + " " + std::to_string(c.maxVarchar);
        EXPECT_EQ(c.sqlType, parameter.sqlType) << what;
        EXPECT_EQ(column.metadata->GetSqlType(), parameter.sqlType) << what;
        EXPECT_EQ(89, parameter.length) << what;
        EXPECT_EQ(static_cast<std::int64_t>(column.metadata->GetColumnSize()), parameter.length) << what;
    }
}

TEST(VUDParameterTables, DateTimeTexts)
{
    struct Case
    {
        VUDParamRendering rendering;
        const char* text;
        const char* expected;
        const char* pins;
    };
    const Case cases[] = {
        {VUDParamRendering::TIMESTAMP, "{ts '2024-01-02 03:04:05.5'}", "2024-01-02 03:04:05.500000000",
         "an escape of at least 26 characters is re-rendered with nine fraction digits"},
        {VUDParamRendering::TIMESTAMP, "  {ts '2024-01-02 03:04:05'}  ", "2024-01-02 03:04:05.000000000",
         "blanks are trimmed first; 26 characters after trimming"},
        {VUDParamRendering::TIMESTAMP, "{ts '2024-01-02 03:04'}", "{ts '2024-01-02 03:04'}",
         "25 characters or fewer: trimmed only"},
        {VUDParamRendering::TIMESTAMP, "{ts '2024-13-45 03:04:05'}", "2024-13-45 03:04:05",
         "an invalid timestamp inside is sent unwrapped and unchanged"},
        {VUDParamRendering::TIMESTAMP, "2024-01-02 03:04:05.123", "2024-01-02 03:04:05.123", "no escape: as it is"},
        {VUDParamRendering::DATE, "{d '2024-01-02'}", "2024-01-02", "a date escape longer than 15 characters"},
        {VUDParamRendering::DATE, "{ts '2024-01-02 03:04:05'}", "2024-01-02 03:04:05",
         "a timestamp escape given for a date is unwrapped, not re-rendered"},
        {VUDParamRendering::DATE, " 2024-01-02 ", "2024-01-02", "a plain date is trimmed"},
        {VUDParamRendering::TIME, "{t '03:04:05'}", "03:04:05", "a time escape longer than 13 characters"},
        {VUDParamRendering::TIME, "{t '3:4:5'}", "{t '3:4:5'}", "a short time escape stays"},
        {VUDParamRendering::TIME, "   ", "", "blanks only become the empty text"},
        {VUDParamRendering::DATE, "\t2024-01-02", "\t2024-01-02", "only blanks (0x20) are trimmed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, VUDParameterTypes::RenderDateTime(c.rendering, c.text, std::strlen(c.text))) << c.pins;
}
} // namespace parameter_types_test
