// LargeInteger: multi-word arithmetic, decimal scaling, text and integer extraction, and the compile-time power
// tables.
#include "TypedDataWrapper/LargeInteger.h"

#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/ovrin_throw.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace Ovrin
{
namespace Support
{
/// The word array and count of a value, for the word helpers of this module.
struct LargeIntegerAccess
{
    static std::uint32_t* Words(LargeInteger& io_value) { return io_value.m_wordArray; }
    static std::uint16_t& Count(LargeInteger& io_value) { return io_value.m_wordCount; }
};

namespace
{
typedef std::uint32_t Word;

// Lets free functions of this module, such as AddRemainderTerm, write into a LargeInteger. Code
// that changes the words this way must bring the count, reached through Count, in line with them.
Word* Words(LargeInteger& io_value)
{
    return LargeIntegerAccess::Words(io_value);
}

std::uint16_t& Count(LargeInteger& io_value)
{
    return LargeIntegerAccess::Count(io_value);
}
constexpr int MAX_WORDS = LargeInteger::WORD_ARRAY_SIZE;
// The largest power of ten that fits a 32-bit word, so scaling and text conversion can handle nine
// decimal digits per step.
constexpr Word TEN_TO_NINE = 1000000000u;
// Index k holds 10^k for k = 0 to 9, unlike s_powersOfTen, whose index 0 holds 10^1.
constexpr Word SMALL_POWERS_OF_TEN[] = {1u,      10u,      100u,      1000u,      10000u,
                                        100000u, 1000000u, 10000000u, 100000000u, 1000000000u};
const char* const MODULE_NAME = "LargeInteger";

/// The message names the value and the operation; a value without decimal text is named by this module.
[[noreturn]] void ThrowArithmetic(const std::string& in_value, const char* in_operation)
{
    OVRIN_THROW(SupportException(SupportError(SI_ERR_TDW_NUMERIC_ARITHMETIC),
                                 QEL_LOCALIZABLE_STRING_VEC2(in_value, in_operation)));
}

[[noreturn]] void ThrowInvalidArgument(const char* in_operation)
{
    OVRIN_THROW(
        InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG_PARAM), QEL_LOCALIZABLE_STRING_VEC1(in_operation)));
}

// Position of the highest set bit, counted from 1: 0 gives 0, 1 gives 1 and 10 (binary 1010) gives
// 4.
constexpr int BitLength(Word in_word)
{
    int bits = 0;
    while (in_word)
    {
        ++bits;
        in_word >>= 1;
    }
    return bits;
}

// Drops zero words from the top, so zero has count 0. BitLengthOf and Compare rely on the top
// counted word being non-zero; a count left too high would make a small number compare as the
// greater one.
constexpr std::uint16_t Normalized(const Word* in_words, std::uint16_t in_count)
{
    while (in_count > 0 && 0 == in_words[in_count - 1])
        --in_count;
    return in_count;
}

// ---- Compile-time tables: 10^1..10^134, 5^1..5^165 and the digits of 2^B - 1. ----

struct WordBuffer
{
    Word words[MAX_WORDS];
    std::uint16_t count;
};

// Works on a copy and does not test for room before adding a word. It serves the constexpr tables,
// where a write past the array stops the compilation.
constexpr WordBuffer MultiplySmall(WordBuffer in_value, Word in_factor)
{
    std::uint64_t carry = 0;
    for (std::uint16_t i = 0; i < in_value.count; ++i)
    {
        // The largest product plus the largest carry, (2^32 - 1)^2 + 2^32 - 1, is below 2^64, so
        // this sum cannot wrap.
        const std::uint64_t product = static_cast<std::uint64_t>(in_value.words[i]) * in_factor + carry;
        in_value.words[i] = static_cast<Word>(product);
        carry = product >> 32;
    }
    if (carry)
        in_value.words[in_value.count++] = static_cast<Word>(carry);
    return in_value;
}

// Power p sits at index p - 1. There is no entry for p = 0, so look-ups have to rule out 0 first.
template <std::size_t N> struct PowerTable
{
    LargeInteger values[N];
};

template <std::size_t N> constexpr PowerTable<N> BuildPowers(Word in_base)
{
    PowerTable<N> table{};
    WordBuffer current{{1u}, 1};
    for (std::size_t k = 0; k < N; ++k)
    {
        current = MultiplySmall(current, in_base);
        table.values[k] = LargeInteger(current.words, current.count);
    }
    return table;
}

/// Entry k is 10^(k+1).
constexpr PowerTable<134> s_powersOfTen = BuildPowers<134>(10);

/// Entry k is 5^(k+1); 5^165 is the largest power that a 64-bit mantissa can be multiplied by within 448 bits.
constexpr PowerTable<165> s_powersOfFive = BuildPowers<165>(5);

// Needs a normalized value. Example: 2^40 is the words {0, 256}, so the result is 32 + 9 = 41.
constexpr int BitLengthOf(const LargeInteger& in_value)
{
    const std::uint16_t count = in_value.GetWordCount();
    return 0 == count ? 0 : 32 * (count - 1) + BitLength(in_value.GetWords()[count - 1]);
}

struct MaxDigitsTable
{
    std::uint8_t digits[449];
};

constexpr MaxDigitsTable BuildMaxDigits()
{
    // 2^bits - 1 has one digit more than there are powers of ten below 2^bits (no power of ten is a power of two);
    // the powers are counted once, in bit-length order.
    MaxDigitsTable table{};
    table.digits[0] = 1;
    int powersBelow = 0;
    for (int bits = 1; bits <= 448; ++bits)
    {
        // At 3 bits no power is counted (7 has one digit), at 4 bits 10 is counted (15 has two),
        // at 7 bits 100 is (127 has three). The index test comes first so that the loop stops at
        // the end of the power table.
        while (powersBelow < 134 && BitLengthOf(s_powersOfTen.values[powersBelow]) <= bits)
            ++powersBelow;
        table.digits[bits] = static_cast<std::uint8_t>(1 + powersBelow);
    }
    return table;
}

constexpr MaxDigitsTable s_maxDigits = BuildMaxDigits();

static_assert(10 == s_powersOfTen.values[0].GetWords()[0] && 446 == BitLengthOf(s_powersOfTen.values[133]),
              "10^1 and 10^134 (446 bits)");
static_assert(12 == s_powersOfFive.values[164].GetWordCount(), "5^165 takes 12 words");
static_assert(1 == s_maxDigits.digits[3] && 2 == s_maxDigits.digits[4] && 135 == s_maxDigits.digits[448],
              "digits of 2^B - 1");

// ---- Word helpers: arrays of MAX_WORDS words (zero above their count) with a count. ----

/// out = a + b; the output may be one of the inputs.
void Add(Word* out_words, std::uint16_t& out_count, const Word* in_a, std::uint16_t in_aCount, const Word* in_b,
         std::uint16_t in_bCount)
{
    // The sum is built in a local array because the output may be an input. It also means that an
    // overflow throws before the output is touched, and that the final copy clears the words above
    // the new count.
    Word sum[MAX_WORDS] = {};
    const std::uint16_t count = std::max(in_aCount, in_bCount);
    std::uint64_t carry = 0;
    for (std::uint16_t i = 0; i < count; ++i)
    {
        const std::uint64_t total =
            static_cast<std::uint64_t>(i < in_aCount ? in_a[i] : 0) + (i < in_bCount ? in_b[i] : 0) + carry;
        sum[i] = static_cast<Word>(total);
        carry = total >> 32;
    }
    std::uint16_t sumCount = count;
    if (carry)
    {
        // The carry out of two words is at most 1, so one more word is enough; with all words in
        // use the sum no longer fits and the call throws.
        if (sumCount >= MAX_WORDS)
            ThrowArithmetic(MODULE_NAME, "Add");
        sum[sumCount++] = 1;
    }
    std::copy(sum, sum + MAX_WORDS, out_words);
    out_count = sumCount;
}

/// words += value, in place.
void Add(Word* io_words, std::uint16_t& io_count, std::uint64_t in_value)
{
    // The value is split low word first and normalized, so adding 0 passes count 0 and a value
    // below 2^32 passes count 1.
    const Word value[2] = {static_cast<Word>(in_value), static_cast<Word>(in_value >> 32)};
    Add(io_words, io_count, io_words, io_count, value, Normalized(value, 2));
}

/// out = a - b for a >= b; the output may be one of the inputs.
void Subtract(Word* out_words, std::uint16_t& out_count, const Word* in_a, std::uint16_t in_aCount, const Word* in_b,
              std::uint16_t in_bCount)
{
    // A smaller count in a normalized value means a smaller number. Equal counts with a < b are
    // caught later by the borrow left after the last word.
    if (in_aCount < in_bCount)
        ThrowInvalidArgument("Subtract");
    Word difference[MAX_WORDS] = {};
    std::int64_t borrow = 0;
    for (std::uint16_t i = 0; i < in_aCount; ++i)
    {
        // Example: 2^32 - 1 is {0, 1} minus {1}. The low word gives -1, becomes 2^32 - 1 and
        // borrows; the high word gives 1 - 0 - 1 = 0, and the count drops to 1.
        std::int64_t word = static_cast<std::int64_t>(in_a[i]) - (i < in_bCount ? in_b[i] : 0) - borrow;
        borrow = word < 0 ? 1 : 0;
        if (borrow)
            word += static_cast<std::int64_t>(1) << 32;
        difference[i] = static_cast<Word>(word);
    }
    if (borrow)
        ThrowInvalidArgument("Subtract");
    std::copy(difference, difference + MAX_WORDS, out_words);
    out_count = Normalized(out_words, in_aCount);
}

/// out = a * b; the output may be one of the inputs.
void Multiply(Word* out_words, std::uint16_t& out_count, const Word* in_a, std::uint16_t in_aCount, const Word* in_b,
              std::uint16_t in_bCount)
{
    // Schoolbook multiplication: each non-zero word of a gives one shifted row, and Add sums the
    // rows. If either input has count 0, no row is made and the product is zero with count 0.
    Word product[MAX_WORDS] = {};
    std::uint16_t productCount = 0;
    for (std::uint16_t i = 0; i < in_aCount && 0 != in_bCount; ++i)
    {
        if (0 == in_a[i])
            continue;
        // Wide enough for a row starting at the top word of a with all words of b, so the overflow
        // shows up in the upper words instead of being written outside the array.
        Word partial[2 * MAX_WORDS + 1] = {};
        std::uint64_t carry = 0;
        for (std::uint16_t j = 0; j < in_bCount; ++j)
        {
            const std::uint64_t term = static_cast<std::uint64_t>(in_a[i]) * in_b[j] + partial[i + j] + carry;
            partial[i + j] = static_cast<Word>(term);
            carry = term >> 32;
        }
        partial[i + in_bCount] = static_cast<Word>(carry);
        // Any non-zero word from MAX_WORDS up means that the row alone is too large. A row that
        // fits can still overflow the running sum, and then Add throws.
        for (int k = MAX_WORDS; k < 2 * MAX_WORDS + 1; ++k)
        {
            if (partial[k])
                ThrowArithmetic(MODULE_NAME, "Multiply");
        }
        Add(product, productCount, product, productCount, partial, Normalized(partial, MAX_WORDS));
    }
    std::copy(product, product + MAX_WORDS, out_words);
    out_count = productCount;
}

/// Divides in place by a divisor below 2^32 and returns the remainder.
Word DivideSmall(Word* io_words, std::uint16_t& io_count, Word in_divisor)
{
    // Long division from the top word down. The remainder stays below the divisor, so each
    // quotient digit fits one word. The divisor must not be 0; a value with count 0 gives
    // remainder 0.
    std::uint64_t remainder = 0;
    for (int i = io_count - 1; i >= 0; --i)
    {
        const std::uint64_t current = (remainder << 32) | io_words[i];
        io_words[i] = static_cast<Word>(current / in_divisor);
        remainder = current % in_divisor;
    }
    io_count = Normalized(io_words, io_count);
    return static_cast<Word>(remainder);
}

/// Multiplies in place by a factor below 2^32; returns true (partly multiplied) when a 15th word would be needed.
bool MultiplySmallInPlace(Word* io_words, std::uint16_t& io_count, Word in_factor)
{
    std::uint64_t carry = 0;
    for (std::uint16_t i = 0; i < io_count; ++i)
    {
        const std::uint64_t product = static_cast<std::uint64_t>(io_words[i]) * in_factor + carry;
        io_words[i] = static_cast<Word>(product);
        carry = product >> 32;
    }
    if (carry)
    {
        // The carry is lost here and the words hold only the low part of the product, so a caller
        // that gets true must not go on using the value.
        if (io_count == MAX_WORDS)
            return true;
        io_words[io_count++] = static_cast<Word>(carry);
    }
    return false;
}

/// io_remainder += in_remainder * 10^in_shift (the term never exceeds the value divided, so it fits).
void AddRemainderTerm(LargeInteger& io_remainder, Word in_remainder, long long in_shift)
{
    if (0 == in_remainder)
        return;
    LargeInteger term(&in_remainder, 1);
    if (in_shift > 0)
    {
        // The shift stays inside the table: a value of 448 bits has at most 135 digits, so the
        // fifteenth division by 10^9 is the last that can meet a non-zero value, which makes the
        // largest shift 9 * 14 = 126.
        const LargeInteger& power = s_powersOfTen.values[in_shift - 1];
        Multiply(Words(term), Count(term), term.GetWords(), term.GetWordCount(), power.GetWords(),
                 power.GetWordCount());
    }
    Add(Words(io_remainder), Count(io_remainder), io_remainder.GetWords(), io_remainder.GetWordCount(), term.GetWords(),
        term.GetWordCount());
}

/// words * 10^exponent or words / 10^-exponent; see LargeInteger::ScaleByPow10.
bool ScaleByPow10(Word* io_words, std::uint16_t& io_count, int in_exponent, LargeInteger* out_remainder)
{
    // Zero stays zero at any scale, so even a huge exponent ends here. The remainder is left as it
    // was, not cleared.
    if (0 == in_exponent || 0 == io_count)
        return false;
    if (in_exponent > 0)
    {
        // Example: an exponent of 20 multiplies by 10^9, 10^9 and 10^2. Since the value is not
        // zero, a very large exponent soon overflows and ends the loop.
        for (int rest = in_exponent; rest > 0; rest -= std::min(rest, 9))
        {
            if (MultiplySmallInPlace(io_words, io_count, SMALL_POWERS_OF_TEN[std::min(rest, 9)]))
                return true;
        }
        return false;
    }
    // Widened before use, because the negated minimum of int does not fit an int.
    const long long digits = -static_cast<long long>(in_exponent);
    long long rest = digits;
    // Example: 12345678901234 with exponent -11. Division by 10^9 leaves 12345, remainder
    // 678901234; division by 10^2 then leaves 123, remainder 45, which counts as 45 * 10^9. The
    // collected remainder is 45678901234. Terms are added to what out_remainder already holds, so
    // it should start at zero.
    for (int division = 0; rest >= 9; ++division, rest -= 9)
    {
        const Word remainder = DivideSmall(io_words, io_count, TEN_TO_NINE);
        if (out_remainder)
        {
            AddRemainderTerm(*out_remainder, remainder, 9LL * division);
        }
        // Once the quotient is zero, further divisions would give only zero remainders.
        if (0 == io_count)
            return false;
    }
    if (rest > 0)
    {
        const Word remainder = DivideSmall(io_words, io_count, SMALL_POWERS_OF_TEN[rest]);
        if (out_remainder)
            AddRemainderTerm(*out_remainder, remainder, digits - rest);
    }
    return false;
}

/// The value, negated when asked, as a signed integer of in_bits (8 to 32); 0 with overflow when it does not fit.
std::int64_t GetSmallSigned(const LargeInteger& in_value, int in_bits, bool in_negate, bool& out_overflow)
{
    // The negative range reaches one further: for 8 bits the limit is 127, or 128 when negating,
    // so a magnitude of 128 is accepted only as -128.
    const std::uint64_t limit = (static_cast<std::uint64_t>(1) << (in_bits - 1)) - (in_negate ? 0 : 1);
    const std::uint64_t word = in_value.GetWordCount() ? in_value.GetWords()[0] : 0;
    out_overflow = in_value.GetWordCount() > 1 || word > limit;
    if (out_overflow)
        return 0;
    return in_negate ? -static_cast<std::int64_t>(word) : static_cast<std::int64_t>(word);
}
} // namespace

