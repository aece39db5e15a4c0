// What the SQL-to-C functors share: the groups of SQL sources and C targets they are specialised by, what they need
// of a group member at compile time (the C integer type of an integer target, the code unit of an encoding), and the
// access to application buffers that need not be aligned.
#pragma once

#include "Support/EncodingType.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// CHAR, VARCHAR, LONGVARCHAR: text of one byte per character in the SQL CHAR encoding.
constexpr bool IsNarrowCharacterSqlType(TDWType in_type)
{
    return in_type >= TDW_SQL_CHAR && in_type <= TDW_SQL_LONGVARCHAR;
}

/// WCHAR, WVARCHAR, WLONGVARCHAR: text in the SQL WCHAR encoding.
constexpr bool IsWideCharacterSqlType(TDWType in_type)
{
    return in_type >= TDW_SQL_WCHAR && in_type <= TDW_SQL_WLONGVARCHAR;
}

/// UTINYINT, USMALLINT, UINTEGER, UBIGINT: the integers whose description is made unsigned.
constexpr bool IsUnsignedIntegerSqlType(TDWType in_type)
{
    return TDW_SQL_UTINYINT == in_type || TDW_SQL_USMALLINT == in_type || TDW_SQL_UINTEGER == in_type ||
           TDW_SQL_UBIGINT == in_type;
}

constexpr bool IsCharacterSqlType(TDWType in_type)
{
    return IsNarrowCharacterSqlType(in_type) || IsWideCharacterSqlType(in_type);
}

/// BINARY, VARBINARY, LONGVARBINARY.
constexpr bool IsBinarySqlType(TDWType in_type)
{
    return in_type >= TDW_SQL_BINARY && in_type <= TDW_SQL_LONGVARBINARY;
}

/// The eleven C integer types, STINYINT to LONG.
constexpr bool IsCIntegerType(TDWType in_type)
{
    return in_type >= TDW_C_STINYINT && in_type <= TDW_C_LONG;
}

/// The thirteen C interval types.
constexpr bool IsCIntervalType(TDWType in_type)
{
    return in_type >= TDW_C_INTERVAL_DAY && in_type <= TDW_C_INTERVAL_YEAR_TO_MONTH;
}

/// The six single-field C interval types.
constexpr bool IsCSingleFieldIntervalType(TDWType in_type)
{
    return TDW_C_INTERVAL_YEAR == in_type || TDW_C_INTERVAL_MONTH == in_type || TDW_C_INTERVAL_DAY == in_type ||
           TDW_C_INTERVAL_HOUR == in_type || TDW_C_INTERVAL_MINUTE == in_type || TDW_C_INTERVAL_SECOND == in_type;
}

/// The six single-field SQL interval types.
constexpr bool IsSingleFieldIntervalSqlType(TDWType in_type)
{
    return TDW_SQL_INTERVAL_YEAR == in_type || TDW_SQL_INTERVAL_MONTH == in_type || TDW_SQL_INTERVAL_DAY == in_type ||
           TDW_SQL_INTERVAL_HOUR == in_type || TDW_SQL_INTERVAL_MINUTE == in_type || TDW_SQL_INTERVAL_SECOND == in_type;
}

namespace Impl
{
/// The width and signedness of a C integer type.
template <TDWType C> struct CIntegerTypeOf
{
    static_assert(IsCIntegerType(C), "a C integer type");
    static constexpr int size = TDW_C_STINYINT == C || TDW_C_UTINYINT == C || TDW_C_TINYINT == C ? 1
                                : TDW_C_SSHORT == C || TDW_C_USHORT == C || TDW_C_SHORT == C     ? 2
                                : TDW_C_SLONG == C || TDW_C_ULONG == C || TDW_C_LONG == C        ? 4
                                                                                                 : 8;
    static constexpr bool isSigned =
        !(TDW_C_UTINYINT == C || TDW_C_USHORT == C || TDW_C_ULONG == C || TDW_C_UBIGINT == C);
    typedef std::conditional_t<
        1 == size, std::conditional_t<isSigned, std::int8_t, std::uint8_t>,
        std::conditional_t<2 == size, std::conditional_t<isSigned, std::int16_t, std::uint16_t>,
                           std::conditional_t<4 == size, std::conditional_t<isSigned, std::int32_t, std::uint32_t>,
                                              std::conditional_t<isSigned, std::int64_t, std::uint64_t>>>>
        type;
};
} // namespace Impl

/// The value type of a C integer target.
template <TDWType C> using CIntegerType = typename Impl::CIntegerTypeOf<C>::type;

/// Bytes of one code unit: 2 for UTF-16, 4 for UTF-32, 1 for every other encoding.
constexpr int CharacterCodeUnitWidth(EncodingType in_encoding)
{
    return ENC_UTF_16LE == in_encoding || ENC_UTF_16BE == in_encoding   ? 2
           : ENC_UTF_32LE == in_encoding || ENC_UTF_32BE == in_encoding ? 4
                                                                        : 1;
}

/// A fractional-seconds precision as the conversions use it: 0 to 9, a value outside taken as the nearest bound.
constexpr std::int16_t ClampFractionPrecision(std::int32_t in_precision)
{
    return static_cast<std::int16_t>(in_precision < 0 ? 0 : in_precision > 9 ? 9 : in_precision);
}

/// A source length as the text readers take it (a negative count is no text).
constexpr std::uint64_t TextLength(long in_sourceLength)
{
    return in_sourceLength > 0 ? static_cast<std::uint64_t>(in_sourceLength) : 0;
}

/// Lets in_update change a T stored at in_target (any alignment), or a zero T when there is no target: the bytes are
/// read into a local value and written back, so that what the update leaves alone stays as it was.
template <typename T, typename Update> void UpdateTargetValue(void* in_target, Update&& in_update)
{
    T value{};
    if (in_target)
        std::memcpy(&value, in_target, sizeof value);
    in_update(value);
    if (in_target)
        std::memcpy(in_target, &value, sizeof value);
}
} // namespace Support
} // namespace Ovrin
