// NumToBitCvt: the bit of an exact number.
#include "TypedDataWrapper/Conversions/NumToBitCvt.h"

#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"

namespace Ovrin
{
namespace Support
{
ConversionResult* NumToBitHelper(const TDWExactNumericType& in_value, short, unsigned char& out_bit)
{
    SingleRowConversionListener listener;
    NumericTypesConversion::ConvertNumToBit(in_value, out_bit, listener, true);
    return listener.TakeResult();
}
} // namespace Support
} // namespace Ovrin
