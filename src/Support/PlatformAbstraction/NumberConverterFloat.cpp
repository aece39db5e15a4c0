// NumberConverter: floating-point text in caller buffers and parsing of the whole text as a number.
#include "Support/PlatformAbstraction/NumberConverter.h"

#include "Support/ComponentId.h"
#include "Support/Exceptions/NumberConversionInvalidDataException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/Internal/DecimalTextParse.h"
#include "Support/PlatformAbstraction/modp_dtoa.h"
#include "Support/SpecialValueStrings.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>

namespace Ovrin
{
namespace Support
{
namespace FloatTextDetail
{
/// The smallest buffer the formatter accepts: modp_dtoa3 writes at most 24 characters and a NUL.
constexpr std::size_t MIN_BUFFER_LENGTH = 25;

std::size_t CopySpecial(const std::string& in_text, char* out_buffer)
{
    std::memcpy(out_buffer, in_text.c_str(), in_text.size() + 1);
    return in_text.size();
}

/// What both formatters do first: a buffer below the minimum raises "NumToStrConvFailed"; NaN and the infinities are
/// written as their words, whose length is returned. Empty for every other value.
template <typename T> std::optional<std::size_t> WriteSpecial(T in_value, char* out_buffer, std::size_t in_bufferLen)
{
    OVRIN_ASSERT(out_buffer);
    if (in_bufferLen < MIN_BUFFER_LENGTH)
    {
        OVRIN_TRACE(1, "in_bufferLen=%zu", in_bufferLen);
        OVRIN_THROW(NumberConversionInvalidDataException(Msg::Support::NumToStrConvFailed));
    }
    if (NumberConverter::IsNan(in_value))
        return CopySpecial(NAN_STR, out_buffer);
    if (in_value == std::numeric_limits<T>::infinity())
        return CopySpecial(POS_INF_STR, out_buffer);
    if (in_value == -std::numeric_limits<T>::infinity())
        return CopySpecial(NEG_INF_STR, out_buffer);
    return std::nullopt;
}

template <typename T>
std::size_t DoubleToCharArrayHelper(T in_value, char* out_buffer, std::size_t in_bufferLen, unsigned short in_precision)
{
    if (const std::optional<std::size_t> special = WriteSpecial(in_value, out_buffer, in_bufferLen))
        return *special;

    const int numCharacters = modp_dtoa3(static_cast<double>(in_value), out_buffer, in_precision);
    OVRIN_ASSERT(numCharacters >= 0 && numCharacters <= 25);
    std::size_t length = static_cast<std::size_t>(numCharacters);
    // Exponents get at least three digits: "1e+20" becomes "1e+020".
    if (length >= 5 && 'e' == out_buffer[length - 4])
    {
        std::memmove(out_buffer + length - 1, out_buffer + length - 2, 3); // the two digits and the NUL
        out_buffer[length - 2] = '0';
        ++length;
    }
    return length;
}

/// The shortest digits that read back as the value (std::to_chars' shortest form, which never consults the process
/// locale), laid out as "%.*g" with in_layoutDigits lays out digits: plain for a decimal exponent from -4 to below
/// in_layoutDigits, else one digit, the point and the rest, and an exponent of at least three digits. A negative
/// zero keeps its sign ("-0").
template <typename T>
std::size_t RoundTripText(T in_value, char* out_buffer, std::size_t in_bufferLen, int in_layoutDigits)
{
    if (const std::optional<std::size_t> special = WriteSpecial(in_value, out_buffer, in_bufferLen))
        return *special;

    // "-d.ddde-XXX" at most: 17 digits for a double, 9 for a float.
    char scientific[32];
    const std::to_chars_result shortest =
        std::to_chars(scientific, scientific + sizeof scientific, in_value, std::chars_format::scientific);
    OVRIN_ASSERT(shortest.ec == std::errc());
    const char* end = shortest.ptr;
    const char* pos = scientific;
    char* out = out_buffer;
    if ('-' == *pos)
        *out++ = *pos++;
    char digits[20];
    int count = 0;
    for (; 'e' != *pos; ++pos)
    {
        if ('.' != *pos)
            digits[count++] = *pos;
    }
    int exponent = 0;
    std::from_chars(pos + 2, end, exponent); // after "e" and the sign to_chars always writes
    if ('-' == pos[1])
        exponent = -exponent;

    if (exponent < -4 || exponent >= in_layoutDigits)
    {
        *out++ = digits[0];
        if (count > 1)
        {
            *out++ = '.';
            std::memcpy(out, digits + 1, static_cast<std::size_t>(count - 1));
            out += count - 1;
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        *out++ = static_cast<char>('0' + magnitude / 100);
        *out++ = static_cast<char>('0' + magnitude / 10 % 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    }
    else if (exponent < 0)
    {
        *out++ = '0';
        *out++ = '.';
        for (int i = exponent + 1; i < 0; ++i)
            *out++ = '0';
        std::memcpy(out, digits, static_cast<std::size_t>(count));
        out += count;
    }
    else
    {
        // exponent + 1 whole digits, the missing ones zeros; the rest after the point.
        for (int i = 0; i <= exponent; ++i)
            *out++ = i < count ? digits[i] : '0';
        if (count > exponent + 1)
        {
            *out++ = '.';
            std::memcpy(out, digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
            out += count - exponent - 1;
        }
    }
    *out = '\0';
    const std::size_t length = static_cast<std::size_t>(out - out_buffer);
    OVRIN_ASSERT(length < MIN_BUFFER_LENGTH);
    return length;
}

/// Case-insensitive ASCII comparison of the first in_length bytes, stopping at a NUL in either text.
bool EqualsIgnoringCase(const char* in_text, const char* in_word, std::size_t in_length)
{
    for (std::size_t i = 0; i < in_length; ++i)
    {
        char a = in_text[i];
        char b = in_word[i];
        if (a >= 'A' && a <= 'Z')
            a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<char>(b - 'A' + 'a');
        if (a != b)
            return false;
        if ('\0' == a)
            return true;
    }
    return true;
}

bool StartsLikeWord(char in_char)
{
    return 'n' == in_char || 'N' == in_char || 'i' == in_char || 'I' == in_char;
}

/// Whether the text may be one of the special words: 3 to 9 bytes starting like one (after a "-").
inline bool MayBeSpecialWord(const char* in_source, std::size_t in_length)
{
    return in_length - 3 <= 6 && StartsLikeWord('-' == in_source[0] ? in_source[1] : in_source[0]);
}

/// The special words: true with the value when the text (which MayBeSpecialWord) is one of them.
[[gnu::noinline]] bool ParseSpecialWord(const char* in_source, std::size_t in_length, double& out_value)
{
    if (EqualsIgnoringCase(in_source, POS_INF_STR.c_str(), in_length))
    {
        out_value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (3 == in_length && EqualsIgnoringCase(in_source, NAN_STR.c_str(), in_length))
    {
        out_value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (in_length >= 4 && EqualsIgnoringCase(in_source, NEG_INF_STR.c_str(), in_length))
    {
        out_value = -std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

/// A text that is not wholly a number: traced, then raised (strict) or reported through out_failed with 0.0.
[[gnu::noinline, gnu::cold]] double ConversionFailed(const char* in_source, std::size_t in_length, bool in_strict,
                                                     bool* out_failed)
{
    const int length = OVRIN_NUMBER_CAST_THROW(int, static_cast<unsigned long>(in_length));
    OVRIN_TRACE(1, "Failed to convert \"%.*s\"", length, in_source);
    if (in_strict)
    {
        OVRIN_THROW(NumberConversionInvalidDataException(
            QEL_LOCALIZABLE_DIAG1(SUPPORT_ERROR, Msg::Support::StrToNumConvFailed,
                                  ovrin_wstring(in_source, length, ovrin_wstring::s_appCharEncoding))));
    }
    if (out_failed)
        *out_failed = true;
    return 0.0;
}

/// Every text but a plain decimal: the special words, then ovrin_strtod's parse (errno left as it leaves it).
[[gnu::noinline]] double ConvertOtherText(const char* in_source, std::size_t in_length, bool in_strict,
                                          bool* out_failed)
{
    double value = 0.0;
    if (MayBeSpecialWord(in_source, in_length) && ParseSpecialWord(in_source, in_length, value))
        return value;
    const Internal::DecimalTextParse parsed = Internal::ParseDecimalText(in_source, in_source + in_length, true);
    errno = parsed.error;
    if ((0 == parsed.error || ERANGE == parsed.error) && parsed.end == in_source + in_length)
        return parsed.value;
    return ConversionFailed(in_source, in_length, in_strict, out_failed);
}

double ConvertStringToDoubleImpl(const char* in_source, std::size_t in_length, bool in_strict, bool* out_failed)
{
    OVRIN_ASSERT(in_source);
    if (out_failed)
        *out_failed = false;
    double value;
    if (Internal::TryParsePlainDecimal(in_source, in_source + in_length, value))
    {
        errno = 0; // as ovrin_strtod leaves it: a plain decimal is never out of range
        return value;
    }
    return ConvertOtherText(in_source, in_length, in_strict, out_failed);
}
/// Whether a finite double lies exactly halfway between two neighbouring floats (or beyond the largest one, halfway
/// to the next power of two): its binary digits end one place below a float's last at its magnitude.
bool IsSingleMidpoint(double in_value)
{
    if (0.0 == in_value || !std::isfinite(in_value))
        return false;
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(in_value), &exponent); // in [0.5, 1)
    // A float has 24 significant bits from 2^-125 on, fewer below (its last place is 2^-149).
    const int bits = exponent >= -125 ? 24 : exponent + 149;
    const double scaled = std::ldexp(fraction, bits + 1);
    return scaled == std::floor(scaled) && 1.0 == std::fmod(scaled, 2.0);
}

/// The nearest float of a text the double parser read: blanks and one "+" skipped as that parser skips them.
[[gnu::noinline, gnu::cold]] float ReadNearestSingle(const char* in_source, std::size_t in_length)
{
    const char* p = in_source;
    const char* const end = in_source + in_length;
    while (p != end && Internal::IsStrtodSpace(*p))
        ++p;
    if (p != end && '+' == *p)
        ++p;
    float value = 0.0f;
    fast_float::from_chars_advanced(p, end, value, fast_float::parse_options(fast_float::chars_format::general, '.'));
    return value;
}
} // namespace FloatTextDetail
using namespace FloatTextDetail;

bool NumberConverter::IsNan(double in_value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &in_value, sizeof(bits));
    return (bits & 0x7FF0000000000000ULL) == 0x7FF0000000000000ULL && (bits & 0x000FFFFFFFFFFFFFULL) != 0;
}

bool NumberConverter::IsNan(float in_value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &in_value, sizeof(bits));
    return (bits & 0x7F800000U) == 0x7F800000U && (bits & 0x007FFFFFU) != 0;
}

std::size_t NumberConverter::ConvertDouble32ToCharArray(float in_value, char* out_buffer, std::size_t in_bufferLen)
{
    return DoubleToCharArrayHelper(in_value, out_buffer, in_bufferLen, 9);
}

std::size_t NumberConverter::ConvertDouble64ToCharArray(double in_value, char* out_buffer, std::size_t in_bufferLen)
{
    return DoubleToCharArrayHelper(in_value, out_buffer, in_bufferLen, 17);
}

std::size_t NumberConverter::ConvertDouble32ToRoundTripCharArray(float in_value, char* out_buffer,
                                                                 std::size_t in_bufferLen)
{
    return RoundTripText(in_value, out_buffer, in_bufferLen, 9);
}

std::size_t NumberConverter::ConvertDouble64ToRoundTripCharArray(double in_value, char* out_buffer,
                                                                 std::size_t in_bufferLen)
{
    return RoundTripText(in_value, out_buffer, in_bufferLen, 17);
}

template <>
float NumberConverter::Float_only_Impl<float>::ConvertStringToFloatingPoint(const char* in_source,
                                                                            std::size_t in_length, bool in_strict,
                                                                            bool* out_failed)
{
    return static_cast<float>(ConvertStringToDoubleImpl(in_source, in_length, in_strict, out_failed));
}

float NumberConverter::ConvertStringToNearestSingle(const char* in_source, std::size_t in_length, bool* out_failed)
{
    bool failed = false;
    const double value = ConvertStringToDoubleImpl(in_source, in_length, false, &failed);
    if (out_failed)
        *out_failed = failed;
    if (failed)
        return 0.0f;
    // A double that is a midpoint between two floats may stand for a text a little off it: narrowing it would take
    // the even neighbour where the text has a nearer one.
    return IsSingleMidpoint(value) ? ReadNearestSingle(in_source, in_length) : static_cast<float>(value);
}

template <>
double NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(const char* in_source,
                                                                              std::size_t in_length, bool in_strict,
                                                                              bool* out_failed)
{
    return ConvertStringToDoubleImpl(in_source, in_length, in_strict, out_failed);
}

template <>
double NumberConverter::Int_And_Float_Impl<double>::ConvertStringToType(const char* in_strValue,
                                                                        std::size_t in_length, bool in_strict)
{
    return ConvertStringToDoubleImpl(in_strValue, in_length, in_strict, nullptr);
}
} // namespace Support
} // namespace Ovrin
