// NumberConverter: integer parsing, formatting and digit counting.
#include "Support/PlatformAbstraction/NumberConverter.h"

#include "Support/ComponentId.h"
#include "Support/Exceptions/NumberConversionInvalidDataException.h"
#include "Support/Exceptions/NumberConversionOutOfRangeException.h"
#include "Support/LocalizableDiagnosticBuilder.h"
#include "Support/NumberCast.h"
#include "Support/PlatformAbstraction/Internal/DecimalSwar.h"
#include "Support/SupportMessageKeys.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace NumberConverterDetail
{
// One key for each kind of failure: this one covers empty text and text that is no number, the
// next three the out-of-range cases, and the last stands alone without an argument.
const wchar_t* const KEY_STR_TO_NUM_FAILED = Msg::Support::StrToNumConvFailed.name;
const wchar_t* const KEY_OVERFLOW = Msg::Support::StrToNumConvFailedOverflow.name;
const wchar_t* const KEY_UNDERFLOW = Msg::Support::StrToNumConvFailedUnderflow.name;
const wchar_t* const KEY_UNSIGNED = Msg::Support::StrToNumConvFailedUnsigned.name;
const wchar_t* const KEY_NUM_TO_STR_FAILED = Msg::Support::NumToStrConvFailed.name;

/// The decimal form of the smallest 64-bit value, which cannot be negated.
const char OVRIN_INT64_MIN_AS_STR[] = "-9223372036854775808";
// sizeof counts the terminating NUL, hence the minus 1: a sign and 19 digits make 20 characters.
constexpr std::size_t INT64_MIN_LENGTH = sizeof(OVRIN_INT64_MIN_AS_STR) - 1;

/// The whole counted text as passed, in the application encoding (its length passes the int cast first).
ovrin_wstring Orig(const char* in_text, std::size_t in_length)
{
    const int length = OVRIN_NUMBER_CAST_THROW(int, static_cast<unsigned long>(in_length));
    return ovrin_wstring(in_text, length, ovrin_wstring::s_appCharEncoding);
}

// RaiseParseFailure relies on this function and ThrowOutOfRange not returning: its case labels
// have no break after the calls, so a version that returned would run on into the next reason.
[[noreturn]] void ThrowInvalidData(const ovrin_wstring& in_text)
{
    OVRIN_THROW(
        NumberConversionInvalidDataException(QEL_LOCALIZABLE_DIAG1(SUPPORT_ERROR, KEY_STR_TO_NUM_FAILED, in_text)));
}

[[noreturn]] void ThrowOutOfRange(const wchar_t* in_key, const ovrin_wstring& in_text)
{
    OVRIN_THROW(NumberConversionOutOfRangeException(QEL_LOCALIZABLE_DIAG1(SUPPORT_ERROR, in_key, in_text)));
}

// The exception gets the key alone, so neither the number nor the buffer length reaches the
// message.
[[noreturn]] void ThrowNumToStrFailed()
{
    OVRIN_THROW(NumberConversionInvalidDataException(ovrin_wstring(KEY_NUM_TO_STR_FAILED)));
}

/// One accumulation step under the exact overflow rule; false (value unchanged) when the step leaves the type. The
/// step is computed wider than any T, so that a digit above 9 (the unsafe parse takes every byte as a digit worth its
/// code minus 48, a byte below "0" as a very large one) leaves the type instead of overflowing the arithmetic.
template <typename T> inline bool AccumulatePositive(T& io_value, unsigned in_digit)
{
    // The largest product, a 64-bit value times 10 plus a 32-bit digit, stays far below 2^127, so
    // the sum is exact and can be compared with the limit afterwards. For signed char, 12 and the
    // digit 7 give 127 and pass; 12 and 8 give 128 and leave the value at 12.
    const __int128 next = static_cast<__int128>(io_value) * 10 + in_digit;
    if (next > static_cast<__int128>(std::numeric_limits<T>::max()))
        return false;
    io_value = static_cast<T>(next);
    return true;
}

// Counts downwards from 0, so the minimum is reached without negating a positive value that the
// type cannot hold. For signed char, -12 and the digit 8 give -128, which passes, and the digit 9
// gives -129, which does not.
template <typename T> inline bool AccumulateNegative(T& io_value, unsigned in_digit)
{
    const __int128 next = static_cast<__int128>(io_value) * 10 - in_digit;
    if (next < static_cast<__int128>(std::numeric_limits<T>::min()))
        return false;
    io_value = static_cast<T>(next);
    return true;
}

namespace NumberConverterSwar
{
using namespace Internal::DecimalSwar;

/// The common case of both parsers: an optional "+" or "-", then 1 to 19 bytes "0" to "9" whose value fits T.
/// False for any other text, which the full parsers then read; they give the same value for every text taken here.
template <typename T>
[[gnu::always_inline]] inline bool TryParseShortDecimal(const char* in_text, std::size_t in_length, T& out_value)
{
    // The upper limit is one sign and 19 digits. The test has to come before the read of
    // in_text[0], because a counted text of length 0 has no first byte.
    if (in_length - 1 >= 20) // 1 to 20 bytes (0 wraps)
        return false;
    const bool negative = '-' == in_text[0];
    // Even "-0" is left to the full parser, which reports the minus sign as its own reason for
    // unsigned types.
    if (std::is_unsigned<T>::value && negative)
        return false;
    // The sign is only counted, not stripped: ReadLastDigits takes the last bytes of the text, so
    // the start of the text can stay where it is.
    const std::size_t sign = (negative || '+' == in_text[0]) ? 1 : 0;
    const std::size_t digits = in_length - sign;
    if (digits - 1 >= 19) // no digit, or 20 (only unsigned 64-bit values need them: the full parser checks those)
        return false;
    std::uint64_t magnitude;
    // At most 19 digits means at most 10^19 - 1, which fits 64 bits, so the magnitude cannot have
    // wrapped when the range is checked below. A text such as "12abc" fails here and gets its
    // meaning, 12 or an error, from the full parser.
    if (!ReadLastDigits(in_text, in_length, digits, magnitude))
        return false;

    // out_value is written only after the range tests that use this limit, so a refusal leaves the
    // caller's variable as it was.
    constexpr std::uint64_t max = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (negative)
    {
        // For signed char the limit here is 128, so "-128" is taken and "-129" goes on to the full
        // parser, which names the reason. Unsigned types have already left, so max + 1 does not
        // wrap for the 64-bit one.
        if (magnitude > max + 1) // the negative range holds one more
            return false;
        // The subtraction is done unsigned, where wrapping is defined. A magnitude of 2^63 becomes
        // the bit pattern of the smallest 64-bit value, whereas negating it as a signed number
        // would overflow.
        out_value = static_cast<T>(static_cast<std::int64_t>(0 - magnitude));
        return true;
    }
    if (magnitude > max)
        return false;
    out_value = static_cast<T>(magnitude);
    return true;
}
} // namespace NumberConverterSwar

/// Skips an optional sign at io_p (the text ends at in_end); returns whether it was '-'.
inline bool SkipSign(const char*& io_p, const char* in_end)
{
    // Takes one sign at most and moves io_p past it. In "+-5" the minus stays in the text and
    // meets the digit check of the validating parser as an ordinary non-digit.
    if (io_p != in_end && ('+' == *io_p || '-' == *io_p))
        return '-' == *io_p++;
    return false;
}

/// The full validating parser over a NUL-terminated (Counted false; in_length is its strlen) or counted text: the
/// value, or the reason the text is not one, decided in the order the class comment gives.
template <typename T, bool Counted>
[[gnu::noinline]] NumberParse TryParseValidating(const char* in_strValue, std::size_t in_length, bool in_strict,
                                                 T& out_value)
{
    static_assert(std::is_integral<T>::value, "integer types only");
    // Only a counted text has this reason. An empty NUL-terminated text goes on to the end-of-text
    // test below, where strict mode refuses it as no number and lenient mode gives 0.
    if (Counted && 0 == in_length)
        return NumberParse::EMPTY_TEXT;

    const char* p = in_strValue;
    const char* const end = in_strValue + in_length;
    const bool negative = SkipSign(p, end);
    // Decided before the rest of the text is looked at, so "-", "-0" and "-abc" all give this
    // reason for an unsigned type, in strict and lenient mode alike.
    if (negative && std::is_unsigned<T>::value)
        return NumberParse::NEGATIVE_UNSIGNED;
    // Reached with an empty NUL-terminated text or with a sign and nothing after it.
    if (p == end)
    {
        if (in_strict)
            return NumberParse::NOT_A_NUMBER;
        out_value = 0;
        return NumberParse::PARSED;
    }

    T value = 0;
    bool overflow = false;
    for (; p != end; ++p)
    {
        // Lenient mode ends the number at the first other byte: "12abc" gives 12 and "abc" gives
        // 0. Blanks are not skipped, so " 5" gives 0 as well, and strict mode refuses it.
        if (!NumberConverter::IsDigit(*p))
        {
            if (in_strict)
                return NumberParse::NOT_A_NUMBER;
            break;
        }
        const unsigned digit = static_cast<unsigned>(*p - '0');
        // After an overflow the loop goes on reading without adding, because a later byte can
        // still change the reason: for int, strict "99999999999x" is no number, while
        // "99999999999" is above the maximum.
        if (overflow)
            continue;
        // The compile-time branch keeps the downward step out of the unsigned instances, where a
        // negative text has already been refused.
        if constexpr (std::is_signed<T>::value)
            overflow = negative ? !AccumulateNegative(value, digit) : !AccumulatePositive(value, digit);
        else
            overflow = !AccumulatePositive(value, digit);
    }
    // A lenient text that overflowed before its first non-digit is still a range error, not a
    // shortened number. out_value keeps its old content on each failure.
    if (overflow)
        return negative ? NumberParse::BELOW_MINIMUM : NumberParse::ABOVE_MAXIMUM;
    out_value = value;
    return NumberParse::PARSED;
}

/// The raising form of the validating parser.
template <typename T, bool Counted> T ParseValidating(const char* in_strValue, std::size_t in_length, bool in_strict)
{
    // The null check for both StringToInteger forms: they pass a null pointer on to this point
    // without reading it.
    OVRIN_ASSERT(in_strValue);
    T value = 0;
    const NumberParse result = TryParseValidating<T, Counted>(in_strValue, in_length, in_strict, value);
    // The failure is raised with the whole text, not just the part read so far, so the message
    // shows what the caller passed.
    if (NumberParse::PARSED != result)
        NumberConverter::RaiseParseFailure(result, in_strValue, in_length);
    return value;
}

/// The full unsafe parser: every byte after the sign is worth its code minus 48.
template <typename T> [[gnu::noinline]] T ParseUnsafe(const char* in_strValue, std::size_t in_length)
{
    // There is no test for empty text here: a signed type reads "" and "-" as 0. A byte above "9"
    // counts with its distance from "0", so "1:" gives 1 * 10 + 10 = 20.
    const char* p = in_strValue;
    const char* const end = in_strValue + in_length;
    const bool negative = SkipSign(p, end);
    if (negative && std::is_unsigned<T>::value)
        NumberConverter::RaiseParseFailure(NumberParse::NEGATIVE_UNSIGNED, in_strValue, in_length);

    T value = 0;
    // Unlike the validating parser, the loops below stop at the first overflow: no later byte can
    // turn the result into another reason.
    bool overflow = false;
    if constexpr (std::is_signed<T>::value)
    {
        if (negative)
        {
            // The cast to unsigned char comes first so that bytes from 0x80 up count as 80 to 207.
            // With a signed char, 0xE9 would come out below zero instead of 233 - 48 = 185.
            for (; p != end && !overflow; ++p)
                overflow = !AccumulateNegative(value, static_cast<unsigned>(static_cast<unsigned char>(*p) - '0'));
        }
        else
        {
            for (; p != end && !overflow; ++p)
                overflow = !AccumulatePositive(value, static_cast<unsigned>(static_cast<unsigned char>(*p) - '0'));
        }
    }
    else
    {
        for (; p != end && !overflow; ++p)
            overflow = !AccumulatePositive(value, static_cast<unsigned>(static_cast<unsigned char>(*p) - '0'));
    }
    if (overflow)
        NumberConverter::RaiseParseFailure(negative ? NumberParse::BELOW_MINIMUM : NumberParse::ABOVE_MAXIMUM,
                                           in_strValue, in_length);
    return value;
}

/// Digits of a magnitude by a fixed tree of comparisons.
unsigned char DigitsOf(std::uint64_t in_value)
{
    // Each bound is a power of ten, and the bound itself belongs to the longer side: 99999 gives 5
    // and 100000 gives 6. Zero has one digit. The sign is the caller's business.
    if (in_value < 10000000000ULL)
    {
        if (in_value < 100000ULL)
        {
            if (in_value < 100ULL)
                return in_value < 10ULL ? 1 : 2;
            if (in_value < 1000ULL)
                return 3;
            return in_value < 10000ULL ? 4 : 5;
        }
        if (in_value < 10000000ULL)
            return in_value < 1000000ULL ? 6 : 7;
        if (in_value < 100000000ULL)
            return 8;
        return in_value < 1000000000ULL ? 9 : 10;
    }
    if (in_value < 1000000000000000ULL)
    {
        if (in_value < 100000000000ULL)
            return 11;
        if (in_value < 1000000000000ULL)
            return 12;
        if (in_value < 10000000000000ULL)
            return 13;
        return in_value < 100000000000000ULL ? 14 : 15;
    }
    if (in_value < 100000000000000000ULL)
        return in_value < 10000000000000000ULL ? 16 : 17;
    if (in_value < 1000000000000000000ULL)
        return 18;
    // A 64-bit value has at most 20 digits, so no further bound is needed.
    return in_value < 10000000000000000000ULL ? 19 : 20;
}

/// The buffer writer of every integer type: signed values as 64-bit, unsigned ones as 64-bit unsigned.
template <typename T> char* WriteInteger(T in_value, std::size_t in_bufferLen, char* io_buffer, bool in_addNull)
{
    OVRIN_ASSERT(io_buffer);
    // Has to come before the index arithmetic below, where a length of 0 minus 1 would wrap to a
    // huge offset.
    if (0 == in_bufferLen)
        ThrowNumToStrFailed();
    std::size_t usable = in_bufferLen;
    if (in_addNull)
    {
        // The terminator goes in before the room for digits is known, so the last byte of the
        // buffer is already NUL when a failure below is raised. A buffer of one byte has room for
        // nothing else and fails at once.
        io_buffer[in_bufferLen - 1] = '\0';
        if (1 == in_bufferLen)
            ThrowNumToStrFailed();
        --usable;
    }
    // The text is written right-aligned: its last character goes here, and the result points to
    // its first character, usually somewhere inside the buffer and not at io_buffer. Bytes before
    // that point keep their old content.
    char* const last = io_buffer + usable - 1;
    // At least one byte is usable here, so zero needs no room check.
    if (0 == in_value)
    {
        *last = '0';
        return last;
    }

    std::uint64_t magnitude;
    bool negative = false;
    if constexpr (std::is_signed<T>::value)
    {
        const long long wide = in_value;
        // The one value whose negation below would overflow, so its text is copied instead.
        // Narrower types cannot get here, since their minimum is well inside the 64-bit range.
        if (wide == std::numeric_limits<long long>::min())
        {
            if (usable < INT64_MIN_LENGTH)
            {
                OVRIN_THROW(NumberConversionInvalidDataException(QEL_LOCALIZABLE_DIAG1(
                    SUPPORT_ERROR, KEY_STR_TO_NUM_FAILED,
                    ovrin_wstring(OVRIN_INT64_MIN_AS_STR, static_cast<int>(INT64_MIN_LENGTH), ENC_US_ASCII))));
            }
            char* const first = last + 1 - INT64_MIN_LENGTH;
            std::memcpy(first, OVRIN_INT64_MIN_AS_STR, INT64_MIN_LENGTH);
            return first;
        }
        // Negating after widening is exact for the narrower types: the int -2147483648 gives the
        // magnitude 2147483648, which an int could not hold.
        negative = wide < 0;
        magnitude = negative ? static_cast<std::uint64_t>(-wide) : static_cast<std::uint64_t>(wide);
    }
    else
        magnitude = in_value;

    // The longest text (20 bytes) fits any usable length of 20 or more; shorter ones are checked before writing.
    if (usable < 20 && DigitsOf(magnitude) + (negative ? 1u : 0u) > usable)
        ThrowNumToStrFailed();
    // Starts one past the last character and moves down, lowest digits first. 12345678901 is split
    // into 123 and 45678901; the block of eight is stored, then the pair "23", then "1".
    char* first = last + 1;
    while (magnitude >= 100000000)
    {
        const std::uint64_t high = magnitude / 100000000;
        // The eight-byte store stays inside the text, because a magnitude of 10^8 or more has at
        // least one further digit in front of this block. Leading zeros of the block are kept:
        // 100000005 stores "00000005" and leaves 1.
        first -= 8;
        NumberConverterSwar::Store8(
            first, NumberConverterSwar::EightDigitsText(static_cast<std::uint32_t>(magnitude - high * 100000000)));
        magnitude = high;
    }
    // The loop has left a value below 10^8, which fits 32 bits. It is at least 1, since zero has
    // returned already and the loop ends with a non-zero quotient.
    auto head = static_cast<std::uint32_t>(magnitude); // 1 to 8 digits
    while (head >= 100)
    {
        const std::uint32_t pair = head % 100;
        head /= 100;
        first -= 2;
        std::memcpy(first, NumberConverter::s_digitPairs + 2 * pair, 2);
    }
    // The leading group must not take a padded pair from the table when it has one digit: 5 would
    // come out as "05".
    if (head >= 10)
    {
        first -= 2;
        std::memcpy(first, NumberConverter::s_digitPairs + 2 * head, 2);
    }
    else
        *--first = static_cast<char>('0' + head);
    // The room check above counted this byte along with the digits.
    if (negative)
        *--first = '-';
    return first;
}

/// Room for the longest text of any integer type.
constexpr std::size_t TEXT_ROOM = 24;

template <typename T> std::string ToStdString(T in_value)
{
    // With 24 usable bytes and no terminator, the length check in WriteInteger cannot fail, as no
    // integer text is longer than 20 characters.
    char buffer[TEXT_ROOM];
    const char* first = WriteInteger(in_value, sizeof(buffer), buffer, false);
    // The text ends at the end of the buffer, so its length is the distance from its first
    // character to that end: 7 is written to the last byte and gives length 1.
    return std::string(first, static_cast<std::size_t>(buffer + sizeof(buffer) - first));
}

template <typename T> ovrin_wstring ToWString(T in_value)
{
    char buffer[TEXT_ROOM];
    const char* first = WriteInteger(in_value, sizeof(buffer), buffer, false);
    return ovrin_wstring(first, static_cast<int>(buffer + sizeof(buffer) - first), ENC_US_ASCII);
}

// Returns a temporary. The callers take its c_str() within the same full expression, which keeps
// the bytes alive until the parse has finished.
std::string Utf8Of(const ovrin_wstring& in_text)
{
    return in_text.GetAsUTF8();
}
} // namespace NumberConverterDetail
using namespace NumberConverterDetail;