// The narrower constructors widen to 64 bits, so the split into words is done in one place, the
// 64-bit assignment.
LargeInteger::LargeInteger(const std::uint8_t& in_value) : LargeInteger(static_cast<std::uint64_t>(in_value)) {}

LargeInteger::LargeInteger(const std::uint16_t& in_value) : LargeInteger(static_cast<std::uint64_t>(in_value)) {}

LargeInteger::LargeInteger(const std::uint32_t& in_value) : LargeInteger(static_cast<std::uint64_t>(in_value)) {}

LargeInteger::LargeInteger(const std::uint64_t& in_value) : LargeInteger()
{
    *this = in_value;
}

LargeInteger& LargeInteger::operator=(const std::uint32_t& in_value)
{
    return *this = static_cast<std::uint64_t>(in_value);
}

LargeInteger& LargeInteger::operator=(const std::uint64_t& in_value)
{
    // Clearing first zeroes the words left from a longer old value. The count of 2 is provisional:
    // Normalize settles it for values whose high word is zero.
    Clear();
    m_wordArray[0] = static_cast<Word>(in_value);
    m_wordArray[1] = static_cast<Word>(in_value >> 32);
    m_wordCount = 2;
    Normalize();
    return *this;
}

LargeInteger& LargeInteger::operator=(const std::int32_t& in_value)
{
    // Only the magnitude is stored; the sign has to be kept by the caller and handed back as
    // in_negate to the signed getters. Negating in 64 bits makes the minimum come out as
    // 2147483648.
    const std::int64_t wide = in_value;
    return *this = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
}

