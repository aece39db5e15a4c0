// TDWExactNumericType: the integer, floating-point, numeric-structure and text forms of exact decimal values.
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_pow.h"

#include <sqltypes.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace
{
/// Digits of a magnitude, "e", a sign and the exponent.
constexpr int SCIENTIFIC_BUFFER_SIZE = 176;

/// 10^0 to 10^22, every one exactly a double.
constexpr double EXACT_POWERS_OF_TEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                          1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

/// The value of a magnitude of at most two words.
std::uint64_t SmallMagnitude(const LargeInteger& in_magnitude)
{
    const std::uint32_t* words = in_magnitude.GetWords();
    const std::uint16_t count = in_magnitude.GetWordCount();
    // The words run from the lowest up, so words {5, 1} give 1 * 2^32 + 5 = 4294967301. The cast
    // has to come before the shift, because shifting a 32-bit word by 32 is undefined. A third
    // word would be dropped silently, so callers test the word count first.
    return (count > 0 ? words[0] : 0) | (count > 1 ? static_cast<std::uint64_t>(words[1]) << 32 : 0);
}
} // namespace

// Callers return early for zero before they get here. A non-zero value is divided for a negative
// exponent, which cannot overflow, or multiplied for a positive one, which can; true can therefore
// come back from the multiplying path alone.
bool TDWExactNumericType::GetIntegralMagnitude(LargeInteger& out_magnitude, bool* out_hasFraction) const
{
    if (out_hasFraction)
        *out_hasFraction = false;
    // 10^19 is the largest power of ten below 2^64, hence the limit of -19. For 12345 with
    // exponent -2, 12345 / 100 gives 123, and 123 * 100 = 12300 differs from 12345, so there is a
    // fraction.
    if (m_exponent < 0 && m_exponent >= -19 && m_magnitude.GetWordCount() <= 2)
    {
        // A magnitude of at most 64 bits and a divisor within 64 bits: one division, exact.
        const std::uint64_t magnitude = SmallMagnitude(m_magnitude);
        const std::uint64_t divisor = Impl::POWERS_OF_TEN[-m_exponent];
        const std::uint64_t integral = magnitude / divisor;
        out_magnitude = LargeInteger(integral);
        if (out_hasFraction)
            *out_hasFraction = integral * divisor != magnitude;
        return false;
    }
    out_magnitude = m_magnitude;
    if (0 == m_exponent)
        return false;
    // Fourteen magnitude words hold 448 bits, less than 10^135, so a non-zero magnitude cannot
    // take a factor above 10^140. The test spares the scaling, and out_magnitude then still holds
    // the unscaled copy.
    if (m_exponent > 0)
        return m_exponent > 140 || out_magnitude.ScaleByPow10(m_exponent);
    if (!out_hasFraction)
    {
        out_magnitude.ScaleByPow10(m_exponent);
        return false;
    }
    // The digits dropped by the division land in fraction; 1200 with exponent -2 leaves zero
    // there, 1234 leaves 34.
    LargeInteger fraction;
    out_magnitude.ScaleByPow10(m_exponent, &fraction);
    *out_hasFraction = !fraction.IsZero();
    return false;
}

template <typename T>
T TDWExactNumericType::GetSigned(T (LargeInteger::*in_getter)(bool, bool&) const, bool& out_overflow,
                                 bool* out_hasFraction) const
{
    out_overflow = false;
    if (out_hasFraction)
        *out_hasFraction = false;
    LargeInteger integral;
    // Zero must leave here: with an exponent above 140 the scaling below would report it as an
    // overflow.
    if (IsZero())
        return 0;
    if (GetIntegralMagnitude(integral, out_hasFraction))
    {
        out_overflow = true;
        return 0;
    }
    // The getter takes the sign beside the unsigned magnitude because a signed range reaches one
    // further below zero: magnitude 128 fits std::int8_t as -128 but not as 128.
    return (integral.*in_getter)(m_sign < 0, out_overflow);
}

template <typename T>
T TDWExactNumericType::GetUnsigned(T (LargeInteger::*in_getter)(bool&) const, bool& out_overflow,
                                   bool* out_hasFraction) const
{
    out_overflow = false;
    if (out_hasFraction)
        *out_hasFraction = false;
    LargeInteger integral;
    if (IsZero())
        return 0;
    // Scaling comes before the sign test because a negative value is judged by its integral part.
    // For -0.5 the result is 0 without overflow, while out_hasFraction, when asked for, becomes
    // true.
    const bool scalingOverflow = GetIntegralMagnitude(integral, out_hasFraction);
    if (m_sign < 0)
    {
        // -0.5 gives 0; a negative value with an integral part does not fit.
        out_overflow = scalingOverflow || !integral.IsZero();
        return 0;
    }
    if (scalingOverflow)
    {
        out_overflow = true;
        return 0;
    }
    return (integral.*in_getter)(out_overflow);
}

