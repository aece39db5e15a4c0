// CharToApproxNumCvt: the reader of floating-point text.
#include "TypedDataWrapper/Conversions/CharToApproxNumCvt.h"

#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"

namespace Ovrin
{
namespace Support
{
// Reads text as a float or double by running the shared character conversion against a local
// listener, then hands whatever that listener collected to the caller, who owns it.
template <typename T>
ConversionResult* StringToApproxNum(const char* in_strValue, unsigned long in_length, T* out_value)
{
    OVRIN_ASSERT(in_strValue || 0 == in_length);
    SingleRowConversionListener listener;
    // The size and the double flag both follow from T, so they cannot disagree with the type
    // behind out_value.
    StringTypesConversion::ConvertCharToApproxNum(in_strValue, static_cast<std::int64_t>(in_length), out_value,
                                                  sizeof(T), listener, std::is_same_v<T, double>, true);
    return listener.TakeResult();
}

// The header declares these two extern, so the template body is compiled only here.
template ConversionResult* StringToApproxNum<float>(const char*, unsigned long, float*);
template ConversionResult* StringToApproxNum<double>(const char*, unsigned long, double*);
} // namespace Support
} // namespace Ovrin
