// FloatConverter: the parse policy of the driver's REAL, FLOAT and DOUBLE bulk cells.
#pragma once

#include "PostgreSQLODBC/DataEngine/CustomDataTypes/VUDCharDoubleType.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/NumberConverter.h"

#include <cstddef>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// Whether a number's text was read (the integer and floating policies).
enum class VUDNumberParse : unsigned char
{
    PARSED,
    REFUSED
};

/// The error SQLGetData raises for a floating text that is no number: "StrToNumConvFailed" with the text.
Support::ErrorException RefuseFloatText(const char* in_text, std::size_t in_length);

/// T is float or double. The server's floating text as SQLGetData reads it (DSCharRealType, VUDCharDoubleType): the
/// special words (any prefix of three or more of "infinity", "nan", "-infinity", in any case), blanks and one '+'
/// skipped, then the number read to the nearest double; a number beyond the double range is an infinity or a zero of
/// its sign. A float is the double narrowed to the nearest float. Any other text is refused: the row's error.
template <typename T> struct FloatConverter
{
    typedef VUDNumberParse Outcome;
    static constexpr Outcome PARSED = VUDNumberParse::PARSED;

    static Outcome Parse(const char* in_text, std::size_t in_length, T& out_value)
    {
        bool failed = false;
        out_value = static_cast<T>(Support::NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(
            in_text, in_length, false, &failed));
        return failed ? VUDNumberParse::REFUSED : PARSED;
    }

    static Support::ErrorException Refusal(Outcome, const char* in_text, std::size_t in_length)
    {
        return RefuseFloatText(in_text, in_length);
    }
};

/// A double reads the service's text of the largest double (and of its negative) as SQLGetData does, not as infinity.
template <> struct FloatConverter<double>
{
    typedef VUDNumberParse Outcome;
    static constexpr Outcome PARSED = VUDNumberParse::PARSED;

    static Outcome Parse(const char* in_text, std::size_t in_length, double& out_value)
    {
        bool failed = false;
        out_value = ReadServiceDouble(in_text, in_length, false, &failed);
        return failed ? VUDNumberParse::REFUSED : PARSED;
    }

    static Support::ErrorException Refusal(Outcome, const char* in_text, std::size_t in_length)
    {
        return RefuseFloatText(in_text, in_length);
    }
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
