// LargeInteger: the unsigned magnitude (at most 448 bits) of an exact numeric value, with its decimal operations.
#pragma once

#include "Support/Assertions.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
/// Base 2^32, least significant word first. Invariants: words at and above the count are zero, the top counted word
/// is not zero, zero has count 0. No heap memory; not synchronised.
class LargeInteger
{
public:
    static constexpr std::uint16_t WORD_ARRAY_SIZE = 14;

    /// Zero.
    constexpr LargeInteger() : m_wordArray{}, m_wordCount(0), m_unused(0) {}

    /// Copies the words and drops high zero words; more than 14 raises the assertion exception.
    constexpr LargeInteger(const std::uint32_t* in_words, std::uint16_t in_wordCount)
        : m_wordArray{}, m_wordCount(0), m_unused(0)
    {
        OVRIN_ASSERT(in_wordCount <= WORD_ARRAY_SIZE);
        for (std::uint16_t i = 0; i < in_wordCount; ++i)
            m_wordArray[i] = in_words[i];
        m_wordCount = in_wordCount;
        Normalize();
    }

    LargeInteger(const std::uint8_t& in_value);
    LargeInteger(const std::uint16_t& in_value);
    LargeInteger(const std::uint32_t& in_value);
    LargeInteger(const std::uint64_t& in_value);

    LargeInteger& operator=(const std::uint32_t& in_value);
    LargeInteger& operator=(const std::uint64_t& in_value);

    /// The absolute value (the minimum integers give 2^31 and 2^63).
    LargeInteger& operator=(const std::int32_t& in_value);
    LargeInteger& operator=(const std::int64_t& in_value);

    void Clear();

    /// Raises SupportException (TDWNumericArithmeticError, "Add") when the sum needs more than 448 bits.
    LargeInteger operator+(const LargeInteger& in_other) const;

    /// Requires this >= the operand; otherwise InvalidArgumentException.
    LargeInteger operator-(const LargeInteger& in_other) const;

    bool operator>(const LargeInteger& in_other) const { return Compare(in_other) > 0; }
    bool operator==(const LargeInteger& in_other) const { return 0 == Compare(in_other); }

    /// True when the count exceeds 1 or the integer is negative; otherwise word 0 > the integer.
    bool operator>(std::int32_t in_value) const;

    /// -1, 0 or 1.
    int Compare(const LargeInteger& in_other) const;

    bool IsZero() const { return 0 == m_wordCount; }

    /// Decimal digits, 1 for zero.
    std::uint16_t DigitCount() const;

    /// Multiplies by 10^exponent, or divides (truncating) by 10^-exponent; a remainder requested for a negative
    /// exponent receives value mod 10^-exponent (pass a zero value). Returns true on overflow, leaving the value
    /// partly scaled.
    bool ScaleByPow10(int in_exponent, LargeInteger* out_remainder = nullptr);

    /// As ScaleByPow10, rounding half up when dividing.
    bool ScaleByPow10AndRound(int in_exponent);

    /// Sets a decimal approximation of mantissa * 2^binaryExponent and returns e with value * 10^e equal to it
    /// (exact, or rounded to 19 significant digits where the value would not fit).
    std::int16_t SetValueScaleByPow2(std::uint64_t in_mantissa, std::int16_t in_binaryExponent);

    /// The significand (2^23 <= m < 2^24, or a subnormal one below 2^23) of the binary32 value nearest to
    /// value * 10^exponent, rounding half up; out_binaryExponent receives the unbiased exponent (-127 for
    /// subnormal results and zero; 128 and above when the value overflows).
    std::uint32_t GetTop24Bits(int in_exponent, std::int16_t& out_binaryExponent) const;

    /// Sets the value from decimal digits only; raises InvalidArgumentException for an empty text or another
    /// character, SupportException ("RadixTwoConversion") beyond 448 bits.
    void FromString(const char* in_digits, int in_length);

    /// Writes the magnitude with exactly in_fractionDigits digits after a point ("0" for zero), NUL-terminated;
    /// returns the characters written without the NUL. The caller supplies the room.
    int ToString(char* out_buffer, int in_fractionDigits) const;

    /// The value, negated when asked, as a signed integer of that width; 0 with overflow set when it does not fit.
    std::int8_t GetInt8(bool in_negate, bool& out_overflow) const;
    std::int16_t GetInt16(bool in_negate, bool& out_overflow) const;
    std::int32_t GetInt32(bool in_negate, bool& out_overflow) const;
    std::int64_t GetInt64(bool in_negate, bool& out_overflow) const;

    /// The low bits of the value; overflow set when it does not fit.
    std::uint8_t GetUInt8(bool& out_overflow) const;
    std::uint16_t GetUInt16(bool& out_overflow) const;
    std::uint32_t GetUInt32(bool& out_overflow) const;
    std::uint64_t GetUInt64(bool& out_overflow) const;

    /// The 16 little-endian magnitude bytes of a SQL_NUMERIC_STRUCT and the digit count; 5 or more words set
    /// overflow and write nothing, 39 or more digits set overflow.
    void GetAsSqlStructArr(std::uint8_t (&out_bytes)[16], std::uint8_t& out_digitCount, bool& out_overflow) const;

    /// Raises SupportException (InvalidNumeric) for a count above 14 or a non-zero word at or above the count.
    void Validate() const;

    /// The digits of 2^bits - 1 (1 for 0 bits); bits up to 448.
    static std::uint8_t GetMaxDigits(unsigned int in_bits);

    constexpr std::uint16_t GetWordCount() const { return m_wordCount; }
    constexpr const std::uint32_t* GetWords() const { return m_wordArray; }

private:
    friend struct LargeIntegerAccess;

    constexpr void Normalize()
    {
        while (m_wordCount > 0 && 0 == m_wordArray[m_wordCount - 1])
            --m_wordCount;
    }

    std::uint32_t m_wordArray[WORD_ARRAY_SIZE];
    std::uint16_t m_wordCount;
    [[maybe_unused]] std::uint16_t m_unused; // always zero, so that an image of the value is deterministic
};

static_assert(60 == sizeof(LargeInteger), "the magnitude image takes 60 bytes");
} // namespace Support
} // namespace Ovrin