LargeInteger& LargeInteger::operator=(const std::int64_t& in_value)
{
    // The magnitude of the minimum is 2^63, formed without signed overflow.
    const std::uint64_t magnitude =
        in_value < 0 ? static_cast<std::uint64_t>(-(in_value + 1)) + 1 : static_cast<std::uint64_t>(in_value);
    return *this = magnitude;
}

void LargeInteger::Clear()
{
    std::fill(m_wordArray, m_wordArray + WORD_ARRAY_SIZE, 0u);
    m_wordCount = 0;
}

LargeInteger LargeInteger::operator+(const LargeInteger& in_other) const
{
    LargeInteger result;
    Add(result.m_wordArray, result.m_wordCount, m_wordArray, m_wordCount, in_other.m_wordArray, in_other.m_wordCount);
    return result;
}

LargeInteger LargeInteger::operator-(const LargeInteger& in_other) const
{
    // The result has no sign, so Subtract throws an invalid-argument error when the other value is
    // larger.
    LargeInteger result;
    Subtract(result.m_wordArray, result.m_wordCount, m_wordArray, m_wordCount, in_other.m_wordArray,
             in_other.m_wordCount);
    return result;
}

bool LargeInteger::operator>(std::int32_t in_value) const
{
    // Values are unsigned, so each one, zero included, is greater than a negative number. For
    // count 0 the first word is read as well and must be 0.
    if (m_wordCount > 1 || in_value < 0)
        return true;
    return m_wordArray[0] > static_cast<Word>(in_value);
}

