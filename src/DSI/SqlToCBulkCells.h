// The cells of the bulk SQL-to-C converter tables: one row spec per SQL type (the family that converts its values and
// the C types it reaches). The driver's table (SQL types 39 to 80) and the two default tables (39 to 60, 61 to 80)
// hold these same cells; a cell stays empty until its family's builder exists.
#pragma once

#include "TypedDataWrapper/TDWType.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace DSI
{
/// The source families: one builder file per family and table.
enum class SqlToCBulkFamily : std::uint8_t
{
    CHARACTER,     // CHAR to WLONGVARCHAR
    BIT,           // BIT
    BINARY,        // BINARY, VARBINARY, LONGVARBINARY
    EXACT_NUMERIC, // NUMERIC, DECIMAL
    INTEGER,       // STINYINT to UBIGINT
    APPROXIMATE,   // REAL, FLOAT, DOUBLE
    DATE_TIME,     // TYPE_DATE, TYPE_TIME, TYPE_TIMESTAMP
    INTERVAL,      // the thirteen interval types
    GUID,          // GUID
    NONE           // NOTYPE, CUSTOM: no cell
};

/// The columns of a bulk table row: the C type codes 0 to 37.
constexpr int SQL_TO_C_BULK_COLUMN_COUNT = Support::TDW_LAST_C_TYPE + 1;

/// One SQL type's row: bit c of cells set when the row has a cell for the C type c.
struct SqlToCBulkRowSpec
{
    Support::TDWType sqlType;
    SqlToCBulkFamily family;
    std::uint64_t cells;
};

namespace Impl
{
/// The C types in_first to in_last.
constexpr std::uint64_t R(int in_first, int in_last)
{
    return ((std::uint64_t{1} << (in_last + 1)) - 1) & ~((std::uint64_t{1} << in_first) - 1);
}

/// The C type in_code.
constexpr std::uint64_t C(int in_code)
{
    return R(in_code, in_code);
}
} // namespace Impl

// clang-format off
inline constexpr SqlToCBulkRowSpec SQL_TO_C_BULK_ROWS[] = {
    {Support::TDW_SQL_CHAR, SqlToCBulkFamily::CHARACTER, Impl::R(0, 14) | Impl::R(16, 34)},
    {Support::TDW_SQL_VARCHAR, SqlToCBulkFamily::CHARACTER, Impl::R(0, 14) | Impl::R(16, 34)},
    {Support::TDW_SQL_LONGVARCHAR, SqlToCBulkFamily::CHARACTER, Impl::R(0, 34)},
    {Support::TDW_SQL_WCHAR, SqlToCBulkFamily::CHARACTER, Impl::R(0, 14) | Impl::R(16, 34)},
    {Support::TDW_SQL_WVARCHAR, SqlToCBulkFamily::CHARACTER, Impl::R(0, 14) | Impl::R(16, 34)},
    {Support::TDW_SQL_WLONGVARCHAR, SqlToCBulkFamily::CHARACTER, Impl::R(0, 14) | Impl::R(16, 34)},
    {Support::TDW_SQL_BIT, SqlToCBulkFamily::BIT, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_BINARY, SqlToCBulkFamily::BINARY, Impl::C(0) | Impl::R(2, 3)},
    {Support::TDW_SQL_VARBINARY, SqlToCBulkFamily::BINARY, Impl::C(0) | Impl::R(2, 3)},
    {Support::TDW_SQL_LONGVARBINARY, SqlToCBulkFamily::BINARY, Impl::C(0) | Impl::R(2, 3)},
    {Support::TDW_SQL_NUMERIC, SqlToCBulkFamily::EXACT_NUMERIC, Impl::R(0, 14) | Impl::R(16, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_DECIMAL, SqlToCBulkFamily::EXACT_NUMERIC, Impl::R(0, 14) | Impl::R(16, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_STINYINT, SqlToCBulkFamily::INTEGER, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_UTINYINT, SqlToCBulkFamily::INTEGER, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_SSMALLINT, SqlToCBulkFamily::INTEGER, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_USMALLINT, SqlToCBulkFamily::INTEGER, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_SINTEGER, SqlToCBulkFamily::INTEGER, Impl::R(0, 17) | Impl::R(21, 28) | Impl::R(30, 33)},
    {Support::TDW_SQL_UINTEGER, SqlToCBulkFamily::INTEGER, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_SBIGINT, SqlToCBulkFamily::INTEGER, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_UBIGINT, SqlToCBulkFamily::INTEGER, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_REAL, SqlToCBulkFamily::APPROXIMATE, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_FLOAT, SqlToCBulkFamily::APPROXIMATE, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_DOUBLE, SqlToCBulkFamily::APPROXIMATE, Impl::R(0, 17) | Impl::R(21, 33)},
    {Support::TDW_SQL_TYPE_DATE, SqlToCBulkFamily::DATE_TIME, Impl::C(0) | Impl::R(2, 3) | Impl::C(18) | Impl::C(20)},
    {Support::TDW_SQL_TYPE_TIME, SqlToCBulkFamily::DATE_TIME, Impl::C(0) | Impl::R(2, 3) | Impl::R(19, 20)},
    {Support::TDW_SQL_TYPE_TIMESTAMP, SqlToCBulkFamily::DATE_TIME, Impl::C(0) | Impl::R(2, 3) | Impl::R(18, 20)},
    {Support::TDW_SQL_INTERVAL_DAY, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 15) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_DAY_TO_HOUR, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 3) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_DAY_TO_MINUTE, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 3) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_DAY_TO_SECOND, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 3) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_HOUR, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 15) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_HOUR_TO_MINUTE, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 3) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_HOUR_TO_SECOND, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 3) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_MINUTE, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 6) | Impl::R(8, 15) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_MINUTE_TO_SECOND, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 3) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_MONTH, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 15) | Impl::C(30) | Impl::R(32, 33)},
    {Support::TDW_SQL_INTERVAL_SECOND, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 15) | Impl::R(21, 29) | Impl::C(31)},
    {Support::TDW_SQL_INTERVAL_YEAR, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 15) | Impl::C(30) | Impl::R(32, 33)},
    {Support::TDW_SQL_INTERVAL_YEAR_TO_MONTH, SqlToCBulkFamily::INTERVAL, Impl::C(0) | Impl::R(2, 3) | Impl::C(30) | Impl::R(32, 33)},
    {Support::TDW_SQL_GUID, SqlToCBulkFamily::GUID, Impl::C(0) | Impl::R(2, 3) | Impl::C(34)},
    {Support::TDW_SQL_NOTYPE, SqlToCBulkFamily::NONE, 0},
    {Support::TDW_SQL_CUSTOM, SqlToCBulkFamily::NONE, 0},
};
// clang-format on

