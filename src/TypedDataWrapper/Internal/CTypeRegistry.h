// The registry of the 39 ODBC SQL_C type codes: the code map, the standard defaults of C descriptions, and what the
// C type utilities answer. Included by .cpp files only (it needs the unixODBC headers).
#pragma once

#include "TypedDataWrapper/Internal/CodeIndex.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/TDWType.h"

#include <sqlext.h>

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// Classes of a C code as the C type utilities report them.
enum CTypeClass : std::uint16_t
{
    C_CLASS_CHARACTER_OR_BINARY = 1u << 0,
    C_CLASS_APPROXIMATE_NUMERIC = 1u << 1,
    C_CLASS_EXACT_NUMERIC = 1u << 2,
    C_CLASS_DATE = 1u << 3, // a date-time type without time part (the time types answer through IsTimeType)
    C_CLASS_INTEGER = 1u << 4,
    C_CLASS_INTERVAL = 1u << 5,
    C_CLASS_TIME = 1u << 6,
    C_CLASS_UNSIGNED = 1u << 7,
    C_CLASS_NO_PRECISION = 1u << 8 // RequiresPrecision answers false
};

/// Whether binding the C type imposes a signedness on a SQL description (ChangeSignedness).
enum CSignednessRule : std::uint8_t
{
    CSIGN_NONE,                                // false, out untouched
    CSIGN_UNSIGNED,                            // true, unsigned
    CSIGN_SIGNED,                              // true, signed
    CSIGN_SIGNED_IF_BIGINT,                    // true and signed for SQL_BIGINT, else false
    CSIGN_SIGNED_IF_BIGINT_OR_INTEGER,         // true and signed for SQL_BIGINT and SQL_INTEGER, else false
    CSIGN_SIGNED_UNLESS_TINYINT,               // false for SQL_TINYINT, else true and signed
    CSIGN_FROM_UTILITIES,                      // true, the utilities' IsUnsigned
    CSIGN_FROM_UTILITIES_OR_BIGINT_OR_INTEGER, // out = IsUnsigned; true when unsigned or SQL_BIGINT/SQL_INTEGER
    CSIGN_FROM_UTILITIES_OR_NOT_TINYINT        // out = IsUnsigned; true when unsigned or not SQL_TINYINT
};

struct CTypeRow
{
    std::int16_t code;            // the ODBC SQL_C code
    const char* name;             // GetStringForCType; null: the code as decimal text
    TDWType mapType;              // the code map's entry
    TDWType metadataType;         // the TDWType of a standard description
    std::uint16_t classes = 0;    // CTypeClass bits
    std::int32_t radix = 0;       // m_numPrecRadix
    bool isFixedLength = true;    // m_isFixedLength
    std::int64_t fixedLength = 0; // m_fixedLength
    std::int16_t precision = 0;
    std::int16_t scale = 0;
    std::uint64_t length = 0;           // m_length
    std::int32_t intervalPrecision = 0; // m_intervalPrecision
    std::uint16_t flags = 0;            // TDWTypeFlag bits of a standard description
    bool cCharEncoding = false;         // the factory's C CHAR encoding, else the driver manager's
    CSignednessRule sign = CSIGN_NONE;
};

constexpr CTypeRow IntegerRow(std::int16_t in_code, const char* in_name, TDWType in_mapType, TDWType in_metadataType,
                              std::int64_t in_size, bool in_unsigned, CSignednessRule in_sign)
{
    return CTypeRow{.code = in_code,
                    .name = in_name,
                    .mapType = in_mapType,
                    .metadataType = in_metadataType,
                    .classes = static_cast<std::uint16_t>(C_CLASS_INTEGER | C_CLASS_NO_PRECISION |
                                                          (in_unsigned ? C_CLASS_UNSIGNED : 0)),
                    .fixedLength = in_size,
                    .flags = TDW_FLAG_INTEGER,
                    .sign = in_sign};
}

constexpr CTypeRow DateTimeCRow(std::int16_t in_code, const char* in_name, TDWType in_type)
{
    const bool isDate = TDW_C_TYPE_DATE == in_type;
    const bool isTimestamp = TDW_C_TYPE_TIMESTAMP == in_type;
    return CTypeRow{.code = in_code,
                    .name = in_name,
                    .mapType = in_type,
                    .metadataType = in_type,
                    .classes =
                        static_cast<std::uint16_t>(isDate ? (C_CLASS_DATE | C_CLASS_NO_PRECISION) : C_CLASS_TIME),
                    .fixedLength = isTimestamp ? 16 : 6,
                    .precision = static_cast<std::int16_t>(isTimestamp ? 6 : 0),
                    .scale = static_cast<std::int16_t>(isTimestamp ? 6 : 0),
                    .flags = static_cast<std::uint16_t>(TDW_FLAG_DATETIME | (isDate ? 0 : TDW_FLAG_TIME))};
}

