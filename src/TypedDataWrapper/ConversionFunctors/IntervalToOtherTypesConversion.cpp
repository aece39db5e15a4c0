// IntervalToOtherTypesConversion: the interval text built on the stack by the field-text writer, then copied or
// widened in one pass.
#include "TypedDataWrapper/ConversionFunctors/IntervalToOtherTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <sqltypes.h>

#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace
{
/// The field text of the value in out_text (INTERVAL_FIELD_TEXT_CAPACITY bytes); 0 after posting 22015 when a field
/// does not fit its place.
long BuildText(const IntervalKindTraits& in_kind, const void* in_source, std::int32_t in_leadingPrecision,
               std::int16_t in_fractionPrecision, bool in_pad, char* out_text, bool& out_isNegative,
               IConversionListener& in_listener)
{
    // The sign is handed out before the text is tried, so out_isNegative is set even when the
    // result is 0.
    const IntervalFields value = ReadIntervalFields(in_kind, in_source);
    out_isNegative = value.isNegative;
    const std::size_t length =
        WriteIntervalFieldText(in_kind, value, in_leadingPrecision, in_fractionPrecision, in_pad, out_text);
    // A length of 0 is the writer's failure signal. The callers return on it without posting
    // again.
    if (0 == length)
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_UNKNOWN));
    return static_cast<long>(length);
}

/// The characters of a text of in_length that a buffer of in_capacity characters keeps with its terminator: all of
/// them, a text cut in its fraction (never before its point, nor right after it), or -1 when the kind may not be
/// cut there.
long KeptCharacters(const IntervalKindTraits& in_kind, long in_length, std::int64_t in_capacity,
                    std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision)
{
    // The extra character is the terminator: a text of 6 needs a capacity of 7 to stay whole.
    if (in_length + 1 <= in_capacity)
        return in_length;
    // The head is the text before the decimal point, found by taking off the fraction digits and
    // the point. For 12.345 with fraction precision 3 it is 6 - 4 = 2 characters.
    const long head = in_length - (in_kind.hasSeconds && in_fractionPrecision > 0 ? in_fractionPrecision + 1 : 0);
    // Without seconds there is no fraction to give up, so a short buffer is refused outright. The
    // leading precision test is separate from the head test and can refuse a buffer that the head
    // would fit: with precision 2 and the text 12.345, a capacity of 3 is refused although 12 and
    // its terminator need only 3.
    if (!in_kind.hasSeconds || in_capacity <= static_cast<std::int64_t>(in_leadingPrecision) + 1 ||
        in_capacity - 1 < head)
        return -1;
    const long kept = static_cast<long>(in_capacity - 1);
    // For 12.345, a capacity of 5 keeps 12.3, while a capacity of 4 would keep 12 and a bare
    // point, so the point goes as well and 12 remains.
    return kept == head + 1 ? head : kept;
}

/// Copies what fits of the text with a terminator, or posts: 01S07 for a cut text, 22003 when the text may not be
/// cut. Returns the characters copied (0 when none).
long DeliverText(const IntervalKindTraits& in_kind, const char* in_text, long in_length, bool in_isNegative,
                 char* out_target, std::int64_t in_capacity, std::int32_t in_leadingPrecision,
                 std::int16_t in_fractionPrecision, IConversionListener& in_listener)
{
    const long kept = KeptCharacters(in_kind, in_length, in_capacity, in_leadingPrecision, in_fractionPrecision);
    // A refusal leaves the target buffer untouched, without even a terminator.
    if (kept < 0)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return 0;
    }
    // A cut is only a warning, so the shortened text is still delivered below.
    if (kept < in_length)
        Impl::PostFractionalTruncation(in_isNegative, in_listener);
    // Only the kept characters are copied and the terminator is added by hand, because a cut text
    // has none at that position. KeptCharacters has reserved the room for it.
    std::memcpy(out_target, in_text, static_cast<std::size_t>(kept));
    out_target[kept] = '\0';
    return kept;
}

/// 10^n in 128 bits, for n from 0 to 38.
unsigned __int128 Power128(int in_exponent)
{
    // 10^38 is the largest power of ten below 2^128 (about 3.4 * 10^38); one more step would wrap
    // silently, so callers must test the exponent first.
    unsigned __int128 power = 1;
    for (int i = 0; i < in_exponent; ++i)
        power *= 10;
    return power;
}

/// The low 16 bytes of val, little-endian.
void StoreMagnitude(unsigned __int128 in_magnitude, SQLCHAR (&out_val)[SQL_MAX_NUMERIC_LEN])
{
    // Shifting out one byte at a time makes the layout independent of the host's byte order: 1000
    // is 0x3E8 and gives E8, 03 and then zeros.
    for (int i = 0; i < SQL_MAX_NUMERIC_LEN; ++i)
    {
        out_val[i] = static_cast<SQLCHAR>(in_magnitude & 0xFF);
        in_magnitude >>= 8;
    }
}

