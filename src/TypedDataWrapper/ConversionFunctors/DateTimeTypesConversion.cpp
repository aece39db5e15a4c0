// DateTimeTypesConversion: date, time and timestamp text laid out field by field with the fixed-position digit
// writer, widened by the platform's wide-string converter.
#include "TypedDataWrapper/ConversionFunctors/DateTimeTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/ICU/IWStringConverter.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_pow.h"
#include "TypedDataWrapper/ConversionFunctors/BinaryTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/Internal/FixedDigits.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <atomic>
#include <cstring>
#include <ctime>

namespace Ovrin
{
namespace Support
{
namespace
{
// Turns date, time and timestamp fields into fixed-position ASCII text, optionally widened to the
// target's encoding. The narrow functions validate the fields, work out the full length, check it
// against the room given and only then write. io_length carries the capacity in on entry and the
// text's length out, so the order in which it is read and overwritten matters. The wide functions
// lay the text out in a stack buffer sized for the longest case and widen it from there. One
// family writes a minus sign for negative years and can cut a fraction to fit; the ConvertC...
// family writes no terminator and marks negative years with " BC".
constexpr std::uint32_t NANOSECONDS = 1000000000u;

/// [-]yyyy-mm-dd hh:mm:ss at out_text (the caller has checked that the fields fit); returns where the text after the
/// sign starts.
char* WriteDateAndTime(char* out_text, std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                       std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second)
{
    // The returned pointer lies past a minus sign, so offsets 10 and 11 hold for both signs: for
    // year -44 the space lands at out_text[11].
    char* const text = Internal::WriteFixedDate(out_text, in_year, in_month, in_day);
    text[10] = ' ';
    Internal::WriteFixedTimeOfDay(text + 11, in_hour, in_minute, in_second);
    return text;
}

/// The characters of a date's yyyy-mm-dd as WriteEraDate writes it, and of the " BC" after the text of a negative
/// year, which WriteEra writes (nothing for another year).
long EraDateLength(std::int16_t in_year)
{
    // A fifth year digit adds one character. A negative year gets no extra one here because its
    // sign is shown by the era suffix: -44 gives 10, -12000 gives 11.
    return in_year >= 10000 || in_year <= -10000 ? 11 : 10;
}

long EraLength(std::int16_t in_year)
{
    return in_year < 0 ? 3 : 0;
}

void WriteEra(char* out_text, std::int16_t in_year)
{
    // Exactly three characters are copied and no terminator, so callers must have counted them
    // through EraLength.
    if (in_year < 0)
        std::memcpy(out_text, " BC", 3);
}

/// "." and the first in_digits of the nine-digit fraction at out_text when in_digits > 0; returns the characters
/// written.
std::size_t WriteFraction(char* out_text, std::uint32_t in_fraction, int in_digits)
{
    // With no digits the point is left out too, and the 0 returned lets the caller put its
    // terminator directly after the seconds.
    if (in_digits <= 0)
        return 0;
    out_text[0] = '.';
    // Dividing keeps the leading digits: 123456789 with 3 digits becomes 123456789 / 10^6 = 123.
    // The width is passed as well, so 5000000 with 3 digits, which divides down to 5, still fills
    // three places.
    Internal::WriteFixedDigits(
        out_text + 1, static_cast<unsigned int>(in_digits),
        static_cast<std::uint32_t>(in_fraction / ovrin_pow10(static_cast<short>(9 - in_digits))));
    return static_cast<std::size_t>(in_digits) + 1;
}

/// Whether the fraction digits after the first in_kept and up to the in_last one (of nine) hold a non-zero digit.
bool DropsNonZeroDigit(std::uint32_t in_fraction, int in_kept, int in_last)
{
    // The remainder removes the kept digits and the division removes those after in_last. For
    // 123450000 with 3 kept and 6 as the last, 450000 / 1000 = 450, so something is lost; with 5
    // kept and 9 as the last the remainder is 0.
    return in_kept < in_last && 0 != (in_fraction % ovrin_pow10(static_cast<short>(9 - in_kept))) /
                                         ovrin_pow10(static_cast<short>(9 - in_last));
}

/// The fraction digits that a buffer of in_capacity bytes leaves to a text whose fixed part (with the point and the
/// terminator) takes in_fixed bytes and whose full text takes in_full bytes with its in_digits fraction digits: the
/// whole text when it fits, the shortened one while the fixed part fits, else -1.
int FittingFractionDigits(std::int64_t in_capacity, std::int64_t in_fixed, std::int64_t in_full, bool in_shown,
                          int in_digits)
{
    // The full size includes the terminator. A text without a fraction either fits here or is
    // refused, since there is nothing to shorten.
    if (in_capacity >= in_full)
        return in_shown ? in_digits : 0;
    // Each byte beyond the fixed part holds one digit. A time with precision 6 has a fixed part of
    // 10 and a full size of 16, so a capacity of 13 leaves 3 digits, and 10 leaves none.
    if (in_shown && in_capacity >= in_fixed)
        return static_cast<int>(in_capacity - in_fixed);
    // A negative capacity ends here too, so callers need no separate test for it.
    return -1;
}

/// Widens in_length ASCII characters and a terminating unit into a target of in_capacity bytes; a target too small
/// is zero-filled and gets 22003.
void WidenText(const char* in_text, long in_length, void* out_target, std::int64_t in_capacity,
               EncodingType in_encoding, IConversionListener& in_listener)
{
    // Sizes are in bytes and count the terminating unit: a ten-character date in two-byte units
    // needs 22.
    const std::int64_t needed = (in_length + 1) * CharacterCodeUnitWidth(in_encoding);
    const std::int64_t capacity = NonNegativeCapacity(in_capacity);
    if (needed > capacity)
    {
        // Clearing the whole capacity leaves no old bytes in the target. The capacity was made
        // non-negative first, because a negative one cast to size_t would become a huge count.
        std::memset(out_target, 0, static_cast<std::size_t>(capacity));
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return;
    }
    Platform* platform = Platform::GetInstance();
    OVRIN_ASSERT(platform);
    // The byte size passed is the exact need, not the caller's whole capacity. A failed conversion
    // is reported with the same error as a target that is too small.
    if (!platform->GetWStringConverter()->ConvertFromASCIIString(in_text, static_cast<int>(in_length), out_target,
                                                                 static_cast<int>(needed), in_encoding, true))
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
}
} // namespace

// Writes the date with a leading minus for negative years. It returns false after posting an
// error; invalid fields leave io_length as it was, while a short buffer still gets the needed
// length reported.
bool DateTimeTypesConversion::ConvertDateToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                                char* out_text, long& io_length, IConversionListener& in_listener,
                                                bool in_terminate)
{
    if (!TDWDate::Validate(in_year, in_month, in_day))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return false;
    }
    // The reported length never includes the terminator, even when in_terminate asks for one.
    const long length = in_year < 0 ? 11 : 10;
    // The capacity has to be taken before the next line replaces it with the text's length.
    const std::int64_t capacity = LengthMagnitude(io_length);
    io_length = length;
    // A null buffer is a plain length query: it succeeds whatever the capacity was.
    if (!out_text)
        return true;
    // A date of ten characters fits in 10 bytes without a terminator but needs 11 with one.
    if (length + (in_terminate ? 1 : 0) > capacity)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return false;
    }
    char* const text = Internal::WriteFixedDate(out_text, in_year, in_month, in_day);
    // The index is relative to the text after the sign, so for a negative year this is
    // out_text[11].
    if (in_terminate)
        text[10] = '\0';
    return true;
}

