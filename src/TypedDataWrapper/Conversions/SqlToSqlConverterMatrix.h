// The SQL-to-SQL converter matrix: for each cell of the SQL-to-SQL table the converter family that serves it, built
// from the source and target groups; and the value type each SQL type holds, on which the families' class templates
// are instantiated.
#pragma once

#include "TypedDataWrapper/TDWType.h"

#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
class TDWExactNumericType;
struct TDWDate;
struct TDWDaySecondInterval;
struct TDWDayHourInterval;
struct TDWDayMinuteInterval;
struct TDWGuid;
struct TDWHourMinuteInterval;
struct TDWHourSecondInterval;
struct TDWMinuteSecondInterval;
struct TDWSecondInterval;
struct TDWSingleFieldInterval;
struct TDWTime;
struct TDWTimestamp;
struct TDWYearMonthInterval;

/// The groups of families, each counted as one block of cells.
enum SqlToSqlGroup : std::uint8_t
{
    STS_GROUP_NONE,
    STS_GROUP_VALUES,       // copies, binary images and text, GUID text, dates and times
    STS_GROUP_NUMBERS,      // numbers and BIT among themselves, BIT to binary and text
    STS_GROUP_NUMBER_TEXT,  // numbers as text
    STS_GROUP_TEXT_READERS, // text read as numbers, BIT and GUID; text re-encoded
    STS_GROUP_INTERVALS     // text to dates, times and intervals; numbers to intervals; intervals out
};

enum SqlToSqlFamily : std::uint8_t
{
#define SQL_TO_SQL_FAMILY(NAME, GROUP, BUILT) NAME,
#include "TypedDataWrapper/Conversions/SqlToSqlFamilies.def"
    STS_FAMILY_COUNT
};

struct SqlToSqlFamilyRow
{
    SqlToSqlFamily family; // the row's index
    const char* name;
    SqlToSqlGroup group;
    bool built; // its converters exist: the table holds its cells
};

inline constexpr SqlToSqlFamilyRow SQL_TO_SQL_FAMILIES[] = {
#define SQL_TO_SQL_FAMILY(NAME, GROUP, BUILT) {NAME, #NAME, GROUP, BUILT},
#include "TypedDataWrapper/Conversions/SqlToSqlFamilies.def"
};
static_assert(sizeof(SQL_TO_SQL_FAMILIES) / sizeof(SQL_TO_SQL_FAMILIES[0]) == STS_FAMILY_COUNT, "one row per family");

namespace Impl
{
/// A group of SQL types, as the matrix is described: the first and last type code of a range.
struct SqlTypeRange
{
    TDWType first;
    TDWType last;

    constexpr bool Contains(TDWType in_type) const { return in_type >= first && in_type <= last; }
};

inline constexpr SqlTypeRange NARROW_TEXT = {TDW_SQL_CHAR, TDW_SQL_LONGVARCHAR};
inline constexpr SqlTypeRange WIDE_TEXT = {TDW_SQL_WCHAR, TDW_SQL_WLONGVARCHAR};
inline constexpr SqlTypeRange ANY_TEXT = {TDW_SQL_CHAR, TDW_SQL_WLONGVARCHAR};
inline constexpr SqlTypeRange BINARY = {TDW_SQL_BINARY, TDW_SQL_LONGVARBINARY};
inline constexpr SqlTypeRange EXACT = {TDW_SQL_NUMERIC, TDW_SQL_DECIMAL};
inline constexpr SqlTypeRange INTEGERS = {TDW_SQL_STINYINT, TDW_SQL_UBIGINT};
inline constexpr SqlTypeRange APPROXIMATE = {TDW_SQL_REAL, TDW_SQL_DOUBLE};
inline constexpr SqlTypeRange DATE_TIME = {TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIMESTAMP};
inline constexpr SqlTypeRange INTERVALS = {TDW_SQL_INTERVAL_DAY, TDW_SQL_INTERVAL_YEAR_TO_MONTH};

/// The integers alternate signed and unsigned, from STINYINT.
constexpr bool IsSignedInteger(TDWType in_type)
{
    return INTEGERS.Contains(in_type) && 0 == (in_type - TDW_SQL_STINYINT) % 2;
}
static_assert(TDW_SQL_UTINYINT == TDW_SQL_STINYINT + 1 && TDW_SQL_SBIGINT == TDW_SQL_STINYINT + 6,
              "signed and unsigned integers alternate");

constexpr bool IsYearMonthInterval(TDWType in_type)
{
    return TDW_SQL_INTERVAL_MONTH == in_type || TDW_SQL_INTERVAL_YEAR == in_type ||
           TDW_SQL_INTERVAL_YEAR_TO_MONTH == in_type;
}
} // namespace Impl

