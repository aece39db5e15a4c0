// The checks of the C BINARY, C BIT and C date-time parameter sources that are not inline.
#include "TypedDataWrapper/ConversionFunctors/CBinaryToSqlFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/CBitToSqlFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/CDateTimeToSqlFunctor.h"

#include "Support/Exceptions/SupportException.h"
#include "Support/ovrin_pow.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"

namespace Ovrin
{
namespace Support
{
// Checks application parameter values before they become SQL values and reports a failed check to
// the listener, so a caller needs no more than the returned verdict. The exact numeric check turns
// the validator's SupportException into a posted result and false, which keeps that exception from
// leaving a conversion.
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
    // Read as unsigned, so the byte 0xFF is 255 and too large, not negative; this leaves -1 free
    // to mean failure.
    const unsigned char bit = *static_cast<const unsigned char*>(in_source);
    if (bit > 1)
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE));
        return -1;
    }
    return bit;
}

void Impl::PostInvalidDatetimeFormat(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_INVALID_DATETIME_FORMAT());
}

void Impl::PostDatetimeFieldOverflow(IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
}

bool Impl::FractionFitsPrecision(std::uint32_t in_fraction, std::int16_t in_precision, IConversionListener& in_listener)
{
    // The fraction counts billionths: precision 3 gives the divisor 10^6, so 123000000 passes and
    // 123400000 posts the overflow.
    if (0 == in_fraction % ovrin_pow10(static_cast<short>(9 - in_precision)))
        return true;
    PostDatetimeFieldOverflow(in_listener);
    return false;
}
} // namespace Support
} // namespace Ovrin