// An entry for each byte value, so the index has to be the byte as unsigned char; a negative char
// would point before the table. Entries not listed are zero by initialisation.
const unsigned char NumberConverter::isDigitLookupTable[256] = {
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x00
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x10
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x20
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, // 0x30: "0" to "9"
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x40
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x50
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x60
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x70
    // 0x80 to 0xFF: no digits
};

// The two digits of n, from 0 to 99, stand at 2 * n, with a leading zero where needed: 7 is at
// offsets 14 and 15. The 201st byte is the NUL of the literal.
const char NumberConverter::s_digitPairs[201] = "00010203040506070809"
                                                "10111213141516171819"
                                                "20212223242526272829"
                                                "30313233343536373839"
                                                "40414243444546474849"
                                                "50515253545556575859"
                                                "60616263646566676869"
                                                "70717273747576777879"
                                                "80818283848586878889"
                                                "90919293949596979899";

template <typename T> T NumberConverter::StringToInteger(const char* in_strValue, bool in_strict)
{
    // A null pointer goes round strlen and straight to the assertion in ParseValidating.
    if (!in_strValue)
        return ParseValidating<T, false>(in_strValue, 0, in_strict);
    const std::size_t length = std::strlen(in_strValue);
    T value;
    // False here means undecided, not invalid: the same text is then read from its start by the
    // full parser, which alone chooses the error.
    if (NumberConverterSwar::TryParseShortDecimal(in_strValue, length, value))
        return value;
    return ParseValidating<T, false>(in_strValue, length, in_strict);
}