// The size passed on covers exactly the text and one terminating unit, for example 12 bytes for 5
// characters of 2 bytes. It does not come from the real buffer, so callers must first make sure
// that this much fits.
void Widen(const char* in_text, long in_length, void* out_target, long in_unit, EncodingType in_encoding,
           IConversionListener& in_listener)
{
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    if (!platform->GetWStringConverter()->ConvertFromASCIIString(in_text, static_cast<int>(in_length), out_target,
                                                                 static_cast<int>((in_length + 1) * in_unit),
                                                                 in_encoding, true))
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
}
} // namespace

long IntervalToOtherTypesConversion::ConvertToChar(const IntervalKindTraits& in_kind, const void* in_source,
                                                   char* out_target, long& io_length, std::int64_t in_capacity,
                                                   std::int32_t in_leadingPrecision, std::int16_t in_fractionPrecision,
                                                   bool in_pad, IConversionListener& in_listener)
{
    // The capacity is the provisional length. Each failure path that returns early leaves it
    // standing, and the paths that know the text length replace it.
    io_length = static_cast<long>(in_capacity);
    char text[INTERVAL_FIELD_TEXT_CAPACITY];
    bool isNegative = false;
    const long length =
        BuildText(in_kind, in_source, in_leadingPrecision, in_fractionPrecision, in_pad, text, isNegative, in_listener);
    if (0 == length)
        return 0;
    // A length query ends before DeliverText, so it posts no truncation or range result.
    if (!out_target)
    {
        io_length = length;
        return 0;
    }
    const long copied = DeliverText(in_kind, text, length, isNegative, out_target, in_capacity, in_leadingPrecision,
                                    in_fractionPrecision, in_listener);
    // A refused text still reports its full length for the kinds without seconds, whereas the
    // kinds with seconds keep the capacity. A cut text reports the uncut length, so the caller can
    // tell how much room the whole needs.
    if (0 != copied || !in_kind.hasSeconds)
        io_length = length;
    return copied;
}

void IntervalToOtherTypesConversion::ConvertToWChar(const IntervalKindTraits& in_kind, const void* in_source,
                                                    void* out_target, long& io_length, std::int64_t in_capacity,
                                                    EncodingType in_encoding, std::int32_t in_leadingPrecision,
                                                    std::int16_t in_fractionPrecision, bool in_pad,
                                                    IConversionListener& in_listener)
{
    io_length = static_cast<long>(in_capacity);
    const long unit = CharacterCodeUnitWidth(in_encoding);
    char text[INTERVAL_FIELD_TEXT_CAPACITY];
    bool isNegative = false;
    const long length =
        BuildText(in_kind, in_source, in_leadingPrecision, in_fractionPrecision, in_pad, text, isNegative, in_listener);
    if (0 == length)
        return;
    if (!out_target)
    {
        io_length = length * unit;
        return;
    }
    const std::int64_t capacity = NonNegativeCapacity(in_capacity);
    // These kinds are delivered whole or not at all, so the test is made directly in bytes: 5
    // characters in 2-byte units need 12 bytes with the terminator. The length is set to that of
    // the text in either case.
    if (!in_kind.hasSeconds)
    {
        if ((length + 1) * unit > capacity)
            FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        else
            Widen(text, length, out_target, unit, in_encoding, in_listener);
        io_length = length * unit;
        return;
    }
    // From here the cut is reckoned in characters, so that it falls where the narrow text's would.
    // The division discards an incomplete unit at the end: 7 bytes of 2-byte units hold 3
    // characters, terminator included.
    const std::int64_t characters = capacity / unit;
    if (0 == characters)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return;
    }
    // The text is cut in narrow form first and then widened, which lets DeliverText serve both
    // character widths. The buffer is as large as the source text's, and a cut never lengthens the
    // text.
    char kept[INTERVAL_FIELD_TEXT_CAPACITY];
    const long copied = DeliverText(in_kind, text, length, isNegative, kept, characters, in_leadingPrecision,
                                    in_fractionPrecision, in_listener);
    // DeliverText has already posted its refusal, and io_length still holds the capacity.
    if (0 == copied)
        return;
    Widen(kept, copied, out_target, unit, in_encoding, in_listener);
    // The length is that of the uncut text, not of the characters copied.
    io_length = length * unit;
}

void IntervalToOtherTypesConversion::ConvertFieldToNumeric(std::uint32_t in_value, bool in_isNegative,
                                                           tagSQL_NUMERIC_STRUCT* out_target, long& io_length,
                                                           std::int32_t in_leadingPrecision,
                                                           std::int16_t in_targetPrecision, std::int16_t in_targetScale,
                                                           IConversionListener& in_listener)
{
    // Set ahead of the digit test, so an overflow also leaves this length, unlike
    // ConvertSecondsToNumeric, which sets it last.
    io_length = sizeof(SQL_NUMERIC_STRUCT);
    // Precision less scale is the room left of the decimal point: precision 5 and scale 2 take 999
    // but refuse 1234. A negative scale adds room.
    if (static_cast<int>(in_targetPrecision) - in_targetScale <
        static_cast<int>(Internal::CountDecimalDigits(in_value)))
    {
        Impl::PostNumericOutOfRange(in_isNegative, in_listener);
        return;
    }
    if (!out_target)
        return;
    // The zeroed structure supplies the scale of 0. The target scale takes part in the test above
    // but is not stored, and the field is not multiplied by it.
    SQL_NUMERIC_STRUCT value{};
    value.precision = static_cast<SQLCHAR>(in_leadingPrecision);
    value.sign = in_isNegative ? 0 : 1;
    StoreMagnitude(in_value, value.val);
    std::memcpy(out_target, &value, sizeof value);
}