// Writes hh:mm:ss with an optional fraction and a terminator. A buffer that holds the fixed part
// but not every digit receives a shortened fraction, while io_length still reports the uncut
// length.
bool DateTimeTypesConversion::ConvertTimeToChar(std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                                                std::uint32_t in_fraction, std::int16_t in_precision, char* out_text,
                                                long& io_length, IConversionListener& in_listener,
                                                bool in_keepZeroFraction)
{
    if (!TDWTime::Validate(in_hour, in_minute, in_second, in_fraction))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return false;
    }
    const int precision = ClampFractionPrecision(in_precision);
    // A zero fraction is left out unless the caller wants it kept; precision 0 suppresses the
    // fraction in either case.
    const bool shown = precision > 0 && (0 != in_fraction || in_keepZeroFraction);
    // Eight characters for the time, one for the point and then the digits: precision 6 gives 15.
    const long length = shown ? 9 + precision : 8;
    const std::int64_t capacity = io_length;
    io_length = length;
    if (!out_text)
        return true;
    // The fixed part of 10 is hh:mm:ss, the point and the terminator.
    const int digits = FittingFractionDigits(capacity, 10, length + 1, shown, precision);
    if (digits < 0)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return false;
    }
    // The comparison runs to the ninth digit, so digits lost to the precision are reported as well
    // as those lost to the buffer: 123456789 at precision 6 posts a truncation even when the text
    // fits.
    if (shown && DropsNonZeroDigit(in_fraction, digits, 9))
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    Internal::WriteFixedTimeOfDay(out_text, in_hour, in_minute, in_second);
    // WriteFraction returns 0 when no digit fits, which puts the terminator at index 8, right
    // after the seconds.
    out_text[8 + WriteFraction(out_text + 8, in_fraction, digits)] = '\0';
    return true;
}

