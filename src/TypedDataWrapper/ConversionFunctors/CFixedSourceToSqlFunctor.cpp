// The checks of the C BINARY and C BIT parameter sources that are not inline.
#include "TypedDataWrapper/ConversionFunctors/CBinaryToSqlFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/CBitToSqlFunctor.h"

#include "Support/Exceptions/SupportException.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"

namespace Ovrin
{
namespace Support
{
bool Impl::CheckExactNumericImage(const void* in_image, IConversionListener& in_listener)
{
    try
    {
        TDWExactNumericType::Validate(nullptr, in_image, sizeof(TDWExactNumericType));
        return true;
    }
    catch (const SupportException&)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return false;
    }
}

int Impl::ReadApplicationBit(const void* in_source, IConversionListener& in_listener)
{
    const unsigned char bit = *static_cast<const unsigned char*>(in_source);
    if (bit > 1)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE));
        return -1;
    }
    return bit;
}
} // namespace Support
} // namespace Ovrin
