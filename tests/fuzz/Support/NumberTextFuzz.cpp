// Fuzz target: any bytes as decimal text through the number parsers. The validating parsers may refuse with an
// ErrorException; every integer they accept must format back to text that parses to the same value, the unsafe
// parser must agree with them on signed digit strings, and the whole-text double parse must agree with
// ovrin_strtod about the value of text it accepts.
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/PlatformAbstraction/ovrin_strtod.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

using Ovrin::Support::ErrorException;
using Ovrin::Support::NumberConverter;
using Ovrin::ovrin_strtod;

namespace
{
template <typename T>
std::optional<T> Validating(const char* in_text, std::size_t in_length, bool in_strict)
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

template <typename T>
void CheckInteger(const char* in_text, std::size_t in_length)
{
    for (bool strict : {false, true})
    {
        const std::optional<T> value = Validating<T>(in_text, in_length, strict);
        if (!value)
            continue;
        char buffer[32];
        const char* first = NumberConverter::Int_And_Float_Impl<T>::ConvertToString(*value, sizeof(buffer), buffer,
                                                                                    false);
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
    }
    return 0;
}
