// PrimitiveTypesConversion: the decimal text and the NUMERIC structure of the eight integer value types.
#include "TypedDataWrapper/ConversionFunctors/PrimitiveTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace
{
/// Characters of the longest text (the 64-bit minimum and maximum take 20).
constexpr int INTEGER_TEXT_CAPACITY = 21;

/// The magnitude of a value as an unsigned number of its width (the minimum included).
template <typename T> std::make_unsigned_t<T> Magnitude(T in_value)
{
    typedef std::make_unsigned_t<T> Unsigned;
    return in_value < 0 ? static_cast<Unsigned>(0 - static_cast<Unsigned>(in_value)) : static_cast<Unsigned>(in_value);
}

/// The text of the value at out_text (no terminator); returns its length.
template <typename T> int WriteIntegerText(T in_value, char* out_text)
{
    char* out = out_text;
    if (in_value < 0)
        *out++ = '-';
    char* digits = out;
    auto magnitude = Magnitude(in_value);
    do
    {
        *out++ = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    std::reverse(digits, out);
    return static_cast<int>(out - out_text);
}
/// The exact value of an integer: the 64-bit value types (long long) as the fixed-width types of the constructors.
template <typename T> TDWExactNumericType ExactOf(T in_value)
{
    if constexpr (8 == sizeof(T))
        return TDWExactNumericType(
            static_cast<std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>>(in_value));
    else
        return TDWExactNumericType(in_value);
}
} // namespace

template <typename T>
void PrimitiveTypesConversion::ConvertIntToChar(T in_value, char* out_target, long& io_length,
                                                IConversionListener& in_listener)
{
    char text[INTEGER_TEXT_CAPACITY];
    const int length = WriteIntegerText(in_value, text);
    const long capacity = std::max<long>(io_length, 0);
    io_length = length;
    if (!out_target)
        return;
    // The whole text and its terminator, or nothing: an integer's digits are never cut.
    if (capacity <= length)
        return FunctorResults::PostInvalidNumericOutOfRange(in_listener);
    std::memcpy(out_target, text, static_cast<std::size_t>(length));
    out_target[length] = '\0';
}

template <typename T>
void PrimitiveTypesConversion::ConvertIntToWChar(T in_value, unsigned int, void* out_target, long& io_length,
                                                 EncodingType in_encoding, IConversionListener& in_listener)
{
    char text[INTEGER_TEXT_CAPACITY];
    const int length = WriteIntegerText(in_value, text);
    const long capacity = std::clamp<long>(io_length, 0, INT_MAX);
    const long unit = CharacterCodeUnitWidth(in_encoding);
    io_length = static_cast<long>(length) * unit;
    if (!out_target)
        return;
    // The whole text and a zero unit, or nothing.
    if (capacity < (length + 1) * unit)
        return FunctorResults::PostInvalidNumericOutOfRange(in_listener);
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    if (!platform->GetWStringConverter()->ConvertFromASCIIString(text, length, out_target, static_cast<int>(capacity),
                                                                 in_encoding, true))
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
}

template <typename T>
void PrimitiveTypesConversion::ConvertIntToNumeric(T in_value, tagSQL_NUMERIC_STRUCT* out_target,
                                                   std::int16_t in_precision, std::int16_t in_scale,
                                                   IConversionListener& in_listener)
{
    const TDWExactNumericType value = ExactOf(in_value);
    NumericTypesConversion::ConvertToNumericStruct(value, out_target, in_precision, in_scale, in_value < 0,
                                                   in_listener);
}

// The value types of the eight integer SQL types.
#define OVRIN_INSTANTIATE_INTEGER_CONVERSIONS(T)                                                                       \
    template void PrimitiveTypesConversion::ConvertIntToChar<T>(T, char*, long&, IConversionListener&);                \
    template void PrimitiveTypesConversion::ConvertIntToWChar<T>(T, unsigned int, void*, long&, EncodingType,          \
                                                                 IConversionListener&);                                \
    template void PrimitiveTypesConversion::ConvertIntToNumeric<T>(T, tagSQL_NUMERIC_STRUCT*, std::int16_t,            \
                                                                   std::int16_t, IConversionListener&);
OVRIN_INSTANTIATE_INTEGER_CONVERSIONS(signed char)
OVRIN_INSTANTIATE_INTEGER_CONVERSIONS(unsigned char)
OVRIN_INSTANTIATE_INTEGER_CONVERSIONS(short)
OVRIN_INSTANTIATE_INTEGER_CONVERSIONS(unsigned short)
OVRIN_INSTANTIATE_INTEGER_CONVERSIONS(int)
OVRIN_INSTANTIATE_INTEGER_CONVERSIONS(unsigned int)
OVRIN_INSTANTIATE_INTEGER_CONVERSIONS(long long)
OVRIN_INSTANTIATE_INTEGER_CONVERSIONS(unsigned long long)
#undef OVRIN_INSTANTIATE_INTEGER_CONVERSIONS
} // namespace Support
} // namespace Ovrin