template <typename T> T NumberConverter::StringToInteger(const char* in_strValue, std::size_t in_length, bool in_strict)
{
    T value;
    // The null test guards the read of the first byte. A length of 0 is refused by the short
    // parser and raised as empty text by the full one, in lenient mode too.
    if (in_strValue && NumberConverterSwar::TryParseShortDecimal(in_strValue, in_length, value))
        return value;
    return ParseValidating<T, true>(in_strValue, in_length, in_strict);
}

template <typename T>
NumberParse NumberConverter::TryFromString(const char* in_text, std::size_t in_length, bool in_strict, T& out_value)
{
    // Reports the reason instead of raising it, and writes out_value only when the result is
    // PARSED. There is no null check: a null pointer is accepted only with length 0, which gives
    // EMPTY_TEXT before any byte is read.
    if (NumberConverterSwar::TryParseShortDecimal(in_text, in_length, out_value))
        return NumberParse::PARSED;
    return TryParseValidating<T, true>(in_text, in_length, in_strict, out_value);
}

void NumberConverter::RaiseParseFailure(NumberParse in_reason, const char* in_text, std::size_t in_length)
{
    switch (in_reason)
    {
    // There is no text to quote, so a fixed sentence takes its place as the message argument.
    case NumberParse::EMPTY_TEXT:
        OVRIN_THROW(NumberConversionInvalidDataException(QEL_LOCALIZABLE_DIAG1(
            SUPPORT_ERROR, KEY_STR_TO_NUM_FAILED, "Cannot convert an empty string to an integer")));
    case NumberParse::NOT_A_NUMBER:
        ThrowInvalidData(Orig(in_text, in_length));
    case NumberParse::ABOVE_MAXIMUM:
        ThrowOutOfRange(KEY_OVERFLOW, Orig(in_text, in_length));
    case NumberParse::BELOW_MINIMUM:
        ThrowOutOfRange(KEY_UNDERFLOW, Orig(in_text, in_length));
    case NumberParse::NEGATIVE_UNSIGNED:
        ThrowOutOfRange(KEY_UNSIGNED, Orig(in_text, in_length));
    // Not a failure, so a caller must not pass it; it ends at the invalid-enum error below, like a
    // value outside the enumeration.
    case NumberParse::PARSED:
        break;
    }
    OVRIN_THROW_INVALID_ENUM(static_cast<int>(in_reason));
}

