// TDWExactNumericType: construction, parsing, arithmetic and scaling of exact decimal values.
#include "TypedDataWrapper/TDWExactNumericType.h"

#include "Support/Exceptions/SupportException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <sqltypes.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace
{
constexpr int MAX_SIGNIFICANT_DIGITS = 134;
constexpr std::size_t MAX_FRACTION_CHARACTERS = 32767;
// 17 and 9 significant decimal digits are enough to tell any two doubles or floats apart;
// FromDouble and FromSingle round longer expansions to them.
constexpr int DOUBLE_DIGITS = 17;
constexpr int SINGLE_DIGITS = 9;

// The constructor from the ODBC structure hands its whole val array to Set, with this constant as
// the length.
static_assert(19 == sizeof(SQL_NUMERIC_STRUCT) && 16 == SQL_MAX_NUMERIC_LEN, "the ODBC numeric structure");

bool IsDigit(char in_char)
{
    return in_char >= '0' && in_char <= '9';
}

/// Raises the error of a text that did not parse, with the whole text and "ToString" as its parameters.
[[noreturn]] void ThrowParseError(TDWNumericParse in_reason, const char* in_text, std::size_t in_length)
{
    OVRIN_THROW(TDWExactNumericType::MakeParseError(in_reason, in_text, in_length));
}

[[noreturn]] void ThrowRangeError(const std::string& in_text, const char* in_operation)
{
    OVRIN_THROW(
        SupportException(SupportError(SI_ERR_TDW_NUMERIC_RANGE), QEL_LOCALIZABLE_STRING_VEC2(in_text, in_operation)));
}

[[noreturn]] void ThrowArithmeticError(const std::string& in_text, const char* in_operation)
{
    OVRIN_THROW(SupportException(SupportError(SI_ERR_TDW_NUMERIC_ARITHMETIC),
                                 QEL_LOCALIZABLE_STRING_VEC2(in_text, in_operation)));
}

/// Digits needed by a value with the magnitude's digit count and the exponent.
long long DigitsNeeded(long long in_digits, long long in_exponent)
{
    // Three digits with exponent 2 (12300) need 5. With a negative exponent the fraction may be
    // longer than the digits: 0.005 is one digit with exponent -3 and needs 3, while 1.23 needs
    // max(3, 2) = 3.
    return in_exponent >= 0 ? in_digits + in_exponent : std::max(in_digits, -in_exponent);
}
} // namespace

// The common base of the other constructors apart from the copy constructor. The sign is 1 even
// for zero: the field holds 1 or -1 and never 0, because Compare uses it as a factor.
TDWExactNumericType::TDWExactNumericType() : m_exponent(0), m_sign(1), m_invalid(0), m_unused{} {}

TDWExactNumericType::TDWExactNumericType(std::uint64_t in_magnitude, int in_scale, std::int16_t in_sign)
    : TDWExactNumericType()
{
    m_magnitude = in_magnitude;
    // The value is sign * magnitude * 10^exponent, so a scale is stored negated: magnitude 12345
    // with scale 2 gets exponent -2 and means 123.45. Any negative sign argument becomes -1; 0
    // counts as positive.
    m_exponent = -in_scale;
    m_sign = in_sign < 0 ? -1 : 1;
}

TDWExactNumericType::TDWExactNumericType(std::uint32_t in_magnitude, int in_scale, std::int16_t in_sign)
    : TDWExactNumericType(static_cast<std::uint64_t>(in_magnitude), in_scale, in_sign)
{
}

TDWExactNumericType::TDWExactNumericType(std::uint16_t in_magnitude, int in_scale, std::int16_t in_sign)
    : TDWExactNumericType(static_cast<std::uint64_t>(in_magnitude), in_scale, in_sign)
{
}

TDWExactNumericType::TDWExactNumericType(std::uint8_t in_magnitude, int in_scale, std::int16_t in_sign)
    : TDWExactNumericType(static_cast<std::uint64_t>(in_magnitude), in_scale, in_sign)
{
}

