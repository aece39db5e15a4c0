// StringTypesConversion: numbers and bits read from text, and the result conversions of text to C numbers and bits.
#include "TypedDataWrapper/ConversionFunctors/StringTypesConversion.h"

#include "Support/PlatformAbstraction/NumberConverter.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <sqltypes.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace Ovrin
{
namespace Support
{
namespace
{
namespace StringNumbersImpl
{
/// Posts the 22003 of a special word for the exact and integer readers; false when the text is no word.
bool PostSpecialWordOutOfRange(const char* in_text, std::size_t in_length, IConversionListener& in_listener)
{
    // The callers pass text that TrimBlanks has already shortened. A true return means that the
    // diagnostic is already posted and the caller has to stop without posting another one.
    switch (Internal::MatchSpecialWord(in_text, in_length))
    {
    case Internal::SpecialWord::POSITIVE_INFINITY:
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE));
        return true;
    // NaN lies on neither side of the range, so the specifier names no direction.
    case Internal::SpecialWord::NOT_A_NUMBER:
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
        return true;
    case Internal::SpecialWord::NEGATIVE_INFINITY:
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL));
        return true;
    case Internal::SpecialWord::NONE:
        break;
    }
    return false;
}

/// Where an ODBC numeric literal lies against 0, 1 and 2; NOT_A_LITERAL for any other text.
enum class LiteralPlace
{
    // ParameterTextToBit turns ZERO and ONE into a bit and the other places into a posted error,
    // so a new place needs a case there too.
    NOT_A_LITERAL,
    ZERO, // any sign, any exponent
    ONE,
    BETWEEN,  // above 0 and below 2, not 1
    NEGATIVE, // below 0
    TWO_OR_MORE,
};

