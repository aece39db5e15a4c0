// IntegerConverter: the parse policy of the driver's integer bulk cells.
#pragma once

#include "PostgreSQLODBC/DataEngine/Bulk/FloatConverter.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/NumberConverter.h"

#include <cstddef>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// T is one of signed char to unsigned long long. The server's integer text as SQLGetData reads it (DSCharIntType):
/// an optional sign, then every byte is taken as a digit (an empty text, "+" and, for a signed T, "-" give 0). A value
/// outside T is refused, the row's error: NumberConversionOutOfRangeException "StrToNumConvFailedOverflow" or
/// "StrToNumConvFailedUnderflow", and for any '-' before an unsigned T "StrToNumConvFailedUnsigned" ("-0" too), each
/// with the whole text as its parameter.
template <typename T> struct IntegerConverter
{
    typedef VUDNumberParse Outcome;
    static constexpr Outcome PARSED = VUDNumberParse::PARSED;

    static Outcome Parse(const char* in_text, std::size_t in_length, T& out_value)
    {
        // The read raises only for a text that is no value of T, which the server never sends: the error is caught
        // (and built again by Refusal) only then.
        try
        {
            out_value =
                Support::NumberConverter::Integer_Only_Impl<T>::ConvertStringToIntegerTypeUnsafe(in_text, in_length);
            return PARSED;
        }
        catch (const Support::ErrorException&)
        {
            return VUDNumberParse::REFUSED;
        }
    }

    static Support::ErrorException Refusal(Outcome, const char* in_text, std::size_t in_length)
    {
        try
        {
            (void)Support::NumberConverter::Integer_Only_Impl<T>::ConvertStringToIntegerTypeUnsafe(in_text, in_length);
        }
        catch (const Support::ErrorException& e)
        {
            return e;
        }
        return Support::ErrorException(Support::DIAG_GENERAL_ERROR, Support::SUPPORT_ERROR, Support::ovrin_wstring());
    }
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