TDWExactNumericType::TDWExactNumericType(std::int16_t in_value, int in_scale) : TDWExactNumericType()
{
    // The negation is done in int, so -32768 becomes 32768 without overflow. SetInteger resets the
    // exponent, which is why the scale is stored after it.
    SetInteger(static_cast<std::uint64_t>(in_value < 0 ? -in_value : in_value), in_value < 0);
    m_exponent = -in_scale;
}

TDWExactNumericType::TDWExactNumericType(std::int8_t in_value, int in_scale)
    : TDWExactNumericType(static_cast<std::int16_t>(in_value), in_scale)
{
}

TDWExactNumericType::TDWExactNumericType(std::int8_t in_value) : TDWExactNumericType()
{
    *this = in_value;
}

TDWExactNumericType::TDWExactNumericType(std::uint8_t in_value) : TDWExactNumericType()
{
    *this = in_value;
}

TDWExactNumericType::TDWExactNumericType(std::int16_t in_value) : TDWExactNumericType()
{
    *this = in_value;
}

TDWExactNumericType::TDWExactNumericType(std::uint16_t in_value) : TDWExactNumericType()
{
    *this = in_value;
}

TDWExactNumericType::TDWExactNumericType(std::int32_t in_value) : TDWExactNumericType()
{
    *this = in_value;
}

TDWExactNumericType::TDWExactNumericType(std::uint32_t in_value) : TDWExactNumericType()
{
    *this = in_value;
}

TDWExactNumericType::TDWExactNumericType(std::int64_t in_value) : TDWExactNumericType()
{
    *this = in_value;
}

TDWExactNumericType::TDWExactNumericType(std::uint64_t in_value) : TDWExactNumericType()
{
    *this = in_value;
}

TDWExactNumericType::TDWExactNumericType(float in_value) : TDWExactNumericType()
{
    FromSingle(in_value);
}

TDWExactNumericType::TDWExactNumericType(double in_value) : TDWExactNumericType()
{
    FromDouble(in_value);
}

TDWExactNumericType::TDWExactNumericType(const tagSQL_NUMERIC_STRUCT& in_numeric, std::int16_t in_scale)
    : TDWExactNumericType()
{
    // ODBC codes the sign as 1 for positive and 0 for negative. The scale comes from the argument;
    // the structure's own precision and scale members are not read.
    Set(in_numeric.val, SQL_MAX_NUMERIC_LEN, 1 == in_numeric.sign, in_scale, true);
}

TDWExactNumericType::TDWExactNumericType(const TDWExactNumericType& in_other)
    : m_exponent(in_other.m_exponent), m_magnitude(in_other.m_magnitude), m_sign(in_other.m_sign),
      m_invalid(0), m_unused{}
{
}

TDWExactNumericType::TDWExactNumericType(const char* in_text, std::size_t in_length, bool in_throwOnError)
    : TDWExactNumericType()
{
    Set(in_text, in_length, in_throwOnError);
}

TDWExactNumericType& TDWExactNumericType::operator=(const TDWExactNumericType& in_other)
{
    m_exponent = in_other.m_exponent;
    m_magnitude = in_other.m_magnitude;
    m_sign = in_other.m_sign;
    m_invalid = in_other.m_invalid;
    return *this;
}

void TDWExactNumericType::SetInteger(std::uint64_t in_magnitude, bool in_negative)
{
    // An earlier exponent and invalid mark are dropped, so an object that is assigned an integer
    // keeps nothing of its previous value.
    m_exponent = 0;
    m_magnitude = in_magnitude;
    m_sign = in_negative ? -1 : 1;
    m_invalid = 0;
}

TDWExactNumericType& TDWExactNumericType::operator=(std::uint8_t in_value)
{
    SetInteger(in_value, false);
    return *this;
}

TDWExactNumericType& TDWExactNumericType::operator=(std::uint16_t in_value)
{
    SetInteger(in_value, false);
    return *this;
}