/// [+|-] digits [. [digits]] | [+|-] . digits, then optionally (E|e) [+|-] digits, compared exactly: no digit or
/// exponent count is too large (the exponent saturates far beyond any text's length).
LiteralPlace PlaceOfLiteral(const char* in_text, std::size_t in_length)
{
    // The bound of 2^40 is applied after every exponent digit. The largest intermediate value is
    // therefore 2^40 * 10 + 9, which fits std::int64_t, however many exponent digits follow.
    constexpr std::int64_t EXPONENT_BOUND = std::int64_t{1} << 40;
    std::size_t i = 0;
    // The sign is only remembered here. It is weighed after the test for zero, so "-0.0" comes out
    // as ZERO and not as NEGATIVE.
    bool negative = false;
    if (i < in_length && ('+' == in_text[i] || '-' == in_text[i]))
        negative = '-' == in_text[i++];
    std::size_t digits = 0;
    // For "00120" this ends at 3 and trailingZeros at 1. The difference, 2, spans the first to the
    // last non-zero digit.
    std::size_t significant = 0;   // digits from the first non-zero one on, trailing zeros included
    std::size_t trailingZeros = 0; // zeros after the last non-zero digit
    // "12.5" gives 2 (0.125 x 10^2). "0.05" gives -1 (0.5 x 10^-1), because the zero after the
    // point lowers it and the 5 after the point does not raise it.
    std::int64_t magnitude = 0;    // the decimal place of the first non-zero digit: value = 0.d1d2... x 10^magnitude
    char first = '0';
    bool afterPoint = false;
    for (; i < in_length; ++i)
    {
        const char c = in_text[i];
        // A second point fails this test and then the digit test, which ends the loop. The
        // leftover text is refused by the check of i against in_length.
        if ('.' == c && !afterPoint)
        {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        ++digits;
        // Leading zeros count as digits, so "0" and ".0" are literals, but they are not
        // significant. Those after the point move the first non-zero digit one place down.
        if (0 == significant && '0' == c)
        {
            if (afterPoint)
                --magnitude;
            continue;
        }
        if (0 == significant)
            first = c;
        ++significant;
        // A non-zero digit resets the count, so inner zeros stay significant: "1.050" ends with 4
        // significant digits and 1 trailing zero.
        trailingZeros = '0' == c ? trailingZeros + 1 : 0;
        if (!afterPoint)
            ++magnitude;
    }
    // Refuses texts such as "+", "." and "e5", which have no digit in front of an exponent.
    if (0 == digits)
        return LiteralPlace::NOT_A_LITERAL;
    std::int64_t exponent = 0;
    if (i < in_length && ('e' == in_text[i] || 'E' == in_text[i]))
    {
        ++i;
        bool negativeExponent = false;
        if (i < in_length && ('+' == in_text[i] || '-' == in_text[i]))
            negativeExponent = '-' == in_text[i++];
        const std::size_t start = i;
        for (; i < in_length && in_text[i] >= '0' && in_text[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (in_text[i] - '0'), EXPONENT_BOUND);
        // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused.
        if (start == i)
            return LiteralPlace::NOT_A_LITERAL;
        exponent = negativeExponent ? -exponent : exponent;
    }
    if (i != in_length)
        return LiteralPlace::NOT_A_LITERAL;
    // Zero is decided before the sign and the exponent are used: magnitude says nothing about a
    // value without a non-zero digit, and "-0e9" still has to be ZERO.
    if (0 == significant)
        return LiteralPlace::ZERO;
    if (negative)
        return LiteralPlace::NEGATIVE;
    // The place of the first non-zero digit: 1 for the units, where 1 <= value < 10.
    const std::int64_t place = magnitude + exponent;
    // The first non-zero digit is behind the units, as in "0.5" (place 0) or "5e-1" (place 1 - 1 =
    // 0), so the value is above 0 and below 1.
    if (place < 1)
        return LiteralPlace::BETWEEN;
    // "10" has place 2, and "2.5" has place 1 with first digit '2'. Past this test the value is at
    // least 1 and below 2.
    if (place > 1 || first >= '2')
        return LiteralPlace::TWO_OR_MORE;
    // A single significant digit, once the trailing zeros are taken off, means exactly 1. "100e-2"
    // has place 3 - 2 = 1 and 3 - 2 = 1 digit, so it is ONE; "1.5" keeps 2 digits and is BETWEEN.
    return significant - trailingZeros == 1 ? LiteralPlace::ONE : LiteralPlace::BETWEEN;
}

/// The common shape of result texts, an optional sign and 1 to 18 digits, read without the exact-number parser.
/// Gives what that parser and the getter give: the value, or 0 and overflow when it does not fit. False for any
/// other text.
template <typename T>
bool ReadShortInteger(const char* in_text, std::size_t in_length, T& out_value, bool& out_overflow, bool& out_negative)
{
    // The first character is read without a length test, so the text must not be empty.
    // StringToInteger calls this after TrimBlanks has returned true.
    std::size_t position = 0;
    out_negative = false;
    if ('+' == in_text[0] || '-' == in_text[0])
    {
        out_negative = '-' == in_text[0];
        position = 1;
    }
    // With 18 digits the magnitude is at most 999999999999999999, below the std::int64_t maximum,
    // so the loop needs no overflow test. Longer texts are left to the exact-number parser.
    const std::size_t digits = in_length - position;
    if (0 == digits || digits > 18)
        return false;
    std::int64_t magnitude = 0;
    for (; position < in_length; ++position)
    {
        // The subtraction is unsigned, so a character below '0' wraps to a huge number and one
        // comparison refuses both sides. A '.' ends here too, which sends "1.0" to the
        // exact-number parser.
        const unsigned digit = static_cast<unsigned char>(in_text[position]) - static_cast<unsigned>('0');
        if (digit > 9)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // "-0" is not negative, so an unsigned T accepts it.
    out_negative = out_negative && 0 != magnitude;
    const std::int64_t value = out_negative ? -magnitude : magnitude;
    // For std::int8_t, "-128" fits and "200" overflows; for an unsigned T any value below 0
    // overflows. The upper limit is compared unsigned because the std::uint64_t maximum does not
    // fit std::int64_t, and value >= 0 keeps negative values, which become huge in that cast, out
    // of this half.
    out_overflow =
        value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (static_cast<std::uint64_t>(value) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()) && value >= 0);
    out_value = out_overflow ? T(0) : static_cast<T>(value);
    return true;
}

/// Whether the trimmed text starts with '-' (the sign of an out-of-range floating-point result).
bool StartsWithMinus(const char* in_text, std::size_t in_length)
{
    return in_length > 0 && '-' == in_text[0];
}

// Writes 8 bytes for a double or 4 for a float, and nothing for a null target. The bytes are
// copied with memcpy, so the target needs no particular alignment. The narrowing to float does no
// range check: ConvertCharToApproxNum has to refuse finite values that are too large beforehand.
void StoreApproximate(void* out_target, double in_value, bool in_isDouble)
{
    if (!out_target)
        return;
    if (in_isDouble)
    {
        std::memcpy(out_target, &in_value, sizeof in_value);
        return;
    }
    const float single = static_cast<float>(in_value);
    std::memcpy(out_target, &single, sizeof single);
}
} // namespace StringNumbersImpl
} // namespace