/// The value type of a SQL type, as converter templates are instantiated: the buffer's pointer type for text
/// (char*, wchar_t*) and binary data (unsigned char*), the stored value type for the others.
template <TDWType S> struct SqlToSqlValueOf;

template <TDWType S>
requires(Impl::NARROW_TEXT.Contains(S)) struct SqlToSqlValueOf<S>
{
    typedef char* type;
};
template <TDWType S>
requires(Impl::WIDE_TEXT.Contains(S)) struct SqlToSqlValueOf<S>
{
    typedef wchar_t* type;
};
template <TDWType S>
requires(Impl::BINARY.Contains(S)) struct SqlToSqlValueOf<S>
{
    typedef unsigned char* type;
};
template <TDWType S>
requires(Impl::EXACT.Contains(S)) struct SqlToSqlValueOf<S>
{
    typedef TDWExactNumericType type;
};
template <TDWType S>
requires(Impl::INTEGERS.Contains(S)) struct SqlToSqlValueOf<S>
{
    static constexpr std::uint32_t size = GetTDWImageSize(S);
    static constexpr bool isSigned = Impl::IsSignedInteger(S);
    typedef std::conditional_t<
        1 == size, std::conditional_t<isSigned, signed char, unsigned char>,
        std::conditional_t<2 == size, std::conditional_t<isSigned, short, unsigned short>,
                           std::conditional_t<4 == size, std::conditional_t<isSigned, int, unsigned int>,
                                              std::conditional_t<isSigned, long long, unsigned long long>>>>
        type;
};
template <TDWType S>
requires(Impl::APPROXIMATE.Contains(S)) struct SqlToSqlValueOf<S>
{
    typedef std::conditional_t<TDW_SQL_REAL == S, float, double> type;
};
template <TDWType S>
requires(TDW_SQL_INTERVAL_DAY == S || TDW_SQL_INTERVAL_HOUR == S || TDW_SQL_INTERVAL_MINUTE == S ||
         TDW_SQL_INTERVAL_MONTH == S || TDW_SQL_INTERVAL_YEAR == S) struct SqlToSqlValueOf<S>
{
    typedef TDWSingleFieldInterval type;
};

#define OVRIN_SQL_TO_SQL_VALUE(SQL_TYPE, VALUE_TYPE)                                                                   \
    template <> struct SqlToSqlValueOf<SQL_TYPE>                                                                       \
    {                                                                                                                  \
        typedef VALUE_TYPE type;                                                                                       \
    };
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_BIT, unsigned char)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_TYPE_DATE, TDWDate)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_TYPE_TIME, TDWTime)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_TYPE_TIMESTAMP, TDWTimestamp)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_INTERVAL_SECOND, TDWSecondInterval)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDWYearMonthInterval)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_INTERVAL_DAY_TO_HOUR, TDWDayHourInterval)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_INTERVAL_DAY_TO_MINUTE, TDWDayMinuteInterval)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_INTERVAL_DAY_TO_SECOND, TDWDaySecondInterval)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDWHourMinuteInterval)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDWHourSecondInterval)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_INTERVAL_MINUTE_TO_SECOND, TDWMinuteSecondInterval)
OVRIN_SQL_TO_SQL_VALUE(TDW_SQL_GUID, TDWGuid)
#undef OVRIN_SQL_TO_SQL_VALUE

template <TDWType S> using SqlToSqlValue = typename SqlToSqlValueOf<S>::type;

struct SqlToSqlMatrix
{
    SqlToSqlFamily cells[TDW_TYPE_COUNT][TDW_TYPE_COUNT]; // [source SQL type][target SQL type]

    constexpr int CountRow(int in_source) const
    {
        int count = 0;
        for (int t = 0; t < TDW_TYPE_COUNT; ++t)
            count += STS_EMPTY != cells[in_source][t] ? 1 : 0;
        return count;
    }