template <typename T>
char* NumberConverter::Int_And_Float_Impl<T>::ConvertToString(T in_value, std::size_t in_bufferLen, char* io_buffer,
                                                              bool in_addNull)
{
    return WriteInteger(in_value, in_bufferLen, io_buffer, in_addNull);
}

template <typename T> ovrin_wstring NumberConverter::Int_And_Float_Impl<T>::ConvertToWString(T in_value)
{
    return ToWString(in_value);
}

// Stays ahead of the explicit instantiations at the end, which need this specialisation to be
// known already.
template <>
int NumberConverter::Int_And_Float_Impl<int>::ConvertStringToType(const char* in_strValue, std::size_t in_length,
                                                                  bool in_strict)
{
    return StringToInteger<int>(in_strValue, in_length, in_strict);
}

template <typename T>
T NumberConverter::Integer_Only_Impl<T>::ConvertStringToIntegerTypeUnsafe(const char* in_strValue,
                                                                          std::size_t in_length)
{
    OVRIN_ASSERT(in_strValue);
    T value;
    // For a sign and plain digits in range both parsers agree, so the unsafe rules only matter for
    // what is refused here, such as other bytes, 20 digits or an empty text.
    if (NumberConverterSwar::TryParseShortDecimal(in_strValue, in_length, value))
        return value;
    return ParseUnsafe<T>(in_strValue, in_length);
}

