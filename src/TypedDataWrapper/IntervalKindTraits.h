// The thirteen interval kinds and the four numberings they come in (type codes, ODBC codes, SQL_IS_ codes and the
// interval parser's kinds), with the field layout that sizes their texts.
#pragma once

#include "TypedDataWrapper/TDWType.h"

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
struct IntervalKindTraits
{
    TDWType sqlType;              // TDW_SQL_INTERVAL_... (65 to 77); the table is in this order
    TDWType cType;                // TDW_C_INTERVAL_... (21 to 33)
    std::int16_t odbcCode;        // SQL_INTERVAL_... and SQL_C_INTERVAL_... (101 to 113)
    std::int32_t sqlIsCode;       // SQL_IS_... of SQL_INTERVAL_STRUCT (1 to 13); also the interval subcode
    std::int32_t parserKind;      // IntervalType of the interval-literal parser (0 to 12)
    std::uint8_t followingFields; // fields after the leading field, the seconds included
    bool hasSeconds;              // the last field is SECOND (with fractional seconds)
    std::uint16_t dbType;         // OLE DB type code reported for the SQL type
};

/// In type-code order. The literal codes are checked against the unixODBC headers where the table is compiled.
inline constexpr IntervalKindTraits INTERVAL_KINDS[] = {
    {TDW_SQL_INTERVAL_DAY, TDW_C_INTERVAL_DAY, 103, 3, 3, 0, false, 3},
    {TDW_SQL_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY_TO_HOUR, 108, 8, 7, 1, false, 129},
    {TDW_SQL_INTERVAL_DAY_TO_MINUTE, TDW_C_INTERVAL_DAY_TO_MINUTE, 109, 9, 8, 2, false, 129},
    {TDW_SQL_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_DAY_TO_SECOND, 110, 10, 9, 3, true, 129},
    {TDW_SQL_INTERVAL_HOUR, TDW_C_INTERVAL_HOUR, 104, 4, 4, 0, false, 3},
    {TDW_SQL_INTERVAL_HOUR_TO_MINUTE, TDW_C_INTERVAL_HOUR_TO_MINUTE, 111, 11, 10, 1, false, 129},
    {TDW_SQL_INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_HOUR_TO_SECOND, 112, 12, 11, 2, true, 129},
    {TDW_SQL_INTERVAL_MINUTE, TDW_C_INTERVAL_MINUTE, 105, 5, 5, 0, false, 3},
    {TDW_SQL_INTERVAL_MINUTE_TO_SECOND, TDW_C_INTERVAL_MINUTE_TO_SECOND, 113, 13, 12, 1, true, 129},
    {TDW_SQL_INTERVAL_MONTH, TDW_C_INTERVAL_MONTH, 102, 2, 0, 0, false, 3},
    {TDW_SQL_INTERVAL_SECOND, TDW_C_INTERVAL_SECOND, 106, 6, 6, 0, true, 129},
    {TDW_SQL_INTERVAL_YEAR, TDW_C_INTERVAL_YEAR, 101, 1, 1, 0, false, 3},
    {TDW_SQL_INTERVAL_YEAR_TO_MONTH, TDW_C_INTERVAL_YEAR_TO_MONTH, 107, 7, 2, 1, false, 129},
};

constexpr std::size_t INTERVAL_KIND_COUNT = sizeof(INTERVAL_KINDS) / sizeof(INTERVAL_KINDS[0]);
constexpr std::int16_t INTERVAL_FIRST_ODBC_CODE = 101;
constexpr std::int16_t INTERVAL_LAST_ODBC_CODE = 113;

