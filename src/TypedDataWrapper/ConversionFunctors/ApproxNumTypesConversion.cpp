// ApproxNumTypesConversion: the texts of floating values, their fitting into buffers, and the NUMERIC structure.
#include "TypedDataWrapper/ConversionFunctors/ApproxNumTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/PlatformAbstraction/modp_dtoa.h"
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace Ovrin
{
namespace Support
{
namespace
{
// Turns float and double values into short decimal text, fits that text into caller buffers, and
// converts between floating and exact decimal values. Text travels as an ApproximateText, whose
// integralLength tells the result fittings how much must never be cut; the parameter fittings hand
// over to a whole-or-nothing helper. Parameter decimals come from the round-trip text:
// FormatRoundTripText feeds RoundTripDecimal, which feeds ConvertCApproxNumToSqlNumeric. Nothing
// is kept between calls, and values that do not fit are posted to the listener rather than
// returned.
constexpr unsigned short DOUBLE_TEXT_DIGITS = 15;
constexpr unsigned short FLOAT_TEXT_DIGITS = 7;

ApproximateText SpecialText(std::string_view in_word)
{
    // Zero-filling supplies the NUL, since the copy below takes only the word's characters.
    ApproximateText text{};
    std::memcpy(text.text, in_word.data(), in_word.size());
    text.length = static_cast<int>(in_word.size());
    // The whole word counts as integral, so a result buffer too short for it gets an error and not
    // a piece such as "INF".
    text.integralLength = text.length;
    return text;
}

/// The integral length of a written text: the characters before its point, or the whole of a text without one or in
/// exponent form.
void MeasureIntegralPart(ApproximateText& io_text)
{
    const std::string_view shown(io_text.text, static_cast<std::size_t>(io_text.length));
    const std::size_t point = shown.find('.');
    // "12.5" gives 2 and "100" gives 3, but "1.5e+020" gives all 8: cutting it to "1.5" would show
    // a different number. The exponent is therefore tested before the point.
    io_text.integralLength = std::string_view::npos != shown.find('e') || std::string_view::npos == point
                                 ? io_text.length
                                 : static_cast<int>(point);
}

/// The text of a double that is neither NaN nor infinite, with the digit count.
ApproximateText NumberText(double in_value, unsigned short in_digits)
{
    ApproximateText text{};
    const int written = modp_dtoa3(in_value, text.text, in_digits);
    // With at most 24 characters written, the extra exponent digit below and the NUL still fit the
    // 32-byte array.
    OVRIN_ASSERT(written > 0 && written < 25);
    text.length = written;
    // Exponents get three digits: "1e+15" becomes "1e+015".
    if (text.length >= 5 && 'e' == text.text[text.length - 4])
    {
        std::memmove(text.text + text.length - 1, text.text + text.length - 2, 3); // the two digits and the NUL
        text.text[text.length - 2] = '0';
        ++text.length;
    }
    MeasureIntegralPart(text);
    return text;
}

// Shared by both widths, with the special values taken out first because NumberText accepts finite
// numbers only. NaN compares unequal to everything, so it needs its own test.
template <typename T> ApproximateText Format(T in_value, unsigned short in_digits)
{
    if (NumberConverter::IsNan(in_value))
        return SpecialText("NaN");
    if (in_value == std::numeric_limits<T>::infinity())
        return SpecialText("INFINITY");
    if (in_value == -std::numeric_limits<T>::infinity())
        return SpecialText("-INFINITY");
    // Widening a float is exact but exposes digits beyond its precision: 0.1f becomes
    // 0.10000000149..., which 7 digits bring back to "0.1".
    return NumberText(static_cast<double>(in_value), in_digits);
}
} // namespace

ApproximateText ApproxNumTypesConversion::FormatText(float in_value)
{
    return Format(in_value, FLOAT_TEXT_DIGITS);
}

ApproximateText ApproxNumTypesConversion::FormatText(double in_value)
{
    return Format(in_value, DOUBLE_TEXT_DIGITS);
}

// Uses the 32-bit converter instead of widening to double, which would need more digits to read
// back as the same double. The text is taken as the converter writes it, without the exponent
// padding of NumberText.
ApproximateText ApproxNumTypesConversion::FormatRoundTripText(float in_value)
{
    ApproximateText text{};
    text.length = static_cast<int>(NumberConverter::ConvertDouble32ToRoundTripCharArray(in_value, text.text, 25));
    MeasureIntegralPart(text);
    return text;
}

ApproximateText ApproxNumTypesConversion::FormatRoundTripText(double in_value)
{
    ApproximateText text{};
    text.length = static_cast<int>(NumberConverter::ConvertDouble64ToRoundTripCharArray(in_value, text.text, 25));
    MeasureIntegralPart(text);
    return text;
}

namespace
{
template <typename T> TDWExactNumericType DecimalOfRoundTripText(T in_value)
{
    OVRIN_ASSERT(std::isfinite(in_value));
    TDWExactNumericType value;
    // True for neither zero, as -0.0 equals 0; this keeps the text "-0" away from the parser.
    if (0 != in_value)
    {
        // The shortest text that reads back as the value is the decimal the application wrote; a zero of either sign
        // stays the positive zero of the default value.
        const ApproximateText text = ApproxNumTypesConversion::FormatRoundTripText(in_value);
        const TDWNumericParse parsed = value.TryFromString(text.text, static_cast<std::size_t>(text.length));
        OVRIN_ASSERT(TDWNumericParse::PARSED == parsed);
    }
    return value;
}
} // namespace

TDWExactNumericType ApproxNumTypesConversion::RoundTripDecimal(float in_value)
{
    return DecimalOfRoundTripText(in_value);
}

TDWExactNumericType ApproxNumTypesConversion::RoundTripDecimal(double in_value)
{
    return DecimalOfRoundTripText(in_value);
}

namespace
{
/// The narrow fitting of both directions: in_terminate asks for a NUL, which must fit too.
void FitText(const ApproximateText& in_text, bool in_negative, char* out_target, long& io_length, bool in_terminate,
             IConversionListener& in_listener)
{
    // A negative capacity (the most negative one too) is no room at all.
    const long room = std::max<long>(io_length, 0) - (in_terminate ? 1 : 0);
    // Set once the capacity has been read out of the same variable, and before any return, so the
    // caller learns the full length even without a target or after an error.
    io_length = in_text.length;
    if (!out_target)
        return;
    // Also catches a capacity of 0, where room is -1, so the count below is never negative.
    if (in_text.integralLength > room)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return;
    }
    long count = in_text.length;
    // "123.45" in 5 bytes leaves room for 4: "123." and a NUL are written, 01S07 is posted and
    // io_length returns 6.
    if (room < in_text.length)
    {
        FunctorResults::PostFractionalTruncation(in_negative, in_listener);
        count = room;
    }
    std::memcpy(out_target, in_text.text, static_cast<std::size_t>(count));
    if (in_terminate)
        out_target[count] = '\0';
}

/// The wide fitting of both directions: in_terminate asks for a zero unit, which must fit too.
void FitWideText(const ApproximateText& in_text, bool in_negative, void* out_target, long& io_length,
                 EncodingType in_encoding, bool in_terminate, IConversionListener& in_listener)
{
    // Lengths in the text are characters while the caller's are bytes; the text is ASCII, so each
    // character takes one unit of this width.
    const long unit = CharacterCodeUnitWidth(in_encoding);
    // The upper bound keeps the capacity within the int that the converter call takes.
    const long capacity = std::clamp<long>(io_length, 0, INT_MAX);
    io_length = in_text.length * unit;
    if (!out_target)
        return;
    const long room = capacity - (in_terminate ? unit : 0);
    // Compared in bytes, so that a negative room, from a capacity smaller than the terminator,
    // ends here before the division below.
    if (in_text.integralLength * unit > room)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return;
    }
    long count = in_text.length;
    const bool cut = room < in_text.length * unit;
    if (cut)
    {
        // Rounds down to whole units. With 2-byte units, "123.45" in 11 bytes has room for 9, so 4
        // characters are kept and io_length becomes 8, the bytes written and not the full 12 as
        // the narrow fitting would report.
        count = room / unit;
        io_length = count * unit;
    }
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    // The cut is posted only after a successful conversion, so a failure gives 22003 alone.
    if (!platform->GetWStringConverter()->ConvertFromASCIIString(in_text.text, static_cast<int>(count), out_target,
                                                                 static_cast<int>(capacity), in_encoding, in_terminate))
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
    else if (cut)
        FunctorResults::PostFractionalTruncation(in_negative, in_listener);
}
} // namespace