template <typename T> unsigned char NumberConverter::Integer_Only_Impl<T>::GetNumberOfDigits(T in_value)
{
    if constexpr (std::is_signed<T>::value)
    {
        // The sign is not counted: -128 gives 3. Negating as unsigned 64-bit also covers the
        // smallest value, whose magnitude 2^63 has 19 digits.
        if (in_value < 0)
            return DigitsOf(0ULL - static_cast<std::uint64_t>(static_cast<long long>(in_value)));
    }
    return DigitsOf(static_cast<std::uint64_t>(in_value));
}

// The named operations.
short NumberConverter::ConvertStringToInt16(const char* in_strValue, std::size_t in_length, bool in_strict)
{
    return StringToInteger<short>(in_strValue, in_length, in_strict);
}

short NumberConverter::ConvertWStringToInt16(const ovrin_wstring& in_strValue, bool in_strict)
{
    return StringToInteger<short>(Utf8Of(in_strValue).c_str(), in_strict);
}

int NumberConverter::ConvertStringToInt32(const char* in_strValue, bool in_strict)
{
    return StringToInteger<int>(in_strValue, in_strict);
}

int NumberConverter::ConvertStringToInt32(const std::string& in_strValue, bool in_strict)
{
    // The length is found again by strlen, so a NUL inside the string ends the number there: "12",
    // NUL, "ab" gives 12 even in strict mode. The other string and wide-string operations that
    // pass c_str() behave the same.
    return StringToInteger<int>(in_strValue.c_str(), in_strict);
}

