// The results that the date-time functors post, out of line so that the functor header stays light.
#include "TypedDataWrapper/ConversionFunctors/SqlDateTimeToCFunctor.h"

#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"

namespace Ovrin
{
namespace Support
{
namespace Impl
{
void PostFractionalTruncationDown(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(CONV_FRACTIONAL_ROUNDED_DOWN));
}

void PostDateTimeFieldOverflow(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
}
} // namespace Impl
} // namespace Support
} // namespace Ovrin
