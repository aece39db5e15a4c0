// The C-to-SQL converter matrix: which cells of the C-to-SQL table are supported and which builder kind serves each.
// The source families fill their rows only within it; a row stays empty until its family's converters exist, so that
// the factory (and SQLBindParameter through it) reports the pair as not supported.
#pragma once

#include "TypedDataWrapper/Conversions/QelCToSqlDefaultBuilder.h"
#include "TypedDataWrapper/ConverterBuilders.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
enum CToSqlCell : std::uint8_t
{
    C_TO_SQL_EMPTY,            // not supported
    C_TO_SQL_DEFAULT_BUILDER,  // QelCToSqlDefaultBuilder<C, S>::Builder
    C_TO_SQL_CHARACTER_BUILDER // the character-to-character builder (CToSqlIdentCharCvtBuilder)
};

struct CToSqlMatrix
{
    CToSqlCell cells[TDW_TYPE_COUNT][TDW_TYPE_COUNT]; // [source C type][target SQL type]

    constexpr int CountRows(int in_first, int in_last) const
    {
        int count = 0;
        for (int c = in_first; c <= in_last; ++c)
        {
            for (int s = 0; s < TDW_TYPE_COUNT; ++s)
                count += C_TO_SQL_EMPTY != cells[c][s] ? 1 : 0;
        }
        return count;
    }

    constexpr int CountRow(int in_source) const { return CountRows(in_source, in_source); }

    /// The filled cells of the rows in_first to in_last whose SQL type satisfies in_isTarget.
    constexpr int CountRowsWhere(int in_first, int in_last, bool (*in_isTarget)(TDWType)) const
    {
        int count = 0;
        for (int c = in_first; c <= in_last; ++c)
        {
            for (int s = TDW_FIRST_SQL_TYPE; s <= TDW_LAST_SQL_TYPE; ++s)
                count += C_TO_SQL_EMPTY != cells[c][s] && in_isTarget(static_cast<TDWType>(s)) ? 1 : 0;
        }
        return count;
    }

    constexpr int Count(CToSqlCell in_kind) const
    {
        int count = 0;
        for (int c = 0; c < TDW_TYPE_COUNT; ++c)
        {
            for (int s = 0; s < TDW_TYPE_COUNT; ++s)
                count += in_kind == cells[c][s] ? 1 : 0;
        }
        return count;
    }
};

