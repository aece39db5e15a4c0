// The SQL-to-C converter matrix: which cells of the SQL-to-C table are supported and which builder kind serves
// each. The families fill their rows only within it; a cell stays empty until its converter exists.
#pragma once

#include "TypedDataWrapper/Conversions/QelSqlToCDefaultBuilder.h"
#include "TypedDataWrapper/ConverterBuilders.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
enum SqlToCCell : std::uint8_t
{
    SQL_TO_C_EMPTY,            // not supported
    SQL_TO_C_DEFAULT_BUILDER,  // QelSqlToCDefaultBuilder<S, C>::Builder
    SQL_TO_C_CHARACTER_BUILDER // the character-to-character builder (SqlToCIdentCharCvtBuilder)
};

struct SqlToCMatrix
{
    SqlToCCell cells[TDW_TYPE_COUNT][TDW_TYPE_COUNT]; // [source SQL type][target C type]

    constexpr int CountRow(int in_source) const
    {
        int count = 0;
        for (int c = 0; c < TDW_TYPE_COUNT; ++c)
            count += SQL_TO_C_EMPTY != cells[in_source][c] ? 1 : 0;
        return count;
    }

    constexpr int Count(SqlToCCell in_kind) const
    {
        int count = 0;
        for (int s = 0; s < TDW_TYPE_COUNT; ++s)
        {
            for (int c = 0; c < TDW_TYPE_COUNT; ++c)
                count += in_kind == cells[s][c] ? 1 : 0;
        }
        return count;
    }
};

namespace Impl
{
/// C target groups of the rows.
struct CTargetGroup
{
    TDWType types[13];
    int count;
};

inline constexpr CTargetGroup INTEGER_TARGETS = {{TDW_C_STINYINT, TDW_C_UTINYINT, TDW_C_TINYINT, TDW_C_SBIGINT,
                                                  TDW_C_UBIGINT, TDW_C_SSHORT, TDW_C_USHORT, TDW_C_SHORT, TDW_C_SLONG,
                                                  TDW_C_ULONG, TDW_C_LONG},
                                                 11};
inline constexpr CTargetGroup DAY_TIME_INTERVAL_TARGETS = {
    {TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY_TO_MINUTE, TDW_C_INTERVAL_DAY_TO_SECOND,
     TDW_C_INTERVAL_HOUR, TDW_C_INTERVAL_HOUR_TO_MINUTE, TDW_C_INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_MINUTE,
     TDW_C_INTERVAL_MINUTE_TO_SECOND, TDW_C_INTERVAL_SECOND},
    10};
inline constexpr CTargetGroup YEAR_MONTH_INTERVAL_TARGETS = {
    {TDW_C_INTERVAL_MONTH, TDW_C_INTERVAL_YEAR, TDW_C_INTERVAL_YEAR_TO_MONTH}, 3};

constexpr void Set(SqlToCMatrix& io_matrix, TDWType in_source, TDWType in_target,
                   SqlToCCell in_kind = SQL_TO_C_DEFAULT_BUILDER)
{
    io_matrix.cells[in_source][in_target] = in_kind;
}

constexpr void SetGroup(SqlToCMatrix& io_matrix, TDWType in_source, const CTargetGroup& in_group)
{
    for (int i = 0; i < in_group.count; ++i)
        Set(io_matrix, in_source, in_group.types[i]);
}

constexpr void SetTextTargets(SqlToCMatrix& io_matrix, TDWType in_source)
{
    Set(io_matrix, in_source, TDW_C_CHAR);
    Set(io_matrix, in_source, TDW_C_WCHAR);
    Set(io_matrix, in_source, TDW_C_BINARY);
}

constexpr SqlToCMatrix BuildSqlToCMatrix()
{
    SqlToCMatrix matrix{};
    // Character sources: CHAR and WCHAR by the character builder; every other target but DEFAULT, XML, CUSTOM.
    for (int s = TDW_SQL_CHAR; s <= TDW_SQL_WLONGVARCHAR; ++s)
    {
        const TDWType source = static_cast<TDWType>(s);
        Set(matrix, source, TDW_C_CHAR, SQL_TO_C_CHARACTER_BUILDER);
        Set(matrix, source, TDW_C_WCHAR, SQL_TO_C_CHARACTER_BUILDER);
        for (TDWType target : {TDW_C_BIT, TDW_C_BINARY, TDW_C_NUMERIC, TDW_C_FLOAT, TDW_C_DOUBLE, TDW_C_TYPE_DATE,
                               TDW_C_TYPE_TIME, TDW_C_TYPE_TIMESTAMP, TDW_C_GUID})
            Set(matrix, source, target);
        SetGroup(matrix, source, INTEGER_TARGETS);
        SetGroup(matrix, source, DAY_TIME_INTERVAL_TARGETS);
        SetGroup(matrix, source, YEAR_MONTH_INTERVAL_TARGETS);
        if (TDW_SQL_CHAR != source && TDW_SQL_LONGVARCHAR != source)
            matrix.cells[source][TDW_C_LONG] = SQL_TO_C_EMPTY;
    }
    // BIT and the numeric sources: text, BIT, NUMERIC, the integers, FLOAT, DOUBLE and every interval.
    for (int s = TDW_SQL_BIT; s <= TDW_SQL_DOUBLE; ++s)
    {
        const TDWType source = static_cast<TDWType>(s);
        if (TDW_SQL_BINARY <= source && source <= TDW_SQL_LONGVARBINARY)
            continue;
        SetTextTargets(matrix, source);
        for (TDWType target : {TDW_C_BIT, TDW_C_NUMERIC, TDW_C_FLOAT, TDW_C_DOUBLE})
            Set(matrix, source, target);
        SetGroup(matrix, source, INTEGER_TARGETS);
        SetGroup(matrix, source, DAY_TIME_INTERVAL_TARGETS);
        SetGroup(matrix, source, YEAR_MONTH_INTERVAL_TARGETS);
    }
    matrix.cells[TDW_SQL_SINTEGER][TDW_C_INTERVAL_MINUTE_TO_SECOND] = SQL_TO_C_EMPTY;
    // Binary sources.
    for (int s = TDW_SQL_BINARY; s <= TDW_SQL_LONGVARBINARY; ++s)
        SetTextTargets(matrix, static_cast<TDWType>(s));
    // Date-time sources.
    for (TDWType source : {TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP})
    {
        SetTextTargets(matrix, source);
        Set(matrix, source, TDW_C_TYPE_TIMESTAMP);
    }
    Set(matrix, TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE);
    Set(matrix, TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME);
    Set(matrix, TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_DATE);
    Set(matrix, TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIME);
    // Interval sources: the single fields also reach NUMERIC and the integers.
    for (int s = TDW_SQL_INTERVAL_DAY; s <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++s)
    {
        const TDWType source = static_cast<TDWType>(s);
        SetTextTargets(matrix, source);
        const bool yearMonth = TDW_SQL_INTERVAL_MONTH == source || TDW_SQL_INTERVAL_YEAR == source ||
                               TDW_SQL_INTERVAL_YEAR_TO_MONTH == source;
        SetGroup(matrix, source, yearMonth ? YEAR_MONTH_INTERVAL_TARGETS : DAY_TIME_INTERVAL_TARGETS);
        const bool singleField = TDW_SQL_INTERVAL_DAY == source || TDW_SQL_INTERVAL_HOUR == source ||
                                 TDW_SQL_INTERVAL_MINUTE == source || TDW_SQL_INTERVAL_SECOND == source ||
                                 TDW_SQL_INTERVAL_MONTH == source || TDW_SQL_INTERVAL_YEAR == source;
        if (singleField)
        {
            Set(matrix, source, TDW_C_NUMERIC);
            SetGroup(matrix, source, INTEGER_TARGETS);
        }
    }
    matrix.cells[TDW_SQL_INTERVAL_MINUTE][TDW_C_TINYINT] = SQL_TO_C_EMPTY;
    // GUID.
    SetTextTargets(matrix, TDW_SQL_GUID);
    Set(matrix, TDW_SQL_GUID, TDW_C_GUID);
    return matrix;
}
} // namespace Impl

