// CharToBitCvt: the reader of BIT text.
#include "TypedDataWrapper/Conversions/CharToBitCvt.h"

#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"

namespace Ovrin
{
namespace Support
{
// Reads text as a BIT value through the shared character conversion, with a local listener turning
// what it posts into the returned result.
ConversionResult* StringToBit(const char* in_strValue, unsigned long in_length, unsigned char& out_bit)
{
    // A null pointer passes only with length 0, as empty text.
    OVRIN_ASSERT(in_strValue || 0 == in_length);
    SingleRowConversionListener listener;
    StringTypesConversion::ConvertCharToBit(in_strValue, static_cast<std::int64_t>(in_length), out_bit, listener, true);
    return listener.TakeResult();
}
} // namespace Support
} // namespace Ovrin