// On success out_first and out_last point at the first and the last character of the trimmed text
// inside the caller's own buffer, so they live no longer than that buffer. On failure one
// diagnostic has been posted and both pointers are left as they were.
bool StringTypesConversion::DoConvertCharToSqlExactNumeric(const char* in_text, std::uint64_t in_length,
                                                           TDWExactNumericType& out_value,
                                                           IConversionListener& in_listener, const char*& out_first,
                                                           const char*& out_last)
{
    const char* text = in_text;
    std::size_t length = static_cast<std::size_t>(in_length);
    if (!Internal::TrimBlanks(text, length))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return false;
    }
    // Comes before the parser, so that an infinity or NaN word ends as a numeric value out of
    // range and not as an invalid character value.
    if (StringNumbersImpl::PostSpecialWordOutOfRange(text, length, in_listener))
        return false;
    switch (out_value.TryFromString(text, length))
    {
    case TDWNumericParse::PARSED:
        break;
    case TDWNumericParse::NOT_A_NUMBER:
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return false;
    // The text is a number here, but the parse result does not tell on which side it leaves the
    // range, hence the unknown specifier.
    case TDWNumericParse::TOO_MANY_DIGITS:
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
        return false;
    }
    out_first = text;
    // The end is inclusive: for a trimmed text of 3 characters it is text + 2.
    out_last = text + length - 1;
    return true;
}

// Tries the short reader first and builds an exact number only for what that one declines:
// fractions, exponents and more than 18 digits. Blank text and special words leave out_value
// untouched, while an overflow in the short reader sets it to 0. A parameter and a result differ
// only in the diagnostic posted for a lost fraction.
template <typename T>
void StringTypesConversion::StringToInteger(const char* in_text, std::uint64_t in_length, bool in_isParameter,
                                            T& out_value, IConversionListener& in_listener)
{
    const char* text = in_text;
    std::size_t length = static_cast<std::size_t>(in_length);
    if (!Internal::TrimBlanks(text, length))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    if (StringNumbersImpl::PostSpecialWordOutOfRange(text, length, in_listener))
        return;
    bool overflow = false;
    bool negative = false;
    // True means that the text has been dealt with, overflow included, so the exact-number parser
    // must not run again. Such a text has no fraction to report.
    if (StringNumbersImpl::ReadShortInteger(text, length, out_value, overflow, negative))
    {
        if (overflow)
            FunctorResults::PostNumericOutOfRange(negative, in_listener);
        return;
    }
    const TDWExactNumericType value(text, length, false);
    if (!value.IsValid())
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    bool hasFraction = false;
    // The value is stored before the flags are examined, so a text with a fraction delivers its
    // integral part along with the diagnostic.
    out_value = value.GetIntegralPart<T>(overflow, hasFraction);
    // Overflow is reported first and alone: a text that is too large and also has a fraction gets
    // a single diagnostic.
    if (overflow)
    {
        FunctorResults::PostNumericOutOfRange(!value.IsPositive(), in_listener);
        return;
    }
    if (!hasFraction)
        return;
    // A parameter that loses its fraction gets the string truncation error. A result gets the
    // fractional truncation, with its direction taken from the sign.
    if (in_isParameter)
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
    else
        FunctorResults::PostFractionalTruncation(!value.IsPositive(), in_listener);
}

