// The fields of an interval value read by kind, and the interval field text (the bare literal value, as in "-3 04:05"):
// written once for the result conversions and the parameter conversions alike; diagnostics stay with the callers.
#pragma once

#include "TypedDataWrapper/IntervalKindTraits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
/// The kind of a SQL or C type known to be an interval type, found by index (so that it stays a constant expression
/// under the sanitizers, which do not allow comparing pointers there).
constexpr const IntervalKindTraits& IntervalKindOf(TDWType in_type)
{
    return INTERVAL_KINDS[in_type >= TDW_SQL_INTERVAL_DAY ? in_type - TDW_SQL_INTERVAL_DAY
                                                          : in_type - TDW_C_INTERVAL_DAY];
}

/// An interval in text order, whatever its kind.
struct IntervalFields
{
    std::uint32_t fields[4] = {}; // the leading field, then the later ones (month; hour, minute, second)
    std::uint32_t fraction = 0;   // fractional seconds of the kinds with seconds, in units of 10^-p
    bool isNegative = false;
};

/// The fields of a SQL interval value of the kind (its unsigned 32-bit fields, the fraction last for the kinds with
/// seconds, then the sign byte) at a source that need not be aligned.
inline IntervalFields ReadIntervalFields(const IntervalKindTraits& in_kind, const void* in_source)
{
    IntervalFields value;
    const std::size_t count = 1u + in_kind.followingFields;
    const unsigned char* bytes = static_cast<const unsigned char*>(in_source);
    std::memcpy(value.fields, bytes, 4 * count);
    if (in_kind.hasSeconds)
        std::memcpy(&value.fraction, bytes + 4 * count, 4);
    value.isNegative = 0 != bytes[4 * (count + (in_kind.hasSeconds ? 1 : 0))];
    return value;
}

/// Bytes that the longest field text of any kind and its terminator take with these precisions (not negative): a
/// sign, the leading digits (one more than the precision, at least the ten of a 32-bit value), the later fields, the
/// point and the fraction digits.
constexpr std::size_t IntervalFieldTextCapacity(std::uint32_t in_leadingPrecision, std::uint32_t in_fractionPrecision)
{
    return 1 + (in_leadingPrecision + 1 > 10 ? in_leadingPrecision + 1 : 10) + 3 * 3 + 1 + in_fractionPrecision + 1;
}

/// The capacity for precisions of 0 to 9.
constexpr std::size_t INTERVAL_FIELD_TEXT_CAPACITY = IntervalFieldTextCapacity(9, 9);

/// Writes the field text at out_text without a terminator and returns its length: the leading field in decimal
/// ("-" before it when negative), padded with zeros to in_leadingPrecision digits when asked; each later field in
/// two digits after its separator (" " after a day, "-" after a year, ":" otherwise); for the kinds with seconds and
/// a fraction precision above 0, "." and the fraction in exactly that many digits. Returns 0, with nothing
/// dependable written, when a field is wider than its place: a leading field taking more than in_leadingPrecision + 1
/// characters with its sign (a positive value may have one digit more than the precision, a negative one may not),
/// a later field of 100 or more, or a fraction of more digits than its precision. out_text needs
/// IntervalFieldTextCapacity of the precisions (not negative).
std::size_t WriteIntervalFieldText(const IntervalKindTraits& in_kind, const IntervalFields& in_value,
                                   std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, bool in_pad,
                                   char* out_text);
} // namespace Support
} // namespace Ovrin
