// The type list of SQLGetTypeInfo: whole with the default settings, and each setting changed alone.
#include "PostgreSQLODBC/DataEngine/Metadata/VUDTypeInfoRows.h"

#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"

#include <gtest/gtest.h>

#include <sstream>

using Ovrin::PostgreSQLODBC::BuildTypeInfoRows;
using Ovrin::PostgreSQLODBC::CatalogQuerySettings;
using Ovrin::PostgreSQLODBC::VUDTypeInfoRow;

namespace
{
// One row as a line: name|type|size|prefix|suffix|create|local|nullable|case|searchable|unsigned|fixed|auto|min|max|
// interval; "-" for NULL.
std::string TypeInfoLine(const VUDTypeInfoRow& r)
{
    // Numbers and flags go through the stream's default formatting, so a flag shows as 0 or 1 and
    // an SQL type code as its signed number, such as -10 for text.
    std::ostringstream o;
    // An absent optional becomes "-", while a present but empty one stays empty, so the two remain
    // distinct in the line. A present value of "-" would look the same as an absent one.
    auto text = [](const std::optional<std::string>& s) { return s ? *s : std::string("-"); };
    // The sixteen fields must stay in this order, since the expected rows are plain text compared
    // character by character. Nothing is escaped: '|'| in a row is a quote as prefix, the
    // separator, then a quote as suffix. The local type name is written as it is, without the "-"
    // rule, so an empty one leaves two bars together, as in "max. length||1".
    o << r.typeName << "|" << r.dataType << "|" << r.columnSize << "|" << text(r.literalPrefix) << "|"
      << text(r.literalSuffix) << "|" << text(r.createParams) << "|" << r.localTypeName << "|" << r.nullable << "|"
      << r.caseSensitive << "|" << r.searchable << "|" << r.unsignedAttribute << "|" << r.fixedPrecScale << "|"
      << r.autoUniqueValue << "|" << r.minimumScale << "|" << r.maximumScale << "|" << r.intervalPrecision;
    return o.str();
}

// Turns the built list into lines in the builder's own order. Nothing is sorted here, so a
// comparison of the result also checks where each row stands.
std::vector<std::string> TypeInfoLines(bool in_isODBC3, const CatalogQuerySettings& in_settings)
{
    std::vector<std::string> out;
    for (const VUDTypeInfoRow& r : BuildTypeInfoRows(in_isODBC3, in_settings))
    {
        out.push_back(TypeInfoLine(r));
    }
    return out;
}

// The 41 rows with the defaults (ODBC 3, UseUnicode, BoolsAsChar, TextAsLongVarchar, MaxVarchar 255,
// MaxLongVarchar 8190), in their order.
const std::vector<std::string> DEFAULT_ROWS = {
    "super|-10|4194304|'|'|max. length|super|1|1|3|0|0|0|0|0|0",
    "text|-10|8190|'|'|max. length||1|0|3|0|0|0|0|0|0",
    "character varying|-9|255|'|'|max. length||1|1|3|0|0|0|0|0|0",
    "nvarchar|-9|255|'|'|max. length||1|1|3|0|0|0|0|0|0",
    "varchar|-9|255|'|'|max. length||1|1|3|0|0|0|0|0|0",
    "bpchar|-8|255|'|'|max. length||1|0|3|0|0|0|0|0|0",
    "char|-8|255|'|'|max. length||1|0|3|0|0|0|0|0|0",
    "character|-8|255|'|'|max. length||1|0|3|0|0|0|0|0|0",
    "nchar|-8|255|'|'|max. length||1|0|3|0|0|0|0|0|0",
    "int2|-6|5|-|-|-||1|0|2|0|0|0|0|0|0",
    "bigint|-5|19|'|'|-||1|0|2|0|0|0|0|0|0",
    "int8|-5|19|'|'|-||1|0|2|0|0|0|0|0|0",
    "binary varying|-4|1024000|'|'|-|varbyte|1|1|3|1|0|0|0|0|65535",
    "geography|-4|16384000|'|'|-|geography|1|0|3|1|0|0|0|0|65535",
    "geometry|-4|4294967292|'|'|-|geometry|1|0|0|0|0|0|0|0|65535",
    "varbyte|-4|1024000|'|'|-|varbyte|1|1|3|1|0|0|0|0|65535",
    "numeric|2|28|-|-|precision, scale||1|0|2|0|0|0|0|6|0",
    "decimal|3|28|-|-|-||1|0|2|0|0|0|0|0|0",
    "numeric|3|28|-|-|-||1|0|2|0|0|0|0|0|0",
    "int|4|10|-|-|-||1|0|2|0|0|0|0|0|0",
    "int4|4|10|-|-|-||1|0|2|0|0|0|0|0|0",
    "integer|4|10|-|-|-||1|0|2|0|0|0|0|0|0",
    "int2|5|19|-|-|-||1|0|2|0|0|0|0|0|0",
    "smallint|5|19|-|-|-||1|0|2|0|0|0|0|0|0",
    "double precision|6|17|-|-|-||1|0|2|0|0|0|0|0|0",
    "float|6|17|-|-|-||1|0|2|0|0|0|0|0|0",
    "float8|6|17|-|-|-||1|0|2|0|0|0|0|0|0",
    "float4|7|9|-|-|-||1|0|2|0|0|0|0|0|0",
    "real|7|9|-|-|-||1|0|2|0|0|0|0|0|0",
    "double precision|8|17|-|-|-||1|0|2|0|0|0|0|0|0",
    "bool|12|5|'|'|max. length|boolean|1|0|2|0|0|0|0|0|0",
    "boolean|12|5|'|'|max. length|boolean|1|0|2|0|0|0|0|0|0",
    "date|91|10|'|'|-||1|0|2|0|0|0|0|0|0",
    "time|92|15|'|'|-|time|1|0|2|0|0|0|0|6|0",
    "time with time zone|92|21|'|'|-|timetz|1|0|2|0|0|0|0|6|0",
    "time without time zone|92|15|'|'|-|time|1|0|2|0|0|0|0|6|0",
    "timetz|92|21|'|'|-|timetz|1|0|2|0|0|0|0|6|0",
    "timestamp|93|26|'|'|-||1|0|2|0|0|0|0|38|0",
    "timestamp with timezone|93|26|'|'|-||1|0|2|0|0|0|0|38|0",
    "timestamp without timezone|93|26|'|'|-||1|0|2|0|0|0|0|38|0",
    "timestamptz|93|26|'|'|-||1|0|2|0|0|0|0|38|0",
};
} // namespace