// Special words are stored as infinities or NaN, then the text is read either straight to a float
// or through a double that is range-checked before it is stored. When a diagnostic is posted,
// out_target is not written. The checks run for a null target as well, since the stores are what
// test for it.
void StringTypesConversion::ConvertCharToApproxNum(const char* in_text, std::int64_t in_length, void* out_target,
                                                   const std::int64_t&, IConversionListener& in_listener,
                                                   bool in_isDouble, bool in_floatMaxOutOfRange, bool in_nearest)
{
    const char* text = in_text;
    // A negative length is read as an empty text.
    std::size_t length = in_length > 0 ? static_cast<std::size_t>(in_length) : 0;
    if (!Internal::TrimBlanks(text, length))
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    // Unlike the exact and integer readers, the words are ordinary values here and post nothing.
    // Since they return at this point, an infinity seen further down can only come from a number
    // that is too large.
    switch (Internal::MatchSpecialWord(text, length))
    {
    case Internal::SpecialWord::POSITIVE_INFINITY:
        return StringNumbersImpl::StoreApproximate(out_target, std::numeric_limits<double>::infinity(), in_isDouble);
    case Internal::SpecialWord::NOT_A_NUMBER:
        return StringNumbersImpl::StoreApproximate(out_target, std::numeric_limits<double>::quiet_NaN(), in_isDouble);
    case Internal::SpecialWord::NEGATIVE_INFINITY:
        return StringNumbersImpl::StoreApproximate(out_target, -std::numeric_limits<double>::infinity(), in_isDouble);
    case Internal::SpecialWord::NONE:
        break;
    }
    bool failed = false;
    // The float is taken from the text without a double in between. Rounding to double and then
    // again to float can end on a neighbouring float.
    if (in_nearest && !in_isDouble)
    {
        const float nearest = NumberConverter::ConvertStringToNearestSingle(text, length, &failed);
        if (failed)
            return in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        // The sign comes from the text, which TrimBlanks has left starting with it.
        if (std::isinf(nearest))
            return FunctorResults::PostNumericOutOfRange(StringNumbersImpl::StartsWithMinus(text, length), in_listener);
        if (out_target)
            std::memcpy(out_target, &nearest, sizeof nearest);
        return;
    }
    const double value =
        NumberConverter::Float_only_Impl<double>::ConvertStringToFloatingPoint(text, length, false, &failed);
    if (failed)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    const double magnitude = std::fabs(value);
    // The smallest normal number of the target type. Without in_nearest anything closer to zero is
    // stored as 0.0: "1e-40" gives 0 for a float, and "-0" loses its sign. With in_nearest a
    // double keeps such values.
    const double smallest = in_isDouble ? DBL_MIN : static_cast<double>(FLT_MIN);
    if (magnitude < smallest && !in_nearest)
        return StringNumbersImpl::StoreApproximate(out_target, 0.0, in_isDouble);
    // The float limit is compared in double, before any narrowing, because converting a double
    // beyond the float range is undefined. in_floatMaxOutOfRange decides whether FLT_MAX itself
    // still passes.
    const bool inRange = in_isDouble             ? !std::isinf(value)
                         : in_floatMaxOutOfRange ? magnitude < static_cast<double>(FLT_MAX)
                                                 : magnitude <= static_cast<double>(FLT_MAX);
    if (!inRange)
    {
        FunctorResults::PostNumericOutOfRange(StringNumbersImpl::StartsWithMinus(text, length), in_listener);
        return;
    }
    StringNumbersImpl::StoreApproximate(out_target, value, in_isDouble);
}