int LargeInteger::Compare(const LargeInteger& in_other) const
{
    // The longer value is the larger one, which holds only for normalized counts.
    if (m_wordCount != in_other.m_wordCount)
        return m_wordCount < in_other.m_wordCount ? -1 : 1;
    for (int i = m_wordCount - 1; i >= 0; --i)
    {
        if (m_wordArray[i] != in_other.m_wordArray[i])
            return m_wordArray[i] < in_other.m_wordArray[i] ? -1 : 1;
    }
    return 0;
}

std::uint16_t LargeInteger::DigitCount() const
{
    const int bits = BitLengthOf(*this);
    if (bits < 4)
        return 1;
    // The bit length leaves two candidates, and the comparison with the power of ten between them
    // decides. Example: 8 and 12 both have 4 bits, for which the table says 2; 8 is below 10 and
    // gets 1, 12 keeps 2. Shorter values, zero included, returned 1 above, which also keeps the
    // index digits - 2 from going negative.
    const std::uint8_t digits = s_maxDigits.digits[bits];
    return Compare(s_powersOfTen.values[digits - 2]) < 0 ? digits - 1 : digits;
}

std::uint8_t LargeInteger::GetMaxDigits(unsigned int in_bits)
{
    OVRIN_ASSERT(in_bits <= 448);
    return s_maxDigits.digits[in_bits];
}

