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

    /// A single-field value (not SECOND) as SQL_NUMERIC_STRUCT: the length becomes 19; more digits than the target
    /// precision less the target scale: 22003, TOO_LARGE or for a negative value TOO_SMALL, the target untouched;
    /// else precision byte = the low 8 bits of the SQL leading precision, scale 0, sign 0 for a negative value (1
    /// otherwise), the field in val.
    static void ConvertFieldToNumeric(std::uint32_t in_value, bool in_isNegative, tagSQL_NUMERIC_STRUCT* out_target,
                                      long& io_length, std::int32_t in_leadingPrecision,
                                      std::int16_t in_targetPrecision, std::int16_t in_targetScale,
                                      IConversionListener& in_listener);

    /// An INTERVAL SECOND value with in_precision fraction digits as SQL_NUMERIC_STRUCT of the target precision and
    /// scale: more whole-second digits than the precision less the scale: 22003 by sign, nothing written. Otherwise
    /// the header (precision and scale bytes, sign) with a zero val is written; a fraction of more digits than the
    /// source precision (0 to 9, others clamped) then posts 22015 INVALID and stops. The value times 10^scale fills
    /// val (all 16 bytes, so a scale of 10 or more is exact), cut toward zero with 01S07 (by sign) when that drops
    /// a non-zero part (a negative scale drops whole-second digits); a magnitude beyond 128 bits posts 22003 by sign
    /// instead. The length becomes 19 when val is stored and stays as it came otherwise.
    static void ConvertSecondsToNumeric(const TDWSecondInterval* in_source, tagSQL_NUMERIC_STRUCT* out_target,
                                        long& io_length, std::int16_t in_precision, std::int16_t in_targetPrecision,
                                        std::int16_t in_targetScale, IConversionListener& in_listener);
};
} // namespace Support
} // namespace Ovrin
