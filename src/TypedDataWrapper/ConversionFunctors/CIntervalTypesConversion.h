// CIntervalTypesConversion: application interval structures written as the field text of an interval literal into
// narrow or wide character parameters, and as SQL interval values of their family.
#pragma once

#include "Support/EncodingType.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/TDWType.h"

#include <sqltypes.h>

#include <cstdint>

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

private:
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