namespace Impl
{
constexpr void SetCToSqlRange(CToSqlMatrix& io_matrix, int in_source, int in_first, int in_last,
                              CToSqlCell in_kind = C_TO_SQL_DEFAULT_BUILDER)
{
    for (int s = in_first; s <= in_last; ++s)
        io_matrix.cells[in_source][s] = in_kind;
}

/// Character types, BIT, the exact, integer and approximate numbers and the six single-field SQL intervals: what the
/// BIT, NUMERIC, integer and floating-point sources reach.
constexpr void SetNumericSourceRow(CToSqlMatrix& io_matrix, int in_source)
{
    SetCToSqlRange(io_matrix, in_source, TDW_SQL_CHAR, TDW_SQL_BIT);
    SetCToSqlRange(io_matrix, in_source, TDW_SQL_NUMERIC, TDW_SQL_DOUBLE);
    for (TDWType target : {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_HOUR, TDW_SQL_INTERVAL_MINUTE, TDW_SQL_INTERVAL_MONTH,
                           TDW_SQL_INTERVAL_SECOND, TDW_SQL_INTERVAL_YEAR})
        io_matrix.cells[in_source][target] = C_TO_SQL_DEFAULT_BUILDER;
}

constexpr CToSqlMatrix BuildCToSqlMatrix()
{
    CToSqlMatrix matrix{};
    // Text and binary sources reach every SQL type but NOTYPE and CUSTOM; text to text by the character builder.
    for (TDWType source : {TDW_C_CHAR, TDW_C_WCHAR, TDW_C_BINARY})
        SetCToSqlRange(matrix, source, TDW_SQL_CHAR, TDW_SQL_GUID);
    SetCToSqlRange(matrix, TDW_C_CHAR, TDW_SQL_CHAR, TDW_SQL_WLONGVARCHAR, C_TO_SQL_CHARACTER_BUILDER);
    SetCToSqlRange(matrix, TDW_C_WCHAR, TDW_SQL_CHAR, TDW_SQL_WLONGVARCHAR, C_TO_SQL_CHARACTER_BUILDER);
    // BIT, NUMERIC, the eleven integers, FLOAT and DOUBLE.
    SetNumericSourceRow(matrix, TDW_C_BIT);
    for (int source = TDW_C_NUMERIC; source <= TDW_C_DOUBLE; ++source)
        SetNumericSourceRow(matrix, source);
    // DATE, TIME, TIMESTAMP: the character types and the date-time types their fields fill.
    for (TDWType source : {TDW_C_TYPE_DATE, TDW_C_TYPE_TIME, TDW_C_TYPE_TIMESTAMP})
    {
        SetCToSqlRange(matrix, source, TDW_SQL_CHAR, TDW_SQL_WLONGVARCHAR);
        matrix.cells[source][TDW_SQL_TYPE_TIMESTAMP] = C_TO_SQL_DEFAULT_BUILDER;
    }
    matrix.cells[TDW_C_TYPE_DATE][TDW_SQL_TYPE_DATE] = C_TO_SQL_DEFAULT_BUILDER;
    matrix.cells[TDW_C_TYPE_TIME][TDW_SQL_TYPE_TIME] = C_TO_SQL_DEFAULT_BUILDER;
    matrix.cells[TDW_C_TYPE_TIMESTAMP][TDW_SQL_TYPE_DATE] = C_TO_SQL_DEFAULT_BUILDER;
    matrix.cells[TDW_C_TYPE_TIMESTAMP][TDW_SQL_TYPE_TIME] = C_TO_SQL_DEFAULT_BUILDER;
    // Intervals: day-time sources to the day-time SQL intervals, year-month sources to the year-month ones; the
    // single-field sources also to the exact and integer numbers.
    for (int source = TDW_C_INTERVAL_DAY; source <= TDW_C_INTERVAL_YEAR_TO_MONTH; ++source)
    {
        SetCToSqlRange(matrix, source, TDW_SQL_CHAR, TDW_SQL_WLONGVARCHAR);
        const bool yearMonth =
            TDW_C_INTERVAL_MONTH == source || TDW_C_INTERVAL_YEAR == source || TDW_C_INTERVAL_YEAR_TO_MONTH == source;
        if (yearMonth)
        {
            for (TDWType target : {TDW_SQL_INTERVAL_MONTH, TDW_SQL_INTERVAL_YEAR, TDW_SQL_INTERVAL_YEAR_TO_MONTH})
                matrix.cells[source][target] = C_TO_SQL_DEFAULT_BUILDER;
        }
        else
        {
            SetCToSqlRange(matrix, source, TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_MINUTE_TO_SECOND);
            matrix.cells[source][TDW_SQL_INTERVAL_SECOND] = C_TO_SQL_DEFAULT_BUILDER;
        }
        const bool singleField = TDW_C_INTERVAL_DAY == source || TDW_C_INTERVAL_HOUR == source ||
                                 TDW_C_INTERVAL_MINUTE == source || TDW_C_INTERVAL_SECOND == source ||
                                 TDW_C_INTERVAL_MONTH == source || TDW_C_INTERVAL_YEAR == source;
        if (singleField)
            SetCToSqlRange(matrix, source, TDW_SQL_NUMERIC, TDW_SQL_UBIGINT);
    }
    // GUID: the character types and GUID.
    SetCToSqlRange(matrix, TDW_C_GUID, TDW_SQL_CHAR, TDW_SQL_WLONGVARCHAR);
    matrix.cells[TDW_C_GUID][TDW_SQL_GUID] = C_TO_SQL_DEFAULT_BUILDER;
    return matrix;
}
} // namespace Impl

