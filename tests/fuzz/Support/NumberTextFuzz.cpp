// Fuzz target: any bytes as decimal text through the number parsers. The validating parsers may refuse with an
// ErrorException, and their cores must name a reason exactly then; every integer they accept must format back to text
// that parses to the same value, the unsafe parser must agree with them on signed digit strings, and the whole-text
// double parse must agree with ovrin_strtod about the value of text it accepts. A double read is written again by
// modp_dtoa3: within half a unit of its last digit at 7, 15 and 17 digits, and as the same double where the 17-digit
// text carries 17 significant digits.
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/PlatformAbstraction/modp_dtoa.h"
#include "Support/PlatformAbstraction/ovrin_strtod.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

using Ovrin::ovrin_strtod;
using Ovrin::Support::ErrorException;
using Ovrin::Support::NumberConverter;

namespace
{
template <typename T> std::optional<T> Validating(const char* in_text, std::size_t in_length, bool in_strict)
{
    try
    {
        return NumberConverter::StringToInteger<T>(in_text, in_length, in_strict);
    }
    catch (const ErrorException&)
    {
        return std::nullopt;
    }
}

/// An optional sign followed by 1 to 25 decimal digits: the only shape the unsafe parser is meant for.
bool IsSignedDigits(const char* in_text, std::size_t in_length)
{
    std::size_t i = (in_length > 0 && ('-' == in_text[0] || '+' == in_text[0])) ? 1 : 0;
    if (i == in_length || in_length - i > 25)
        return false;
    for (; i < in_length; ++i)
        if (in_text[i] < '0' || in_text[i] > '9')
            return false;
    return true;
}

template <typename T> void CheckInteger(const char* in_text, std::size_t in_length)
{
    for (bool strict : {false, true})
    {
        const std::optional<T> value = Validating<T>(in_text, in_length, strict);
        T core = 0;
        const bool parsed =
            Ovrin::Support::NumberParse::PARSED == NumberConverter::TryFromString<T>(in_text, in_length, strict, core);
        if (parsed != value.has_value() || (parsed && core != *value))
            std::abort();
        if (!value)
            continue;
        char buffer[32];
        const char* first =
            NumberConverter::Int_And_Float_Impl<T>::ConvertToString(*value, sizeof(buffer), buffer, false);
        const std::size_t length = static_cast<std::size_t>(buffer + sizeof(buffer) - first);
        if (Validating<T>(first, length, true) != value)
            std::abort();
        if (strict && IsSignedDigits(in_text, in_length))
        {
            std::optional<T> unsafe;
            try
            {
                unsafe = NumberConverter::Integer_Only_Impl<T>::ConvertStringToIntegerTypeUnsafe(in_text, in_length);
            }
            catch (const ErrorException&)
            {
            }
            if (unsafe != value)
                std::abort();
        }
    }
}
/// modp_dtoa3's text of the value at each digit count in use read back: within half a unit of the last digit the
/// text can hold (the last place of the fixed form, or the last significant digit of "%.*g"), and exact at 17 digits
/// where the text holds 17 significant digits.
void CheckFormatted(double in_value)
{
    const double magnitude = std::fabs(in_value);
    for (const int precision : {7, 15, 17})
    {
        char text[32];
        const int length = modp_dtoa3(in_value, text, static_cast<unsigned short>(precision));
        if (length <= 0 || length > 24)
            std::abort();
        const double back = ovrin_strtod(text, text + length, nullptr);
        const bool fixed = magnitude <= 2147483647.0 && magnitude >= std::pow(10.0, -precision);
        int lastPlace = 0; // the power of ten of the last digit
        if (fixed)
        {
            const long long whole = static_cast<long long>(magnitude);
            const int wholeDigits = 0 == whole ? 0 : static_cast<int>(std::to_string(whole).size());
            lastPlace = -std::max(0, precision - wholeDigits);
        }
        else
        {
            const char* exponent = std::strchr(text, 'e');
            const char* digits = text + ('-' == text[0] ? 1 : 0);
            const int leading = exponent ? std::atoi(exponent + 1) : static_cast<int>(std::strcspn(digits, ".")) - 1;
            lastPlace = leading + 1 - precision;
        }
        if (!std::isfinite(back))
        {
            if (magnitude < 1.79e308) // only the largest doubles round up past the range
                std::abort();
            continue;
        }
        // One ulp of slack for the decimal read back (a subnormal's is larger than its 2^-52), and a little for the
        // power of ten.
        const double halfUnit = 0.5 * std::pow(10.0, lastPlace) * (1 + 1e-9);
        if (std::fabs(back - in_value) > halfUnit + (std::nextafter(magnitude, HUGE_VAL) - magnitude))
            std::abort();
        if (17 == precision && (!fixed || magnitude >= 0.1) && back != in_value)
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 256)
        return 0;
    const char* text = reinterpret_cast<const char*>(data);
    CheckInteger<short>(text, size);
    CheckInteger<int>(text, size);
    CheckInteger<long long>(text, size);
    CheckInteger<unsigned int>(text, size);
    CheckInteger<unsigned long long>(text, size);

    bool failed = false;
    const double whole =
        NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(text, size, false, &failed);
    if (!failed && !std::isnan(whole))
    {
        const char* end = nullptr;
        const double prefix = ovrin_strtod(text, text + size, &end);
        if (std::memcmp(&prefix, &whole, sizeof(double)) != 0 && !std::isnan(prefix))
            std::abort();
        if (std::isfinite(whole) && 0.0 != whole)
            CheckFormatted(whole);
    }
    return 0;
}
