// The interval values: range checks, the day-to-second text parser and the shared interval text functions.
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include "Support/Exceptions/BadPrecisionException.h"
#include "Support/Exceptions/SupportException.h"
#include "Support/LocalizableStringVecBuilder.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_throw.h"
#include "Support/ovrin_wstring.h"
#include "TypedDataWrapper/IntervalKindTraits.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace Ovrin
{
namespace Support
{
namespace
{
// Checks interval fields against their limits, parses day-to-second text and supplies the building
// blocks for reading and writing interval text. TDWDaySecondInterval::Set wraps TryFromString,
// which finds the separators and lets TryConvertSlices fill the fields, and Set then decides
// between returning, marking the value and throwing. For output, ComputeCIntervalToSqlCharSize
// gives the buffer size and GetLeadingIntervalField writes the first field from the buffer's end
// backwards. The leading field of an interval has the wide nine-digit limit, while the fields
// after it keep their clock or calendar limits.
constexpr std::uint32_t FRACTION_LIMIT = 1000000000u;
constexpr std::int32_t MAX_INTERVAL_PRECISION = 9;

bool LeadingOk(std::uint32_t in_value)
{
    return in_value <= INTERVAL_LEADING_FIELD_MAX;
}

// The wide parameter type takes both the 32-bit leading and the 16-bit fraction precision
// unchanged. The "9" in the message is a literal and has to follow MAX_INTERVAL_PRECISION.
void CheckIntervalPrecision(long long in_precision)
{
    if (in_precision < 0)
        OVRIN_THROW(BadPrecisionException(SupportError(SI_ERR_PREC_LESS_THAN_ZERO)));
    if (in_precision > MAX_INTERVAL_PRECISION)
    {
        OVRIN_THROW(BadPrecisionException(SupportError(SI_ERR_PREC_EXCEEDED),
                                          QEL_LOCALIZABLE_STRING_VEC2(std::to_string(in_precision), "9")));
    }
}
} // namespace

// Each size is four bytes per number plus four for the sign and its padding: day to second has
// five numbers, so 5 * 4 + 4 = 24. A new field or changed padding stops the build here.
static_assert(8 == sizeof(TDWSingleFieldInterval) && 12 == sizeof(TDWSecondInterval) &&
                  12 == sizeof(TDWYearMonthInterval) && 12 == sizeof(TDWDayHourInterval) &&
                  16 == sizeof(TDWDayMinuteInterval) && 24 == sizeof(TDWDaySecondInterval) &&
                  12 == sizeof(TDWHourMinuteInterval) && 20 == sizeof(TDWHourSecondInterval) &&
                  16 == sizeof(TDWMinuteSecondInterval),
              "interval value images");

bool TDWSecondInterval::Validate(std::uint32_t in_second, std::uint32_t in_fraction)
{
    // Second is the leading field here, so 75 seconds is valid; the limit of 59 applies only where
    // a minute comes before it.
    return LeadingOk(in_second) && in_fraction < FRACTION_LIMIT;
}

bool TDWYearMonthInterval::Validate(std::uint32_t in_year, std::uint32_t in_month)
{
    // Month 11 passes and 12 does not, since twelve months count as another year.
    return LeadingOk(in_year) && in_month < 12;
}

bool TDWDayHourInterval::Validate(std::uint32_t in_day, std::uint32_t in_hour)
{
    return LeadingOk(in_day) && in_hour < 24;
}

bool TDWDayMinuteInterval::Validate(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute)
{
    return LeadingOk(in_day) && in_hour < 24 && in_minute < 60;
}

bool TDWDaySecondInterval::IsValid() const
{
    return LeadingOk(Day) && Hour < 24 && Minute < 60 && Second < 60;
}

bool TDWDaySecondInterval::Validate(std::uint32_t in_day, std::uint32_t in_hour, std::uint32_t in_minute,
                                    std::uint32_t in_second, std::uint32_t in_fraction)
{
    return LeadingOk(in_day) && in_hour < 24 && in_minute < 60 && in_second < 60 && in_fraction < FRACTION_LIMIT;
}

bool TDWHourMinuteInterval::Validate(std::uint32_t in_hour, std::uint32_t in_minute)
{
    return LeadingOk(in_hour) && in_minute < 60;
}

bool TDWHourSecondInterval::IsValid() const
{
    // Hour leads, so 100 hours is accepted, unlike in the day intervals where it stops at 23.
    return LeadingOk(Hour) && Minute < 60 && Second < 60;
}

bool TDWHourSecondInterval::Validate(std::uint32_t in_hour, std::uint32_t in_minute, std::uint32_t in_second,
                                     std::uint32_t in_fraction)
{
    return LeadingOk(in_hour) && in_minute < 60 && in_second < 60 && in_fraction < FRACTION_LIMIT;
}

bool TDWMinuteSecondInterval::Validate(std::uint32_t in_minute, std::uint32_t in_second, std::uint32_t in_fraction)
{
    return LeadingOk(in_minute) && in_second < 60 && in_fraction < FRACTION_LIMIT;
}

void TDWDaySecondInterval::Set(const char* in_text, bool in_throwOnError)
{
    // Has to come before strlen, which would read through a null pointer.
    OVRIN_ASSERT(in_text);
    Set(in_text, std::strlen(in_text), in_throwOnError);
}

void TDWDaySecondInterval::Set(const char* in_text, std::size_t in_length, bool in_throwOnError)
{
    OVRIN_ASSERT(in_text);
    const TDWIntervalParse result = TryFromString(in_text, in_length);
    // Without the throw flag an out-of-range value stays stored as parsed: "1 24:0:0.0" leaves
    // Hour at 24, and the caller learns of it only through IsValid.
    if (TDWIntervalParse::PARSED == result || (!in_throwOnError && TDWIntervalParse::FIELD_OUT_OF_RANGE == result))
        return;
    if (!in_throwOnError)
    {
        // All ones lies above every field limit, so IsValid reports false afterwards. IsNegative
        // keeps what the parse gave it.
        Day = Hour = Minute = Second = Fraction = UINT32_MAX;
        return;
    }
    const char* shown = in_text;
    std::size_t shownLength = in_length;
    if (shownLength > 0 && ('+' == *shown || '-' == *shown))
    {
        ++shown;
        --shownLength;
    }
    // Cuts the text shown in the message at the first NUL, even if in_length reaches further.
    shownLength = std::find(shown, shown + shownLength, '\0') - shown;
    OVRIN_THROW(SupportException(SupportError(SI_ERR_INVALID_DAYSECOND_INTERVAL_VALUE),
                                 std::move(LocalizableStringVecBuilder(1).AddParameter(
                                               shown, static_cast<int>(std::min<std::size_t>(shownLength, INT32_MAX)),
                                               ovrin_wstring::s_appCharEncoding))
                                     .GetParameters()));
}

TDWIntervalParse TDWDaySecondInterval::TryFromString(const char* in_text, std::size_t in_length)
{
    // Reset first so that a sign from an earlier value cannot survive a text without one.
    IsNegative = false;
    const char* rest = in_text;
    std::size_t restLength = in_length;
    if (restLength > 0 && ('+' == *rest || '-' == *rest))
    {
        IsNegative = '-' == *rest;
        ++rest;
        --restLength;
    }
    // An empty text or a lone sign ends here with the number fields untouched.
    if (0 == restLength)
        return TDWIntervalParse::NOT_AN_INTERVAL;

    // The four delimiters, in order: d h:m:s.f
    constexpr char DELIMITERS[4] = {' ', ':', ':', '.'};
    std::size_t positions[4] = {};
    std::size_t found = 0;
    // Each separator is looked for only after the one before it, so order is enforced. "3
    // 04:05:06.7" gives positions 1, 4, 7 and 10, hence the slices 3, 04, 05, 06 and 7; Fraction
    // becomes 7, not scaled to any precision.
    for (std::size_t i = 0; i < restLength && found < 4 && '\0' != rest[i]; ++i)
    {
        if (DELIMITERS[found] == rest[i])
            positions[found++] = i;
    }
    std::uint32_t* targets[5] = {&Day, &Hour, &Minute, &Second, &Fraction};
    if (found < 4 || NumberParse::PARSED != TryConvertSlices(rest, restLength, positions, 4, targets, nullptr))
        return TDWIntervalParse::NOT_AN_INTERVAL;
    // "-0 0:0:0.0" is therefore stored as positive, leaving one form of zero.
    if (0 == Day && 0 == Hour && 0 == Minute && 0 == Second && 0 == Fraction)
        IsNegative = false;
    if (Day > INTERVAL_LEADING_FIELD_MAX || Hour > 23 || Minute > 59 || Second > 59)
        return TDWIntervalParse::FIELD_OUT_OF_RANGE;
    return TDWIntervalParse::PARSED;
}

std::uint64_t ComputeCIntervalToSqlCharSize(TDWType in_cIntervalType, std::int32_t in_leadingPrecision,
                                            std::int16_t in_fractionPrecision)
{
    const IntervalKindTraits* kind = GetIntervalKindForTDWType(in_cIntervalType);
    OVRIN_ASSERT(kind);
    // Both checks must precede the casts below, where a negative precision would turn into a huge
    // unsigned number.
    CheckIntervalPrecision(in_leadingPrecision);
    CheckIntervalPrecision(in_fractionPrecision);
    // A sign, the leading digits, a separator and two digits per following field, a point and the fraction digits
    // when there are any, and the NUL.
    std::uint64_t size = 2 + static_cast<std::uint64_t>(in_leadingPrecision) + 3u * kind->followingFields;
    // With leading precision 2, fraction precision 6 and three following fields including seconds,
    // the size is 2 + 2 + 9 = 13, plus 7 = 20: nineteen characters such as "-12 03:04:05.123456"
    // and the NUL.
    if (kind->hasSeconds && 0 != in_fractionPrecision)
        size += static_cast<std::uint64_t>(in_fractionPrecision) + 1;
    return size;
}

char* GetLeadingIntervalField(std::uint32_t in_value, bool in_isNegative, std::int32_t in_leadingPrecision,
                              char* io_buffer, std::uint16_t in_length, bool in_pad)
{
    // Reserves one byte for the sign and one for the NUL beside the padded digits.
    OVRIN_ASSERT(in_leadingPrecision <= static_cast<std::int32_t>(in_length) - 2);
    OVRIN_ASSERT(io_buffer);
    char* first =
        NumberConverter::Int_And_Float_Impl<unsigned int>::ConvertToString(in_value, in_length, io_buffer, true);
    const char* nul = io_buffer + in_length - 1;
    if (in_pad)
    {
        // The distance to the NUL is the number of digits so far. For -5 with precision 3 in a
        // 6-byte buffer, the digits become "005" at offsets 2 to 4, the sign goes to offset 1, and
        // that address is returned, not the buffer's start. A value with more digits than the
        // precision is left whole.
        while (nul - first < in_leadingPrecision)
            *--first = '0';
    }
    if (in_isNegative)
    {
        // A value wider than the precision can use up the sign's byte: 12345 fills a 6-byte buffer
        // together with its NUL.
        OVRIN_ASSERT(first != io_buffer);
        *--first = '-';
    }
    return first;
}

// Moves the caller's pointer and length past what it consumed. Only one sign is taken, so "--5"
// leaves "-5", and blanks after the sign remain. Empty or blank text counts as positive with
// length 0.
bool LTrimAndGetSign(const char*& io_text, std::size_t& io_length)
{
    while (io_length > 0 && ' ' == *io_text)
    {
        ++io_text;
        --io_length;
    }
    if (0 == io_length)
        return true;
    if ('+' == *io_text || '-' == *io_text)
    {
        const bool positive = '+' == *io_text;
        ++io_text;
        --io_length;
        return positive;
    }
    return true;
}

template <std::size_t N>
NumberParse TryConvertSlices(const char* in_source, std::size_t in_length, const std::size_t* in_positions,
                             std::size_t in_count, std::uint32_t* (&out_targets)[N], std::size_t* out_failedSlice)
{
    OVRIN_ASSERT(in_source);
    OVRIN_ASSERT(in_positions);
    // in_count delimiters make in_count + 1 slices, and each needs a target.
    OVRIN_ASSERT(in_count < N);
    for (std::size_t slice = 0; slice <= in_count; ++slice)
    {
        // A slice starts one past the previous delimiter and ends before the next, so the
        // positions must be ascending and inside the text. With in_count 0 the whole text is one
        // slice.
        const std::size_t start = 0 == slice ? 0 : in_positions[slice - 1] + 1;
        const std::size_t end = slice < in_count ? in_positions[slice] : in_length;
        const NumberParse result =
            NumberConverter::TryFromString(in_source + start, end - start, true, *out_targets[slice]);
        if (NumberParse::PARSED != result)
        {
            if (out_failedSlice)
                *out_failedSlice = slice;
            return result;
        }
    }
    // Reached only when all slices parsed: with one delimiter and five targets, the last three
    // become 0. After a failure, targets of earlier slices already hold new values.
    for (std::size_t slice = in_count + 1; slice < N; ++slice)
        *out_targets[slice] = 0;
    return NumberParse::PARSED;
}

template <std::size_t N>
void ConvertSlices(const char* in_source, std::size_t in_length, const std::size_t* in_positions, std::size_t in_count,
                   std::uint32_t* (&out_targets)[N])
{
    std::size_t failed = 0;
    const NumberParse result = TryConvertSlices(in_source, in_length, in_positions, in_count, out_targets, &failed);
    if (NumberParse::PARSED != result)
    {
        // Rebuilds the bounds of the failed slice by the same rule as TryConvertSlices, so the
        // exception names just that piece; the two computations must stay in step.
        const std::size_t start = 0 == failed ? 0 : in_positions[failed - 1] + 1;
        const std::size_t end = failed < in_count ? in_positions[failed] : in_length;
        NumberConverter::RaiseParseFailure(result, in_source + start, end - start);
    }
}

// The template bodies live in this source file, so other sources can link only against the sizes
// instantiated here. A target array of another length needs its own pair of lines.
template void ConvertSlices<5>(const char*, std::size_t, const std::size_t*, std::size_t, std::uint32_t* (&)[5]);
template NumberParse TryConvertSlices<5>(const char*, std::size_t, const std::size_t*, std::size_t,
                                         std::uint32_t* (&)[5], std::size_t*);
} // namespace Support
} // namespace Ovrin