inline constexpr SqlToCMatrix SQL_TO_C_MATRIX = Impl::BuildSqlToCMatrix();

namespace Impl
{
/// The filled cells of each SQL row, TDW_SQL_CHAR to TDW_SQL_CUSTOM, as the rows of the table list them.
inline constexpr int SQL_TO_C_ROW_COUNTS[] = {35, 34, 35, 34, 34, 34, 31, 3,  3,  3,  31, 31, 31, 31,
                                              31, 31, 30, 31, 31, 31, 31, 31, 31, 5,  5,  6,  25, 13,
                                              13, 13, 25, 13, 13, 24, 13, 18, 25, 18, 6,  4,  0,  0};
static_assert(sizeof(SQL_TO_C_ROW_COUNTS) / sizeof(SQL_TO_C_ROW_COUNTS[0]) ==
                  TDW_LAST_SQL_TYPE - TDW_FIRST_SQL_TYPE + 1,
              "one count per SQL row");

constexpr int SumSqlToCRowCounts()
{
    int total = 0;
    for (const int count : SQL_TO_C_ROW_COUNTS)
        total += count;
    return total;
}

/// Whether every row of the matrix holds the listed number of cells (and the C rows none).
constexpr bool CheckSqlToCRowCounts()
{
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        const int expected = s < TDW_FIRST_SQL_TYPE ? 0 : SQL_TO_C_ROW_COUNTS[s - TDW_FIRST_SQL_TYPE];
        if (SQL_TO_C_MATRIX.CountRow(s) != expected)
            return false;
    }
    return true;
}
} // namespace Impl

static_assert(887 == Impl::SumSqlToCRowCounts(), "887 SQL-to-C cells");
static_assert(Impl::CheckSqlToCRowCounts(), "the cells of every row");
static_assert(12 == SQL_TO_C_MATRIX.Count(SQL_TO_C_CHARACTER_BUILDER), "12 character-to-character cells");

/// Stores the default builder of a cell; a cell outside the matrix does not compile.
template <TDWType S, TDWType C> void SetDefaultSqlToCBuilder(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    static_assert(SQL_TO_C_DEFAULT_BUILDER == SQL_TO_C_MATRIX.cells[S][C], "a default-builder cell of the matrix");
    io_table[S][C] = &QelSqlToCDefaultBuilder<S, C>::Builder;
}

/// Stores the character-to-character builder into a cell; a cell outside the matrix does not compile.
template <TDWType S, TDWType C>
void SetCharacterSqlToCBuilder(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT], SqlToCBuilderFunc in_builder)
{
    static_assert(SQL_TO_C_CHARACTER_BUILDER == SQL_TO_C_MATRIX.cells[S][C], "a character-builder cell of the matrix");
    io_table[S][C] = in_builder;
}
} // namespace Support
} // namespace Ovrin