TDWExactNumericType& TDWExactNumericType::operator=(std::int8_t in_value)
{
    // Widened to 64 bits so that one operator handles the negative values of the signed types.
    return *this = static_cast<std::int64_t>(in_value);
}

TDWExactNumericType& TDWExactNumericType::operator=(std::int16_t in_value)
{
    return *this = static_cast<std::int64_t>(in_value);
}

TDWExactNumericType& TDWExactNumericType::operator=(std::uint32_t in_value)
{
    SetInteger(in_value, false);
    return *this;
}

TDWExactNumericType& TDWExactNumericType::operator=(std::int32_t in_value)
{
    return *this = static_cast<std::int64_t>(in_value);
}

TDWExactNumericType& TDWExactNumericType::operator=(const std::uint64_t& in_value)
{
    SetInteger(in_value, false);
    return *this;
}

TDWExactNumericType& TDWExactNumericType::operator=(const std::int64_t& in_value)
{
    // Negating the smallest value directly would overflow. For -9223372036854775808 the sum
    // in_value + 1 is -9223372036854775807, its negation fits, and the final + 1 is done unsigned,
    // giving 9223372036854775808.
    const std::uint64_t magnitude =
        in_value < 0 ? static_cast<std::uint64_t>(-(in_value + 1)) + 1 : static_cast<std::uint64_t>(in_value);
    SetInteger(magnitude, in_value < 0);
    return *this;
}

TDWExactNumericType& TDWExactNumericType::operator=(const float& in_value)
{
    FromSingle(in_value);
    return *this;
}

TDWExactNumericType& TDWExactNumericType::operator=(const double& in_value)
{
    FromDouble(in_value);
    return *this;
}

void TDWExactNumericType::Set(const unsigned char* in_bytes, std::int16_t in_length, bool in_isPositive,
                              std::int16_t in_scale, bool in_throwOnError)
{
    constexpr int MAX_BYTES = 4 * LargeInteger::WORD_ARRAY_SIZE;
    // The length must stay below the capacity of the word array; a length equal to it is refused
    // too.
    if (in_length < 0 || in_length >= MAX_BYTES)
    {
        if (!in_throwOnError)
        {
            // Only the mark is set; magnitude, exponent and sign keep their earlier values.
            m_invalid = 1;
            return;
        }
        ThrowRangeError(in_length < 0 ? "Negative value length" : "Value length out-of-range", "Set");
    }
    std::uint32_t words[LargeInteger::WORD_ARRAY_SIZE] = {};
    // The first byte is the least significant, and shifting makes this independent of the
    // machine's byte order: the bytes 0x39, 0x30 give 0x3039, which is 12345.
    for (int i = 0; i < in_length; ++i)
        words[i / 4] |= static_cast<std::uint32_t>(in_bytes[i]) << (8 * (i % 4));
    // The word count is rounded up: 5 bytes take 2 words, 0 bytes take none.
    m_magnitude = LargeInteger(words, static_cast<std::uint16_t>((in_length + 3) / 4));
    m_exponent = -in_scale;
    m_sign = in_isPositive ? 1 : -1;
}

void TDWExactNumericType::Set(const char* in_text, std::size_t in_length, bool in_throwOnError)
{
    const TDWNumericParse result = TryFromString(in_text, in_length);
    if (TDWNumericParse::PARSED == result)
        return;
    // Without an exception the caller learns of the failure from the invalid mark alone. The
    // parser has by then reset the exponent and set the sign from the text.
    if (!in_throwOnError)
    {
        m_invalid = 1;
        return;
    }
    ThrowParseError(result, in_text, in_length);
}