bool LargeInteger::ScaleByPow10(int in_exponent, LargeInteger* out_remainder)
{
    // Qualified because the plain name would find the member function and not the word helper.
    return Support::ScaleByPow10(m_wordArray, m_wordCount, in_exponent, out_remainder);
}

bool LargeInteger::ScaleByPow10AndRound(int in_exponent)
{
    // Scaling up loses no digits, so there is nothing to round, and the overflow flag is passed
    // on.
    if (in_exponent >= 0)
        return ScaleByPow10(in_exponent);
    // The last digit is dropped separately because it alone decides the rounding, half going up.
    // Example: 12355 with exponent -2 becomes 1235, then 123 with digit 5, then 124; 12349 becomes
    // 123, as its digit is 4.
    ScaleByPow10(in_exponent + 1);
    LargeInteger lastDigit;
    ScaleByPow10(-1, &lastDigit);
    if (lastDigit > 4)
        Add(m_wordArray, m_wordCount, 1);
    return false;
}

// Sets this value to V and returns E so that V * 10^E equals mantissa * 2^exponent, exactly or,
// once an intermediate result was cut to 19 digits, approximately.
std::int16_t LargeInteger::SetValueScaleByPow2(std::uint64_t in_mantissa, std::int16_t in_binaryExponent)
{
    *this = in_mantissa;
    if (0 == in_mantissa || 0 == in_binaryExponent)
        return 0;

    int exponent = 0;
    const auto roundTo19Digits = [this]()
    {
        // Returns the power of ten taken out, which callers add to the exponent. Rounding up can
        // give 10^19, a 20-digit number, but that is still below 2^64, as the next multiplication
        // or word move needs.
        const int digits = DigitCount();
        ScaleByPow10AndRound(19 - digits);
        return digits - 19;
    };

    if (in_binaryExponent < 0)
    {
        // mantissa * 2^-n = mantissa * 5^n * 10^-n.
        int n = -in_binaryExponent;
        // Each pass uses up 165 factors of two: it multiplies by 5^165, cuts the product back to
        // 19 digits and books both powers of ten. Without the cut the next product would pass 448
        // bits.
        while (n >= 166)
        {
            const LargeInteger& power = s_powersOfFive.values[164];
            Multiply(m_wordArray, m_wordCount, m_wordArray, m_wordCount, power.m_wordArray, power.m_wordCount);
            exponent += roundTo19Digits() - 165;
            n -= 165;
        }
        // Here n is 1 to 165, so the index is in range. Example: mantissa 3 with exponent -2 gives
        // 3 * 25 = 75 and returns -2, which is 0.75.
        const LargeInteger& power = s_powersOfFive.values[n - 1];
        Multiply(m_wordArray, m_wordCount, m_wordArray, m_wordCount, power.m_wordArray, power.m_wordCount);
        return static_cast<std::int16_t>(exponent - n);
    }

    // The shift is split into whole words and remaining bits. Example: mantissa 1 with exponent 40
    // moves up one word, then shifts by 8 bits, giving the words {0, 256}.
    int wordShift = in_binaryExponent / 32;
    const int bitShift = in_binaryExponent % 32;
    const auto moveUp = [this](int in_words)
    {
        // The value has at most 64 bits here.
        const Word low = m_wordArray[0];
        // Both words are saved before Clear wipes the array, since source and target share it.
        const Word high = m_wordArray[1];
        Clear();
        m_wordArray[in_words] = low;
        if (in_words + 1 < WORD_ARRAY_SIZE)
            m_wordArray[in_words + 1] = high;
        m_wordCount = static_cast<std::uint16_t>(std::min<int>(in_words + 2, WORD_ARRAY_SIZE));
        Normalize();
    };
    // Twelve words is the furthest that a two-word value can move within the array. The cut to 19
    // digits makes it a two-word value again for the next round.
    while (wordShift >= 12)
    {
        moveUp(12);
        exponent += roundTo19Digits();
        wordShift -= 12;
    }
    if (wordShift > 0)
    {
        moveUp(wordShift);
        if (WORD_ARRAY_SIZE == m_wordCount)
            exponent += roundTo19Digits();
    }
    // Skipped for 0, because the carry would then shift a 32-bit word by 32, which is undefined.
    if (bitShift > 0)
    {
        Word carry = 0;
        for (std::uint16_t i = 0; i < m_wordCount; ++i)
        {
            const Word word = m_wordArray[i];
            m_wordArray[i] = (word << bitShift) | carry;
            carry = word >> (32 - bitShift);
        }
        if (carry)
        {
            // At most 13 words are in use here: the last move was by no more than 11 words, on a
            // value of two words.
            OVRIN_ASSERT(m_wordCount < WORD_ARRAY_SIZE);
            m_wordArray[m_wordCount++] = carry;
        }
    }
    return static_cast<std::int16_t>(exponent);
}