// This getter and the seven after it differ in the LargeInteger member they pass; T is deduced
// from that pointer, so the range checked is that of the return type.
std::int8_t TDWExactNumericType::GetInt8(bool& out_overflow) const
{
    return GetSigned(&LargeInteger::GetInt8, out_overflow);
}

std::int16_t TDWExactNumericType::GetInt16(bool& out_overflow) const
{
    return GetSigned(&LargeInteger::GetInt16, out_overflow);
}

std::int32_t TDWExactNumericType::GetInt32(bool& out_overflow) const
{
    return GetSigned(&LargeInteger::GetInt32, out_overflow);
}

std::int64_t TDWExactNumericType::GetInt64(bool& out_overflow) const
{
    return GetSigned(&LargeInteger::GetInt64, out_overflow);
}

std::uint8_t TDWExactNumericType::GetUInt8(bool& out_overflow) const
{
    return GetUnsigned(&LargeInteger::GetUInt8, out_overflow);
}

std::uint16_t TDWExactNumericType::GetUInt16(bool& out_overflow) const
{
    return GetUnsigned(&LargeInteger::GetUInt16, out_overflow);
}

std::uint32_t TDWExactNumericType::GetUInt32(bool& out_overflow) const
{
    return GetUnsigned(&LargeInteger::GetUInt32, out_overflow);
}

std::uint64_t TDWExactNumericType::GetUInt64(bool& out_overflow) const
{
    return GetUnsigned(&LargeInteger::GetUInt64, out_overflow);
}

// The branch is picked at compile time. The last one takes whatever type is not named before it,
// which among the instantiated types is std::uint64_t.
template <typename T> T TDWExactNumericType::GetIntegralPart(bool& out_overflow, bool& out_hasFraction) const
{
    if constexpr (std::is_same_v<T, std::int8_t>)
        return GetSigned(&LargeInteger::GetInt8, out_overflow, &out_hasFraction);
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return GetSigned(&LargeInteger::GetInt16, out_overflow, &out_hasFraction);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return GetSigned(&LargeInteger::GetInt32, out_overflow, &out_hasFraction);
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return GetSigned(&LargeInteger::GetInt64, out_overflow, &out_hasFraction);
    else if constexpr (std::is_same_v<T, std::uint8_t>)
        return GetUnsigned(&LargeInteger::GetUInt8, out_overflow, &out_hasFraction);
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return GetUnsigned(&LargeInteger::GetUInt16, out_overflow, &out_hasFraction);
    else if constexpr (std::is_same_v<T, std::uint32_t>)
        return GetUnsigned(&LargeInteger::GetUInt32, out_overflow, &out_hasFraction);
    else
        return GetUnsigned(&LargeInteger::GetUInt64, out_overflow, &out_hasFraction);
}

// The template body is in this source file, so other files link against these instantiations. A
// further type needs a line here and a branch above.
template std::int8_t TDWExactNumericType::GetIntegralPart<std::int8_t>(bool&, bool&) const;
template std::int16_t TDWExactNumericType::GetIntegralPart<std::int16_t>(bool&, bool&) const;
template std::int32_t TDWExactNumericType::GetIntegralPart<std::int32_t>(bool&, bool&) const;
template std::int64_t TDWExactNumericType::GetIntegralPart<std::int64_t>(bool&, bool&) const;
template std::uint8_t TDWExactNumericType::GetIntegralPart<std::uint8_t>(bool&, bool&) const;
template std::uint16_t TDWExactNumericType::GetIntegralPart<std::uint16_t>(bool&, bool&) const;
template std::uint32_t TDWExactNumericType::GetIntegralPart<std::uint32_t>(bool&, bool&) const;
template std::uint64_t TDWExactNumericType::GetIntegralPart<std::uint64_t>(bool&, bool&) const;

