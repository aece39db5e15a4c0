// VUDTypeInfoRows: one constant table of the service's types; the settings change codes, sizes and presence.
#include "PostgreSQLODBC/DataEngine/Metadata/VUDTypeInfoRows.h"

#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"

#include <algorithm>
#include <array>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
// How a row follows the settings.
enum class Family : std::uint8_t
{
    FIXED,     // never changes
    WCHAR,     // -8, or 1 without UseUnicode
    WVARCHAR,  // -9 case-sensitive and searchable 3, or 12, 0 and 2 without UseUnicode
    WLONG,     // -10 with "max. length", or -1 without parameters without UseUnicode
    TEXT,      // as WLONG, its size MaxLongVarchar with TextAsLongVarchar, else MaxVarchar
    DATE,      // 91, or 9 for ODBC 2
    TIME,      // 92, or 10 for ODBC 2
    TIMESTAMP, // 93, or 11 for ODBC 2
    BOOL_CHAR, // listed only with BoolsAsChar
    BOOL_BIT,  // listed only without BoolsAsChar
};

// Where COLUMN_SIZE comes from.
enum class Size : std::uint8_t
{
    // The row's own columnSize is used.
    FIXED,
    // The size is the maxVarchar setting, whatever columnSize says.
    MAX_VARCHAR,
    MAX_LONG_VARCHAR,
};

// A template for one row, holding the values for Unicode and ODBC 3. BuildTypeInfoRows copies it
// and then lets the family replace what the settings change. Most table entries are positional, so
// inserting or reordering a field shifts their values, often without a compile error.
struct TypeSpec
{
    const char* name;
    std::int16_t dataType; // with every setting at its default and ODBC 3
    Size size;
    // Entries whose size comes from a setting hold 0 here, and it is not read.
    std::uint32_t columnSize; // for Size::FIXED
    bool quoted;              // literal prefix and suffix "'"
    const char* createParams; // null: NULL
    std::uint16_t caseSensitive;
    std::uint16_t searchable;
    // Shown only for numeric types; GetMetadata writes NULL for the others, so the 1 of the
    // varbyte row does not appear.
    std::uint16_t unsignedAttribute;
    // Shown for exact numeric, integer, time and timestamp rows only. For the rest GetMetadata
    // writes NULL, whatever stands here.
    std::uint16_t maximumScale;
    // 65535 comes out as NULL, while 0 is reported as 0.
    std::uint16_t intervalPrecision;
    const char* localTypeName; // "": derived at output
    Family family;
};

constexpr const char* MAX_LENGTH = "max. length";