void ApproxNumTypesConversion::FitResultText(const ApproximateText& in_text, bool in_negative, char* out_target,
                                             long& io_length, IConversionListener& in_listener)
{
    FitText(in_text, in_negative, out_target, io_length, true, in_listener);
}

void ApproxNumTypesConversion::FitResultWideText(const ApproximateText& in_text, bool in_negative, void* out_target,
                                                 long& io_length, EncodingType in_encoding,
                                                 IConversionListener& in_listener)
{
    FitWideText(in_text, in_negative, out_target, io_length, in_encoding, true, in_listener);
}

// Takes no sign, unlike the result fittings: a parameter is never cut, so there is no rounding
// direction to report.
void ApproxNumTypesConversion::FitParameterText(const ApproximateText& in_text, char* out_target, long& io_length,
                                                IConversionListener& in_listener)
{
    FitWholeParameterText(in_text.text, in_text.length, out_target, io_length, false, ENC_UTF_8, in_listener);
}

void ApproxNumTypesConversion::FitParameterWideText(const ApproximateText& in_text, void* out_target, long& io_length,
                                                    EncodingType in_encoding, IConversionListener& in_listener)
{
    FitWholeParameterText(in_text.text, in_text.length, out_target, io_length, true, in_encoding, in_listener);
}