int NumberConverter::ConvertWStringToInt32(const ovrin_wstring& in_strValue, bool in_strict)
{
    return StringToInteger<int>(Utf8Of(in_strValue).c_str(), in_strict);
}

long long NumberConverter::ConvertWStringToInt64(const ovrin_wstring& in_strValue, bool in_strict)
{
    return StringToInteger<long long>(Utf8Of(in_strValue).c_str(), in_strict);
}

long NumberConverter::ConvertWStringToIntNative(const ovrin_wstring& in_strValue, bool in_strict)
{
    // long is not in the list of instantiated types, so the value is parsed as long long. The
    // conversion back keeps it only where long has 64 bits.
    return StringToInteger<long long>(Utf8Of(in_strValue).c_str(), in_strict);
}

unsigned short NumberConverter::ConvertStringToUInt16(const char* in_strValue, bool in_strict)
{
    return StringToInteger<unsigned short>(in_strValue, in_strict);
}

unsigned short NumberConverter::ConvertStringToUInt16(const std::string& in_strValue, bool in_strict)
{
    return StringToInteger<unsigned short>(in_strValue.c_str(), in_strict);
}

unsigned short NumberConverter::ConvertWStringToUInt16(const ovrin_wstring& in_strValue, bool in_strict)
{
    return StringToInteger<unsigned short>(Utf8Of(in_strValue).c_str(), in_strict);
}