namespace Impl
{
/// Index in INTERVAL_KINDS of the kind whose member equals the value, or INTERVAL_KIND_COUNT. Works on indices, not
/// pointers, so that it stays a constant expression under the sanitizers' instrumentation.
template <typename Key>
constexpr std::size_t FindIntervalKindIndex(Key IntervalKindTraits::*in_member, long long in_value)
{
    for (std::size_t i = 0; i < INTERVAL_KIND_COUNT; ++i)
    {
        if (static_cast<long long>(INTERVAL_KINDS[i].*in_member) == in_value)
            return i;
    }
    return INTERVAL_KIND_COUNT;
}

constexpr bool CheckIntervalKinds()
{
    for (std::size_t i = 0; i < INTERVAL_KIND_COUNT; ++i)
    {
        const IntervalKindTraits& kind = INTERVAL_KINDS[i];
        if (kind.sqlType != TDW_SQL_INTERVAL_DAY + static_cast<int>(i) ||
            kind.cType != TDW_C_INTERVAL_DAY + static_cast<int>(i) || kind.sqlIsCode != kind.odbcCode - 100)
            return false;
        // Every numbering is a permutation of its range.
        if (FindIntervalKindIndex(&IntervalKindTraits::odbcCode, INTERVAL_FIRST_ODBC_CODE + static_cast<int>(i)) ==
                INTERVAL_KIND_COUNT ||
            FindIntervalKindIndex(&IntervalKindTraits::parserKind, static_cast<int>(i)) == INTERVAL_KIND_COUNT)
            return false;
    }
    return true;
}
static_assert(INTERVAL_KIND_COUNT == 13 && CheckIntervalKinds(), "interval kinds in type-code order, each numbering "
                                                                 "complete");

/// The kind of an ODBC interval code known to be one (for compile-time tables).
constexpr const IntervalKindTraits& IntervalKindOfOdbcCode(long long in_code)
{
    return INTERVAL_KINDS[FindIntervalKindIndex(&IntervalKindTraits::odbcCode, in_code)];
}
} // namespace Impl

/// The kind of a SQL or C interval type code; null for any other type.
constexpr const IntervalKindTraits* GetIntervalKindForTDWType(TDWType in_type)
{
    if (in_type >= TDW_SQL_INTERVAL_DAY && in_type <= TDW_SQL_INTERVAL_YEAR_TO_MONTH)
        return &INTERVAL_KINDS[in_type - TDW_SQL_INTERVAL_DAY];
    if (in_type >= TDW_C_INTERVAL_DAY && in_type <= TDW_C_INTERVAL_YEAR_TO_MONTH)
        return &INTERVAL_KINDS[in_type - TDW_C_INTERVAL_DAY];
    return nullptr;
}

/// The kind of an ODBC interval code (SQL or SQL_C, 101 to 113); null for any other code.
constexpr const IntervalKindTraits* GetIntervalKindForOdbcCode(long long in_code)
{
    const std::size_t index = Impl::FindIntervalKindIndex(&IntervalKindTraits::odbcCode, in_code);
    return index < INTERVAL_KIND_COUNT ? &INTERVAL_KINDS[index] : nullptr;
}

/// The kind of an interval parser's kind (0 to 12); null for any other value.
constexpr const IntervalKindTraits* GetIntervalKindForParserKind(long long in_kind)
{
    const std::size_t index = Impl::FindIntervalKindIndex(&IntervalKindTraits::parserKind, in_kind);
    return index < INTERVAL_KIND_COUNT ? &INTERVAL_KINDS[index] : nullptr;
}

/// Column size of a SQL interval with leading precision L and seconds precision S.
constexpr std::int64_t GetIntervalColumnSize(const IntervalKindTraits& in_kind, std::int64_t in_leading,
                                             std::int64_t in_seconds)
{
    return in_leading + 3 * in_kind.followingFields + ((in_kind.hasSeconds && 0 != in_seconds) ? in_seconds + 1 : 0);
}

/// Display size of a SQL interval: the column size with a sign, and the seconds point and digits always counted.
constexpr std::int64_t GetIntervalDisplaySize(const IntervalKindTraits& in_kind, std::int64_t in_leading,
                                              std::int64_t in_seconds)
{
    return in_leading + 3 * in_kind.followingFields + (in_kind.hasSeconds ? in_seconds + 2 : 1);
}
} // namespace Support
} // namespace Ovrin
