// NumericTypesConversion: the bit of an exact number and the plain decimal text of exact numbers, for results and
// parameters.
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/qel-tools/buf.h"
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"

#include <sqltypes.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <span>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
/// Text of up to this many bytes is built on the stack (with the 16-byte marker header, 1024 bytes).
constexpr std::size_t LOCAL_TEXT_BYTES = 1008;

/// A scratch area of at least in_bytes bytes: on the stack when small, else on the heap; released with the object.
class TextScratch
{
public:
    // Hands over the address of the buffer's own pointer, so _buf_fit can put a larger block in
    // its place. The size is settled here once; Data() does no bounds check, so callers must work
    // out the full length first.
    explicit TextScratch(std::size_t in_bytes) { _buf_fit(&m_buf.get(), in_bytes); }
    char* Data() { return reinterpret_cast<char*>(m_buf->begin()); }

private:
    StackBuf<LOCAL_TEXT_BYTES> m_buf;
};

/// The zero value's text: "0", or "." and the scale's zeros (a "0" first with in_keepLeadingZero or when only one
/// character fits), cut to in_room characters with 01004.
long WriteZeroText(char* out_text, long in_room, long in_scale, bool in_keepLeadingZero, bool in_truncateZero,
                   IConversionListener& in_listener)
{
    char* out = out_text;
    // Writes one character without looking at in_room. The caller has already compared its
    // minimum, one digit plus the terminator, with the capacity.
    if (in_truncateZero || in_scale <= 0)
    {
        *out++ = '0';
        return 1;
    }
    long room = in_room;
    // With room for a single character a lone "." would be no number, so the "0" takes that place.
    // At scale 2 and room 1 the result is "0", and the check below then posts the truncation.
    if (in_keepLeadingZero || 1 == room)
    {
        *out++ = '0';
        --room;
    }
    if (room <= 0)
    {
        FunctorResults::PostStringTruncation(in_listener);
        return static_cast<long>(out - out_text);
    }
    *out++ = '.';
    --room;
    // At scale 4 and room 3 without a leading zero, the point leaves room for two zeros: the text
    // is ".00" and the truncation is posted.
    const long zeros = std::min<long>(room, in_scale);
    out = std::fill_n(out, zeros, '0');
    if (zeros < in_scale)
        FunctorResults::PostStringTruncation(in_listener);
    return static_cast<long>(out - out_text);
}
} // namespace

// Exactly 0 and 1 convert silently. Other values from 0 up to but not including 2 lose their
// fraction, so 0.5 gives 0 and 1.5 gives 1, each with a fractional truncation. Outside that range
// an error is posted and out_bit keeps its old value.
template <>
void NumericTypesConversion::ConvertNumToBit<TDWExactNumericType>(const TDWExactNumericType& in_value,
                                                                  unsigned char& out_bit,
                                                                  IConversionListener& in_listener,
                                                                  bool in_belowOneRoundedUp)
{
    if (in_value == 0 || in_value == 1)
    {
        out_bit = in_value == 0 ? 0 : 1;
        return;
    }
    if (in_value < 0 || in_value >= 2)
    {
        FunctorResults::PostNumericOutOfRange(in_value < 0, in_listener);
        return;
    }
    out_bit = in_value < 1 ? 0 : 1;
    // The flag is true only for a value below one, such as 0.5, and only if the caller asked for
    // it; for 1.5 it is false.
    FunctorResults::PostFractionalTruncation(in_belowOneRoundedUp && 0 == out_bit, in_listener);
}

void NumericTypesConversion::ConvertParameterNumToBit(const TDWExactNumericType& in_value, unsigned char& out_bit,
                                                      IConversionListener& in_listener)
{
    if (in_value == 0 || in_value == 1)
    {
        out_bit = in_value == 0 ? 0 : 1;
        return;
    }
    if (in_value < 0 || in_value >= 2)
        return FunctorResults::PostNumericOutOfRange(in_value < 0, in_listener);
    FunctorResults::PostStringTruncationError(in_listener);
}

// Goes through the decimal text so that the value is rounded once, straight to single precision. A
// detour through double could round twice and end on a neighbouring float.
float NumericTypesConversion::NearestSingle(const TDWExactNumericType& in_value, bool& out_overflow)
{
    const std::string text = in_value.ToString(true);
    bool failed = false;
    const float result = NumberConverter::ConvertStringToNearestSingle(text.data(), text.size(), &failed);
    // An infinite result counts as overflow even when the converter reports no failure. The caller
    // then gets 0.0f, so out_overflow has to be tested before the result is used.
    out_overflow = failed || std::isinf(result);
    return out_overflow ? 0.0f : result;
}