    constexpr int CountIf(bool (*in_test)(SqlToSqlFamily)) const
    {
        int count = 0;
        for (int s = 0; s < TDW_TYPE_COUNT; ++s)
        {
            for (int t = 0; t < TDW_TYPE_COUNT; ++t)
                count += STS_EMPTY != cells[s][t] && in_test(cells[s][t]) ? 1 : 0;
        }
        return count;
    }
};

namespace Impl
{
constexpr void SetRange(SqlToSqlMatrix& io_matrix, TDWType in_source, SqlTypeRange in_targets, SqlToSqlFamily in_family)
{
    for (int t = in_targets.first; t <= in_targets.last; ++t)
        io_matrix.cells[in_source][t] = in_family;
}

/// The targets every numeric source shares (BIT, NUMERIC, the integers, REAL, FLOAT and DOUBLE as sources): binary
/// images, the intervals, and the text, BIT, exact, integer and floating families of the source kind.
struct NumericRow
{
    SqlToSqlFamily text;
    SqlToSqlFamily bit;
    SqlToSqlFamily binary;
    SqlToSqlFamily exact;
    SqlToSqlFamily integer;
    SqlToSqlFamily approximate;
};

constexpr void SetNumericRow(SqlToSqlMatrix& io_matrix, TDWType in_source, const NumericRow& in_row)
{
    SetRange(io_matrix, in_source, ANY_TEXT, in_row.text);
    io_matrix.cells[in_source][TDW_SQL_BIT] = in_row.bit;
    SetRange(io_matrix, in_source, BINARY, in_row.binary);
    SetRange(io_matrix, in_source, EXACT, in_row.exact);
    SetRange(io_matrix, in_source, INTEGERS, in_row.integer);
    SetRange(io_matrix, in_source, APPROXIMATE, in_row.approximate);
    SetRange(io_matrix, in_source, INTERVALS, STS_NUMBER_TO_INTERVAL);
}

constexpr SqlToSqlMatrix BuildSqlToSqlMatrix()
{
    SqlToSqlMatrix matrix{};
    // Character sources: 40 targets each.
    for (int s = TDW_SQL_CHAR; s <= TDW_SQL_WLONGVARCHAR; ++s)
    {
        const TDWType source = static_cast<TDWType>(s);
        SetRange(matrix, source, ANY_TEXT, STS_CHARACTER);
        matrix.cells[source][TDW_SQL_BIT] = STS_CHAR_TO_BIT;
        SetRange(matrix, source, BINARY, STS_CHAR_TO_BINARY);
        SetRange(matrix, source, EXACT, STS_CHAR_TO_EXACT);
        SetRange(matrix, source, INTEGERS, STS_CHAR_TO_INTEGER);
        SetRange(matrix, source, APPROXIMATE, STS_CHAR_TO_APPROX);
        SetRange(matrix, source, DATE_TIME, STS_CHAR_TO_DATETIME);
        SetRange(matrix, source, INTERVALS, STS_CHAR_TO_INTERVAL);
        matrix.cells[source][TDW_SQL_GUID] = STS_CHAR_TO_GUID;
    }
    // BIT: 36 targets.
    SetNumericRow(matrix, TDW_SQL_BIT, {STS_BIT, STS_IDENT_FIXED, STS_BIT, STS_BIT, STS_BIT, STS_BIT});
    // Binary sources: 9 targets each.
    for (int s = TDW_SQL_BINARY; s <= TDW_SQL_LONGVARBINARY; ++s)
    {
        SetRange(matrix, static_cast<TDWType>(s), ANY_TEXT, STS_BINARY_TO_CHAR);
        SetRange(matrix, static_cast<TDWType>(s), BINARY, STS_IDENT_VAR_LEN);
    }
    // NUMERIC, DECIMAL: 36 targets each.
    for (TDWType source : {TDW_SQL_NUMERIC, TDW_SQL_DECIMAL})
        SetNumericRow(matrix, source,
                      {STS_EXACT_TO_CHAR, STS_NUM_TO_BIT, STS_FIXED_TO_BINARY, STS_EXACT_TO_EXACT, STS_EXACT_TO_NUMBER,
                       STS_EXACT_TO_NUMBER});
    // The integers: 36 targets each; the same type is a plain copy.
    for (int s = TDW_SQL_STINYINT; s <= TDW_SQL_UBIGINT; ++s)
    {
        const TDWType source = static_cast<TDWType>(s);
        SetNumericRow(matrix, source,
                      {STS_INTEGER_TO_CHAR, STS_NUM_TO_BIT, STS_FIXED_TO_BINARY, STS_NUMBER_TO_EXACT, STS_INTEGER,
                       STS_TO_FLOATING});
        matrix.cells[source][source] = STS_IDENT_FIXED;
    }
    // REAL, FLOAT, DOUBLE: 36 targets each.
    for (int s = TDW_SQL_REAL; s <= TDW_SQL_DOUBLE; ++s)
    {
        const TDWType source = static_cast<TDWType>(s);
        SetNumericRow(matrix, source,
                      {STS_APPROX_TO_CHAR, STS_APPROX_TO_BIT, STS_FIXED_TO_BINARY, STS_NUMBER_TO_EXACT,
                       STS_APPROX_TO_INTEGER, STS_IDENT_FIXED});
        if (TDW_SQL_REAL == source)
            SetRange(matrix, source, {TDW_SQL_FLOAT, TDW_SQL_DOUBLE}, STS_TO_FLOATING);
        else
            matrix.cells[source][TDW_SQL_REAL] = STS_DOUBLE_TO_SINGLE;
    }
    // Dates and times: text, binary images and the date-time types their fields fill (11, 11 and 12 targets).
    for (TDWType source : {TDW_SQL_TYPE_DATE, TDW_SQL_TYPE_TIME, TDW_SQL_TYPE_TIMESTAMP})
    {
        const SqlToSqlFamily family = TDW_SQL_TYPE_DATE == source   ? STS_DATE
                                      : TDW_SQL_TYPE_TIME == source ? STS_TIME
                                                                    : STS_TIMESTAMP;
        SetRange(matrix, source, ANY_TEXT, family);
        SetRange(matrix, source, BINARY, STS_FIXED_TO_BINARY);
        matrix.cells[source][TDW_SQL_TYPE_TIMESTAMP] = family;
    }
    matrix.cells[TDW_SQL_TYPE_DATE][TDW_SQL_TYPE_DATE] = STS_IDENT_FIXED;
    matrix.cells[TDW_SQL_TYPE_TIME][TDW_SQL_TYPE_TIME] = STS_TIME;
    matrix.cells[TDW_SQL_TYPE_TIMESTAMP][TDW_SQL_TYPE_DATE] = STS_TIMESTAMP;
    matrix.cells[TDW_SQL_TYPE_TIMESTAMP][TDW_SQL_TYPE_TIME] = STS_TIMESTAMP;
    // Intervals: text, NUMERIC, DECIMAL, the integers, binary images, and the intervals of their own kind (29 targets
    // for a day-time interval, 22 for a year-month one).
    for (int s = TDW_SQL_INTERVAL_DAY; s <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++s)
    {
        const TDWType source = static_cast<TDWType>(s);
        SetRange(matrix, source, ANY_TEXT, STS_INTERVAL_TO_OTHER);
        SetRange(matrix, source, EXACT, STS_INTERVAL_TO_OTHER);
        SetRange(matrix, source, INTEGERS, STS_INTERVAL_TO_OTHER);
        SetRange(matrix, source, BINARY, STS_FIXED_TO_BINARY);
        for (int t = TDW_SQL_INTERVAL_DAY; t <= TDW_SQL_INTERVAL_YEAR_TO_MONTH; ++t)
        {
            const TDWType target = static_cast<TDWType>(t);
            if (IsYearMonthInterval(source) == IsYearMonthInterval(target))
                matrix.cells[source][target] = STS_INTERVAL_TO_INTERVAL;
        }
    }
    // GUID: text and GUID.
    SetRange(matrix, TDW_SQL_GUID, ANY_TEXT, STS_GUID_TO_CHAR);
    matrix.cells[TDW_SQL_GUID][TDW_SQL_GUID] = STS_IDENT_FIXED;
    return matrix;
}
} // namespace Impl