constexpr std::size_t SQL_TO_C_BULK_ROW_COUNT = sizeof(SQL_TO_C_BULK_ROWS) / sizeof(SQL_TO_C_BULK_ROWS[0]);

/// The row of a SQL type (39 to 80).
constexpr const SqlToCBulkRowSpec& GetSqlToCBulkRow(Support::TDWType in_sqlType)
{
    return SQL_TO_C_BULK_ROWS[in_sqlType - Support::TDW_FIRST_SQL_TYPE];
}

/// Whether the tables have a cell for the pair; false for a code outside the SQL or the C range.
constexpr bool HasSqlToCBulkCell(Support::TDWType in_sqlType, Support::TDWType in_cType)
{
    return in_sqlType >= Support::TDW_FIRST_SQL_TYPE && in_sqlType <= Support::TDW_LAST_SQL_TYPE && in_cType >= 0 &&
           in_cType < SQL_TO_C_BULK_COLUMN_COUNT && 0 != (GetSqlToCBulkRow(in_sqlType).cells >> in_cType & 1);
}

namespace Impl
{
constexpr int CountSqlToCBulkCells(int in_firstSqlType, int in_lastSqlType)
{
    int count = 0;
    for (const SqlToCBulkRowSpec& row : SQL_TO_C_BULK_ROWS)
    {
        if (row.sqlType >= in_firstSqlType && row.sqlType <= in_lastSqlType)
            count += __builtin_popcountll(row.cells);
    }
    return count;
}

constexpr bool CheckSqlToCBulkRows()
{
    for (std::size_t i = 0; i < SQL_TO_C_BULK_ROW_COUNT; ++i)
    {
        const SqlToCBulkRowSpec& row = SQL_TO_C_BULK_ROWS[i];
        // One row per SQL type in code order; no cell beyond the C types; DEFAULT, XML and CUSTOM never.
        if (row.sqlType != Support::TDW_FIRST_SQL_TYPE + static_cast<int>(i) ||
            0 != (row.cells & ~R(0, SQL_TO_C_BULK_COLUMN_COUNT - 1)) ||
            0 != (row.cells & R(Support::TDW_C_DEFAULT, Support::TDW_C_CUSTOM)))
            return false;
    }
    return true;
}
} // namespace Impl

static_assert(Support::TDW_LAST_SQL_TYPE - Support::TDW_FIRST_SQL_TYPE + 1 == SQL_TO_C_BULK_ROW_COUNT, "42 rows");
static_assert(Impl::CheckSqlToCBulkRows(), "rows in SQL type order within the C types");
static_assert(614 == Impl::CountSqlToCBulkCells(Support::TDW_SQL_CHAR, Support::TDW_SQL_FLOAT), "614 in 39 to 60");
static_assert(270 == Impl::CountSqlToCBulkCells(Support::TDW_SQL_DOUBLE, Support::TDW_SQL_CUSTOM), "270 in 61 to 80");
static_assert(884 == Impl::CountSqlToCBulkCells(Support::TDW_SQL_CHAR, Support::TDW_SQL_CUSTOM), "884 in all");
} // namespace DSI
} // namespace Ovrin
