// LargeInteger::GetTop24Bits: the value times a power of ten rounded exactly to a binary32 significand, worked out
// on a wider scratch integer kept on the stack.
#include "TypedDataWrapper/LargeInteger.h"

#include "Support/Assertions.h"

#include <algorithm>
#include <bit>

namespace Ovrin
{
namespace Support
{
namespace
{
// Turns an exact decimal magnitude into a rounded 24-bit significand using integer arithmetic
// alone. The value becomes a fraction of two wide integers, with the power of ten multiplied into
// the numerator or, for a negative exponent, the denominator. Their bit lengths give the binary
// exponent, a shift scales the fraction to the significand's range, and a bitwise division rounds
// it once. The helpers change their operands in place, so whatever is needed again is copied
// first.
typedef std::uint32_t Word;

// The helpers keep the top counted word non-zero and give zero a count of 0; the length and
// comparison functions depend on it.
struct WideInteger
{
    static constexpr int WORDS = 40; // 1280 bits: value * 10^40 or 10^190, shifted by at most 150 + 25 bits
    Word words[WORDS];
    int count;
};

void SetWide(WideInteger& out_value, const LargeInteger& in_value)
{
    std::fill(out_value.words, out_value.words + WideInteger::WORDS, 0u);
    std::copy(in_value.GetWords(), in_value.GetWords() + in_value.GetWordCount(), out_value.words);
    out_value.count = in_value.GetWordCount();
}

void MultiplyWide(WideInteger& io_value, Word in_factor)
{
    std::uint64_t carry = 0;
    for (int i = 0; i < io_value.count; ++i)
    {
        // The largest product plus carry still fits in 64 bits, so the final carry needs at most
        // one extra word.
        const std::uint64_t product = static_cast<std::uint64_t>(io_value.words[i]) * in_factor + carry;
        io_value.words[i] = static_cast<Word>(product);
        carry = product >> 32;
    }
    if (carry)
    {
        OVRIN_ASSERT(io_value.count < WideInteger::WORDS);
        io_value.words[io_value.count++] = static_cast<Word>(carry);
    }
}

void MultiplyWideByPow10(WideInteger& io_value, int in_exponent)
{
    // Works in steps of up to nine digits because 10^9 fits a 32-bit word and 10^10 does not;
    // exponent 20 multiplies by 10^9, 10^9 and 10^2.
    for (int rest = in_exponent; rest > 0; rest -= std::min(rest, 9))
    {
        Word factor = 1;
        for (int i = std::min(rest, 9); i > 0; --i)
            factor *= 10;
        MultiplyWide(io_value, factor);
    }
}

int BitLengthWide(const WideInteger& in_value)
{
    // Two words with a top word of 5 give 32 + 3 = 35 bits.
    return 0 == in_value.count
               ? 0
               : 32 * (in_value.count - 1) + static_cast<int>(std::bit_width(in_value.words[in_value.count - 1]));
}

void ShiftLeftWide(WideInteger& io_value, int in_bits)
{
    if (0 == io_value.count || in_bits <= 0)
        return;
    const int wordShift = in_bits / 32;
    const int bitShift = in_bits % 32;
    OVRIN_ASSERT(io_value.count + wordShift + 1 <= WideInteger::WORDS);
    // Runs from the top down because each word is built from words at or below its own index,
    // which must still hold their old values.
    for (int i = io_value.count + wordShift; i >= 0; --i)
    {
        const int source = i - wordShift;
        const Word high = (source >= 0 && source < io_value.count) ? io_value.words[source] : 0;
        const Word low = (bitShift && source - 1 >= 0 && source - 1 < io_value.count) ? io_value.words[source - 1] : 0;
        // A whole-word shift is handled apart, since shifting a 32-bit word by 32 is undefined.
        io_value.words[i] = bitShift ? static_cast<Word>((high << bitShift) | (low >> (32 - bitShift))) : high;
    }
    io_value.count += wordShift + 1;
    while (io_value.count > 0 && 0 == io_value.words[io_value.count - 1])
        --io_value.count;
}

void ShiftRightOneWide(WideInteger& io_value)
{
    for (int i = 0; i < io_value.count; ++i)
    {
        const Word next = i + 1 < io_value.count ? io_value.words[i + 1] : 0;
        io_value.words[i] = (io_value.words[i] >> 1) | (next << 31);
    }
    while (io_value.count > 0 && 0 == io_value.words[io_value.count - 1])
        --io_value.count;
}

int CompareWide(const WideInteger& in_a, const WideInteger& in_b)
{
    // Counts can decide first only because neither operand has leading zero words.
    if (in_a.count != in_b.count)
        return in_a.count < in_b.count ? -1 : 1;
    for (int i = in_a.count - 1; i >= 0; --i)
    {
        if (in_a.words[i] != in_b.words[i])
            return in_a.words[i] < in_b.words[i] ? -1 : 1;
    }
    return 0;
}

/// a -= b for a >= b.
void SubtractWide(WideInteger& io_a, const WideInteger& in_b)
{
    std::int64_t borrow = 0;
    for (int i = 0; i < io_a.count; ++i)
    {
        std::int64_t word = static_cast<std::int64_t>(io_a.words[i]) - (i < in_b.count ? in_b.words[i] : 0) - borrow;
        borrow = word < 0 ? 1 : 0;
        if (borrow)
            word += static_cast<std::int64_t>(1) << 32;
        io_a.words[i] = static_cast<Word>(word);
    }
    while (io_a.count > 0 && 0 == io_a.words[io_a.count - 1])
        --io_a.count;
}

/// round(a / b), half up, for a quotient below 2^26; a is consumed.
std::uint32_t DivideRoundHalfUp(WideInteger& io_a, const WideInteger& in_b)
{
    constexpr int QUOTIENT_BITS = 26;
    WideInteger shifted = in_b;
    ShiftLeftWide(shifted, QUOTIENT_BITS);
    std::uint32_t quotient = 0;
    // Schoolbook binary division: the divisor starts 26 bits up and moves down one bit per round,
    // and each successful subtraction sets that quotient bit. What stays in io_a is the remainder.
    for (int bit = QUOTIENT_BITS; bit >= 0; --bit)
    {
        if (CompareWide(io_a, shifted) >= 0)
        {
            SubtractWide(io_a, shifted);
            quotient |= 1u << bit;
        }
        ShiftRightOneWide(shifted);
    }
    // For 7 / 2 the quotient is 3 and the remainder 1; doubled it reaches 2, so the result is 4.
    ShiftLeftWide(io_a, 1); // twice the remainder against the divisor
    if (CompareWide(io_a, in_b) >= 0)
        ++quotient;
    return quotient;
}
} // namespace

std::uint32_t LargeInteger::GetTop24Bits(int in_exponent, std::int16_t& out_binaryExponent) const
{
    constexpr int SUBNORMAL_EXPONENT = -127;
    constexpr int MIN_NORMAL_EXPONENT = -126;
    constexpr int OVERFLOW_EXPONENT = 128;
    if (IsZero() || in_exponent < -190) // below 10^135 * 10^-191 < 2^-150 everything rounds to zero
    {
        out_binaryExponent = SUBNORMAL_EXPONENT;
        return 0;
    }
    if (in_exponent > 40) // at least 10^41 > 2^128
    {
        out_binaryExponent = OVERFLOW_EXPONENT;
        return 1u << 23;
    }

    WideInteger numerator;
    SetWide(numerator, *this);
    WideInteger denominator;
    std::fill(denominator.words, denominator.words + WideInteger::WORDS, 0u);
    denominator.words[0] = 1;
    denominator.count = 1;
    MultiplyWideByPow10(in_exponent >= 0 ? numerator : denominator, in_exponent >= 0 ? in_exponent : -in_exponent);

    // The binary exponent b with 2^b <= numerator / denominator < 2^(b+1).
    int exponent = BitLengthWide(numerator) - BitLengthWide(denominator);
    {
        // The bit lengths fix the exponent to within one, so scaled copies decide. For 1 * 10^-1
        // the lengths 1 and 4 give -3; 1 shifted to 8 is below 10, so the exponent becomes -4, and
        // 2^-4 <= 0.1 < 2^-3.
        WideInteger a = numerator;
        WideInteger b = denominator;
        ShiftLeftWide(exponent >= 0 ? b : a, exponent >= 0 ? exponent : -exponent);
        if (CompareWide(a, b) < 0)
            --exponent;
    }
    // Leaves before any scaling; the significand returned here does not carry the value's digits,
    // only the exponent matters.
    if (exponent >= OVERFLOW_EXPONENT)
    {
        out_binaryExponent = static_cast<std::int16_t>(exponent);
        return 1u << 23;
    }

    // The significand is the value times 2^(23 - b), or times 2^149 below the normal range.
    const bool subnormal = exponent < MIN_NORMAL_EXPONENT;
    // For 0.1 the shift is 27, and 2^27 / 10 = 13421772.8 rounds to 13421773. The quotient stays
    // at or below 2^24, within the limit of the division.
    const int shift = subnormal ? 149 : 23 - exponent;
    ShiftLeftWide(shift >= 0 ? numerator : denominator, shift >= 0 ? shift : -shift);
    std::uint32_t significand = DivideRoundHalfUp(numerator, denominator);
    if (subnormal)
    {
        // A subnormal that rounds up to 2^23 has become the smallest normal value, so it takes
        // exponent -126.
        exponent = (1u << 23) == significand ? MIN_NORMAL_EXPONENT : SUBNORMAL_EXPONENT;
    }
    else if ((1u << 24) == significand)
    {
        // Rounding can carry out of 24 bits: 16777215.5 becomes 2^24, stored as 2^23 with exponent
        // 24 instead of 23. From exponent 127 this step yields 128, the overflow mark.
        significand = 1u << 23;
        ++exponent;
    }
    out_binaryExponent = static_cast<std::int16_t>(exponent);
    return significand;
}
} // namespace Support
} // namespace Ovrin