constexpr CTypeRow IntervalCRow(const IntervalKindTraits& in_kind, const char* in_name)
{
    const std::int16_t seconds = in_kind.hasSeconds ? 6 : 0;
    return CTypeRow{.code = in_kind.odbcCode,
                    .name = in_name,
                    .mapType = in_kind.cType,
                    .metadataType = in_kind.cType,
                    .classes = C_CLASS_INTERVAL,
                    .fixedLength = 28,
                    .precision = seconds,
                    .scale = seconds,
                    .intervalPrecision = 2,
                    .flags = TDW_FLAG_INTERVAL};
}

constexpr const IntervalKindTraits& CIntervalKind(std::int16_t in_code)
{
    return Impl::IntervalKindOfOdbcCode(in_code);
}

/// In code order.
// clang-format off
inline constexpr CTypeRow C_TYPE_REGISTRY[] = {
    IntegerRow(SQL_C_UTINYINT, "SQL_C_UTINYINT", TDW_C_UTINYINT, TDW_C_UTINYINT, 1, true, CSIGN_UNSIGNED),
    IntegerRow(SQL_C_UBIGINT, "SQL_C_UBIGINT", TDW_C_UBIGINT, TDW_C_UBIGINT, 8, true, CSIGN_UNSIGNED),
    IntegerRow(SQL_C_STINYINT, "SQL_C_STINYINT", TDW_C_STINYINT, TDW_C_STINYINT, 1, false, CSIGN_SIGNED),
    IntegerRow(SQL_C_SBIGINT, "SQL_C_SBIGINT", TDW_C_SBIGINT, TDW_C_SBIGINT, 8, false, CSIGN_SIGNED_IF_BIGINT),
    IntegerRow(SQL_C_ULONG, "SQL_C_ULONG", TDW_C_ULONG, TDW_C_ULONG, 4, true, CSIGN_UNSIGNED),
    IntegerRow(SQL_C_USHORT, "SQL_C_USHORT", TDW_C_USHORT, TDW_C_USHORT, 2, true, CSIGN_UNSIGNED),
    IntegerRow(SQL_C_SLONG, "SQL_C_SLONG", TDW_C_SLONG, TDW_C_SLONG, 4, false, CSIGN_SIGNED_IF_BIGINT_OR_INTEGER),
    IntegerRow(SQL_C_SSHORT, "SQL_C_SSHORT", TDW_C_SSHORT, TDW_C_SSHORT, 2, false, CSIGN_SIGNED_UNLESS_TINYINT),
    {.code = SQL_C_GUID, .name = nullptr, .mapType = TDW_C_GUID, .metadataType = TDW_C_GUID, .fixedLength = 16,
     .precision = 16, .length = 16},
    {.code = SQL_C_WCHAR, .name = "SQL_C_WCHAR", .mapType = TDW_C_WCHAR, .metadataType = TDW_C_WCHAR,
     .classes = C_CLASS_CHARACTER_OR_BINARY | C_CLASS_NO_PRECISION, .isFixedLength = false,
     .flags = TDW_FLAG_WIDE_CHARACTER},
    {.code = SQL_C_BIT, .name = "SQL_C_BIT", .mapType = TDW_C_BIT, .metadataType = TDW_C_BIT, .fixedLength = 1},
    IntegerRow(SQL_C_TINYINT, "SQL_C_TINYINT", TDW_C_UTINYINT, TDW_C_STINYINT, 1, false, CSIGN_FROM_UTILITIES),
    {.code = SQL_C_BINARY, .name = "SQL_C_BINARY", .mapType = TDW_C_BINARY, .metadataType = TDW_C_BINARY,
     .classes = C_CLASS_CHARACTER_OR_BINARY | C_CLASS_NO_PRECISION, .isFixedLength = false, .precision = 1,
     .length = 1, .flags = TDW_FLAG_BINARY},
    {.code = SQL_C_CHAR, .name = "SQL_C_CHAR", .mapType = TDW_C_CHAR, .metadataType = TDW_C_CHAR,
     .classes = C_CLASS_CHARACTER_OR_BINARY | C_CLASS_NO_PRECISION, .isFixedLength = false, .precision = 1,
     .length = 1, .flags = TDW_FLAG_CHARACTER, .cCharEncoding = true},
    {.code = SQL_C_NUMERIC, .name = "SQL_C_NUMERIC", .mapType = TDW_C_NUMERIC, .metadataType = TDW_C_NUMERIC,
     .classes = C_CLASS_EXACT_NUMERIC, .radix = 10, .fixedLength = 19, .precision = 38, .length = 38,
     .flags = TDW_FLAG_EXACT_NUMERIC},
    IntegerRow(SQL_C_LONG, "SQL_C_LONG", TDW_C_SLONG, TDW_C_SLONG, 4, false, CSIGN_FROM_UTILITIES_OR_BIGINT_OR_INTEGER),
    IntegerRow(SQL_C_SHORT, "SQL_C_SHORT", TDW_C_SSHORT, TDW_C_SSHORT, 2, false, CSIGN_FROM_UTILITIES_OR_NOT_TINYINT),
    {.code = SQL_C_FLOAT, .name = "SQL_C_FLOAT", .mapType = TDW_C_FLOAT, .metadataType = TDW_C_FLOAT,
     .classes = C_CLASS_APPROXIMATE_NUMERIC, .radix = 2, .fixedLength = 4, .precision = 24, .length = 24,
     .flags = TDW_FLAG_APPROXIMATE_NUMERIC},
    {.code = SQL_C_DOUBLE, .name = "SQL_C_DOUBLE", .mapType = TDW_C_DOUBLE, .metadataType = TDW_C_DOUBLE,
     .classes = C_CLASS_APPROXIMATE_NUMERIC, .radix = 2, .fixedLength = 8, .precision = 53, .length = 53,
     .flags = TDW_FLAG_APPROXIMATE_NUMERIC},
    DateTimeCRow(SQL_C_DATE, "SQL_C_DATE", TDW_C_TYPE_DATE),
    DateTimeCRow(SQL_C_TIME, "SQL_C_TIME", TDW_C_TYPE_TIME),
    DateTimeCRow(SQL_C_TIMESTAMP, "SQL_C_TIMESTAMP", TDW_C_TYPE_TIMESTAMP),
    DateTimeCRow(SQL_C_TYPE_DATE, "SQL_C_TYPE_DATE", TDW_C_TYPE_DATE),
    DateTimeCRow(SQL_C_TYPE_TIME, "SQL_C_TYPE_TIME", TDW_C_TYPE_TIME),
    DateTimeCRow(SQL_C_TYPE_TIMESTAMP, "SQL_C_TYPE_TIMESTAMP", TDW_C_TYPE_TIMESTAMP),
    {.code = SQL_C_DEFAULT, .name = nullptr, .mapType = TDW_C_DEFAULT, .metadataType = TDW_C_DEFAULT,
     .classes = C_CLASS_NO_PRECISION, .isFixedLength = false},
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_YEAR), "SQL_C_INTERVAL_YEAR"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_MONTH), "SQL_C_INTERVAL_MONTH"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_DAY), "SQL_C_INTERVAL_DAY"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_HOUR), "SQL_C_INTERVAL_HOUR"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_MINUTE), "SQL_C_INTERVAL_MINUTE"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_SECOND), "SQL_C_INTERVAL_SECOND"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_YEAR_TO_MONTH), "SQL_C_INTERVAL_YEAR_TO_MONTH"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_DAY_TO_HOUR), "SQL_C_INTERVAL_DAY_TO_HOUR"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_DAY_TO_MINUTE), "SQL_C_INTERVAL_DAY_TO_MINUTE"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_DAY_TO_SECOND), "SQL_C_INTERVAL_DAY_TO_SECOND"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_HOUR_TO_MINUTE), "SQL_C_INTERVAL_HOUR_TO_MINUTE"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_HOUR_TO_SECOND), "SQL_C_INTERVAL_HOUR_TO_SECOND"),
    IntervalCRow(CIntervalKind(SQL_C_INTERVAL_MINUTE_TO_SECOND), "SQL_C_INTERVAL_MINUTE_TO_SECOND"),
};
// clang-format on

constexpr std::size_t C_TYPE_REGISTRY_SIZE = sizeof(C_TYPE_REGISTRY) / sizeof(C_TYPE_REGISTRY[0]);
static_assert(39 == C_TYPE_REGISTRY_SIZE, "39 ODBC SQL_C type codes");

inline constexpr CodeIndex C_TYPE_INDEX = BuildCodeIndex(C_TYPE_REGISTRY);

/// The row of a C code; null for a code without one.
constexpr const CTypeRow* FindCTypeRow(long long in_code)
{
    return FindCodeRow(C_TYPE_INDEX, C_TYPE_REGISTRY, in_code);
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