// Writes a signed timestamp with an optional fraction and a terminator, shortening the fraction to
// fit in the same way as ConvertTimeToChar.
bool DateTimeTypesConversion::ConvertTimestampToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                                     std::uint16_t in_hour, std::uint16_t in_minute,
                                                     std::uint16_t in_second, std::uint32_t in_fraction,
                                                     std::int16_t in_precision, char* out_text, long& io_length,
                                                     IConversionListener& in_listener, bool in_keepZeroFraction)
{
    // This tests only that each field fits its fixed number of digits, which the layout depends
    // on. It is no calendar check: month 13 or day 0 passes and is written as given.
    if (in_year > 9999 || in_year < -9999 || in_month > 99 || in_day > 99 || in_hour > 99 || in_minute > 99 ||
        in_second > 99 || in_fraction >= NANOSECONDS)
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return false;
    }
    const int precision = ClampFractionPrecision(in_precision);
    const bool shown = precision > 0 && (0 != in_fraction || in_keepZeroFraction);
    const int sign = in_year < 0 ? 1 : 0;
    // Nineteen characters are the date, the space and the time. With precision 6 the total is 26,
    // or 27 for a negative year.
    const long length = 19 + (shown ? 1 + precision : 0) + sign;
    const std::int64_t capacity = io_length;
    io_length = length;
    if (!out_text)
        return true;
    // The fixed part is 19 characters plus the point and the terminator, plus the sign if there is
    // one.
    const int digits = FittingFractionDigits(capacity, 21 + sign, length + 1, shown, precision);
    if (digits < 0)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return false;
    }
    // Here the comparison stops at the precision, unlike the time conversion: only digits cut by
    // the buffer post a truncation, and those beyond the precision go without one.
    if (shown && DropsNonZeroDigit(in_fraction, digits, precision))
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
    char* const text = WriteDateAndTime(out_text, in_year, in_month, in_day, in_hour, in_minute, in_second);
    text[19 + WriteFraction(text + 19, in_fraction, digits)] = '\0';
    return true;
}

// Builds the narrow date first and widens it; io_length counts bytes of the target encoding on
// entry and on return.
void DateTimeTypesConversion::ConvertDateToWChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                                 void* out_target, long& io_length, EncodingType in_encoding,
                                                 IConversionListener& in_listener)
{
    // Eleven characters hold a signed date but no terminator after it, which is why the call below
    // passes false for in_terminate.
    char text[11];
    long length = sizeof text;
    if (!ConvertDateToChar(in_year, in_month, in_day, text, length, in_listener, false))
        return;
    // Still the caller's byte capacity, since the narrow conversion worked on its own local
    // length.
    const std::int64_t capacity = io_length;
    // Set before widening, so the needed byte count is reported even if the target proves too
    // small. The terminating unit is not included.
    io_length = length * CharacterCodeUnitWidth(in_encoding);
    if (out_target)
        WidenText(text, length, out_target, capacity, in_encoding, in_listener);
}

