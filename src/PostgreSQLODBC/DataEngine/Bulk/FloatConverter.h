// FloatConverter: the parse policy of the driver's REAL, FLOAT and DOUBLE bulk cells.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDoubleType.h"
#include "Support/PlatformAbstraction/NumberConverter.h"

#include <cstddef>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// T is float or double. The server's floating text: the special words (any prefix of three or more of "infinity",
/// "nan", "-infinity", in any case), blanks and one '+' skipped, then the number read to the nearest double; a number
/// beyond the double range is an infinity or a zero of its sign; any other text gives 0 without a diagnostic. A float
/// is the double narrowed to the nearest float.
template <typename T> struct FloatConverter
{
    static void Parse(const char* in_text, std::size_t in_length, T& out_value)
    {
        out_value = static_cast<T>(
            Support::NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType(in_text, in_length, false));
    }
};

/// A double reads the service's text of the largest double (and of its negative) as SQLGetData does, not as infinity.
template <> struct FloatConverter<double>
{
    static void Parse(const char* in_text, std::size_t in_length, double& out_value)
    {
        out_value = ReadServiceDouble(in_text, in_length, false);
    }
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