inline constexpr SqlToSqlMatrix SQL_TO_SQL_MATRIX = Impl::BuildSqlToSqlMatrix();

namespace Impl
{
/// The filled cells of each SQL row, TDW_SQL_CHAR to TDW_SQL_CUSTOM.
inline constexpr int SQL_TO_SQL_ROW_COUNTS[] = {
    40, 40, 40, 40, 40, 40,             // CHAR, VARCHAR, LONGVARCHAR, WCHAR, WVARCHAR, WLONGVARCHAR
    36,                                 // BIT
    9,  9,  9,                          // BINARY, VARBINARY, LONGVARBINARY
    36, 36,                             // NUMERIC, DECIMAL
    36, 36, 36, 36, 36, 36, 36, 36,     // the eight integers
    36, 36, 36,                         // REAL, FLOAT, DOUBLE
    11, 11, 12,                         // DATE, TIME, TIMESTAMP
    29, 29, 29, 29, 29, 29, 29, 29, 29, // DAY to MINUTE_TO_SECOND (day-time)
    22, 29, 22, 22,                     // MONTH, SECOND, YEAR, YEAR_TO_MONTH
    7,                                  // GUID
    0,  0                               // NOTYPE, CUSTOM
};
static_assert(sizeof(SQL_TO_SQL_ROW_COUNTS) / sizeof(SQL_TO_SQL_ROW_COUNTS[0]) ==
                  TDW_LAST_SQL_TYPE - TDW_FIRST_SQL_TYPE + 1,
              "one count per SQL row");

constexpr int SumSqlToSqlRowCounts()
{
    int total = 0;
    for (const int count : SQL_TO_SQL_ROW_COUNTS)
        total += count;
    return total;
}

/// Whether every row holds the listed number of cells, the C rows none, and no row a C or NOTYPE/CUSTOM target.
constexpr bool CheckSqlToSqlRows()
{
    for (int s = 0; s < TDW_TYPE_COUNT; ++s)
    {
        const int expected = s < TDW_FIRST_SQL_TYPE ? 0 : SQL_TO_SQL_ROW_COUNTS[s - TDW_FIRST_SQL_TYPE];
        if (SQL_TO_SQL_MATRIX.CountRow(s) != expected)
            return false;
        for (int t = 0; t < TDW_TYPE_COUNT; ++t)
        {
            const bool sqlTarget = t >= TDW_SQL_CHAR && t <= TDW_SQL_GUID;
            if (!sqlTarget && STS_EMPTY != SQL_TO_SQL_MATRIX.cells[s][t])
                return false;
        }
    }
    return true;
}

template <SqlToSqlGroup G> constexpr bool InGroup(SqlToSqlFamily in_family)
{
    return G == SQL_TO_SQL_FAMILIES[in_family].group;
}

constexpr bool IsBuilt(SqlToSqlFamily in_family)
{
    return SQL_TO_SQL_FAMILIES[in_family].built;
}

constexpr bool CheckSqlToSqlFamilies()
{
    for (int f = 0; f < STS_FAMILY_COUNT; ++f)
    {
        if (SQL_TO_SQL_FAMILIES[f].family != f)
            return false;
    }
    return true;
}
} // namespace Impl

static_assert(Impl::CheckSqlToSqlFamilies(), "the families in enumeration order");
static_assert(1168 == Impl::SumSqlToSqlRowCounts(), "1,168 SQL-to-SQL cells");
static_assert(Impl::CheckSqlToSqlRows(), "the cells of every row, SQL targets only");
static_assert(178 == SQL_TO_SQL_MATRIX.CountIf(Impl::InGroup<STS_GROUP_VALUES>), "copies, binary, GUID, date-time");
static_assert(191 == SQL_TO_SQL_MATRIX.CountIf(Impl::InGroup<STS_GROUP_NUMBERS>), "numbers and BIT");
static_assert(78 == SQL_TO_SQL_MATRIX.CountIf(Impl::InGroup<STS_GROUP_NUMBER_TEXT>), "numbers as text");
static_assert(126 == SQL_TO_SQL_MATRIX.CountIf(Impl::InGroup<STS_GROUP_TEXT_READERS>), "text readers, re-encoding");
static_assert(595 == SQL_TO_SQL_MATRIX.CountIf(Impl::InGroup<STS_GROUP_INTERVALS>), "date-time text and intervals");
} // namespace Support
} // namespace Ovrin