unsigned int NumberConverter::ConvertStringToUInt32(const char* in_strValue, std::size_t in_length, bool in_strict)
{
    return StringToInteger<unsigned int>(in_strValue, in_length, in_strict);
}

unsigned int NumberConverter::ConvertStringToUInt32(const std::string& in_strValue, bool in_strict)
{
    return StringToInteger<unsigned int>(in_strValue.c_str(), in_strict);
}

unsigned int NumberConverter::ConvertWStringToUInt32(const ovrin_wstring& in_strValue, bool in_strict)
{
    return StringToInteger<unsigned int>(Utf8Of(in_strValue).c_str(), in_strict);
}

unsigned long long NumberConverter::ConvertStringToUInt64(const char* in_strValue, bool in_strict)
{
    return StringToInteger<unsigned long long>(in_strValue, in_strict);
}

unsigned long NumberConverter::ConvertStringToUIntNative(const std::string& in_strValue, bool in_strict)
{
    return StringToInteger<unsigned long long>(in_strValue.c_str(), in_strict);
}

unsigned long NumberConverter::ConvertWStringToUIntNative(const ovrin_wstring& in_strValue, bool in_strict)
{
    return StringToInteger<unsigned long long>(Utf8Of(in_strValue).c_str(), in_strict);
}

char* NumberConverter::ConvertUInt32ToString(unsigned int in_value, std::size_t in_bufferLen, char* io_buffer)
{
    // The terminator takes one byte, so 11 bytes hold any value. In such a buffer 42 starts at
    // offset 8, and the caller has to use the returned pointer, not io_buffer.
    return WriteInteger(in_value, in_bufferLen, io_buffer, true);
}