// In the order they stand with the default settings.
constexpr std::array<TypeSpec, 42> TYPE_SPECS = {{
    {.name = "super",
     .dataType = -10,
     .size = Size::FIXED,
     .columnSize = 4194304,
     .quoted = true,
     .createParams = MAX_LENGTH,
     .caseSensitive = 1,
     .searchable = 3,
     .unsignedAttribute = 0,
     .maximumScale = 0,
     .intervalPrecision = 0,
     .localTypeName = "super",
     .family = Family::WLONG},
    {"text", -10, Size::MAX_LONG_VARCHAR, 0, true, MAX_LENGTH, 0, 3, 0, 0, 0, "", Family::TEXT},
    {"character varying", -9, Size::MAX_VARCHAR, 0, true, MAX_LENGTH, 1, 3, 0, 0, 0, "", Family::WVARCHAR},
    {"nvarchar", -9, Size::MAX_VARCHAR, 0, true, MAX_LENGTH, 1, 3, 0, 0, 0, "", Family::WVARCHAR},
    {"varchar", -9, Size::MAX_VARCHAR, 0, true, MAX_LENGTH, 1, 3, 0, 0, 0, "", Family::WVARCHAR},
    {"bpchar", -8, Size::MAX_VARCHAR, 0, true, MAX_LENGTH, 0, 3, 0, 0, 0, "", Family::WCHAR},
    {"char", -8, Size::MAX_VARCHAR, 0, true, MAX_LENGTH, 0, 3, 0, 0, 0, "", Family::WCHAR},
    {"character", -8, Size::MAX_VARCHAR, 0, true, MAX_LENGTH, 0, 3, 0, 0, 0, "", Family::WCHAR},
    {"nchar", -8, Size::MAX_VARCHAR, 0, true, MAX_LENGTH, 0, 3, 0, 0, 0, "", Family::WCHAR},
    {"int2", -6, Size::FIXED, 5, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"bigint", -5, Size::FIXED, 19, true, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"int8", -5, Size::FIXED, 19, true, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"binary varying", -4, Size::FIXED, 1024000, true, nullptr, 1, 3, 1, 0, 65535, "varbyte", Family::FIXED},
    {"geography", -4, Size::FIXED, 16384000, true, nullptr, 0, 3, 1, 0, 65535, "geography", Family::FIXED},
    {"geometry", -4, Size::FIXED, 4294967292u, true, nullptr, 0, 0, 0, 0, 65535, "geometry", Family::FIXED},
    {"varbyte", -4, Size::FIXED, 1024000, true, nullptr, 1, 3, 1, 0, 65535, "varbyte", Family::FIXED},
    {"numeric", 2, Size::FIXED, 28, false, "precision, scale", 0, 2, 0, 6, 0, "", Family::FIXED},
    {"decimal", 3, Size::FIXED, 28, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"numeric", 3, Size::FIXED, 28, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"int", 4, Size::FIXED, 10, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"int4", 4, Size::FIXED, 10, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"integer", 4, Size::FIXED, 10, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"int2", 5, Size::FIXED, 19, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"smallint", 5, Size::FIXED, 19, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"double precision", 6, Size::FIXED, 17, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"float", 6, Size::FIXED, 17, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"float8", 6, Size::FIXED, 17, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"float4", 7, Size::FIXED, 9, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"real", 7, Size::FIXED, 9, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"double precision", 8, Size::FIXED, 17, false, nullptr, 0, 2, 0, 0, 0, "", Family::FIXED},
    {"bool", 12, Size::FIXED, 5, true, MAX_LENGTH, 0, 2, 0, 0, 0, "boolean", Family::BOOL_CHAR},
    {"boolean", 12, Size::FIXED, 5, true, MAX_LENGTH, 0, 2, 0, 0, 0, "boolean", Family::BOOL_CHAR},
    {"date", 91, Size::FIXED, 10, true, nullptr, 0, 2, 0, 0, 0, "", Family::DATE},
    {"time", 92, Size::FIXED, 15, true, nullptr, 0, 2, 0, 6, 0, "time", Family::TIME},
    {"time with time zone", 92, Size::FIXED, 21, true, nullptr, 0, 2, 0, 6, 0, "timetz", Family::TIME},
    {"time without time zone", 92, Size::FIXED, 15, true, nullptr, 0, 2, 0, 6, 0, "time", Family::TIME},
    {"timetz", 92, Size::FIXED, 21, true, nullptr, 0, 2, 0, 6, 0, "timetz", Family::TIME},
    {"timestamp", 93, Size::FIXED, 26, true, nullptr, 0, 2, 0, 38, 0, "", Family::TIMESTAMP},
    {"timestamp with timezone", 93, Size::FIXED, 26, true, nullptr, 0, 2, 0, 38, 0, "", Family::TIMESTAMP},
    {"timestamp without timezone", 93, Size::FIXED, 26, true, nullptr, 0, 2, 0, 38, 0, "", Family::TIMESTAMP},
    {"timestamptz", 93, Size::FIXED, 26, true, nullptr, 0, 2, 0, 38, 0, "", Family::TIMESTAMP},
    // The bit form of bool, in place of the two character rows when BoolsAsChar is off.
    {"bool", -7, Size::FIXED, 1, true, nullptr, 0, 3, 0, 0, 0, "boolean", Family::BOOL_BIT},
}};

// Being constexpr, it lets the assertions below check the table at compile time.
constexpr std::size_t CountFamily(Family in_family)
{
    std::size_t n = 0;
    for (const TypeSpec& t : TYPE_SPECS)
    {
        n += in_family == t.family ? 1 : 0;
    }
    return n;
}
// The table holds both forms of bool, and one of them is dropped per list: 42 - 1 = 41 or 42 - 2 =
// 40. Adding or removing a bool row stops the build until these counts are revisited.
static_assert(2 == CountFamily(Family::BOOL_CHAR) && 1 == CountFamily(Family::BOOL_BIT),
              "41 rows with BoolsAsChar, 40 without");
// These eight rows change their type code with the ODBC version, so a row given the wrong family
// is caught here.
static_assert(4 == CountFamily(Family::TIME) && 4 == CountFamily(Family::TIMESTAMP), "the date-time rows");
} // namespace