void LargeInteger::FromString(const char* in_digits, int in_length)
{
    constexpr int GROUP = 9;
    constexpr int MAX_GROUPS = 15;
    if (in_length <= 0)
        ThrowInvalidArgument("FromString");
    const int groups = (in_length + GROUP - 1) / GROUP;
    OVRIN_ASSERT_MSG(groups <= MAX_GROUPS, "Invalid length: %u", static_cast<unsigned>(in_length));

    // Groups of nine digits from the end, the last group of the text read first; the leading group holds the rest.
    Word values[MAX_GROUPS] = {};
    for (int g = 0; g < groups; ++g)
    {
        // Example: "12345678901" has two groups. Group 0 ends at 11 and holds "345678901"; group 1
        // ends at 2 and holds "12". Each group stays below 10^9 and fits a word.
        const int end = in_length - g * GROUP;
        const int size = std::min(GROUP, end);
        const char* group = in_digits + end - size;
        Word value = 0;
        for (int i = 0; i < size; ++i)
        {
            if (group[i] < '0' || group[i] > '9')
                ThrowInvalidArgument("FromString");
            value = value * 10 + static_cast<Word>(group[i] - '0');
        }
        values[g] = value;
    }

    Clear();
    for (int g = groups - 1; g >= 0; --g)
    {
        // Horner's scheme from the leading group: multiply by 10^9, then add the next group. 135
        // digits can exceed 448 bits, so both steps check for overflow, and the error names the
        // whole text.
        if (MultiplySmallInPlace(m_wordArray, m_wordCount, TEN_TO_NINE))
            ThrowArithmetic(std::string(in_digits, in_length), "RadixTwoConversion");
        // Leading zero groups must not add a word, or the count would no longer be normalized; a
        // text of zeros ends with count 0.
        if (0 == m_wordCount && 0 == values[g])
            continue;
        std::uint64_t carry = values[g];
        for (std::uint16_t i = 0; i < m_wordCount && carry; ++i)
        {
            const std::uint64_t total = static_cast<std::uint64_t>(m_wordArray[i]) + carry;
            m_wordArray[i] = static_cast<Word>(total);
            carry = total >> 32;
        }
        if (carry)
        {
            if (m_wordCount == WORD_ARRAY_SIZE)
                ThrowArithmetic(std::string(in_digits, in_length), "RadixTwoConversion");
            m_wordArray[m_wordCount++] = static_cast<Word>(carry);
        }
    }
}

