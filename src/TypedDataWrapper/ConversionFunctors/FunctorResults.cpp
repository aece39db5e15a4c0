// The results posted by inline conversion functors.
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"

#include "Support/ComponentId.h"
#include "Support/SupportMessageKeys.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"

namespace Ovrin
{
namespace Support
{
namespace FunctorResults
{
// Severity is settled by which of the two string truncation functions a caller picks: this one
// posts the warning, PostStringTruncationError the error. Neither looks at the data.
void PostStringTruncation(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
}

void PostStringTruncationError(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
}

void PostInvalidNumericOutOfRange(IConversionListener& in_listener)
{
    // No direction is passed in, so the overflow is posted as unknown; a caller that can tell
    // which end of the range was passed has PostNumericOutOfRange instead.
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
}

void PostInvalidIntervalFieldOverflow(IConversionListener& in_listener)
{
    // The directionless counterpart of PostIntervalFieldOverflow, for a field that cannot be
    // called too large or too small.
    in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_UNKNOWN));
}

void PostMultiFieldIntervalRefusal(IConversionListener& in_listener)
{
    // Built on the first call, under the language's guard for local statics, so concurrent first
    // calls construct it once. Later calls post the same const object.
    static const ConversionResult s_refusal(Msg::Support::RestrictedDataTypeAttrViolation, SUPPORT_ERROR,
                                            CONV_INVALID_MULTI_FIELD_INTERVAL_CONVERSION);
    in_listener.Post(s_refusal);
}

void PostNumericOutOfRange(bool in_below, IConversionListener& in_listener)
{
    // The flag only picks the specifier; the range test stays with the caller. For a signed 8-bit
    // target, -129 would be below and 128 above.
    in_listener.Post(
        ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(in_below ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE));
}

void PostIntervalFieldOverflow(bool in_below, IConversionListener& in_listener)
{
    in_listener.Post(
        ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(in_below ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE));
}

void PostFractionalTruncation(bool in_up, IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(in_up ? CONV_FRACTIONAL_ROUNDED_UP
                                                                        : CONV_FRACTIONAL_ROUNDED_DOWN));
}
} // namespace FunctorResults
} // namespace Support
} // namespace Ovrin