float TDWExactNumericType::GetSingle(bool& out_overflow) const
{
    out_overflow = false;
    std::int16_t binaryExponent = 0;
    // The float is put together from its binary32 fields. For 1.5 the significand is 0xC00000 and
    // the exponent 0; the mask drops the leading bit, which the format implies, and 127 << 23 is
    // added, giving 0x3FC00000.
    const std::uint32_t significand = m_magnitude.GetTop24Bits(m_exponent, binaryExponent);
    // Exponents from -127 to 127 pass and become fields 0 to 254. Field 255 is kept for infinity
    // and NaN, so it must not be built here.
    if (binaryExponent >= 128 || binaryExponent <= -128)
    {
        out_overflow = true;
        return 0.0f;
    }
    std::uint32_t bits = (static_cast<std::uint32_t>(binaryExponent + 127) << 23) | (significand & ((1u << 23) - 1));
    // This has to precede setting the sign bit: a negative value rounded to zero would otherwise
    // read as 0x80000000 and escape the test.
    if (0 == bits && !IsZero())
    {
        out_overflow = true;
        return 0.0f;
    }
    if (m_sign < 0)
        bits |= 1u << 31;
    float result = 0.0f;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

double TDWExactNumericType::GetDouble(bool& out_overflow) const
{
    out_overflow = false;
    // The zero exit also protects the shift below, since countr_zero of 0 is 64 and shifting a
    // 64-bit value by 64 is undefined.
    if (IsZero())
        return 0.0;
    // A magnitude that is itself a double times an exact power of ten up to 10^22: one correctly rounded product or
    // quotient of two exact operands is the nearest double.
    if (m_magnitude.GetWordCount() <= 2 && m_exponent >= -22 && m_exponent <= 22)
    {
        const std::uint64_t magnitude = SmallMagnitude(m_magnitude);
        // Trailing zero bits cost a double nothing but exponent, so just the span between the
        // highest and lowest set bits must fit its 53-bit significand. 2^60 passes with a width of
        // 1, 2^60 + 1 does not and goes through the text.
        if (std::bit_width(magnitude >> std::countr_zero(magnitude)) <= 53)
        {
            const double power = EXACT_POWERS_OF_TEN[m_exponent < 0 ? -m_exponent : m_exponent];
            const double value =
                m_exponent < 0 ? static_cast<double>(magnitude) / power : static_cast<double>(magnitude) * power;
            return m_sign < 0 ? -value : value;
        }
    }
    // The longest text is a sign, 135 digits, "e", a sign, ten exponent digits and the terminator,
    // 149 characters in all.
    char text[SCIENTIFIC_BUFFER_SIZE];
    const std::size_t length = ToCharArrayInScientific(text);
    const double result =
        NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(text, length, false, nullptr);
    if (std::isinf(result))
    {
        out_overflow = true;
        return 0.0;
    }
    return result;
}

std::uint32_t TDWExactNumericType::GetFraction(bool& out_truncated, bool& out_overflow, std::uint16_t in_digits) const
{
    out_truncated = false;
    out_overflow = false;
    if (m_exponent >= 0)
        return 0;
    TDWExactNumericType copy(*this);
    bool failed = false;
    // The copy is brought to exactly in_digits fraction digits, so the remainder below lines up
    // with them. 12.345 with 2 digits becomes 1234, truncated, and leaves 34; 12.5 with 3 digits
    // becomes 12500 and leaves 500. The sign plays no part in the result.
    out_truncated = copy.SetScale(static_cast<std::int16_t>(in_digits), failed);
    if (failed)
    {
        out_overflow = true;
        return 0;
    }
    LargeInteger fraction;
    copy.m_magnitude.ScaleByPow10(-static_cast<int>(in_digits), &fraction);
    bool overflow = false;
    return fraction.GetUInt32(overflow);
}

void TDWExactNumericType::ToSqlNumericStruct(tagSQL_NUMERIC_STRUCT& out_numeric, std::int16_t in_precision,
                                             std::int16_t in_scale, bool& out_overflow, bool& out_truncated) const
{
    const std::int16_t precision = std::clamp<std::int16_t>(in_precision, 0, 127);
    const std::int16_t scale = std::clamp<std::int16_t>(in_scale, -128, 127);
    out_overflow = false;
    out_truncated = false;
    TDWExactNumericType copy(*this);
    // The sum is widened because an extreme 32-bit exponent plus the scale could overflow. A sum
    // of zero means that the value already has the wanted scale.
    if (0 != static_cast<long long>(copy.m_exponent) + scale)
    {
        out_truncated = copy.SetScale(scale, out_overflow);
        if (out_overflow)
            return;
    }
    // Precision is checked after rescaling, since added zeros count: 1.5 at scale 3 is 1500 and
    // needs four digits.
    if (copy.GetPrecision() > precision)
    {
        out_overflow = true;
        return;
    }
    std::uint8_t digitCount = 0;
    // The ODBC array has 16 bytes, so a value can pass a precision above 38 and still not fit
    // here.
    copy.m_magnitude.GetAsSqlStructArr(out_numeric.val, digitCount, out_overflow);
    if (out_overflow)
        return;
    OVRIN_ASSERT(digitCount <= precision);
    // ODBC marks a positive number with 1 and a negative one with 0, unlike m_sign with its 1 and
    // -1.
    out_numeric.sign = 1 == copy.m_sign ? 1 : 0;
    out_numeric.scale = static_cast<SQLSCHAR>(scale);
    out_numeric.precision = static_cast<SQLCHAR>(precision);
    OVRIN_ASSERT(out_numeric.scale == scale);
}

std::size_t TDWExactNumericType::GetCharArraySize(bool) const
{
    // Zero keeps its scale: exponent -2 gives "0.00", five characters with the terminator.
    if (IsZero())
        return m_exponent < 0 ? static_cast<std::size_t>(3 - static_cast<long long>(m_exponent)) : 2;
    // The 4 covers sign, leading zero, point and terminator. The leading zero is counted whatever
    // the flag says, so this is an upper bound, not the exact length.
    return m_magnitude.DigitCount() + static_cast<std::size_t>(std::llabs(m_exponent)) + 4;
}

std::size_t TDWExactNumericType::ToCharArray(std::span<char> out_buffer, bool in_keepLeadingZero) const
{
    OVRIN_ASSERT(out_buffer.data());
    OVRIN_ASSERT(out_buffer.size() >= GetCharArraySize(in_keepLeadingZero));
    char* out = out_buffer.data();
    if (IsZero())
    {
        *out++ = '0';
        if (m_exponent < 0)
        {
            *out++ = '.';
            out = std::fill_n(out, -static_cast<long long>(m_exponent), '0');
        }
        *out = '\0';
        return static_cast<std::size_t>(out - out_buffer.data());
    }
    if (m_sign < 0)
        *out++ = '-';
    if (m_exponent < 0)
    {
        // With at least as many fraction digits as magnitude digits nothing stands before the
        // point: 5 with exponent -2 becomes "0.05" with the flag and ".05" without it, while 123
        // gives "1.23" either way.
        if (in_keepLeadingZero && -static_cast<long long>(m_exponent) >= m_magnitude.DigitCount())
            *out++ = '0';
        out += m_magnitude.ToString(out, -m_exponent);
    }
    else
    {
        out += m_magnitude.ToString(out, 0);
        // A positive exponent turns into trailing zeros, 12 with exponent 3 into "12000", so the
        // terminator has to be set after them.
        out = std::fill_n(out, m_exponent, '0');
        *out = '\0';
    }
    return static_cast<std::size_t>(out - out_buffer.data());
}

char* TDWExactNumericType::ToCharArray(std::size_t& out_length, bool in_keepLeadingZero) const
{
    const std::size_t size = GetCharArraySize(in_keepLeadingZero);
    char* text = new char[size];
    out_length = ToCharArray(std::span<char>(text, size), in_keepLeadingZero);
    return text;
}

std::size_t TDWExactNumericType::ToCharArrayInScientific(char* out_buffer) const
{
    char* out = out_buffer;
    if (IsZero())
    {
        *out++ = '0';
        *out = '\0';
        return 1;
    }
    if (m_sign < 0)
        *out++ = '-';
    out += m_magnitude.ToString(out, 0);
    if (0 != m_exponent)
    {
        *out++ = 'e';
        if (m_exponent < 0)
            *out++ = '-';
        const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(m_exponent));
        // The width follows the bit length of the exponent, not its value. 9 has 4 bits, which can
        // reach 15, so it is padded to "09"; 64 has 7 bits, which can reach 127, and becomes
        // "064".
        const unsigned int width = LargeInteger::GetMaxDigits(static_cast<unsigned int>(std::bit_width(magnitude)));
        std::string digits = std::to_string(magnitude);
        if (digits.size() < width)
            digits.insert(0, width - digits.size(), '0');
        out = std::copy(digits.begin(), digits.end(), out);
    }
    *out = '\0';
    return static_cast<std::size_t>(out - out_buffer);
}

std::string TDWExactNumericType::ToString(bool in_keepLeadingZero) const
{
    std::string text(GetCharArraySize(in_keepLeadingZero), '\0');
    // The first size is the upper bound with terminator; resizing to the returned length cuts both
    // the slack and the terminator from the string.
    text.resize(ToCharArray(std::span<char>(text.data(), text.size()), in_keepLeadingZero));
    return text;
}
} // namespace Support
} // namespace Ovrin