// The value is turned into one integer over a power of ten, which is then moved to the target
// scale. For 12 seconds and a fraction of 345000 at precision 6, three zeros are stripped, leaving
// 12345 over 10^3. Scale 5 then stores 1234500, while scale 2 stores 1234 and warns about the
// dropped 5.
void IntervalToOtherTypesConversion::ConvertSecondsToNumeric(const TDWSecondInterval* in_source,
                                                             tagSQL_NUMERIC_STRUCT* out_target, long& io_length,
                                                             std::int16_t in_precision, std::int16_t in_targetPrecision,
                                                             std::int16_t in_targetScale,
                                                             IConversionListener& in_listener)
{
    const IntervalFields fields = ReadIntervalFields(IntervalKindOf(TDW_SQL_INTERVAL_SECOND), in_source);
    const struct
    {
        std::uint32_t Second;
        std::uint32_t Fraction;
        bool IsNegative;
    } source = {fields.fields[0], fields.fraction, fields.isNegative};
    // Only whole seconds count here. Failing at this point writes neither the target nor
    // io_length.
    if (static_cast<int>(in_targetPrecision) - in_targetScale <
        static_cast<int>(Internal::CountDecimalDigits(source.Second)))
    {
        Impl::PostNumericOutOfRange(source.IsNegative, in_listener);
        return;
    }
    SQL_NUMERIC_STRUCT value{};
    value.precision = static_cast<SQLCHAR>(in_targetPrecision);
    value.scale = static_cast<SQLSCHAR>(in_targetScale);
    value.sign = source.IsNegative ? 0 : 1;
    // The value is num / 10^places: the seconds and the fraction without its trailing zeros.
    std::uint32_t rest = source.Fraction;
    // Stripping zeros keeps them from counting as dropped digits or enlarging the number. The test
    // for 10 or more also ends the loop at once for a fraction of 0, which would otherwise divide
    // evenly forever.
    int zeros = 0;
    while (rest >= 10 && 0 == rest % 10)
    {
        rest /= 10;
        ++zeros;
    }
    const int places = 0 == source.Fraction ? 0 : ClampFractionPrecision(in_precision) - zeros;
    // The zeros plus the remaining digits give the digit count of the original fraction: 1234 at
    // precision 3 has 4 digits and is refused. Passing this test also means that places is at
    // least 1 for a non-zero fraction, so it never goes negative.
    if (0 != source.Fraction &&
        zeros + static_cast<int>(Internal::CountDecimalDigits(rest)) > ClampFractionPrecision(in_precision))
    {
        // The header goes out with a zero val even though the conversion fails, but io_length is
        // not changed.
        if (out_target)
            std::memcpy(out_target, &value, sizeof value);
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_UNKNOWN));
        return;
    }
    // With at most 9 places, this stays below 2^32 * 10^9, far under 10^38. The 128 bits are
    // needed for the scaling that follows.
    const unsigned __int128 num = static_cast<unsigned __int128>(source.Second) * Power128(places) + rest;
    unsigned __int128 magnitude = 0;
    bool dropped = false;
    if (in_targetScale >= places)
    {
        // At most 10^38 fits a factor; a larger one overflows unless the value is zero.
        const int shift = in_targetScale - places;
        // The order of the tests matters: zero passes at any scale with a magnitude of 0, and a
        // shift above 38 is caught before Power128 could wrap. The builtin then detects a product
        // beyond 128 bits.
        if (0 != num && (shift > 38 || __builtin_mul_overflow(num, Power128(shift), &magnitude)))
        {
            Impl::PostNumericOutOfRange(source.IsNegative, in_listener);
            return;
        }
    }
    else
    {
        // A negative scale lands here too: 1234 whole seconds at scale -2 give a shift of 2, a
        // magnitude of 12 and a dropped 34. Since num is below 10^38, a shift above 38 leaves
        // nothing, and any non-zero value counts as dropped.
        const int shift = places - in_targetScale;
        magnitude = shift > 38 ? 0 : num / Power128(shift);
        dropped = shift > 38 ? 0 != num : 0 != num % Power128(shift);
    }
    // Posted whether or not there is a target, so a null target yields the same results as a real
    // one.
    if (dropped)
        Impl::PostFractionalTruncation(source.IsNegative, in_listener);
    StoreMagnitude(magnitude, value.val);
    if (out_target)
        std::memcpy(out_target, &value, sizeof value);
    // Reached only once the magnitude is settled, and also with a null target. The returns above
    // leave the caller's length alone.
    io_length = sizeof(SQL_NUMERIC_STRUCT);
}
} // namespace Support
} // namespace Ovrin