int LargeInteger::ToString(char* out_buffer, int in_fractionDigits) const
{
    // Zero is written as plain "0", whatever the number of fraction digits.
    if (IsZero())
    {
        out_buffer[0] = '0';
        out_buffer[1] = '\0';
        return 1;
    }

    // Base 10^9 chunks, least significant first, then the digits most significant first.
    Word chunks[16];
    int chunkCount = 0;
    LargeInteger rest(*this);
    // Divides a copy, since the object is const. 135 digits make at most 15 chunks, so the arrays
    // have room.
    while (!rest.IsZero())
        chunks[chunkCount++] = DivideSmall(rest.m_wordArray, rest.m_wordCount, TEN_TO_NINE);
    char digits[16 * 9 + 1];
    int digitCount = 0;
    for (int c = chunkCount - 1; c >= 0; --c)
    {
        char group[9];
        Word chunk = chunks[c];
        for (int i = 8; i >= 0; --i)
        {
            group[i] = static_cast<char>('0' + chunk % 10);
            chunk /= 10;
        }
        // Only the leading chunk loses its zeros; in the others they are real digits. For
        // 5000000012 the chunks are 5 and 000000012.
        int start = 0;
        if (c == chunkCount - 1)
        {
            while (start < 8 && '0' == group[start])
                ++start;
        }
        for (int i = start; i < 9; ++i)
            digits[digitCount++] = group[i];
    }

    char* out = out_buffer;
    if (in_fractionDigits <= 0)
    {
        out = std::copy(digits, digits + digitCount, out);
    }
    else if (digitCount > in_fractionDigits)
    {
        // Example: 12345 with two fraction digits gives "123.45". The buffer must have room for
        // the digits, the point and the closing null.
        out = std::copy(digits, digits + digitCount - in_fractionDigits, out);
        *out++ = '.';
        out = std::copy(digits + digitCount - in_fractionDigits, digits + digitCount, out);
    }
    else
    {
        *out++ = '.';
        // No zero is written before the point: 45 with four fraction digits gives ".0045", and
        // with two ".45".
        out = std::fill_n(out, in_fractionDigits - digitCount, '0');
        out = std::copy(digits, digits + digitCount, out);
    }
    *out = '\0';
    return static_cast<int>(out - out_buffer);
}

