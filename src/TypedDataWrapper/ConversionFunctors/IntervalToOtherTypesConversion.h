// IntervalToOtherTypesConversion: interval values delivered as text and wide text, and the single-field intervals as
// C integers and NUMERIC.
#pragma once

#include "Support/EncodingType.h"
#include "TypedDataWrapper/IntervalKindTraits.h"

#include <cstdint>

struct tagSQL_NUMERIC_STRUCT;

namespace Ovrin
{
namespace Support
{
class IConversionListener;
struct TDWSecondInterval;

/// The text routines take the source value of the kind, its leading and fraction precisions (0 to 9) and the buffer
/// capacity in bytes captured at build time; io_length becomes the length of the whole text (in bytes for wide text,
/// the terminator not counted) unless said otherwise. A field wider than its place in the text (see
/// WriteIntervalFieldText) posts 22015 with INVALID, writes nothing and leaves the length at the capacity. A null
/// target only receives the length. Nothing allocates or throws.
class IntervalToOtherTypesConversion
{
public:
    /// The field text and a terminator. When they do not fit: the kinds without seconds post 22003 and write nothing;
    /// the kinds with seconds cut the fraction to what fits (no point left without a digit) with 01S07 (ROUNDED_UP
    /// for a negative value, else ROUNDED_DOWN), unless the text before the point or its terminator does not fit or
    /// the capacity is at most the leading precision plus 1: then 22003, nothing written, the length left at the
    /// capacity. Returns the characters written, terminator excluded (0 when none).
    static long ConvertToChar(const IntervalKindTraits& in_kind, const void* in_source, char* out_target,
                              long& io_length, std::int64_t in_capacity, std::int32_t in_leadingPrecision,
                              std::int16_t in_fractionPrecision, bool in_pad, IConversionListener& in_listener);

    /// The same text widened to one code unit of the encoding per character, with a terminating unit. The kinds
    /// without seconds post 22003 when the narrow text and its terminator exceed the capacity and again when the wide
    /// text and its terminator do, and write nothing then. The kinds with seconds cut as the narrow text does within
    /// the characters that the capacity holds (a capacity of less than one unit: 22003), the length then staying at
    /// the capacity when nothing was written.
    static void ConvertToWChar(const IntervalKindTraits& in_kind, const void* in_source, void* out_target,
                               long& io_length, std::int64_t in_capacity, EncodingType in_encoding,
                               std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, bool in_pad,
                               IConversionListener& in_listener);
};
} // namespace Support
} // namespace Ovrin