// Fills a local struct first, so an overflow leaves the target untouched. A null target is
// allowed: the overflow and truncation results are still posted, only the copy is skipped.
void NumericTypesConversion::ConvertToNumericStruct(const TDWExactNumericType& in_value,
                                                    tagSQL_NUMERIC_STRUCT* out_target, std::int16_t in_precision,
                                                    std::int16_t in_scale, bool in_negative,
                                                    IConversionListener& in_listener)
{
    SQL_NUMERIC_STRUCT numeric;
    bool overflow = false;
    bool truncated = false;
    in_value.ToSqlNumericStruct(numeric, in_precision, in_scale, overflow, truncated);
    if (overflow)
    {
        FunctorResults::PostNumericOutOfRange(in_negative, in_listener);
        return;
    }
    if (out_target)
        std::memcpy(out_target, &numeric, sizeof numeric);
    if (truncated)
        FunctorResults::PostFractionalTruncation(in_negative, in_listener);
}

// On entry io_length is the capacity in bytes, on success the length of the text without its
// terminator. Fraction digits may be cut with a truncation result, but integral digits may not: if
// they do not fit, the call returns false and leaves both buffer and io_length alone.
bool NumericTypesConversion::ConvertExactNumericToChar(const TDWExactNumericType* in_value, long, char* out_buffer,
                                                       long& io_length, IConversionListener& in_listener,
                                                       bool in_keepLeadingZero, bool in_truncateZero, bool in_terminate)
{
    OVRIN_ASSERT(in_value);
    const TDWExactNumericType& value = *in_value;
    // The precision in full width (the value's own is a 16-bit number).
    const long digits = value.GetMagnitude().DigitCount();
    const long scale = -static_cast<long>(value.GetExponent());
    // Counts the digits at full scale. 12345 with exponent -2 has precision 5; 5 with exponent -3
    // (0.005) has 3, as the zeros after the point count; 12 with exponent 2 (1200) has 4.
    const long precision = scale <= 0 ? digits - scale : std::max(digits, scale);
    const bool zero = value.IsZero();
    const bool negative = !value.IsPositive();
    const long terminator = in_terminate ? 1 : 0;
    const long integralDigits = zero ? 1 : scale <= 0 ? precision : precision > scale ? precision - scale : 1;
    // The least capacity that loses no integral digit. For -123.45 with a terminator it is 3 + 1 +
    // 1 = 5. The sign of a value between -1 and 0 is not counted, because such a value may shrink
    // to "0".
    const long minimum = integralDigits + (negative && precision > scale ? 1 : 0) + terminator;
    const long capacity = io_length;
    if (minimum > capacity)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return false;
    }
    if (!out_buffer)
    {
        io_length = minimum;
        return true;
    }
    if (zero)
    {
        io_length =
            WriteZeroText(out_buffer, capacity - terminator, scale, in_keepLeadingZero, in_truncateZero, in_listener);
        if (in_terminate)
            out_buffer[io_length] = '\0';
        return true;
    }

    const std::size_t size = value.GetCharArraySize(in_keepLeadingZero);
    // This branch adds no '\0' of its own and depends on ToCharArray to end the text. Every other
    // case is built in the scratch area, so that only the characters kept reach the caller's
    // buffer.
    if (in_terminate && static_cast<std::size_t>(capacity) >= size)
    {
        // Room for the longest text: written in place.
        io_length = static_cast<long>(value.ToCharArray(std::span<char>(out_buffer, size), in_keepLeadingZero));
        return true;
    }
    TextScratch scratch(size);
    const long length = static_cast<long>(value.ToCharArray(std::span<char>(scratch.Data(), size), in_keepLeadingZero));
    long kept = length;
    if (length + terminator > capacity)
    {
        // For -0.25 in 4 bytes with a terminator, three characters would leave "-0.", so "0" is
        // written instead, without the sign.
        if (precision <= scale && capacity < (negative ? 4 : 3) + terminator)
        {
            // A value between -1 and 1 whose first fraction digit does not fit: "0" alone.
            kept = 0;
            scratch.Data()[kept++] = '0';
        }
        else
        {
            // Digits are cut, not rounded, and a point left at the end is dropped: 123.45 with a
            // terminator gives "123.4" in 6 bytes and "123" in 5. The check against minimum keeps
            // kept at 1 or more, so the index is valid.
            kept = capacity - terminator;
            if ('.' == scratch.Data()[kept - 1])
                --kept;
        }
        FunctorResults::PostStringTruncation(in_listener);
    }
    std::memcpy(out_buffer, scratch.Data(), static_cast<std::size_t>(kept));
    if (in_terminate)
        out_buffer[kept] = '\0';
    io_length = kept;
    return true;
}

