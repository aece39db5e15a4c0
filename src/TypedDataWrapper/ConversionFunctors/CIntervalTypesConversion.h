// CIntervalTypesConversion: application interval structures written as the field text of an interval literal into
// narrow or wide character parameters, as SQL interval values of their family, and (single fields) as SQL numbers.
#pragma once

#include "Support/EncodingType.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldEngine.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/TDWType.h"

#include <sql.h>
#include <sqltypes.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

class CIntervalTypesConversion
{
public:
    /// The fields of the C interval kind read from the structure (interval_type is never read; only an
    /// interval_sign of 1 is negative).
    static IntervalFields ReadCIntervalFields(const IntervalKindTraits& in_kind, const SQL_INTERVAL_STRUCT& in_value);

    /// Whether the fields are valid for the kind (its value type's Validate): the leading field up to 999,999,999,
    /// hour below 24, minute and second below 60 and month below 12 where they follow it, the fraction below 10^9.
    static bool ValidateCIntervalFields(const IntervalKindTraits& in_kind, const IntervalFields& in_value);

    /// The checks of the literal conversions below, in their order, on the fields read from the structure into
    /// out_value: fields invalid for the kind post 22015 (IntervalFieldOverflow) and a leading field of more digits
    /// than in_leadingPrecision 22015 (InvalidLeadingPrecision), both giving false; a fraction of more digits than a
    /// non-zero in_fractionPrecision posts 22015 (InvalidFractionalPrecision) and becomes 0. True when the value is
    /// to be written.
    static bool CheckCIntervalFields(const IntervalKindTraits& in_kind, const SQL_INTERVAL_STRUCT& in_value,
                                     std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                                     IConversionListener& in_listener, IntervalFields& out_value);

    /// The literal of the C interval of kind T (the bare field text) into in_target, whose capacity io_length gives
    /// in characters; on success io_length becomes the characters written (no terminator). Checked in order: fields
    /// invalid for the kind post 22015 (IntervalFieldOverflow) and a leading field of more digits than
    /// in_leadingPrecision 22015 (InvalidLeadingPrecision), both writing nothing; a fraction of more digits than a
    /// non-zero in_fractionPrecision posts 22015 (InvalidFractionalPrecision) and is written as zeros; a literal
    /// longer than the capacity posts 22001 and writes nothing, never a part. The precisions must be 0 to 9 (the
    /// builder refuses others); in_pad pads the leading field with zeros to in_leadingPrecision digits.
    template <TDWType T>
    static void ConvertCIntervalToSqlChar(const SQL_INTERVAL_STRUCT& in_value, std::int32_t in_leadingPrecision,
                                          std::int16_t in_fractionPrecision, char* in_target, long& io_length,
                                          IConversionListener& in_listener, bool in_pad)
    {
        ConvertToText(IntervalKindOf(T), in_value, in_leadingPrecision, in_fractionPrecision, in_target, ENC_INVALID,
                      false, io_length, in_listener, in_pad);
    }

    /// The same into code units of in_encoding (the character in the low-order byte); io_length is in bytes, and
    /// a literal whose code units exceed it posts 22001.
    template <TDWType T>
    static void ConvertCIntervalToSqlWChar(const SQL_INTERVAL_STRUCT& in_value, std::int32_t in_leadingPrecision,
                                           std::int16_t in_fractionPrecision, void* in_target, EncodingType in_encoding,
                                           long& io_length, IConversionListener& in_listener, bool in_pad)
    {
        ConvertToText(IntervalKindOf(T), in_value, in_leadingPrecision, in_fractionPrecision, in_target, in_encoding,
                      true, io_length, in_listener, in_pad);
    }

    /// The fraction at precision in_sourcePrecision rescaled exactly to in_targetPrecision; a negative precision, a
    /// non-zero fraction into precision 0 or from precision 0, ten or more digits to add, a product beyond 32 bits or
    /// non-zero digits to drop post 22015 (IntervalFieldOverflow, invalid) and give 0.
    static std::uint32_t CTSConvertFractionalSeconds(std::uint32_t in_fraction, std::int16_t in_sourcePrecision,
                                                     std::int16_t in_targetPrecision, IConversionListener& in_listener);