SupportException TDWExactNumericType::MakeParseError(TDWNumericParse in_reason, const char* in_text,
                                                     std::size_t in_length)
{
    // Too many digits means a well-formed number that does not fit, hence the range error; the
    // other reasons give the string error.
    const SupportErrorType error =
        TDWNumericParse::TOO_MANY_DIGITS == in_reason ? SI_ERR_TDW_NUMERIC_RANGE : SI_ERR_TDW_NUMERIC_STRING;
    return SupportException(
        SupportError(error),
        std::move(LocalizableStringVecBuilder(2)
                      .AddParameter(in_text, static_cast<int>(std::min<std::size_t>(in_length, INT32_MAX)),
                                    ovrin_wstring::s_appCharEncoding)
                      .AddParameter("ToString"))
            .GetParameters());
}

// Reads sign, leading zeros, mantissa and exponent part in one pass and reports a reason instead
// of throwing. The value becomes the significant digits times a power of ten: "-12.50" gives sign
// -1, digits 1250 and exponent -2. The magnitude is written only when the text is accepted, but
// sign and exponent change before that.
TDWNumericParse TDWExactNumericType::TryFromString(const char* in_text, std::size_t in_length)
{
    constexpr TDWNumericParse NOT_A_NUMBER = TDWNumericParse::NOT_A_NUMBER;
    m_sign = 1;
    m_exponent = 0;
    if (0 == in_length)
        return NOT_A_NUMBER;

    std::size_t position = 0;
    if ('+' == in_text[0] || '-' == in_text[0])
    {
        m_sign = '-' == in_text[0] ? -1 : 1;
        ++position;
    }
    const auto setZero = [this](std::int32_t in_exponent)
    {
        m_magnitude.Clear();
        m_exponent = in_exponent;
        return TDWNumericParse::PARSED;
    };
    // A sign with nothing after it is read as zero, whereas an empty text was refused above.
    if (position == in_length)
        return setZero(0);

    // Leading zeros; zeros alone are zero, and before a non-digit the last zero counts as the digit 0.
    const std::size_t zerosStart = position;
    while (position < in_length && '0' == in_text[position])
        ++position;
    const bool sawZero = position > zerosStart;
    if (position == in_length)
        return setZero(0);
    if ('.' == in_text[position])
    {
        std::size_t after = position + 1;
        while (after < in_length && '0' == in_text[after])
            ++after;
        const std::size_t zerosAfterPoint = after - position - 1;
        // "." and ".5" have no zero on either side of the point and skip this block; the mantissa
        // loop accepts the second and refuses the first for its lack of a digit.
        if (sawZero || zerosAfterPoint > 0)
        {
            // A point among zeros only: zero, unless a non-zero digit follows.
            if (after == in_length)
            {
                if (zerosAfterPoint > MAX_FRACTION_CHARACTERS)
                    return NOT_A_NUMBER;
                // The zeros after the point are kept as the scale: "0.00" is zero with exponent
                // -2.
                return setZero(-static_cast<std::int32_t>(zerosAfterPoint));
            }
            if ('.' == in_text[after])
                return NOT_A_NUMBER;
            if (!IsDigit(in_text[after]))
                return setZero(0);
        }
    }
    else if (sawZero && !IsDigit(in_text[position]))
    {
        // Steps back onto the last zero so that the mantissa loop sees a digit. Without it "0e5"
        // would be refused as having none.
        --position;
    }

    // The mantissa: digits with at most one point.
    char digits[MAX_SIGNIFICANT_DIGITS];
    // Counts on past the array's size while the writes stop there, so that the length check after
    // the loop works with the real number of digits.
    std::size_t digitCount = 0;
    std::size_t significantDigits = 0;
    std::size_t trailingZeros = 0;
    bool sawDigit = false;
    bool sawPoint = false;
    std::size_t fractionCharacters = 0;
    for (; position < in_length; ++position)
    {
        const char c = in_text[position];
        if ('.' == c)
        {
            if (sawPoint)
                return NOT_A_NUMBER;
            sawPoint = true;
            continue;
        }
        if (!IsDigit(c))
            break;
        sawDigit = true;
        // Counted before leading zeros are skipped, because they still shift the value: "0.005"
        // has 3 fraction characters but only the digit 5, so its exponent is -3.
        if (sawPoint)
            ++fractionCharacters;
        if (0 == significantDigits && '0' == c)
            continue; // a zero before the first non-zero digit
        ++significantDigits;
        // Length of the current run of zeros; any other digit restarts it. It is used only when
        // the text has no point.
        trailingZeros = '0' == c ? trailingZeros + 1 : 0;
        if (digitCount < MAX_SIGNIFICANT_DIGITS)
            digits[digitCount] = c;
        ++digitCount;
    }
    if (!sawDigit)
        return NOT_A_NUMBER;

    long long exponent = 0;
    std::size_t kept = significantDigits;
    if (sawPoint)
    {
        if (fractionCharacters > MAX_FRACTION_CHARACTERS)
            return NOT_A_NUMBER;
        // With a point the trailing zeros stay in the digits, which preserves the written scale:
        // "1.50" becomes 150 with exponent -2.
        exponent = -static_cast<long long>(fractionCharacters);
    }
    else
    {
        // Without a point the trailing zeros move into the exponent: "1500" becomes 15 with
        // exponent 2. A 1 followed by 200 zeros therefore needs only one stored digit and passes
        // the limit below.
        kept = significantDigits - trailingZeros;
        exponent = static_cast<long long>(trailingZeros);
    }
    // Also guarantees that the digits handed to FromString all lie inside the array.
    if (kept > MAX_SIGNIFICANT_DIGITS)
    {
        m_invalid = 1;
        return TDWNumericParse::TOO_MANY_DIGITS;
    }

    // The exponent part.
    if (position < in_length)
    {
        if ('e' != in_text[position] && 'E' != in_text[position])
            return NOT_A_NUMBER;
        ++position;
        std::int16_t written = 0;
        if (NumberParse::PARSED !=
            NumberConverter::TryFromString(in_text + position, in_length - position, true, written))
            return NOT_A_NUMBER;
        const bool accepted =
            written > 0 ? written - 32767 <= exponent : (written < 0 ? exponent <= written + 32767 : true);
        if (!accepted)
            return NOT_A_NUMBER;
        // The written exponent is added to the one from the mantissa: "1.5e3" has digits 15 and -1
        // + 3 = 2, which is 1500.
        exponent += written;
    }

    // A mantissa of zeros stored no digits, so there is nothing to convert; the exponent is still
    // kept. Otherwise the digit count must be passed, as the array has no terminator.
    if (0 == kept)
        m_magnitude.Clear();
    else
        m_magnitude.FromString(digits, static_cast<int>(kept));
    m_exponent = static_cast<std::int32_t>(exponent);
    return TDWNumericParse::PARSED;
}