// Passes the target's room on to the narrow conversion, so that a small wide buffer gets a
// shortened fraction instead of an error.
void DateTimeTypesConversion::ConvertTimeToWChar(std::uint16_t in_hour, std::uint16_t in_minute,
                                                 std::uint16_t in_second, std::uint32_t in_fraction,
                                                 std::int16_t in_precision, void* out_target, long& io_length,
                                                 EncodingType in_encoding, IConversionListener& in_listener,
                                                 bool in_keepZeroFraction)
{
    const long unit = CharacterCodeUnitWidth(in_encoding);
    const std::int64_t capacity = NonNegativeCapacity(io_length);
    char text[19];
    // The byte capacity becomes a character count, capped at the local buffer's 19: time 8, point
    // 1, digits 9, terminator 1. A target of 26 bytes in two-byte units gives 13 characters and so
    // three fraction digits.
    long length = static_cast<long>(capacity / unit < 19 ? capacity / unit : 19);
    // Without a target the null buffer turns this into a length query. On failure the function
    // returns before io_length is changed.
    if (!ConvertTimeToChar(in_hour, in_minute, in_second, in_fraction, in_precision, out_target ? text : nullptr,
                           length, in_listener, in_keepZeroFraction))
        return;
    io_length = length * unit;
    // The text as written, cut fraction and all (the length reported is the whole text's).
    if (out_target)
        WidenText(text, static_cast<long>(std::strlen(text)), out_target, capacity, in_encoding, in_listener);
}

// Widens a complete timestamp; the fraction is not shortened to the target's size as it is for
// times.
void DateTimeTypesConversion::ConvertTimestampToWChar(std::int16_t in_year, std::uint16_t in_month,
                                                      std::uint16_t in_day, std::uint16_t in_hour,
                                                      std::uint16_t in_minute, std::uint16_t in_second,
                                                      std::uint32_t in_fraction, std::int16_t in_precision,
                                                      void* out_target, long& io_length, EncodingType in_encoding,
                                                      IConversionListener& in_listener, bool in_keepZeroFraction)
{
    // The longest text is a sign, 19 fixed characters, the point, nine digits and the terminator:
    // 31.
    char text[31];
    // The narrow step sees the local buffer's size, so it fits the whole text. A wide target that
    // cannot hold it is then zero-filled and refused by WidenText.
    long length = sizeof text;
    if (!ConvertTimestampToChar(in_year, in_month, in_day, in_hour, in_minute, in_second, in_fraction, in_precision,
                                text, length, in_listener, in_keepZeroFraction))
        return;
    const std::int64_t capacity = io_length;
    io_length = length * CharacterCodeUnitWidth(in_encoding);
    if (out_target)
        WidenText(text, length, out_target, capacity, in_encoding, in_listener);
}

namespace
{
/// Widens the text into the target of the capacity that the length on entry gives; 22003 when it does not fit.
void WidenParameterValue(const char* in_text, long in_length, void* out_target, long in_lengthOnEntry,
                         EncodingType in_encoding, IConversionListener& in_listener)
{
    // The capacity goes through LengthMagnitude, as in the narrow parameter conversions, and is
    // limited to UINT32_MAX when handed on.
    const std::int64_t capacity = LengthMagnitude(in_lengthOnEntry);
    if (!WidenParameterText(in_text, in_length, out_target, capacity < UINT32_MAX ? capacity : UINT32_MAX, in_encoding))
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
}
} // namespace

// Writes exactly eight characters without a terminator. There is no fraction parameter, so 0 is
// validated in its place.
bool DateTimeTypesConversion::ConvertCTimeToChar(std::uint16_t in_hour, std::uint16_t in_minute,
                                                 std::uint16_t in_second, char* out_text, long& io_length,
                                                 IConversionListener& in_listener)
{
    if (!TDWTime::Validate(in_hour, in_minute, in_second, 0))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return false;
    }
    const std::int64_t capacity = LengthMagnitude(io_length);
    // Reported before the capacity test, so a caller whose buffer is too short still learns the
    // length needed.
    io_length = 8;
    if (!out_text)
        return true;
    if (capacity < 8)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return false;
    }
    Internal::WriteFixedTimeOfDay(out_text, in_hour, in_minute, in_second);
    return true;
}

// Writes the date with " BC" after a negative year instead of a sign, and no terminator.
bool DateTimeTypesConversion::ConvertCDateToChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                                 char* out_text, long& io_length, IConversionListener& in_listener)
{
    if (!TDWDate::ValidateCalendar(in_year, in_month, in_day))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return false;
    }
    // Year -44 gives 10 + 3 = 13 characters and year -12000 gives 11 + 3 = 14, the longest case.
    const long length = EraDateLength(in_year) + EraLength(in_year);
    const std::int64_t capacity = LengthMagnitude(io_length);
    io_length = length;
    if (!out_text)
        return true;
    if (length > capacity)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return false;
    }
    // WriteEraDate returns the number of characters it wrote, which places the suffix correctly
    // after both four-digit and five-digit years.
    WriteEra(out_text + Internal::WriteEraDate(out_text, in_year, in_month, in_day), in_year);
    return true;
}

