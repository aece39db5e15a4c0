// ConversionUtilities: the throwing check of a conversion result.
#include "TypedDataWrapper/ConversionUtilities.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionResult.h"

namespace Ovrin
{
namespace Support
{
// Check is called with throwing switched on, so an error leaves as an exception and a normal
// return means that at most a warning was posted. That is why its bool is dropped.
void ConversionUtilities::CheckConversionResultUnsafe(IWarningListener* in_warningListener,
                                                      const ConversionResult* in_conversionResult, short in_column,
                                                      long in_row)
{
    OVRIN_ASSERT(in_warningListener);
    // Converters such as Fit report full success as a null pointer, so a caller must handle null
    // before coming here.
    OVRIN_ASSERT(in_conversionResult);
    in_conversionResult->Check(*in_warningListener, in_column, in_row, true);
}
} // namespace Support
} // namespace Ovrin