void TDWExactNumericType::FromDouble(double in_value)
{
    m_magnitude.Clear();
    m_exponent = 0;
    m_invalid = 0;
    m_sign = 1;
    // Negative zero compares equal to 0.0 and leaves here too, with sign 1.
    if (0.0 == in_value)
        return;
    // Copying the bytes is the defined way to read the bit pattern; a pointer cast would break the
    // aliasing rules.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof bits);
    m_sign = (bits >> 63) ? -1 : 1;
    const int exponentField = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((static_cast<std::uint64_t>(1) << 52) - 1);
    if (0x7FF == exponentField)
    {
        // Infinity and NaN have no decimal value.
        m_invalid = 1;
        return;
    }
    // Normal numbers have an implicit top bit that is not stored, subnormal ones (field 0) do not.
    // The bias 1075 is 1023 plus the 52 fraction bits: 0.5 has field 1022, so it is 2^52 * 2^-53.
    const std::uint64_t mantissa = exponentField ? fraction | (static_cast<std::uint64_t>(1) << 52) : fraction;
    const int binaryExponent = exponentField ? exponentField - 1075 : -1074;
    m_exponent = m_magnitude.SetValueScaleByPow2(mantissa, static_cast<std::int16_t>(binaryExponent));
    const int digits = m_magnitude.DigitCount();
    // Digits removed from the magnitude are given back to the exponent: an expansion of 20 digits
    // is scaled by 10^-3 and the exponent grows by 3, so the value changes only by the rounding.
    if (digits > DOUBLE_DIGITS)
    {
        m_magnitude.ScaleByPow10AndRound(DOUBLE_DIGITS - digits);
        m_exponent += digits - DOUBLE_DIGITS;
    }
}