// Writes date, time, optional fraction and era suffix without a terminator. The fraction is cut by
// in_precision alone, never to fit the buffer.
bool DateTimeTypesConversion::ConvertCTimestampToChar(std::int16_t in_year, std::uint16_t in_month,
                                                      std::uint16_t in_day, std::uint16_t in_hour,
                                                      std::uint16_t in_minute, std::uint16_t in_second,
                                                      std::uint32_t in_fraction, std::int16_t in_precision,
                                                      char* out_text, long& io_length, IConversionListener& in_listener,
                                                      bool in_keepZeroFraction)
{
    // The precision is used unclamped in the length and in the powers of ten below, so callers
    // must pass 0 to 9.
    OVRIN_ASSERT_MSG(in_precision >= 0 && in_precision <= 9, "Invalid precision %d, must be in [0, %d]",
                     static_cast<int>(in_precision), 9);
    if (!TDWTimestamp::ValidateCalendar(in_year, in_month, in_day, in_hour, in_minute, in_second, in_fraction))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return false;
    }
    const bool shown = 0 != in_precision && (0 != in_fraction || in_keepZeroFraction);
    const long date = EraDateLength(in_year);
    // The 9 is the space and hh:mm:ss. For year -44 with a shown fraction of precision 3 the sum
    // is 10 + 9 + 4 + 3 = 26.
    const long length = date + 9 + (shown ? 1 + in_precision : 0) + EraLength(in_year);
    // This test comes before the null check and before io_length is assigned. A length query
    // therefore also needs a large enough io_length, and on failure the value on entry stays in
    // place.
    if (length > io_length)
    {
        in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION_ERR());
        return false;
    }
    io_length = length;
    if (!out_text)
        return true;
    (void)Internal::WriteEraDate(out_text, in_year, in_month, in_day);
    // The date takes 10 or 11 characters, so the later positions are counted from its length, not
    // from fixed indexes.
    out_text[date] = ' ';
    Internal::WriteFixedTimeOfDay(out_text + date + 1, in_hour, in_minute, in_second);
    std::size_t end = static_cast<std::size_t>(date) + 9;
    if (shown)
    {
        // Non-zero digits beyond the precision post a truncation but the text is still written:
        // 123456789 at precision 3 gives .123 and the post.
        if (in_precision < 9 && DropsNonZeroDigit(in_fraction, in_precision, 9))
            in_listener.Post(ConversionResult::MAKE_STRING_TRUNCATION());
        end += WriteFraction(out_text + end, in_fraction, in_precision);
    }
    // The era belongs after the fraction, so it is written at the running end position.
    WriteEra(out_text + end, in_year);
    return true;
}

// Lays out the era-style date locally and widens it; a date refused by the narrow step leaves
// io_length and the target untouched.
void DateTimeTypesConversion::ConvertCDateToWChar(std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                                                  void* out_target, long& io_length, EncodingType in_encoding,
                                                  IConversionListener& in_listener)
{
    // Room for the longest date: 11 characters with a five-digit year plus three for the era.
    char text[14];
    long length = sizeof text;
    if (!ConvertCDateToChar(in_year, in_month, in_day, text, length, in_listener))
        return;
    // Kept because the next line overwrites io_length, while the widening still needs the capacity
    // in bytes.
    const long lengthOnEntry = io_length;
    io_length = length * CharacterCodeUnitWidth(in_encoding);
    if (out_target)
        WidenParameterValue(text, length, out_target, lengthOnEntry, in_encoding, in_listener);
}

