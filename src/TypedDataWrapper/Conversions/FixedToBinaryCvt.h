// FixedToBinaryCvt: the byte image of a fixed-size value (a number, a date or time, an interval) as a binary value.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWGuid.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstdint>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace FixedToBinary
{
/// The target must be binary; a TIME source must be of the SQL type TIME or TYPE_TIME (assertion exception).
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_isTime);

/// The first in_size bytes of the source as the target's bytes; a TIME as its packed 10 bytes (hour, minute,
/// second, then the fraction, without the filler). The converted length and the length become the image's size; a
/// target granting less receives nothing and gives 22003 INVALID.
ConversionResult* WriteImage(SqlData& in_source, SqlData& io_target, std::uint32_t in_size, bool in_isTime);
} // namespace FixedToBinary

/// The image is the value's in-memory form, little-endian, filler bytes included.
template <typename T> class FixedToBinaryCvt final : public SqlToSqlCvt<FixedToBinaryCvt<T>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        FixedToBinary::CheckKinds(in_source, in_target, std::is_same_v<T, TDWTime>);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return FixedToBinary::WriteImage(in_source, io_target, sizeof(T), std::is_same_v<T, TDWTime>);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_FIXED_TO_BINARY, S, T>
{
    typedef FixedToBinaryCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