void TDWExactNumericType::FromSingle(float in_value)
{
    m_magnitude.Clear();
    m_exponent = 0;
    m_invalid = 0;
    m_sign = 1;
    if (0.0f == in_value)
        return;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &in_value, sizeof bits);
    m_sign = (bits >> 31) ? -1 : 1;
    const int exponentField = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & ((1u << 23) - 1);
    if (0xFF == exponentField)
    {
        m_invalid = 1;
        return;
    }
    // As in FromDouble, with 23 fraction bits and the bias 127 + 23 = 150: 1.0f has field 127 and
    // becomes 2^23 * 2^-23.
    const std::uint64_t mantissa = exponentField ? (fraction | (1u << 23)) : fraction;
    const int binaryExponent = exponentField ? exponentField - 150 : -149;
    m_exponent = m_magnitude.SetValueScaleByPow2(mantissa, static_cast<std::int16_t>(binaryExponent));
    const int digits = m_magnitude.DigitCount();
    if (digits > SINGLE_DIGITS)
    {
        m_magnitude.ScaleByPow10AndRound(SINGLE_DIGITS - digits);
        m_exponent += digits - SINGLE_DIGITS;
    }
}

TDWExactNumericType TDWExactNumericType::operator+(const TDWExactNumericType& in_other) const
{
    // The operand with the larger exponent is scaled to the smaller one, so no digit is lost: 1.5
    // + 0.25 is 15 with exponent -1 and 25 with exponent -2, which become 150 + 25 = 175 with
    // exponent -2.
    const bool thisLarger = m_exponent > in_other.m_exponent;
    const TDWExactNumericType& larger = thisLarger ? *this : in_other;
    const TDWExactNumericType& smaller = thisLarger ? in_other : *this;
    LargeInteger aligned = larger.m_magnitude;
    const long long difference = static_cast<long long>(larger.m_exponent) - smaller.m_exponent;
    // Zero stays zero under any scaling, so it is left out; otherwise a zero with a large exponent
    // could fail the digit check.
    if (difference > 0 && !aligned.IsZero())
    {
        // Checked before scaling: an aligned operand may have up to 134 digits. 130 digits with a
        // difference of 4 pass, a difference of 5 throws.
        if (aligned.DigitCount() + difference >= MAX_SIGNIFICANT_DIGITS + 1)
            ThrowArithmeticError(larger.ToString(true), "+");
        aligned.ScaleByPow10(static_cast<int>(difference));
    }
    TDWExactNumericType result;
    // The left operand is passed first in both branches, because DoAdd takes the sign of a zero
    // result from the second.
    if (thisLarger)
        DoAdd(result, aligned, m_sign, in_other.m_magnitude, in_other.m_sign);
    else
        DoAdd(result, m_magnitude, m_sign, aligned, in_other.m_sign);
    result.m_exponent = smaller.m_exponent;
    return result;
}

void TDWExactNumericType::DoAdd(TDWExactNumericType& out_result, const LargeInteger& in_a, std::int8_t in_aSign,
                                const LargeInteger& in_b, std::int8_t in_bSign)
{
    if (in_aSign == in_bSign)
    {
        out_result.m_magnitude = in_a + in_b;
        out_result.m_sign = in_aSign;
        return;
    }
    // With different signs the smaller magnitude is subtracted from the larger, so the difference
    // is never negative and the larger operand gives the sign: 3 + (-5) yields magnitude 2 with
    // sign -1.
    const int comparison = in_a.Compare(in_b);
    if (0 == comparison)
    {
        out_result.m_magnitude.Clear();
        // Opposite values cancel to a zero that carries the second operand's sign. Compare tests
        // for zero before it looks at signs, so this does not affect comparisons.
        out_result.m_sign = in_bSign;
    }
    else if (comparison > 0)
    {
        out_result.m_magnitude = in_a - in_b;
        out_result.m_sign = in_aSign;
    }
    else
    {
        out_result.m_magnitude = in_b - in_a;
        out_result.m_sign = in_bSign;
    }
}

