// The results posted by inline conversion functors.
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"

#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"

namespace Ovrin
{
namespace Support
{
namespace FunctorResults
{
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
    in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
}

void PostInvalidIntervalFieldOverflow(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_UNKNOWN));
}
} // namespace FunctorResults
} // namespace Support
} // namespace Ovrin
