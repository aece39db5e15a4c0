// IntegerConverter: the parse policy of the driver's integer bulk cells.
#pragma once

#include "Support/PlatformAbstraction/NumberConverter.h"

#include <cstddef>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// T is one of signed char to unsigned long long. The server's integer text is trusted: an optional sign, then every
/// byte is taken as a digit (an empty text, "+" and, for a signed T, "-" give 0). A value outside T raises
/// NumberConversionOutOfRangeException "StrToNumConvFailedOverflow" or "StrToNumConvFailedUnderflow", and any '-'
/// before an unsigned T "StrToNumConvFailedUnsigned" ("-0" too), each with the whole text as its parameter.
template <typename T> struct IntegerConverter
{
    static void Parse(const char* in_text, std::size_t in_length, T& out_value)
    {
        out_value =
            Support::NumberConverter::Integer_Only_Impl<T>::ConvertStringToIntegerTypeUnsafe(in_text, in_length);
    }
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