inline constexpr CToSqlMatrix C_TO_SQL_MATRIX = Impl::BuildCToSqlMatrix();

namespace Impl
{
/// The filled cells of each C row, TDW_C_CHAR to TDW_C_CUSTOM, as the rows of the table list them.
inline constexpr int C_TO_SQL_ROW_COUNTS[] = {40, 26, 40, 40, 26, 26, 26, 26, 26, 26, 26, 26, 26,
                                              26, 26, 26, 26, 26, 8,  8,  9,  26, 16, 16, 16, 26,
                                              16, 16, 26, 16, 19, 26, 19, 9,  7,  0,  0,  0};
static_assert(sizeof(C_TO_SQL_ROW_COUNTS) / sizeof(C_TO_SQL_ROW_COUNTS[0]) == TDW_LAST_C_TYPE + 1,
              "one count per C row");

constexpr int SumCToSqlRowCounts()
{
    int total = 0;
    for (const int count : C_TO_SQL_ROW_COUNTS)
        total += count;
    return total;
}

/// Whether every row of the matrix holds the listed number of cells (and the SQL rows and code 38 none).
constexpr bool CheckCToSqlRowCounts()
{
    for (int c = 0; c < TDW_TYPE_COUNT; ++c)
    {
        const int expected = c <= TDW_LAST_C_TYPE ? C_TO_SQL_ROW_COUNTS[c] : 0;
        if (C_TO_SQL_MATRIX.CountRow(c) != expected)
            return false;
    }
    return true;
}

/// Whether the SQL codes NOTYPE and CUSTOM have no cell in any row.
constexpr bool CheckCToSqlNoTypeColumns()
{
    for (int c = 0; c < TDW_TYPE_COUNT; ++c)
    {
        if (C_TO_SQL_EMPTY != C_TO_SQL_MATRIX.cells[c][TDW_SQL_NOTYPE] ||
            C_TO_SQL_EMPTY != C_TO_SQL_MATRIX.cells[c][TDW_SQL_CUSTOM])
            return false;
    }
    return true;
}
} // namespace Impl

static_assert(789 == Impl::SumCToSqlRowCounts(), "789 C-to-SQL cells");
static_assert(Impl::CheckCToSqlRowCounts(), "the cells of every row");
static_assert(Impl::CheckCToSqlNoTypeColumns(), "NOTYPE and CUSTOM are never a target");
static_assert(12 == C_TO_SQL_MATRIX.Count(C_TO_SQL_CHARACTER_BUILDER), "12 character-to-character cells");
static_assert(80 == C_TO_SQL_MATRIX.CountRow(TDW_C_CHAR) + C_TO_SQL_MATRIX.CountRow(TDW_C_WCHAR), "text sources");
static_assert(40 == C_TO_SQL_MATRIX.CountRow(TDW_C_BINARY), "the binary source");
static_assert(26 == C_TO_SQL_MATRIX.CountRow(TDW_C_BIT), "the BIT source");
static_assert(7 == C_TO_SQL_MATRIX.CountRow(TDW_C_GUID), "the GUID source");
static_assert(25 == C_TO_SQL_MATRIX.CountRows(TDW_C_TYPE_DATE, TDW_C_TYPE_TIMESTAMP), "the date-time sources");
static_assert(26 + 286 + 52 == C_TO_SQL_MATRIX.CountRows(TDW_C_NUMERIC, TDW_C_DOUBLE), "the numeric sources");
static_assert(247 == C_TO_SQL_MATRIX.CountRows(TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_YEAR_TO_MONTH),
              "the interval sources");

/// Stores the default builder of a cell; a cell outside the matrix does not compile.
template <TDWType C, TDWType S> void SetDefaultCToSqlBuilder(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    static_assert(C_TO_SQL_DEFAULT_BUILDER == C_TO_SQL_MATRIX.cells[C][S], "a default-builder cell of the matrix");
    io_table[C][S] = &QelCToSqlDefaultBuilder<C, S>::Builder;
}
} // namespace Support
} // namespace Ovrin