    /// The C interval of kind C as the SQL interval value of kind S of its family, written whole at out_target (any
    /// alignment); io_length becomes the value's size. The fields map unit by unit (IntervalFieldEngine, C parameter
    /// policy: later fields copied as they are); every finding posts 22015 and the conversion goes on, so the last
    /// post is the result: a carried leading field above 4,294,967,295 or of more digits than in_targetLeading is
    /// stored as 0 (invalid); a non-zero part the target cannot hold (invalid); a fraction that does not rescale
    /// exactly (invalid, fraction 0); then a leading field of more digits than in_targetLeading (too large, or too
    /// small when negative). in_sourceLeading is not consulted.
    template <TDWType C, TDWType S>
    static void ConvertCIntervalToSqlInterval(const SQL_INTERVAL_STRUCT& in_value, std::int16_t in_sourcePrecision,
                                              std::int32_t in_sourceLeading, void* out_target,
                                              std::int16_t in_targetPrecision, std::int32_t in_targetLeading,
                                              long& io_length, IConversionListener& in_listener)
    {
        static_cast<void>(in_sourceLeading);
        ConvertToInterval(IntervalKindOf(C), IntervalKindOf(S), in_value, in_sourcePrecision, out_target,
                          in_targetPrecision, in_targetLeading, io_length, in_listener);
    }

    /// The one field of a single-field C interval kind (interval_type never read, the field not validated).
    static std::uint32_t ReadSingleField(const IntervalKindTraits& in_kind, const SQL_INTERVAL_STRUCT& in_value);

    /// The single field of the C interval of kind C into the integer T at out_target (any alignment), negated for a
    /// negative sign; io_length becomes the width of T. A magnitude beyond T's range on the sign's side (for an
    /// unsigned T every negative value, zero included) posts 22003, too large or too small by sign, and writes
    /// nothing. SECOND converts its whole seconds; its fraction is not looked at.
    template <TDWType C, typename T>
    static void ConvertCIntervalToSqlInteger(const SQL_INTERVAL_STRUCT& in_value, void* out_target, long& io_length,
                                             IConversionListener& in_listener)
    {
        io_length = static_cast<long>(sizeof(T));
        const std::uint64_t magnitude = ReadSingleField(IntervalKindOf(C), in_value);
        const bool negative = SQL_TRUE == in_value.interval_sign;
        if (!IntervalFieldFitsInteger<T>(magnitude, negative))
        {
            PostNumberOutOfRange(negative, in_listener);
            return;
        }
        const T value = negative ? static_cast<T>(0 - magnitude) : static_cast<T>(magnitude);
        if (out_target)
            std::memcpy(out_target, &value, sizeof value);
    }

    /// The single field of a C DAY, HOUR, MINUTE, MONTH or YEAR into NUMERIC or DECIMAL at out_target (any
    /// alignment) at scale 0, negative for a negative sign (a zero included); io_length becomes the exact value's
    /// size. A non-zero field of more digits than in_integralDigits posts 22003 invalid and writes nothing, leaving
    /// io_length as it was.
    static void ConvertCIntervalToSqlExactNumeric(const IntervalKindTraits& in_kind,
                                                  const SQL_INTERVAL_STRUCT& in_value, std::int32_t in_integralDigits,
                                                  void* out_target, long& io_length, IConversionListener& in_listener);

    /// A C SECOND into NUMERIC or DECIMAL at out_target (any alignment): the seconds plus the fraction, which counts
    /// units of 10^-in_sourcePrecision, at scale in_targetScale, negative for a negative sign; io_length becomes the
    /// exact value's size. Checked in order, each stopping the conversion with io_length as it was: a negative
    /// source precision or a fraction of more digits than it 22015 invalid; a fraction whose digits below
    /// in_targetScale are not all zeros 22003 invalid; more second digits than in_targetPrecision - in_targetScale
    /// (as unsigned: a scale above the precision passes) 22003 invalid.
    static void ConvertCIntervalSecondToSqlExactNumeric(const SQL_INTERVAL_STRUCT& in_value,
                                                        std::int16_t in_sourcePrecision, void* out_target,
                                                        std::int16_t in_targetPrecision, std::int16_t in_targetScale,
                                                        long& io_length, IConversionListener& in_listener);

private:
    /// 22003, too small when in_negative, else too large.
    static void PostNumberOutOfRange(bool in_negative, IConversionListener& in_listener);

    static void ConvertToInterval(const IntervalKindTraits& in_source, const IntervalKindTraits& in_target,
                                  const SQL_INTERVAL_STRUCT& in_value, std::int16_t in_sourcePrecision,
                                  void* out_target, std::int16_t in_targetPrecision, std::int32_t in_targetLeading,
                                  long& io_length, IConversionListener& in_listener);

    static void ConvertToText(const IntervalKindTraits& in_kind, const SQL_INTERVAL_STRUCT& in_value,
                              std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, void* in_target,
                              EncodingType in_encoding, bool in_wide, long& io_length, IConversionListener& in_listener,
                              bool in_pad);
};
} // namespace Support
} // namespace Ovrin