// Blank text and special words are reported as out of range here, where the other readers report
// blank text as an invalid character value. A lone '0' or '1' is answered without building an
// exact number, and the remaining numbers are judged by ConvertNumToBit.
void StringTypesConversion::ConvertCharToBit(const char* in_text, std::int64_t in_length, unsigned char& out_bit,
                                             IConversionListener& in_listener, bool in_belowOneRoundedUp)
{
    const char* text = in_text;
    std::size_t length = in_length > 0 ? static_cast<std::size_t>(in_length) : 0;
    if (!Internal::TrimBlanks(text, length) || Internal::SpecialWord::NONE != Internal::MatchSpecialWord(text, length))
    {
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_UNKNOWN));
        return;
    }
    if (1 == length && ('0' == text[0] || '1' == text[0]))
    {
        out_bit = static_cast<unsigned char>(text[0] - '0');
        return;
    }
    const TDWExactNumericType value(text, length, false);
    if (!value.IsValid())
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    }
    NumericTypesConversion::ConvertNumToBit(value, out_bit, in_listener, in_belowOneRoundedUp);
}

// Accepts only texts whose value is exactly 0 or 1, in whatever notation: "0.1e1" and "100e-2"
// both set the bit to 1. In the other cases one error is posted and out_bit keeps its old value.
void StringTypesConversion::ParameterTextToBit(const char* in_text, std::int64_t in_length, unsigned char& out_bit,
                                               IConversionListener& in_listener)
{
    const char* text = in_text;
    std::size_t length = in_length > 0 ? static_cast<std::size_t>(in_length) : 0;
    // Blank text joins the texts that are no literal. PlaceOfLiteral must not be replaced by a
    // floating-point read, which would round a long text such as 1.000...01 to 1.
    switch (Internal::TrimBlanks(text, length) ? StringNumbersImpl::PlaceOfLiteral(text, length)
                                               : StringNumbersImpl::LiteralPlace::NOT_A_LITERAL)
    {
    case StringNumbersImpl::LiteralPlace::NOT_A_LITERAL:
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    case StringNumbersImpl::LiteralPlace::ZERO:
        out_bit = 0;
        return;
    case StringNumbersImpl::LiteralPlace::ONE:
        out_bit = 1;
        return;
    // Covers both 0.5 and 1.5: storing either as a bit would lose its fraction.
    case StringNumbersImpl::LiteralPlace::BETWEEN:
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
        return;
    case StringNumbersImpl::LiteralPlace::NEGATIVE:
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_SMALL));
        return;
    case StringNumbersImpl::LiteralPlace::TWO_OR_MORE:
        in_listener.Post(ConversionResult::MAKE_NUMERIC_OUT_OF_RANGE(CONV_OVERFLOW_TOO_LARGE));
        return;
    }
}

void StringTypesConversion::ConvertCharToExactNum(const char* in_text, std::uint32_t in_length,
                                                  tagSQL_NUMERIC_STRUCT* out_target, std::int16_t in_precision,
                                                  std::int16_t in_scale, IConversionListener& in_listener)
{
    TDWExactNumericType value;
    const char* first = nullptr;
    const char* last = nullptr;
    if (!DoConvertCharToSqlExactNumeric(in_text, in_length, value, in_listener, first, last))
        return;
    // Takes the result when the caller gave no target, so that overflow and truncation are still
    // found and posted.
    SQL_NUMERIC_STRUCT scratch{};
    bool overflow = false;
    bool truncated = false;
    value.ToSqlNumericStruct(out_target ? *out_target : scratch, in_precision, in_scale, overflow, truncated);
    // The two diagnostics exclude each other, and overflow wins when both flags are set.
    if (overflow)
        FunctorResults::PostNumericOutOfRange(!value.IsPositive(), in_listener);
    else if (truncated)
        FunctorResults::PostFractionalTruncation(!value.IsPositive(), in_listener);
}

void StringTypesConversion::ConvertWCharToExactNum(const void* in_text, std::int64_t in_length,
                                                   EncodingType in_encoding, tagSQL_NUMERIC_STRUCT* out_target,
                                                   std::int16_t in_precision, std::int16_t in_scale,
                                                   IConversionListener& in_listener)
{
    // The conversion runs inside the callback, on the narrowed text, and posts to the same
    // listener as the narrowing itself.
    Internal::ReadNarrowedText(in_text, in_length, in_encoding, in_listener,
                               [&](const char* in_narrow, std::size_t in_narrowLength)
                               {
                                   ConvertCharToExactNum(in_narrow, static_cast<std::uint32_t>(in_narrowLength),
                                                         out_target, in_precision, in_scale, in_listener);
                               });
}