int TDWExactNumericType::Compare(const TDWExactNumericType& in_other) const
{
    // Zeros are handled first, since their sign and exponent carry no meaning for the order: 0.00
    // and a zero with sign -1 both equal 0.
    if (IsZero())
        return in_other.IsZero() ? 0 : -in_other.m_sign;
    if (in_other.IsZero())
        return m_sign;
    if (m_sign != in_other.m_sign)
        return m_sign;
    int magnitudeComparison = 0;
    if (m_exponent == in_other.m_exponent)
    {
        magnitudeComparison = m_magnitude.Compare(in_other.m_magnitude);
    }
    else
    {
        // The operand with the larger exponent is scaled down to the other's; an overflow means it is larger.
        const bool thisLarger = m_exponent > in_other.m_exponent;
        // Scales a copy, as both operands must stay unchanged. For 2 against 1.5 the 2 becomes 20
        // and is compared with 15.
        LargeInteger scaled = thisLarger ? m_magnitude : in_other.m_magnitude;
        const long long difference = std::llabs(static_cast<long long>(m_exponent) - in_other.m_exponent);
        // The test on the difference comes first, so huge exponent gaps never reach the cast to
        // int or the multiplication.
        const bool overflow = difference > 140 || scaled.ScaleByPow10(static_cast<int>(difference));
        const LargeInteger& other = thisLarger ? in_other.m_magnitude : m_magnitude;
        const int scaledComparison = overflow ? 1 : scaled.Compare(other);
        // The comparison was made from the side of the scaled operand, so it is turned round when
        // that was the other one.
        magnitudeComparison = thisLarger ? scaledComparison : -scaledComparison;
    }
    // Between two negative values the larger magnitude is the smaller number: -2 against -1.5
    // gives 1 for the magnitudes and -1 as the result.
    return m_sign * magnitudeComparison;
}

bool TDWExactNumericType::operator==(int in_value) const
{
    // The operand becomes a value with exponent 0 and goes through Compare, so differing scales do
    // not matter: 5.00 equals 5.
    return 0 == Compare(TDWExactNumericType(static_cast<std::int32_t>(in_value)));
}

bool TDWExactNumericType::operator>=(int in_value) const
{
    return Compare(TDWExactNumericType(static_cast<std::int32_t>(in_value))) >= 0;
}

bool TDWExactNumericType::operator<(int in_value) const
{
    return Compare(TDWExactNumericType(static_cast<std::int32_t>(in_value))) < 0;
}

bool TDWExactNumericType::HasFraction() const
{
    if (m_exponent >= 0 || IsZero())
        return false;
    LargeInteger integral = m_magnitude;
    LargeInteger fraction;
    // A negative power moves the digits right of the point into the second argument: 12.50 splits
    // into 12 and 50 and has a fraction, 12.00 leaves 0 there and has none.
    integral.ScaleByPow10(m_exponent, &fraction);
    return !fraction.IsZero();
}

std::int16_t TDWExactNumericType::GetPrecision() const
{
    return static_cast<std::int16_t>(DigitsNeeded(m_magnitude.DigitCount(), m_exponent));
}

