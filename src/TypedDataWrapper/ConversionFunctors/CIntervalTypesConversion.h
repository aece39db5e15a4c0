// CIntervalTypesConversion: application interval structures written as the field text of an interval literal into
// narrow or wide character parameters.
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

private:
    static void ConvertToText(const IntervalKindTraits& in_kind, const SQL_INTERVAL_STRUCT& in_value,
                              std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision, void* in_target,
                              EncodingType in_encoding, bool in_wide, long& io_length, IConversionListener& in_listener,
                              bool in_pad);
};
} // namespace Support
} // namespace Ovrin