template <typename T>
void StringTypesConversion::ConvertWCharToCNum(const void* in_text, std::int64_t in_length, T* out_target,
                                               long& io_length, EncodingType in_encoding,
                                               IConversionListener& in_listener)
{
    Internal::ReadNarrowedText(
        in_text, in_length, in_encoding, in_listener,
        [&](const char* in_narrow, std::size_t in_narrowLength)
        {
            // The length is set before the text is read, so it holds sizeof(T) even when
            // StringToInteger then posts an error.
            io_length = sizeof(T);
            // StringToInteger needs a reference, which UpdateTargetValue supplies. The false marks
            // a result, so "12.7" posts a fractional truncation and not the parameter's truncation
            // error.
            UpdateTargetValue<T>(out_target, [&](T& io_value)
                                 { StringToInteger<T>(in_narrow, in_narrowLength, false, io_value, in_listener); });
        });
}

// The integer types of the C targets, which the readers serve.
#define OVRIN_INSTANTIATE_INTEGER_READERS(T)                                                                           \
    template void StringTypesConversion::StringToInteger<T>(const char*, std::uint64_t, bool, T&,                      \
                                                            IConversionListener&);                                     \
    template void StringTypesConversion::ConvertWCharToCNum<T>(const void*, std::int64_t, T*, long&, EncodingType,     \
                                                               IConversionListener&);
// The template bodies are in a source file, so other translation units can link only to the types
// instantiated here. A further integer target needs its own line.
OVRIN_INSTANTIATE_INTEGER_READERS(std::int8_t)
OVRIN_INSTANTIATE_INTEGER_READERS(std::uint8_t)
OVRIN_INSTANTIATE_INTEGER_READERS(std::int16_t)
OVRIN_INSTANTIATE_INTEGER_READERS(std::uint16_t)
OVRIN_INSTANTIATE_INTEGER_READERS(std::int32_t)
OVRIN_INSTANTIATE_INTEGER_READERS(std::uint32_t)
OVRIN_INSTANTIATE_INTEGER_READERS(std::int64_t)
OVRIN_INSTANTIATE_INTEGER_READERS(std::uint64_t)
#undef OVRIN_INSTANTIATE_INTEGER_READERS

void StringTypesConversion::ConvertWCharToApproxNum(const void* in_text, std::int64_t in_length,
                                                    EncodingType in_encoding, void* out_target,
                                                    const std::int64_t& in_capacity, IConversionListener& in_listener,
                                                    bool in_isDouble)
{
    // The float maximum and nearest-value switches are not passed, so wide text follows the
    // defaults of the narrow reader's declaration.
    Internal::ReadNarrowedText(in_text, in_length, in_encoding, in_listener,
                               [&](const char* in_narrow, std::size_t in_narrowLength)
                               {
                                   ConvertCharToApproxNum(in_narrow, static_cast<std::int64_t>(in_narrowLength),
                                                          out_target, in_capacity, in_listener, in_isDouble);
                               });
}

void StringTypesConversion::ConvertWCharToBit(const void* in_text, std::int64_t in_length, EncodingType in_encoding,
                                              unsigned char* out_target, IConversionListener& in_listener)
{
    Internal::ReadNarrowedText(in_text, in_length, in_encoding, in_listener,
                               [&](const char* in_narrow, std::size_t in_narrowLength)
                               {
                                   // The narrow reader writes through a reference, so a null
                                   // target is replaced by a local byte. The text is still checked
                                   // and its errors are posted.
                                   unsigned char scratch = 0;
                                   ConvertCharToBit(in_narrow, static_cast<std::int64_t>(in_narrowLength),
                                                    out_target ? *out_target : scratch, in_listener);
                               });
}
} // namespace Support
} // namespace Ovrin