std::int8_t LargeInteger::GetInt8(bool in_negate, bool& out_overflow) const
{
    return static_cast<std::int8_t>(GetSmallSigned(*this, 8, in_negate, out_overflow));
}

std::int16_t LargeInteger::GetInt16(bool in_negate, bool& out_overflow) const
{
    return static_cast<std::int16_t>(GetSmallSigned(*this, 16, in_negate, out_overflow));
}

std::int32_t LargeInteger::GetInt32(bool in_negate, bool& out_overflow) const
{
    return static_cast<std::int32_t>(GetSmallSigned(*this, 32, in_negate, out_overflow));
}

std::int64_t LargeInteger::GetInt64(bool in_negate, bool& out_overflow) const
{
    out_overflow = m_wordCount > 2;
    if (out_overflow)
        return 0;
    OVRIN_ASSERT((m_wordCount == 2) || !m_wordArray[1]);
    const std::uint64_t value = (static_cast<std::uint64_t>(m_wordArray[1]) << 32) | m_wordArray[0];
    constexpr std::uint64_t TWO_TO_63 = static_cast<std::uint64_t>(1) << 63;
    // 2^63 fits only as the negative minimum and is handled before the limit test, which would
    // reject it.
    if (in_negate && TWO_TO_63 == value)
        return INT64_MIN;
    out_overflow = value >= TWO_TO_63;
    if (out_overflow)
        return 0;
    return in_negate ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
}

std::uint8_t LargeInteger::GetUInt8(bool& out_overflow) const
{
    // On overflow the low bits are still returned, where the signed getters return 0, so the flag
    // must be read first.
    out_overflow = m_wordCount > 1 || m_wordArray[0] > UINT8_MAX;
    return static_cast<std::uint8_t>(m_wordArray[0]);
}

std::uint16_t LargeInteger::GetUInt16(bool& out_overflow) const
{
    out_overflow = m_wordCount > 1 || m_wordArray[0] > UINT16_MAX;
    return static_cast<std::uint16_t>(m_wordArray[0]);
}

std::uint32_t LargeInteger::GetUInt32(bool& out_overflow) const
{
    out_overflow = m_wordCount > 1;
    return m_wordArray[0];
}

std::uint64_t LargeInteger::GetUInt64(bool& out_overflow) const
{
    out_overflow = m_wordCount > 2;
    return (static_cast<std::uint64_t>(m_wordArray[1]) << 32) | m_wordArray[0];
}

void LargeInteger::GetAsSqlStructArr(std::uint8_t (&out_bytes)[16], std::uint8_t& out_digitCount,
                                     bool& out_overflow) const
{
    // More than four words cannot fit 16 bytes; in this case the bytes and the digit count are
    // left unchanged.
    if (m_wordCount >= 5)
    {
        out_overflow = true;
        return;
    }
    out_overflow = false;
    std::fill(out_bytes, out_bytes + 16, static_cast<std::uint8_t>(0));
    for (std::uint16_t i = 0; i < m_wordCount; ++i)
    {
        // Shifts write the lowest byte first on any platform, so 258 becomes the bytes 2, 1.
        for (int b = 0; b < 4; ++b)
            out_bytes[4 * i + b] = static_cast<std::uint8_t>(m_wordArray[i] >> (8 * b));
    }
    const std::uint16_t digits = DigitCount();
    out_digitCount = static_cast<std::uint8_t>(digits);
    // Four words can hold 39-digit numbers, but only 38 digits are accepted. Here the bytes and
    // the digit count are already filled when overflow is reported.
    out_overflow = digits >= 39;
}

void LargeInteger::Validate() const
{
    // The count is tested first, so a count above the array size skips the loop. Words above the
    // count must be zero because several methods read them without looking at the count, GetInt64
    // and GetUInt64 among them.
    bool valid = m_wordCount <= WORD_ARRAY_SIZE;
    for (std::uint16_t i = m_wordCount; valid && i < WORD_ARRAY_SIZE; ++i)
        valid = 0 == m_wordArray[i];
    if (!valid)
        OVRIN_THROW(SupportException(SupportError(SI_ERR_INVALID_NUMERIC)));
}
} // namespace Support
} // namespace Ovrin
