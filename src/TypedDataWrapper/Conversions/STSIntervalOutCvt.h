// What the converters of SQL intervals into text and numbers share: the literal written into a character target, and
// single fields and seconds stored as integers and exact numbers.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <cstdint>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
struct IntervalKindTraits;

namespace IntervalToOther
{
/// A narrow or wide character target (of the kind in_wide says), or an integer or exact numeric target; assertion
/// exception with the condition text otherwise.
template <typename T> void CheckTarget(const SqlData& in_target)
{
    if constexpr (std::is_same_v<T, char*>)
        SqlToSqlSupport::CheckTextTarget(in_target, false);
    else if constexpr (std::is_same_v<T, wchar_t*>)
        SqlToSqlSupport::CheckTextTarget(in_target, true);
    else if constexpr (std::is_integral_v<T>)
        OVRIN_ASSERT(in_target.GetMetadata()->IsIntegerType());
    else
        OVRIN_ASSERT(in_target.GetMetadata()->IsExactNumericType());
}

/// The literal of the interval at in_source (the bare field text, never cut) into a character target: the source's
/// leading precision L and (kinds with seconds) fraction precision F; the leading field padded to L digits with
/// in_pad. Checked first: the value's validity (single fields: none; 22015 invalid) and a leading field of more
/// digits than L or above 999,999,999 (22015 InvalidLeadingPrecision); the target then unchanged. On success the
/// converted length and the length are the literal's characters times the code-unit size. An L outside 0 to 65535
/// throws the cast failure; a fraction of 10^F or more throws NumToStrConvFailed.
ConversionResult* WriteLiteral(const IntervalKindTraits& in_kind, SqlData& in_source, SqlData& io_target, bool in_wide,
                               bool in_pad);

/// The single field (or SECOND's seconds) at in_source, signed, into an integer target of in_size bytes and the
/// signedness given: out of range 22003 by sign and nothing stored; SECOND's non-zero fraction then 01S07 by sign.
/// The converted length is in_size.
ConversionResult* WriteInteger(const IntervalKindTraits& in_kind, SqlData& in_source, SqlData& io_target,
                               std::uint32_t in_size, bool in_signed);

/// The single field (or SECOND with its fraction brought to the target scale) at in_source into NUMERIC or DECIMAL.
ConversionResult* WriteExact(const IntervalKindTraits& in_kind, SqlData& in_source, SqlData& io_target);
} // namespace IntervalToOther
} // namespace Support
} // namespace Ovrin