// Checks the room itself instead of calling ConvertCTimeToChar, so a target that is too small
// leaves io_length as it was.
void DateTimeTypesConversion::ConvertCTimeToWChar(std::uint16_t in_hour, std::uint16_t in_minute,
                                                  std::uint16_t in_second, void* out_target, long& io_length,
                                                  EncodingType in_encoding, IConversionListener& in_listener)
{
    if (!TDWTime::Validate(in_hour, in_minute, in_second, 0))
    {
        in_listener.Post(ConversionResult::MAKE_DATETIME_FIELD_OVERFLOW());
        return;
    }
    // A negative length on entry always fails the test.
    const long unit = CharacterCodeUnitWidth(in_encoding);
    // Whole code units only, rounded down: 15 bytes in two-byte units are 7 and fail, 16 bytes are
    // 8 and pass.
    const std::int64_t units = io_length >= 0 && io_length <= static_cast<long>(UINT32_MAX)
                                   ? static_cast<std::int64_t>(static_cast<std::uint32_t>(io_length) / unit)
                                   : io_length / unit;
    // No terminating unit is asked for, and the test applies even when out_target is null.
    if (units < 8)
    {
        FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        return;
    }
    // Exactly the eight characters of the time; it is not a terminated string, so its length is
    // passed explicitly below.
    char text[8];
    Internal::WriteFixedTimeOfDay(text, in_hour, in_minute, in_second);
    const long lengthOnEntry = io_length;
    io_length = 8 * unit;
    if (out_target)
        WidenParameterValue(text, 8, out_target, lengthOnEntry, in_encoding, in_listener);
}

// The wide form of ConvertCTimestampToChar, with the same demand that in_precision lies between 0
// and 9.
void DateTimeTypesConversion::ConvertCTimestampToWChar(std::int16_t in_year, std::uint16_t in_month,
                                                       std::uint16_t in_day, std::uint16_t in_hour,
                                                       std::uint16_t in_minute, std::uint16_t in_second,
                                                       std::uint32_t in_fraction, std::int16_t in_precision,
                                                       void* out_target, long& io_length, EncodingType in_encoding,
                                                       IConversionListener& in_listener, bool in_keepZeroFraction)
{
    // The longest text is an 11-character date, 9 for the space and time, 10 for the point and
    // digits, and 3 for the era: 33, with no terminator.
    char text[33];
    long length = sizeof text;
    if (!ConvertCTimestampToChar(in_year, in_month, in_day, in_hour, in_minute, in_second, in_fraction, in_precision,
                                 text, length, in_listener, in_keepZeroFraction))
        return;
    // The caller's byte capacity was not seen by the narrow step, which used the local size; it is
    // first applied in the widening.
    const long lengthOnEntry = io_length;
    io_length = length * CharacterCodeUnitWidth(in_encoding);
    if (out_target)
        WidenParameterValue(text, length, out_target, lengthOnEntry, in_encoding, in_listener);
}

namespace
{
// Null means the system clock. Being atomic, the pointer can be replaced while other threads are
// reading the date.
std::atomic<std::time_t (*)()> g_clock{nullptr};
} // namespace

// Replaces the time source used by GetLocalDate for the whole process; passing null brings
// std::time back.
void DateTimeTypesConversion::SetClock(std::time_t (*in_clock)())
{
    g_clock.store(in_clock);
}

// Returns today's date in local time, from a per-thread cache keyed by the clock reading in
// seconds.
void DateTimeTypesConversion::GetLocalDate(std::int16_t& out_year, std::uint16_t& out_month, std::uint16_t& out_day)
{
    // The C library's local-time conversion takes a process-wide lock: each thread converts a clock reading once
    // and keeps the date for the rest of that second.
    struct CachedDate
    {
        // The starting value differs from ordinary clock readings, so a thread's first call does
        // the conversion.
        std::time_t second = -1;
        std::int16_t year = 0;
        std::uint16_t month = 0;
        std::uint16_t day = 0;
    };
    // One copy per thread, so reading and refreshing the cache needs no lock.
    thread_local CachedDate t_date;
    // Loaded once, so the null test and the call use the same pointer even if SetClock runs in
    // between.
    std::time_t (*const clock)() = g_clock.load();
    const std::time_t now = clock ? clock() : std::time(nullptr);
    // Any different reading refreshes the cache, including one that goes backwards after the clock
    // is changed.
    if (now != t_date.second)
    {
        std::tm local{};
        // The reentrant form fills the caller's own structure instead of a static one shared
        // between threads.
        localtime_r(&now, &local);
        // tm_year counts from 1900 and tm_mon from 0: 124 and 2 become 2024 and 3. The second is
        // stored together with its date so that the two stay in step.
        t_date = {now, static_cast<std::int16_t>(local.tm_year + 1900), static_cast<std::uint16_t>(local.tm_mon + 1),
                  static_cast<std::uint16_t>(local.tm_mday)};
    }
    out_year = t_date.year;
    out_month = t_date.month;
    out_day = t_date.day;
}
} // namespace Support
} // namespace Ovrin