bool TDWExactNumericType::SetScale(std::int16_t in_scale, bool& out_failed)
{
    out_failed = false;
    // The power of ten by which the magnitude must be multiplied to reach the new scale. 12.345
    // (exponent -3) at scale 5 has shift 2 and becomes 1234500; at scale 2 the shift is -1, the 5
    // is cut off without rounding, and the result is true for truncated.
    const long long shift = static_cast<long long>(m_exponent) + in_scale;
    bool truncated = false;
    if (shift > 0)
    {
        // Zero needs no multiplication and therefore fits every scale. The limit on the shift is
        // tested before the cast and the scaling.
        if (!IsZero() && (shift > 140 || m_magnitude.ScaleByPow10(static_cast<int>(shift))))
        {
            out_failed = true;
            return false;
        }
    }
    else if (shift < 0)
    {
        LargeInteger removed;
        m_magnitude.ScaleByPow10(static_cast<int>(std::max<long long>(shift, INT32_MIN)), &removed);
        truncated = !removed.IsZero();
        // Losing fraction digits counts as mere truncation; only a negative scale can also drop
        // digits left of the point, and that is a failure.
        if (in_scale < 0 && truncated)
        {
            // Digits left of the point were dropped when the removed part is at least one unit.
            bool integralDropped = m_exponent >= 0;
            if (!integralDropped)
            {
                // The removed digits still carry the old exponent, so scaling by it leaves their
                // integral part. At scale -2, 1200.5 removes 005, which leaves 0 and is accepted
                // as truncation; 1250.5 removes 505, which leaves 50 and fails.
                LargeInteger integral = removed;
                integral.ScaleByPow10(m_exponent);
                integralDropped = !integral.IsZero();
            }
            if (integralDropped)
            {
                out_failed = true;
                return truncated;
            }
        }
    }
    m_exponent = -in_scale;
    return truncated;
}

bool TDWExactNumericType::SetScale(std::int16_t in_scale)
{
    bool failed = false;
    const bool truncated = SetScale(in_scale, failed);
    // Truncation is only reported to the caller, while a failure becomes an exception.
    if (failed)
        ThrowArithmeticError(ToString(true), "SetScale");
    return truncated;
}

void TDWExactNumericType::Round(std::int16_t in_scale)
{
    // Uses the same shift as SetScale but rounds: 12.347 at scale 2 becomes 1235 with exponent -2.
    // Digits lost left of the point are no error here; only a magnitude that grows too large
    // throws.
    const long long shift = static_cast<long long>(m_exponent) + in_scale;
    if (!IsZero() &&
        (shift > 140 || m_magnitude.ScaleByPow10AndRound(static_cast<int>(std::max<long long>(shift, INT32_MIN)))))
        ThrowArithmeticError(ToString(true), "Round");
    m_exponent = -in_scale;
}

TDWExactNumericType& TDWExactNumericType::Adjust(std::uint16_t in_precision, std::int16_t in_scale, bool* out_truncated)
{
    // Tested before the value is touched, so this failure leaves it unchanged.
    if (in_scale > static_cast<int>(in_precision))
        ThrowRangeError(ToString(true), "Adjust");
    // The scale goes first because the precision depends on the exponent it sets. For precision 4
    // and scale 2, 12.345 is cut to 12.34 and passes with 4 digits, while 123.45 needs 5 and
    // throws below.
    const bool truncated = SetScale(in_scale);
    // Filled in before the precision check, so the caller has the answer even when that check
    // throws. A null pointer means the caller does not want it.
    if (out_truncated)
        *out_truncated = truncated;
    if (GetPrecision() > static_cast<int>(in_precision))
        ThrowRangeError(ToString(true), "Adjust");
    return *this;
}

void TDWExactNumericType::Validate(const void*, const void* in_data, unsigned int in_length)
{
    OVRIN_ASSERT(in_data);
    OVRIN_ASSERT(sizeof(TDWExactNumericType) == in_length);
    TDWExactNumericType image;
    // The data is the raw image of an object; checking a local copy means that in_data needs no
    // particular alignment.
    std::memcpy(static_cast<void*>(&image), in_data, sizeof image);
    image.m_magnitude.Validate();
    // Other sign values would distort results, since Compare multiplies by the sign and DoAdd
    // tests signs for equality.
    if (1 != image.m_sign && -1 != image.m_sign)
        OVRIN_THROW(SupportException(SupportError(SI_ERR_INVALID_NUMERIC)));
}
} // namespace Support
} // namespace Ovrin