template <typename T>
void ApproxNumTypesConversion::ConvertCApproxNumToSqlNumeric(const T& in_value, TDWExactNumericType* out_target,
                                                             long& io_length, std::int16_t in_scale,
                                                             std::int16_t in_precision,
                                                             IConversionListener& in_listener)
{
    // Set before any check, so the length is the same when the value is refused.
    io_length = sizeof(TDWExactNumericType);
    // Must precede RoundTripDecimal, which asserts a finite value.
    if (!std::isfinite(in_value))
    {
        // An infinity or NaN: beyond every precision.
        FunctorResults::PostNumericOutOfRange(std::signbit(in_value), in_listener);
        return;
    }
    TDWExactNumericType value = RoundTripDecimal(in_value);
    bool dropped = false;
    bool roundedUp = false;
    if (value.GetScale() != in_scale)
    {
        // The scale is tried on a copy, because the untouched value is still needed for its sign
        // and for the rounding.
        TDWExactNumericType cut(value);
        bool failed = false;
        dropped = cut.SetScale(in_scale, failed);
        if (failed)
        {
            FunctorResults::PostNumericOutOfRange(!value.IsPositive(), in_listener);
            return;
        }
        if (dropped)
        {
            // Digits the scale cannot keep: rounded as the server rounds a numeric to a scale, half away from zero;
            // a value that rounds to zero is the positive zero.
            const bool negative = value.GetSign() < 0;
            value.Round(in_scale);
            // Compares the rounded magnitude with the cut one; a grown magnitude means up for a
            // positive value and down for a negative one. At scale 2, 0.127 becomes 0.13 (up),
            // -0.127 becomes -0.13 (down) and -0.123 becomes -0.12 (up).
            roundedUp = (value.GetMagnitude() != cut.GetMagnitude()) != negative;
            if (value.IsZero())
                value = TDWExactNumericType(std::uint64_t{0}, in_scale, 1);
        }
        else
        {
            // No digit was lost, as when 1.5 goes to scale 4, so the rescaled copy is the exact
            // result.
            value = cut;
        }
    }
    // Written before the precision check: too many digits post 22003 but leave the value in the
    // target, unlike the early returns above.
    std::memcpy(static_cast<void*>(out_target), static_cast<const void*>(&value), sizeof value);
    // The range error takes precedence, so a value that was also rounded does not post 01S07 as
    // well.
    if (value.GetPrecision() > in_precision)
        FunctorResults::PostNumericOutOfRange(!value.IsPositive(), in_listener);
    else if (dropped)
        FunctorResults::PostFractionalTruncation(roundedUp, in_listener);
}

// The template's body is in this source file, so other sources can link only the float and double
// forms instantiated here.
template void ApproxNumTypesConversion::ConvertCApproxNumToSqlNumeric<float>(const float&, TDWExactNumericType*, long&,
                                                                             std::int16_t, std::int16_t,
                                                                             IConversionListener&);
template void ApproxNumTypesConversion::ConvertCApproxNumToSqlNumeric<double>(const double&, TDWExactNumericType*,
                                                                              long&, std::int16_t, std::int16_t,
                                                                              IConversionListener&);

template <typename T>
void ApproxNumTypesConversion::ConvertSqlApproxNumToCNumeric(const T& in_value, tagSQL_NUMERIC_STRUCT* out_target,
                                                             std::int16_t in_precision, std::int16_t in_scale,
                                                             IConversionListener& in_listener)
{
    // Built straight from the floating value, not from its round-trip text as in the parameter
    // direction, so the two directions may give different digits for the same number.
    const TDWExactNumericType value(in_value);
    if (!value.IsValid())
    {
        // An infinity or NaN: beyond every structure.
        FunctorResults::PostNumericOutOfRange(std::signbit(in_value), in_listener);
        return;
    }
    // The sign is taken from the decimal, after its construction has rounded the value, and goes
    // along for the helper's own range and truncation reports.
    NumericTypesConversion::ConvertToNumericStruct(value, out_target, in_precision, in_scale, !value.IsPositive(),
                                                   in_listener);
}

template void ApproxNumTypesConversion::ConvertSqlApproxNumToCNumeric<float>(const float&, tagSQL_NUMERIC_STRUCT*,
                                                                             std::int16_t, std::int16_t,
                                                                             IConversionListener&);
template void ApproxNumTypesConversion::ConvertSqlApproxNumToCNumeric<double>(const double&, tagSQL_NUMERIC_STRUCT*,
                                                                              std::int16_t, std::int16_t,
                                                                              IConversionListener&);
} // namespace Support
} // namespace Ovrin