// Copies each template, applies the settings and sorts last, by type code and then by name.
// Sorting has to wait because the settings change the codes: "date" is 91 in ODBC 3 and stands
// after the rows with code 12, but in ODBC 2 it is 9 and stands before them. No two rows of a list
// share both code and name, so the order is fully determined even though std::sort is not stable.
// A new row should keep that so.
std::vector<VUDTypeInfoRow> BuildTypeInfoRows(bool in_isODBC3, const CatalogQuerySettings& in_settings)
{
    const bool unicode = in_settings.useUnicode;
    std::vector<VUDTypeInfoRow> rows;
    // Room for the whole table, slightly more than any list needs, so adding rows never
    // reallocates.
    rows.reserve(TYPE_SPECS.size());
    for (const TypeSpec& t : TYPE_SPECS)
    {
        // Exactly one form of bool gets through: the two character rows or the single bit row.
        if ((Family::BOOL_CHAR == t.family && !in_settings.boolsAsChar) ||
            (Family::BOOL_BIT == t.family && in_settings.boolsAsChar))
        {
            continue;
        }
        VUDTypeInfoRow r;
        r.typeName = t.name;
        r.dataType = t.dataType;
        switch (t.size)
        {
        case Size::FIXED:
            r.columnSize = t.columnSize;
            break;
        case Size::MAX_VARCHAR:
            // A setting that becomes 4294967295 in this cast would be reported as a NULL size,
            // since GetMetadata reads that value as NULL.
            r.columnSize = static_cast<std::uint32_t>(in_settings.maxVarchar);
            break;
        case Size::MAX_LONG_VARCHAR:
            // Only the "text" row takes this path. Turning textAsLongVarchar off changes its size
            // alone; the type code stays that of a long type.
            r.columnSize = static_cast<std::uint32_t>(in_settings.textAsLongVarchar ? in_settings.maxLongVarchar
                                                                                    : in_settings.maxVarchar);
            break;
        }
        if (t.quoted)
        {
            r.literalPrefix = "'";
            r.literalSuffix = "'";
        }
        if (nullptr != t.createParams)
        {
            r.createParams = t.createParams;
        }
        r.localTypeName = t.localTypeName;
        r.caseSensitive = t.caseSensitive;
        r.searchable = t.searchable;
        r.unsignedAttribute = t.unsignedAttribute;
        r.maximumScale = t.maximumScale;
        r.intervalPrecision = t.intervalPrecision;
        // Must follow the copies above, because the families overwrite some of the copied values.
        switch (t.family)
        {
        case Family::WCHAR:
            // Only the code changes; the case and search values stay as in the table, unlike those
            // of the variable-length rows below.
            r.dataType = unicode ? -8 : 1;
            break;
        case Family::WVARCHAR:
            if (!unicode)
            {
                // The new code equals that of the character form of bool, so with BoolsAsChar the
                // sorted group reads bool, boolean, character varying, nvarchar, varchar.
                r.dataType = 12;
                r.caseSensitive = 0;
                r.searchable = 2;
            }
            break;
        case Family::WLONG:
        case Family::TEXT:
            if (!unicode)
            {
                // Covers both "super" and "text". Their sizes and local names are kept.
                r.dataType = -1;
                // The long types are the only rows that lose "max. length"; the other character
                // rows keep it without Unicode.
                r.createParams.reset();
            }
            break;
        case Family::DATE:
            r.dataType = in_isODBC3 ? 91 : 9;
            break;
        case Family::TIME:
            r.dataType = in_isODBC3 ? 92 : 10;
            break;
        case Family::TIMESTAMP:
            r.dataType = in_isODBC3 ? 93 : 11;
            break;
        // Listed by name instead of through a default, so that a compiler can warn when a new
        // family is not handled here.
        case Family::FIXED:
        case Family::BOOL_CHAR:
        case Family::BOOL_BIT:
            break;
        }
        // The row is built afresh on each pass, so its strings can be moved out.
        rows.push_back(std::move(r));
    }
    // The type names are ASCII: byte order is the order of their UTF-16 code units.
    std::sort(rows.begin(), rows.end(),
              [](const VUDTypeInfoRow& a, const VUDTypeInfoRow& b)
              { return a.dataType != b.dataType ? a.dataType < b.dataType : a.typeName < b.typeName; });
    // Holds 41 or 40 rows, never an empty list, and keeps no reference to the settings.
    return rows;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
