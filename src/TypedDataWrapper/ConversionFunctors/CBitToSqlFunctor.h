// The functors of the C BIT parameter source: "0" or "1" to the character types, the value to BIT, the numbers and
// the single-field intervals. ODBC allows only 0 and 1: a larger byte is 22003 too large and nothing is written.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// The application's bit, or -1 after posting 22003 too large for a byte above 1.
int ReadApplicationBit(const void* in_source, IConversionListener& in_listener);

/// The value of one bit as the SQL type S stores it.
template <TDWType S> void StoreBit(unsigned char in_bit, void* out_target)
{
    if constexpr (TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S)
        *static_cast<TDWExactNumericType*>(out_target) = static_cast<std::uint8_t>(in_bit);
    else if constexpr (TDW_SQL_INTERVAL_SECOND == S)
    {
        const TDWSecondInterval value{in_bit, 0, false, {}};
        std::memcpy(out_target, &value, sizeof value);
    }
    else if constexpr (S >= TDW_SQL_INTERVAL_DAY && S <= TDW_SQL_INTERVAL_YEAR_TO_MONTH)
    {
        const TDWSingleFieldInterval value{in_bit, false, {}};
        std::memcpy(out_target, &value, sizeof value);
    }
    else if constexpr (TDW_SQL_REAL == S)
    {
        const float value = in_bit;
        std::memcpy(out_target, &value, sizeof value);
    }
    else if constexpr (TDW_SQL_FLOAT == S || TDW_SQL_DOUBLE == S)
    {
        const double value = in_bit;
        std::memcpy(out_target, &value, sizeof value);
    }
    else
    {
        // BIT and the integers: the value zero-extended to the type's width.
        constexpr std::size_t size = GetTDWImageSize(S);
        typedef std::conditional_t<
            1 == size, std::uint8_t,
            std::conditional_t<2 == size, std::uint16_t, std::conditional_t<4 == size, std::uint32_t, std::uint64_t>>>
            Value;
        static_assert(sizeof(Value) == size, "an integer image");
        const Value value = in_bit;
        std::memcpy(out_target, &value, sizeof value);
    }
}
} // namespace Impl

/// BIT to CHAR, VARCHAR, LONGVARCHAR: one character.
template <TDWType S>
requires(IsNarrowCharacterSqlType(S)) struct CToSqlFunctor<TDW_C_BIT, S>
{
    std::uint64_t RequestedLength(long) const { return 1; }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = 1;
        const int bit = Impl::ReadApplicationBit(in_source, in_listener);
        if (bit >= 0 && io_target)
            *static_cast<char*>(io_target) = static_cast<char>('0' + bit);
    }
};

/// BIT to WCHAR, WVARCHAR, WLONGVARCHAR: one code unit of the SQL encoding.
template <TDWType S>
requires(IsWideCharacterSqlType(S)) struct CToSqlFunctor<TDW_C_BIT, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context) : encoding(in_context.GetTargetEncoding()) {}

    std::uint64_t RequestedLength(long) const { return static_cast<std::uint64_t>(CharacterCodeUnitWidth(encoding)); }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = CharacterCodeUnitWidth(encoding);
        const int bit = Impl::ReadApplicationBit(in_source, in_listener);
        const char digit = static_cast<char>('0' + bit);
        if (bit >= 0 && io_target && !WidenParameterText(&digit, 1, io_target, io_length, encoding))
            FunctorResults::PostInvalidNumericOutOfRange(in_listener);
    }

    EncodingType encoding; // of the SQL type
};

/// BIT to BIT, the numbers and the single-field intervals: the whole value written (an interval positive, a SECOND
/// without fraction).
template <TDWType S>
requires(TDW_SQL_BIT == S || (S >= TDW_SQL_NUMERIC && S <= TDW_SQL_DOUBLE) || TDW_SQL_INTERVAL_DAY == S ||
         TDW_SQL_INTERVAL_HOUR == S || TDW_SQL_INTERVAL_MINUTE == S || TDW_SQL_INTERVAL_MONTH == S ||
         TDW_SQL_INTERVAL_SECOND == S || TDW_SQL_INTERVAL_YEAR == S) struct CToSqlFunctor<TDW_C_BIT, S>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = static_cast<long>(GetTDWImageSize(S));
        const int bit = Impl::ReadApplicationBit(in_source, in_listener);
        if (bit >= 0 && io_target)
            Impl::StoreBit<S>(static_cast<unsigned char>(bit), io_target);
    }
};
} // namespace Support
} // namespace Ovrin