std::string NumberConverter::ConvertInt32ToString(int in_value)
{
    return ToStdString(in_value);
}

std::string NumberConverter::ConvertUInt16ToString(unsigned short in_value)
{
    return ToStdString(in_value);
}

std::string NumberConverter::ConvertUInt32ToString(unsigned int in_value)
{
    return ToStdString(in_value);
}

std::string NumberConverter::ConvertUInt64ToString(unsigned long long in_value)
{
    return ToStdString(in_value);
}

std::string NumberConverter::ConvertUIntNativeToString(unsigned long in_value)
{
    return ToStdString(static_cast<unsigned long long>(in_value));
}

ovrin_wstring NumberConverter::ConvertInt8ToWString(signed char in_value)
{
    // The value is written as a number, not as a character: -5 gives "-5".
    return ToWString(in_value);
}

ovrin_wstring NumberConverter::ConvertInt16ToWString(short in_value)
{
    return ToWString(in_value);
}

ovrin_wstring NumberConverter::ConvertInt32ToWString(int in_value)
{
    return ToWString(in_value);
}

ovrin_wstring NumberConverter::ConvertInt64ToWString(long long in_value)
{
    return ToWString(in_value);
}

ovrin_wstring NumberConverter::ConvertUInt16ToWString(unsigned short in_value)
{
    return ToWString(in_value);
}

ovrin_wstring NumberConverter::ConvertUInt32ToWString(unsigned int in_value)
{
    return ToWString(in_value);
}

ovrin_wstring NumberConverter::ConvertUInt64ToWString(unsigned long long in_value)
{
    return ToWString(in_value);
}

ovrin_wstring NumberConverter::ConvertIntNativeToWString(long in_value)
{
    return ToWString(static_cast<long long>(in_value));
}

ovrin_wstring NumberConverter::ConvertUIntNativeToWString(unsigned long in_value)
{
    return ToWString(static_cast<unsigned long long>(in_value));
}

// The instances that other layers use.
#define OVRIN_NUMBER_CONVERTER_INTEGER_TYPES(X)                                                                        \
    X(signed char) X(short) X(int) X(long long) X(unsigned char) X(unsigned short) X(unsigned int) X(unsigned long long)

// The template bodies are in this source file, so other sources can link only against the types
// listed above. A new integer type has to be added to that list; long and unsigned long callers go
// through the 64-bit types.
#define OVRIN_INSTANTIATE_INTEGER(T)                                                                                   \
    template struct NumberConverter::Int_And_Float_Impl<T>;                                                            \
    template struct NumberConverter::Integer_Only_Impl<T>;                                                             \
    template T NumberConverter::StringToInteger<T>(const char*, bool);                                                 \
    template T NumberConverter::StringToInteger<T>(const char*, std::size_t, bool);                                    \
    template NumberParse NumberConverter::TryFromString<T>(const char*, std::size_t, bool, T&);
OVRIN_NUMBER_CONVERTER_INTEGER_TYPES(OVRIN_INSTANTIATE_INTEGER)
#undef OVRIN_INSTANTIATE_INTEGER
#undef OVRIN_NUMBER_CONVERTER_INTEGER_TYPES
} // namespace Support
} // namespace Ovrin
