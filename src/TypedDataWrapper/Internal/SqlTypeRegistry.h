// The registry of the 40 ODBC SQL type codes: the standard attributes that descriptions get, the code maps, and what
// the SQL type utilities answer. Included by .cpp files only (it needs the unixODBC headers).
#pragma once

#include "TypedDataWrapper/Internal/CodeIndex.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/TDWType.h"
#include "TypedDataWrapper/TypeDefines.h"

#include <sqlext.h>

#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace Support
{
namespace Internal
{
/// How the standard set-up fixes the signedness of a description.
enum SqlSignRule : std::uint8_t
{
    // The default, kept by the character, binary, date-time, interval, GUID, bit and unknown rows.
    SIGN_STAYS_UNSIGNED, // the flag stays true
    // Used by NUMERIC, DECIMAL, FLOAT, REAL and DOUBLE, which have no unsigned variant.
    SIGN_SIGNED,         // SetIsUnsigned(false)
    // Rows with this rule must also fill the unsigned fields, because either variant may be asked
    // for.
    SIGN_FROM_ARGUMENT   // the integer types: SetStandardTypeSign with the caller's signedness
};

/// What SetStandardTypeSign changes besides the flag.
enum SqlSignSwitch : std::uint8_t
{
    SWITCH_FLAG_ONLY,
    // For TINYINT, SMALLINT and INTEGER. Their digit count is the same either way, and only the
    // room for the minus sign goes: INTEGER displays in 11 characters signed and 10 unsigned.
    SWITCH_DISPLAY_SIZE,             // TDWType, display size and local type name
    // For BIGINT alone: the unsigned range needs 20 digits instead of 19, while the display size
    // is 20 in both variants.
    SWITCH_COLUMN_SIZE_AND_PRECISION // TDWType, column size, precision and local type name
};

/// What SetStandardTypeDefaults keeps of a description's own values.
enum SqlRestoreRule : std::uint8_t
{
    // Used by the wide character types, LONGVARCHAR, BIT and the four integer types.
    RESTORE_LENGTH_PRECISION_SCALE,
    // The default of a row that names no rule, such as the binary, interval and approximate
    // numeric ones.
    RESTORE_SCALE,
    // Used by the date-time rows.
    RESTORE_LENGTH,
    // Used by NUMERIC and DECIMAL, so re-applying the defaults brings back their precision of 38.
    RESTORE_NOTHING,
    // Used by SQL_UNKNOWN_TYPE alone.
    RESTORE_NOT_SUPPORTED // the defaults cannot be re-applied
};

// The marker cannot be 0, because 0 is a real stored size in the SQL_UNKNOWN_TYPE row.
constexpr std::uint64_t SIZE_COMPUTED = UINT64_MAX;       // the description derives the size
// Kept by the character, binary, NUMERIC and DECIMAL rows. Here too 0 is a real value, stored by
// SQL_UNKNOWN_TYPE.
constexpr std::int64_t OCTET_LENGTH_COMPUTED = INT64_MIN; // the description derives the octet length (or SetPrecision)

// Rows are written with designated initializers, which must follow the order of declaration, so
// moving a field here means reordering it in each row and row builder. A field that a row leaves
// out takes the default given here, so changing a default changes all those rows.
struct SqlTypeRow
{
    std::int16_t code;                                 // concise ODBC SQL type code
    // The row keeps only the address, so the string must have static storage for the table to be a
    // constant expression.
    const ovrin_wstring* name;                         // the utilities' name (a TN_ constant)
    // Differs from signedType in one row: SQL_TINYINT maps to the unsigned type, whereas the other
    // integer codes map to the signed one. Two codes may share an entry, as SQL_DATE and
    // SQL_TYPE_DATE do, so the mapping cannot be reversed to a single code.
    TDWType mapType;                                   // the code map's entry
    TDWType signedType;                                // TDWType of a description (signed variant)
    TDWType unsignedType = TDW_SQL_NOTYPE;             // unsigned variant (integer types only)
    // Set only by SQL_UNKNOWN_TYPE, to the empty string; null and empty therefore mean different
    // things.
    const ovrin_wstring* typeName = nullptr;           // a description's type name before "SQL_" is removed; null: name
    const ovrin_wstring* localName = nullptr;          // signed variant
    const ovrin_wstring* localNameUnsigned = nullptr;  // unsigned variant (integer types only)
    const ovrin_wstring* prefix = &EMPTY_WSTR;         // literal prefix
    // Binary rows set a prefix but leave this empty, while character and date-time rows put a
    // single quote on both sides.
    const ovrin_wstring* suffix = &EMPTY_WSTR;         // literal suffix
    // Bits combine: SQL_WLONGVARCHAR is both a LOB and wide character. BIT and the unknown type
    // have none.
    std::uint16_t flags = 0;                           // TDWTypeFlag bits
    // Counted in decimal digits for the numeric rows that store it, even where the precision is in
    // bits: DOUBLE has 15 here and a precision of 53.
    std::uint64_t columnSize = SIZE_COMPUTED;          // stored column size (signed variant)
    std::uint64_t columnSizeUnsigned = SIZE_COMPUTED;  // unsigned variant
    // Leaves room for the sign: "-128" makes 4 for TINYINT and "-2147483648" makes 11 for INTEGER.
    std::uint64_t displaySize = SIZE_COMPUTED;         // stored display size (signed variant)
    // BIGINT stays at 20, because "18446744073709551615" is as long as "-9223372036854775808".
    std::uint64_t displaySizeUnsigned = SIZE_COMPUTED; // unsigned variant
    // The binary size for most fixed-size numbers, such as 4 for INTEGER, but 20 for BIGINT, which
    // is the length of its longest decimal text.
    std::int64_t octetLength = OCTET_LENGTH_COMPUTED;  // stored octet length
    // The unit depends on the type: decimal digits for the exact numbers, bits for FLOAT, REAL and
    // DOUBLE, fractional second digits for timestamps and for intervals with seconds.
    std::int16_t precision = 0;                        // through SetPrecision (signed variant)
    std::int16_t precisionUnsigned = 0;                // unsigned variant
    // 1 for the character, binary and unknown rows, 19 for BIGINT, otherwise 0.
    std::uint64_t length = 0;                          // m_length
    std::int32_t intervalPrecision = 0;                // m_intervalPrecision
    // Tells the unit of a numeric precision: 10 for decimal digits, 2 for bits. It is 0 for types
    // that are not numbers.
    std::int32_t radix = 0;                            // m_numPrecRadix
    SqlSignRule sign = SIGN_STAYS_UNSIGNED;
    // The integer rows set this together with SIGN_FROM_ARGUMENT; the others keep the flag-only
    // default.
    SqlSignSwitch signSwitch = SWITCH_FLAG_ONLY;
    bool wide = false;                  // the SQL WCHAR encoding and the wide-type flag
    // True for the character and binary rows only.
    bool ownershipFromArgument = false; // the caller's buffer ownership, else owned
    SqlRestoreRule restore = RESTORE_SCALE;
    // Kept apart from columnSize, and the two can differ: FLOAT stores a column size of 15 but
    // leaves this at 0, while DOUBLE has 15 in both. Types whose size varies, such as the
    // character types, also leave it at 0.
    std::uint64_t fixedColumnSize = 0;     // GetColumnSizeForSqlType (flag false)
    // Differs from the field above for BIGINT only: 20 against 19.
    std::uint64_t fixedColumnSizeFlag = 0; // GetColumnSizeForSqlType (flag true)
    std::uint16_t dbType = 0;              // GetDBTYPEForSQLType (signed)
    // Differs from dbType in the integer rows only. Types without an unsigned variant repeat the
    // signed code, so the lookup gives the same answer for either signedness.
    std::uint16_t dbTypeUnsigned = 0;      // GetDBTYPEForSQLType (unsigned)
    // SQL_UNKNOWN_TYPE is the one row that keeps the default of 16.
    std::uint8_t alignment = 16;           // GetAlignment; 0: the code-unit size of the encoding
};

// Shared by the narrow and wide character types. Column size, display size and octet length keep
// their computed markers, because they depend on the length and encoding of each description. The
// restore rule is an argument because CHAR and VARCHAR keep only the scale, while the other
// character types keep length and precision too.
constexpr SqlTypeRow CharacterRow(std::int16_t in_code, const ovrin_wstring* in_name, TDWType in_type,
                                  const ovrin_wstring* in_localName, std::uint16_t in_flags, bool in_wide,
                                  SqlRestoreRule in_restore)
{
    // The alignment of 0 defers to the encoding, since one row has to serve code units of
    // different widths.
    return SqlTypeRow{.code = in_code,
                      .name = in_name,
                      .mapType = in_type,
                      .signedType = in_type,
                      .localName = in_localName,
                      .prefix = &SINGLE_QUOTE_WSTR,
                      .suffix = &SINGLE_QUOTE_WSTR,
                      .flags = in_flags,
                      .length = 1,
                      .wide = in_wide,
                      .ownershipFromArgument = true,
                      .restore = in_restore,
                      .dbType = static_cast<std::uint16_t>(in_wide ? 130 : 129),
                      .dbTypeUnsigned = static_cast<std::uint16_t>(in_wide ? 130 : 129),
                      .alignment = 0};
}

// The sizes stay computed as for character types, but the alignment is a fixed 1 because the data
// is plain bytes. The restore rule is the default, RESTORE_SCALE.
constexpr SqlTypeRow BinaryRow(std::int16_t in_code, const ovrin_wstring* in_name, TDWType in_type,
                               const ovrin_wstring* in_localName, std::uint16_t in_flags)
{
    return SqlTypeRow{.code = in_code,
                      .name = in_name,
                      .mapType = in_type,
                      .signedType = in_type,
                      .localName = in_localName,
                      .prefix = &BINARY_LITERAL_PREFIX_WSTR,
                      .flags = in_flags,
                      .length = 1,
                      .ownershipFromArgument = true,
                      .dbType = 128,
                      .dbTypeUnsigned = 128,
                      .alignment = 1};
}

// Builds the rows of both code families, such as SQL_DATE and SQL_TYPE_DATE, which then differ
// only in code and names. The TDWType picks the variant, so it must be the date, time or timestamp
// type.
constexpr SqlTypeRow DateTimeRow(std::int16_t in_code, const ovrin_wstring* in_name, TDWType in_type,
                                 const ovrin_wstring* in_localName)
{
    // Anything but the date type counts as having a time, so another type passed by mistake would
    // get time attributes without an error.
    const bool hasTime = TDW_SQL_TYPE_DATE != in_type;
    const bool isDate = !hasTime;
    // A date has a fixed text, yyyy-mm-dd, hence the stored 10. The text of a time or timestamp
    // grows with its fractional digits, so those sizes stay computed. The timestamp starts with 6
    // fractional digits and the time with none.
    return SqlTypeRow{.code = in_code,
                      .name = in_name,
                      .mapType = in_type,
                      .signedType = in_type,
                      .localName = in_localName,
                      .prefix = &SINGLE_QUOTE_WSTR,
                      .suffix = &SINGLE_QUOTE_WSTR,
                      .flags = static_cast<std::uint16_t>(TDW_FLAG_DATETIME | (hasTime ? TDW_FLAG_TIME : 0)),
                      .columnSize = isDate ? 10 : SIZE_COMPUTED,
                      .displaySize = isDate ? 10 : SIZE_COMPUTED,
                      .octetLength = TDW_SQL_TYPE_TIMESTAMP == in_type ? 16 : 6,
                      .precision = static_cast<std::int16_t>(TDW_SQL_TYPE_TIMESTAMP == in_type ? 6 : 0),
                      .restore = RESTORE_LENGTH,
                      .fixedColumnSize = isDate ? 10u : 0u,
                      .fixedColumnSizeFlag = isDate ? 10u : 0u,
                      .dbType = static_cast<std::uint16_t>(isDate ? 133 : (TDW_SQL_TYPE_TIME == in_type ? 134 : 135)),
                      .dbTypeUnsigned =
                          static_cast<std::uint16_t>(isDate ? 133 : (TDW_SQL_TYPE_TIME == in_type ? 134 : 135)),
                      .alignment = static_cast<std::uint8_t>(isDate ? 2 : 4)};
}

// Code, types and dbType come from the interval traits, so a row cannot disagree with them; only
// the names are passed in.
constexpr SqlTypeRow IntervalRow(const IntervalKindTraits& in_kind, const ovrin_wstring* in_name,
                                 const ovrin_wstring* in_localName)
{
    // The 2 and 6 are the same numbers the row stores below as interval precision and seconds
    // precision. Change them together, or the fixed size would no longer match the default
    // description.
    const std::uint64_t fixedSize = static_cast<std::uint64_t>(GetIntervalColumnSize(in_kind, 2, 6));
    // The column and display sizes stay computed although the fixed size is known, since a
    // description may carry other precisions. Kinds without seconds get precision 0.
    return SqlTypeRow{.code = in_kind.odbcCode,
                      .name = in_name,
                      .mapType = in_kind.sqlType,
                      .signedType = in_kind.sqlType,
                      .localName = in_localName,
                      .flags = TDW_FLAG_INTERVAL,
                      .octetLength = 34,
                      .precision = static_cast<std::int16_t>(in_kind.hasSeconds ? 6 : 0),
                      .intervalPrecision = 2,
                      .fixedColumnSize = fixedSize,
                      .fixedColumnSizeFlag = fixedSize,
                      .dbType = in_kind.dbType,
                      .dbTypeUnsigned = in_kind.dbType,
                      .alignment = 4};
}

// Returns a reference to the shared traits, and being constexpr it can be used while the registry
// is built at compile time.
constexpr const IntervalKindTraits& IntervalKind(std::int16_t in_code)
{
    return Impl::IntervalKindOfOdbcCode(in_code);
}

/// In code order.
// clang-format off
inline constexpr SqlTypeRow SQL_TYPE_REGISTRY[] = {
    {.code = SQL_GUID, .name = &TN_GUID, .mapType = TDW_SQL_GUID, .signedType = TDW_SQL_GUID, .localName = &LTN_GUID,
     .flags = TDW_FLAG_GUID, .columnSize = 36, .displaySize = 36, .octetLength = 16, .fixedColumnSize = 36,
     .fixedColumnSizeFlag = 36, .dbType = 72, .dbTypeUnsigned = 72, .alignment = 4},
    CharacterRow(SQL_WLONGVARCHAR, &TN_WLONGVARCHAR, TDW_SQL_WLONGVARCHAR, &LTN_WLONGVARCHAR,
                 TDW_FLAG_LOB | TDW_FLAG_WIDE_CHARACTER, true, RESTORE_LENGTH_PRECISION_SCALE),
    CharacterRow(SQL_WVARCHAR, &TN_WVARCHAR, TDW_SQL_WVARCHAR, &LTN_WVARCHAR, TDW_FLAG_WIDE_CHARACTER, true,
                 RESTORE_LENGTH_PRECISION_SCALE),
    CharacterRow(SQL_WCHAR, &TN_WCHAR, TDW_SQL_WCHAR, &LTN_WCHAR, TDW_FLAG_WIDE_CHARACTER, true,
                 RESTORE_LENGTH_PRECISION_SCALE),
    {.code = SQL_BIT, .name = &TN_BIT, .mapType = TDW_SQL_BIT, .signedType = TDW_SQL_BIT, .localName = &LTN_BIT,
     .columnSize = 1, .displaySize = 1, .octetLength = 1, .precision = 1, .restore = RESTORE_LENGTH_PRECISION_SCALE,
     .fixedColumnSize = 1, .fixedColumnSizeFlag = 1, .dbType = 11, .dbTypeUnsigned = 11, .alignment = 1},
    {.code = SQL_TINYINT, .name = &TN_TINYINT, .mapType = TDW_SQL_UTINYINT, .signedType = TDW_SQL_STINYINT,
     .unsignedType = TDW_SQL_UTINYINT, .localName = &LTN_STINYINT, .localNameUnsigned = &LTN_UTINYINT,
     .flags = TDW_FLAG_INTEGER, .columnSize = 3, .columnSizeUnsigned = 3, .displaySize = 4, .displaySizeUnsigned = 3,
     .octetLength = 1, .precision = 3, .precisionUnsigned = 3, .radix = 10, .sign = SIGN_FROM_ARGUMENT,
     .signSwitch = SWITCH_DISPLAY_SIZE, .restore = RESTORE_LENGTH_PRECISION_SCALE, .fixedColumnSize = 3,
     .fixedColumnSizeFlag = 3, .dbType = 16, .dbTypeUnsigned = 17, .alignment = 1},
    {.code = SQL_BIGINT, .name = &TN_BIGINT, .mapType = TDW_SQL_SBIGINT, .signedType = TDW_SQL_SBIGINT,
     .unsignedType = TDW_SQL_UBIGINT, .localName = &LTN_SBIGINT, .localNameUnsigned = &LTN_UBIGINT,
     .flags = TDW_FLAG_INTEGER, .columnSize = 19, .columnSizeUnsigned = 20, .displaySize = 20,
     .displaySizeUnsigned = 20, .octetLength = 20, .precision = 19, .precisionUnsigned = 20, .length = 19,
     .radix = 10, .sign = SIGN_FROM_ARGUMENT, .signSwitch = SWITCH_COLUMN_SIZE_AND_PRECISION,
     .restore = RESTORE_LENGTH_PRECISION_SCALE, .fixedColumnSize = 19, .fixedColumnSizeFlag = 20, .dbType = 20,
     .dbTypeUnsigned = 21, .alignment = 8},
    BinaryRow(SQL_LONGVARBINARY, &TN_LONGVARBINARY, TDW_SQL_LONGVARBINARY, &LTN_LONGVARBINARY,
              TDW_FLAG_LOB | TDW_FLAG_BINARY),
    BinaryRow(SQL_VARBINARY, &TN_VARBINARY, TDW_SQL_VARBINARY, &LTN_VARBINARY, TDW_FLAG_BINARY),
    BinaryRow(SQL_BINARY, &TN_BINARY, TDW_SQL_BINARY, &LTN_BINARY, TDW_FLAG_BINARY),
    CharacterRow(SQL_LONGVARCHAR, &TN_LONGVARCHAR, TDW_SQL_LONGVARCHAR, &LTN_LONGVARCHAR,
                 TDW_FLAG_LOB | TDW_FLAG_CHARACTER, false, RESTORE_LENGTH_PRECISION_SCALE),
    {.code = SQL_UNKNOWN_TYPE, .name = &TN_UNKNOWN, .mapType = TDW_SQL_NOTYPE, .signedType = TDW_SQL_NOTYPE,
     .typeName = &EMPTY_WSTR, .localName = &EMPTY_WSTR, .columnSize = 0, .displaySize = 0, .octetLength = 0,
     .precision = 1, .length = 1, .restore = RESTORE_NOT_SUPPORTED},
    CharacterRow(SQL_CHAR, &TN_CHAR, TDW_SQL_CHAR, &LTN_CHAR, TDW_FLAG_CHARACTER, false, RESTORE_SCALE),
    {.code = SQL_NUMERIC, .name = &TN_NUMERIC, .mapType = TDW_SQL_NUMERIC, .signedType = TDW_SQL_NUMERIC,
     .localName = &LTN_NUMERIC, .flags = TDW_FLAG_EXACT_NUMERIC, .precision = 38, .radix = 10, .sign = SIGN_SIGNED,
     .restore = RESTORE_NOTHING, .dbType = 131, .dbTypeUnsigned = 131, .alignment = 4},
    {.code = SQL_DECIMAL, .name = &TN_DECIMAL, .mapType = TDW_SQL_DECIMAL, .signedType = TDW_SQL_DECIMAL,
     .localName = &LTN_DECIMAL, .flags = TDW_FLAG_EXACT_NUMERIC, .precision = 38, .radix = 10, .sign = SIGN_SIGNED,
     .restore = RESTORE_NOTHING, .dbType = 14, .dbTypeUnsigned = 14, .alignment = 4},
    {.code = SQL_INTEGER, .name = &TN_INTEGER, .mapType = TDW_SQL_SINTEGER, .signedType = TDW_SQL_SINTEGER,
     .unsignedType = TDW_SQL_UINTEGER, .localName = &LTN_SINTEGER, .localNameUnsigned = &LTN_UINTEGER,
     .flags = TDW_FLAG_INTEGER, .columnSize = 10, .columnSizeUnsigned = 10, .displaySize = 11,
     .displaySizeUnsigned = 10, .octetLength = 4, .precision = 10, .precisionUnsigned = 10, .radix = 10,
     .sign = SIGN_FROM_ARGUMENT, .signSwitch = SWITCH_DISPLAY_SIZE, .restore = RESTORE_LENGTH_PRECISION_SCALE,
     .fixedColumnSize = 10, .fixedColumnSizeFlag = 10, .dbType = 3, .dbTypeUnsigned = 19, .alignment = 4},
    {.code = SQL_SMALLINT, .name = &TN_SMALLINT, .mapType = TDW_SQL_SSMALLINT, .signedType = TDW_SQL_SSMALLINT,
     .unsignedType = TDW_SQL_USMALLINT, .localName = &LTN_SSMALLINT, .localNameUnsigned = &LTN_USMALLINT,
     .flags = TDW_FLAG_INTEGER, .columnSize = 5, .columnSizeUnsigned = 5, .displaySize = 6, .displaySizeUnsigned = 5,
     .octetLength = 2, .precision = 5, .precisionUnsigned = 5, .radix = 10, .sign = SIGN_FROM_ARGUMENT,
     .signSwitch = SWITCH_DISPLAY_SIZE, .restore = RESTORE_LENGTH_PRECISION_SCALE, .fixedColumnSize = 5,
     .fixedColumnSizeFlag = 5, .dbType = 2, .dbTypeUnsigned = 18, .alignment = 2},
    {.code = SQL_FLOAT, .name = &TN_FLOAT, .mapType = TDW_SQL_FLOAT, .signedType = TDW_SQL_FLOAT,
     .localName = &LTN_FLOAT, .flags = TDW_FLAG_APPROXIMATE_NUMERIC, .columnSize = 15, .displaySize = 24,
     .octetLength = 8, .precision = 53, .radix = 2, .sign = SIGN_SIGNED, .dbType = 4, .dbTypeUnsigned = 4,
     .alignment = 8},
    {.code = SQL_REAL, .name = &TN_REAL, .mapType = TDW_SQL_REAL, .signedType = TDW_SQL_REAL, .localName = &LTN_REAL,
     .flags = TDW_FLAG_APPROXIMATE_NUMERIC, .columnSize = 7, .displaySize = 14, .octetLength = 4, .precision = 24,
     .radix = 2, .sign = SIGN_SIGNED, .fixedColumnSize = 7, .fixedColumnSizeFlag = 7, .dbType = 4,
     .dbTypeUnsigned = 4, .alignment = 4},
    {.code = SQL_DOUBLE, .name = &TN_DOUBLE, .mapType = TDW_SQL_DOUBLE, .signedType = TDW_SQL_DOUBLE,
     .localName = &LTN_DOUBLE, .flags = TDW_FLAG_APPROXIMATE_NUMERIC, .columnSize = 15, .displaySize = 24,
     .octetLength = 8, .precision = 53, .radix = 2, .sign = SIGN_SIGNED, .fixedColumnSize = 15,
     .fixedColumnSizeFlag = 15, .dbType = 5, .dbTypeUnsigned = 5, .alignment = 8},
    DateTimeRow(SQL_DATE, &TN_DATE, TDW_SQL_TYPE_DATE, &LTN_DATE),
    DateTimeRow(SQL_TIME, &TN_TIME, TDW_SQL_TYPE_TIME, &LTN_TIME),
    DateTimeRow(SQL_TIMESTAMP, &TN_TIMESTAMP, TDW_SQL_TYPE_TIMESTAMP, &LTN_TIMESTAMP),
    CharacterRow(SQL_VARCHAR, &TN_VARCHAR, TDW_SQL_VARCHAR, &LTN_VARCHAR, TDW_FLAG_CHARACTER, false, RESTORE_SCALE),
    DateTimeRow(SQL_TYPE_DATE, &TN_TYPE_DATE, TDW_SQL_TYPE_DATE, &LTN_TYPE_DATE),
    DateTimeRow(SQL_TYPE_TIME, &TN_TYPE_TIME, TDW_SQL_TYPE_TIME, &LTN_TYPE_TIME),
    DateTimeRow(SQL_TYPE_TIMESTAMP, &TN_TYPE_TIMESTAMP, TDW_SQL_TYPE_TIMESTAMP, &LTN_TYPE_TIMESTAMP),
    IntervalRow(IntervalKind(SQL_INTERVAL_YEAR), &TN_INTERVAL_YEAR, &LTN_INTERVAL_YEAR),
    IntervalRow(IntervalKind(SQL_INTERVAL_MONTH), &TN_INTERVAL_MONTH, &LTN_INTERVAL_MONTH),
    IntervalRow(IntervalKind(SQL_INTERVAL_DAY), &TN_INTERVAL_DAY, &LTN_INTERVAL_DAY),
    IntervalRow(IntervalKind(SQL_INTERVAL_HOUR), &TN_INTERVAL_HOUR, &LTN_INTERVAL_HOUR),
    IntervalRow(IntervalKind(SQL_INTERVAL_MINUTE), &TN_INTERVAL_MINUTE, &LTN_INTERVAL_MINUTE),
    IntervalRow(IntervalKind(SQL_INTERVAL_SECOND), &TN_INTERVAL_SECOND, &LTN_INTERVAL_SECOND),
    IntervalRow(IntervalKind(SQL_INTERVAL_YEAR_TO_MONTH), &TN_INTERVAL_YEAR_TO_MONTH, &LTN_INTERVAL_YEAR_TO_MONTH),
    IntervalRow(IntervalKind(SQL_INTERVAL_DAY_TO_HOUR), &TN_INTERVAL_DAY_TO_HOUR, &LTN_INTERVAL_DAY_TO_HOUR),
    IntervalRow(IntervalKind(SQL_INTERVAL_DAY_TO_MINUTE), &TN_INTERVAL_DAY_TO_MINUTE, &LTN_INTERVAL_DAY_TO_MINUTE),
    IntervalRow(IntervalKind(SQL_INTERVAL_DAY_TO_SECOND), &TN_INTERVAL_DAY_TO_SECOND, &LTN_INTERVAL_DAY_TO_SECOND),
    IntervalRow(IntervalKind(SQL_INTERVAL_HOUR_TO_MINUTE), &TN_INTERVAL_HOUR_TO_MINUTE,
                &LTN_INTERVAL_HOUR_TO_MINUTE),
    IntervalRow(IntervalKind(SQL_INTERVAL_HOUR_TO_SECOND), &TN_INTERVAL_HOUR_TO_SECOND,
                &LTN_INTERVAL_HOUR_TO_SECOND),
    IntervalRow(IntervalKind(SQL_INTERVAL_MINUTE_TO_SECOND), &TN_INTERVAL_MINUTE_TO_SECOND,
                &LTN_INTERVAL_MINUTE_TO_SECOND),
};
// clang-format on

constexpr std::size_t SQL_TYPE_REGISTRY_SIZE = sizeof(SQL_TYPE_REGISTRY) / sizeof(SQL_TYPE_REGISTRY[0]);
// Stops the build when a row is added or dropped without a matching change here. It counts rows
// only and does not notice a wrong or repeated code.
static_assert(40 == SQL_TYPE_REGISTRY_SIZE, "40 ODBC SQL type codes");

// The range takes in C type codes as well as SQL ones, and 113 + 28 + 1 gives the 142 entries. A
// code outside it would need wider maps.
static_assert(142 == CODE_MAP_SIZE && SQL_C_UTINYINT == CODE_MAP_MIN && SQL_INTERVAL_MINUTE_TO_SECOND == CODE_MAP_MAX,
              "the code maps cover -28 to 113");

// Built from the table at compile time, so there is no second list of codes to keep in step with
// the rows.
inline constexpr CodeIndex SQL_TYPE_INDEX = BuildCodeIndex(SQL_TYPE_REGISTRY);

/// The row of a code; null for a code without one.
constexpr const SqlTypeRow* FindSqlTypeRow(long long in_code)
{
    // The code stays a long long up to the lookup, so an oversized value is not cut down to a
    // valid one: 65537 would become 1, SQL_CHAR, in 16 bits. Callers must test the result for null
    // before using it.
    return FindCodeRow(SQL_TYPE_INDEX, SQL_TYPE_REGISTRY, in_code);
}
} // namespace Internal
} // namespace Support
} // namespace Ovrin