// The default list whole, row by row.
TEST(TypeInfoRows, DefaultListWhole)
{
    // Vector equality needs the same length and the same line at every index, so a row that is
    // added, dropped or merely moved fails this test even if its text is right.
    EXPECT_EQ(DEFAULT_ROWS, TypeInfoLines(true, CatalogQuerySettings()));
}

// Each setting changed alone: the rows it changes, by their position in the new list, and the row count.
TEST(TypeInfoRows, EachSettingAlone)
{
    struct Change
    {
        const char* what;
        bool isODBC3;
        // A plain function pointer, so the lambdas in the table cannot capture anything. Null
        // means the settings keep their defaults and only the ODBC version differs.
        void (*change)(CatalogQuerySettings&);
        // The size of the whole new list, which also covers rows not spelled out below.
        std::size_t count;
        // Positions count from zero. Rows left out of this list are not compared, only counted.
        std::vector<std::pair<std::size_t, std::string>> rows; // position in the list, its line
    };
    // The expected positions follow from rows ordered by type code, then by name. With BoolsAsChar
    // off, the two bool rows of code 12 give way to one of code -7, so the count is 41 - 2 + 1 =
    // 40 and date moves from 32 to 31. For ODBC 2, the nine date and time rows take codes 9 to 11,
    // fill positions 30 to 38 and push bool to 39.
    const Change changes[] = {
        {"MaxVarchar and MaxLongVarchar",
         true,
         [](CatalogQuerySettings& s)
         {
             // The two limits get different values, so each row shows which one it follows:
             // varchar and nchar take 300, text takes 65535.
             s.maxVarchar = 300;
             s.maxLongVarchar = 65535;
         },
         41,
         {{1, "text|-10|65535|'|'|max. length||1|0|3|0|0|0|0|0|0"},
          {4, "varchar|-9|300|'|'|max. length||1|1|3|0|0|0|0|0|0"},
          {8, "nchar|-8|300|'|'|max. length||1|0|3|0|0|0|0|0|0"}}},
        {"TextAsLongVarchar off: text as long as MaxVarchar",
         true,
         [](CatalogQuerySettings& s) { s.textAsLongVarchar = false; },
         41,
         {{1, "text|-10|255|'|'|max. length||1|0|3|0|0|0|0|0|0"}}},
        {"BoolsAsChar off: one bit row between nchar and int2",
         true,
         [](CatalogQuerySettings& s) { s.boolsAsChar = false; },
         40,
         {{8, "nchar|-8|255|'|'|max. length||1|0|3|0|0|0|0|0|0"},
          {9, "bool|-7|1|'|'|-|boolean|1|0|3|0|0|0|0|0|0"},
          {10, "int2|-6|5|-|-|-||1|0|2|0|0|0|0|0|0"},
          {31, "date|91|10|'|'|-||1|0|2|0|0|0|0|0|0"}}},
        {"UseUnicode off: narrow codes, the varchar rows among the bools",
         true,
         [](CatalogQuerySettings& s) { s.useUnicode = false; },
         41,
         {{0, "int2|-6|5|-|-|-||1|0|2|0|0|0|0|0|0"},
          {7, "super|-1|4194304|'|'|-|super|1|1|3|0|0|0|0|0|0"},
          {8, "text|-1|8190|'|'|-||1|0|3|0|0|0|0|0|0"},
          {9, "bpchar|1|255|'|'|max. length||1|0|3|0|0|0|0|0|0"},
          {27, "bool|12|5|'|'|max. length|boolean|1|0|2|0|0|0|0|0|0"},
          {28, "boolean|12|5|'|'|max. length|boolean|1|0|2|0|0|0|0|0|0"},
          {29, "character varying|12|255|'|'|max. length||1|0|2|0|0|0|0|0|0"},
          {30, "nvarchar|12|255|'|'|max. length||1|0|2|0|0|0|0|0|0"},
          {31, "varchar|12|255|'|'|max. length||1|0|2|0|0|0|0|0|0"}}},
        {"ODBC 2: date, time and timestamp codes before the varchar ones",
         false,
         nullptr,
         41,
         {{29, "double precision|8|17|-|-|-||1|0|2|0|0|0|0|0|0"},
          {30, "date|9|10|'|'|-||1|0|2|0|0|0|0|0|0"},
          {31, "time|10|15|'|'|-|time|1|0|2|0|0|0|0|6|0"},
          {35, "timestamp|11|26|'|'|-||1|0|2|0|0|0|0|38|0"},
          {38, "timestamptz|11|26|'|'|-||1|0|2|0|0|0|0|38|0"},
          {39, "bool|12|5|'|'|max. length|boolean|1|0|2|0|0|0|0|0|0"}}},
    };
    for (const Change& c : changes)
    {
        // Fresh defaults on each pass keep one change from leaking into the next.
        CatalogQuerySettings settings;
        // The ODBC 2 entry has no function, and calling a null pointer would be undefined.
        if (nullptr != c.change)
        {
            c.change(settings);
        }
        const std::vector<std::string> lines = TypeInfoLines(c.isODBC3, settings);
        // A wrong count ends the whole test here, so later changes are not tried. Going on would
        // help little, because one missing row shifts all those after it and each would be
        // reported as different.
        ASSERT_EQ(c.count, lines.size()) << c.what;
        for (const auto& [at, line] : c.rows)
        {
            // A mismatch does not stop the loop, so all differing rows of a change are reported
            // together. A position past the end makes at() throw instead of reading outside the
            // list.
            EXPECT_EQ(line, lines.at(at)) << c.what << ", row " << at;
        }
    }
}