// Unlike ConvertExactNumericToChar, this builds the complete text whatever the target's size and
// leaves the fitting to FitWholeParameterText. Zero is spelled out here so that both zero flags
// can be honoured.
void NumericTypesConversion::FitParameterText(const TDWExactNumericType& in_value, void* out_target, long& io_length,
                                              bool in_wide, EncodingType in_encoding, bool in_keepLeadingZero,
                                              bool in_truncateZero, IConversionListener& in_listener)
{
    const long scale = -static_cast<long>(in_value.GetExponent());
    if (in_value.IsZero())
    {
        // "0", or ".00" and "0.00" at scale 2: the scale's zeros after the point.
        const bool plain = in_truncateZero || scale <= 0;
        // Counts the scale's zeros, the point and, if wanted, the leading zero: at scale 2 that is
        // 3 for ".00" and 4 for "0.00". No terminator is included, since the length is passed on
        // with the text.
        const long length = plain ? 1 : scale + (in_keepLeadingZero ? 2 : 1);
        TextScratch scratch(static_cast<std::size_t>(length));
        char* text = scratch.Data();
        if (plain)
            text[0] = '0';
        else
        {
            char* out = text;
            if (in_keepLeadingZero)
                *out++ = '0';
            *out++ = '.';
            std::fill_n(out, scale, '0');
        }
        return FitWholeParameterText(text, length, out_target, io_length, in_wide, in_encoding, in_listener);
    }
    const std::size_t size = in_value.GetCharArraySize(in_keepLeadingZero);
    TextScratch scratch(size);
    const long length =
        static_cast<long>(in_value.ToCharArray(std::span<char>(scratch.Data(), size), in_keepLeadingZero));
    FitWholeParameterText(scratch.Data(), length, out_target, io_length, in_wide, in_encoding, in_listener);
}

// Lets ConvertExactNumericToChar do the fitting and truncation in characters, then widens its
// result. With two-byte units and 12 bytes, 123.45 has room for 6 characters including the
// terminator, so "123.4" is kept and io_length becomes 10.
void NumericTypesConversion::ConvertExactNumericToWChar(const TDWExactNumericType* in_value, long in_sourceLength,
                                                        char* out_buffer, long& io_length, EncodingType in_encoding,
                                                        IConversionListener& in_listener, bool in_keepLeadingZero,
                                                        bool in_truncateZero, bool in_terminate)
{
    OVRIN_ASSERT(in_value);
    const long unit = CharacterCodeUnitWidth(in_encoding);
    const long capacity = io_length;
    // The narrow text within the characters the buffer holds; never more than the longest text needs.
    const long characters =
        std::min<long>(capacity / unit, static_cast<long>(in_value->GetCharArraySize(in_keepLeadingZero)));
    // A capacity smaller than one unit gives 0 characters. The scratch area still gets one byte,
    // while length stays 0, so the call below fails its minimum check and posts the error.
    TextScratch scratch(static_cast<std::size_t>(std::max<long>(characters, 1)));
    long length = characters;
    // The scratch area is passed even when out_buffer is null, so the length comes from a text
    // that was really built. On failure the result is already posted and io_length still holds the
    // capacity.
    if (!ConvertExactNumericToChar(in_value, in_sourceLength, scratch.Data(), length, in_listener, in_keepLeadingZero,
                                   in_truncateZero, in_terminate))
        return;
    // Back from characters to bytes, still without the terminator. It is set before the null
    // check, so a caller without a buffer learns the length too.
    io_length = length * unit;
    if (!out_buffer)
        return;
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    // The converter takes int sizes, so a larger capacity is clamped to INT_MAX before the cast,
    // which could otherwise turn it negative. If the widening fails, an error is posted although
    // io_length has already been set.
    if (!platform->GetWStringConverter()->ConvertFromASCIIString(scratch.Data(), static_cast<int>(length), out_buffer,
                                                                 static_cast<int>(std::min<long>(capacity, INT_MAX)),
                                                                 in_encoding, in_terminate))
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
}
} // namespace Support
} // namespace Ovrin
