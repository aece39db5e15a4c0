// CharToIntervalCvt: the readers of bare interval field text and their carry into the thirteen SQL interval values.
#include "TypedDataWrapper/Conversions/CharToIntervalCvt.h"

#include "Support/Assertions.h"
#include "Support/PlatformAbstraction/NumberConverter.h"
#include "Support/ovrin_pow.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldEngine.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Internal/TDWTypeCodeNames.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace CharToIntervalCvtImpl
{
// Turns bare interval text such as "3 04:05:06.7" or "2-11" into SQL interval values.
// ConvertToInterval fixes the target kind and passes the text to ConvertTextToInterval. There a
// reader splits it into a record of fields, the fields are placed in slots and mapped to the
// target kind, and the leading field and fraction are checked before the value is stored. The
// readers add to records that their caller has freshly made, and failures return before the
// target's buffer is written.
bool IsTextDigit(char in_c)
{
    return in_c >= '0' && in_c <= '9';
}

// Too many digits after a "-" put the value below the range, hence TOO_SMALL; otherwise it lies
// above.
ConversionResult* FieldOverflowBySign(bool in_isNegative)
{
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(in_isNegative ? CONV_OVERFLOW_TOO_SMALL
                                                                               : CONV_OVERFLOW_TOO_LARGE);
}

/// Skips the leading blanks and the sign (setting out_isNegative after a "-") and drops the trailing blanks.
void TrimFieldText(const char*& io_text, std::size_t& io_length, bool& out_isNegative)
{
    // LTrimAndGetSign returns true when the value is not negative, hence the negation. It also
    // moves the start and shortens the length, so the loop below indexes from the new start.
    out_isNegative = !LTrimAndGetSign(io_text, io_length);
    // The length is tested first, so text of nothing but blanks stops at 0 without reading before
    // its start.
    while (io_length > 0 && ' ' == io_text[io_length - 1])
        --io_length;
}

/// The record's fields by slot (day, hour, minute, second) as the target kind reads them: a bare number is the
/// leading field; for MINUTE TO SECOND and SECOND, a text that began with an hour and has exactly hour and minute is
/// read as minutes and seconds.
IntervalSlotValues DayTimeSlotsFor(const IntervalKindTraits& in_target,
                                   const IntervalFieldTextReaders::DaySecondValueStruct& in_record)
{
    IntervalSlotValues slots;
    // With no separator the reader files a number under day, which here means "unit not given".
    // "90" for an HOUR target is therefore 90 hours, not 90 days.
    if (1 == in_record.fieldsRead && 0 == in_record.firstField)
    {
        slots.slots[Impl::LeadingSlot(in_target)] = in_record.day;
        return slots;
    }
    const bool minutesAndSeconds =
        TDW_SQL_INTERVAL_MINUTE_TO_SECOND == in_target.sqlType || TDW_SQL_INTERVAL_SECOND == in_target.sqlType;
    // "12:30" is read as hour and minute, since nothing in the text tells otherwise; these targets
    // take it as 12 minutes 30 seconds. "12:30.5" doesn't come here, because its "." already made
    // the reader start at minute.
    if (minutesAndSeconds && 2 == in_record.fieldsRead && 1 == in_record.firstField)
    {
        slots.slots[2] = in_record.hour;
        slots.slots[3] = in_record.minute;
        return slots;
    }
    slots.slots[0] = in_record.day;
    slots.slots[1] = in_record.hour;
    slots.slots[2] = in_record.minute;
    slots.slots[3] = in_record.second;
    return slots;
}

/// Reads the text into the target's fields; the fraction as read with its digit count, for the tail.
ConversionResult* ReadTextFields(const IntervalKindTraits& in_kind, const char* in_text, std::size_t in_length,
                                 std::int16_t in_fractionPrecision, IntervalFieldMapping& out_mapping,
                                 std::uint32_t& out_fraction, unsigned int& out_fractionDigits, bool& out_isNegative)
{
    const IntervalFieldPolicy& policy = IntervalFieldPolicyOf(IntervalFieldPolicyRow::TEXT_RECORD);
    if (IsYearMonthIntervalKind(in_kind))
    {
        IntervalFieldTextReaders::YearMonthValueStruct record;
        if (ConversionResult* result = IntervalFieldTextReaders::CharToYearMonthInterval(in_text, in_length, record))
            return result;
        out_isNegative = record.isNegative;
        // The presence of a month part decides, not its value: "2-0" is refused for a YEAR target
        // just as "2-3" is.
        if (TDW_SQL_INTERVAL_YEAR == in_kind.sqlType && !record.isYearOnly)
            return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
        IntervalSlotValues slots;
        // A lone number belongs to the target's leading field, so "30" for a MONTH target is 30
        // months.
        if (record.isYearOnly)
            slots.slots[Impl::LeadingSlot(in_kind)] = record.year;
        else
        {
            slots.slots[0] = record.year;
            slots.slots[1] = record.month;
        }
        // The slots are described as YEAR TO MONTH whatever the text held, and the mapping carries
        // them into the target's own fields.
        out_mapping = MapIntervalFields(IntervalKindOf(TDW_SQL_INTERVAL_YEAR_TO_MONTH), in_kind, slots, false, policy);
        return nullptr;
    }
    IntervalFieldTextReaders::DaySecondValueStruct record;
    if (ConversionResult* result =
            IntervalFieldTextReaders::CharToDaySecondInterval(in_text, in_length, record, in_fractionPrecision))
        return result;
    out_isNegative = record.isNegative;
    // The fraction bypasses the mapping, which is told just whether it is nonzero. The caller
    // needs the digits themselves to cut them to the target's precision.
    out_fraction = record.fraction;
    out_fractionDigits = record.fractionDigits;
    out_mapping = MapIntervalFields(IntervalKindOf(TDW_SQL_INTERVAL_DAY_TO_SECOND), in_kind,
                                    DayTimeSlotsFor(in_kind, record), 0 != record.fraction, policy);
    return nullptr;
}

/// Algorithms of the interval targets: read, carry, test and store.
ConversionResult* ConvertTextToInterval(const IntervalKindTraits& in_kind, const char* in_text, std::size_t in_length,
                                        SqlData& io_target)
{
    const SqlTypeMetadata& metadata = *io_target.GetMetadata();
    const std::int16_t fractionPrecision = in_kind.hasSeconds ? ClampFractionPrecision(metadata.GetPrecision()) : 0;
    IntervalFieldMapping mapping;
    std::uint32_t fraction = 0;
    unsigned int fractionDigits = 0;
    bool isNegative = false;
    if (ConversionResult* result = ReadTextFields(in_kind, in_text, in_length, fractionPrecision, mapping, fraction,
                                                  fractionDigits, isNegative))
        return result;
    // A part that the target kind can't hold is an error here, not a truncation warning.
    if (mapping.lostPart)
        return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);

    const unsigned int first = Impl::LeadingSlot(in_kind);
    const std::uint64_t leading = mapping.target.slots[first];
    // The leading field is measured in decimal digits after the mapping: with an interval
    // precision of 2, 99 passes and 100 overflows.
    if (static_cast<std::int64_t>(NumberConverter::Integer_Only_Impl<unsigned long long>::GetNumberOfDigits(leading)) >
        metadata.GetIntervalPrecision())
        return FieldOverflowBySign(isNegative);
    // Comes after the precision test, so a value that breaks both limits is reported as a field
    // overflow.
    if (leading > INTERVAL_LEADING_FIELD_MAX)
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();

    ConversionResult* result = nullptr;
    // A fraction with fewer digits than the precision was already scaled up by the reader, so just
    // the longer ones need cutting. With "06.123456" and precision 3 the divisor is 1000: 123 is
    // kept and the remainder 456 raises the warning. Zeros cut off, as in ".120" at precision 2,
    // raise none.
    if (in_kind.hasSeconds && 0 != fraction && fractionDigits > static_cast<unsigned int>(fractionPrecision))
    {
        const std::uint64_t divisor = Impl::POWERS_OF_TEN[fractionDigits - fractionPrecision];
        // Cutting moves the value toward zero, which is up for a negative interval and down for a
        // positive one.
        if (0 != fraction % divisor)
            result = ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(isNegative ? CONV_FRACTIONAL_ROUNDED_UP
                                                                                    : CONV_FRACTIONAL_ROUNDED_DOWN);
        fraction = static_cast<std::uint32_t>(fraction / divisor);
    }
    // Reached with a truncation result too, so that warning goes with a stored value.
    StoreSqlIntervalValue(in_kind, mapping.target, fraction, isNegative, io_target.GetBuffer());
    return result;
}
} // namespace CharToIntervalCvtImpl

namespace IntervalFieldTextReaders
{
using namespace CharToIntervalCvtImpl;

// Takes at least one and at most N digits and leaves io_stringBegin on the first byte not taken.
// Further digits are no error here; callers look at that byte to detect a field that is too long.
// On failure out_value is unchanged.
template <typename T, unsigned int N>
ConversionResult* ConvertDigitStringToNum(const char*& io_stringBegin, const char* in_stringEnd, T& out_value)
{
    OVRIN_ASSERT(io_stringBegin);
    OVRIN_ASSERT(in_stringEnd);
    if (io_stringBegin >= in_stringEnd || !IsTextDigit(*io_stringBegin))
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    T value = 0;
    // The limit of N digits also prevents overflow: nine digits give at most 999999999, which fits
    // in 32 bits.
    for (unsigned int taken = 0; taken < N && io_stringBegin < in_stringEnd && IsTextDigit(*io_stringBegin); ++taken)
        value = static_cast<T>(value * 10 + static_cast<T>(*io_stringBegin++ - '0'));
    out_value = value;
    return nullptr;
}

// Nine digits serve leading fields and the fraction, two the fields that follow a leading one.
template ConversionResult* ConvertDigitStringToNum<unsigned int, 9>(const char*&, const char*, unsigned int&);
template ConversionResult* ConvertDigitStringToNum<unsigned int, 2>(const char*&, const char*, unsigned int&);

// Looks ahead to find which field the text starts with, then reads field by field from there,
// checking the separator between them. fieldsRead is incremented and never reset, so the record
// must arrive fresh.
ConversionResult* CharToDaySecondInterval(const char* in_text, std::size_t in_length, DaySecondValueStruct& io_value,
                                          std::int16_t in_fractionPrecision)
{
    // The order matters: the values index SEPARATOR_AFTER and slots, and ++field steps to the next
    // smaller unit.
    enum Field : std::uint8_t
    {
        DAY,
        HOUR,
        MINUTE,
        SECOND,
        FRACTION
    };
    // FRACTION needs no entry, since the loop returns in that field before looking for a
    // separator.
    static constexpr char SEPARATOR_AFTER[] = {' ', ':', ':', '.'};
    const char* text = in_text;
    std::size_t length = in_length;
    TrimFieldText(text, length, io_value.isNegative);
    if (0 == length)
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    const char* const end = text + length;

    // The first field, by the byte after the leading digits (and, after a ":", after the next digits).
    const char* look = text;
    while (look < end && IsTextDigit(*look))
        ++look;
    unsigned int field = DAY;
    // A bare number also counts as day; DayTimeSlotsFor gives it its real unit later.
    if (look == end || ' ' == *look)
        field = DAY;
    else if ('.' == *look)
        field = SECOND;
    else if (':' == *look)
    {
        ++look;
        while (look < end && IsTextDigit(*look))
            ++look;
        // One ":" is ambiguous, and the byte after the second number settles it: "1:02.5" starts
        // at minute, while "1:02" and "1:02:03" start at hour.
        field = look < end && '.' == *look ? MINUTE : HOUR;
    }
    else
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    const unsigned int firstField = field;
    io_value.firstField = static_cast<std::uint8_t>(firstField);

    std::uint32_t* const slots[] = {&io_value.day, &io_value.hour, &io_value.minute, &io_value.second,
                                    &io_value.fraction};
    // Has no exit condition because each path through FRACTION returns. Text that lacks a digit
    // where a field must start, such as ".5" or "1  02", is refused by the digit reader.
    for (;; ++field)
    {
        const char* const fieldStart = text;
        std::uint32_t value = 0;
        ConversionResult* result = field == firstField || FRACTION == field
                                       ? ConvertDigitStringToNum<unsigned int, 9>(text, end, value)
                                       : ConvertDigitStringToNum<unsigned int, 2>(text, end, value);
        if (result)
            return result;
        *slots[field] = value;
        ++io_value.fieldsRead;
        if (FRACTION == field)
        {
            const std::size_t digits = static_cast<std::size_t>(text - fieldStart);
            io_value.fractionDigits = static_cast<std::uint8_t>(digits);
            // Nine fraction digits have been taken. If the rest is all digits, the fraction is too
            // long and overflows; another byte makes the text unreadable.
            if (text < end)
            {
                for (const char* rest = text; rest < end; ++rest)
                {
                    if (!IsTextDigit(*rest))
                        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
                }
                return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
            }
            const std::int16_t precision = ClampFractionPrecision(in_fractionPrecision);
            // Pads a short fraction to the precision: ".5" at precision 3 becomes 500. A longer
            // one stays as read, and fractionDigits keeps the count from the text in both cases.
            if (digits < static_cast<std::size_t>(precision))
                io_value.fraction = static_cast<std::uint32_t>(value * Impl::POWERS_OF_TEN[precision - digits]);
            return nullptr;
        }
        if (text == end)
            return nullptr;
        // The field's width is used up but a digit follows. A tenth digit in the first field is a
        // number out of range; a third digit in a later one, as in "1 123", is malformed text.
        if (IsTextDigit(*text))
            return field == firstField ? FieldOverflowBySign(io_value.isNegative)
                                       : ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        if (SEPARATOR_AFTER[field] != *text)
            return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
        // Text may end on a separator, so "5:" is five hours; the fields not reached keep their
        // initial values.
        if (++text == end)
            return nullptr;
    }
}

// Reads a year, or a year and month joined by "-". isYearOnly is cleared here but never set, so
// the record must arrive with it true.
ConversionResult* CharToYearMonthInterval(const char* in_text, std::size_t in_length, YearMonthValueStruct& io_value)
{
    const char* text = in_text;
    std::size_t length = in_length;
    TrimFieldText(text, length, io_value.isNegative);
    const char* const end = text + length;
    // Empty or blank text fails here as well, because the digit reader demands a first digit.
    if (ConversionResult* result = ConvertDigitStringToNum<unsigned int, 9>(text, end, io_value.year))
        return result;
    if (text == end)
        return nullptr;
    if (IsTextDigit(*text))
        return FieldOverflowBySign(io_value.isNegative);
    if ('-' != *text)
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    ++text;
    io_value.isYearOnly = false;
    if (ConversionResult* result = ConvertDigitStringToNum<unsigned int, 2>(text, end, io_value.month))
        return result;
    // The month is bounded here, as it follows a year: "2-11" is accepted, "2-12" and "2-5x" are
    // not.
    if (text != end || io_value.month >= 12)
        return ConversionResult::INVALID_CHAR_VAL_FOR_CAST();
    return nullptr;
}

// X selects the kind at compile time, but the target's own type isn't compared with it here;
// TextToInterval::CheckKinds does that.
template <TDWType X>
ConversionResult* ConvertToInterval(const char* in_sourceBuffer, std::size_t in_length, SqlData& io_target)
{
    OVRIN_ASSERT(in_sourceBuffer);
    OVRIN_ASSERT_MSG(io_target.GetBuffer(), "%s", "interval");
    constexpr const IntervalKindTraits& kind = IntervalKindOf(X);
    // Set before the text is read, so it holds after a failure too.
    io_target.SetConvertedLength(GetTDWImageSize(X));
    return ConvertTextToInterval(kind, in_sourceBuffer, in_length, io_target);
}

// The template's body is in this source file, so a target type needs a line below to be linkable
// from other units.
#define OVRIN_TEXT_TO_INTERVAL(TYPE)                                                                                   \
    template ConversionResult* ConvertToInterval<TYPE>(const char*, std::size_t, SqlData&);
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_DAY)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_DAY_TO_HOUR)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_DAY_TO_MINUTE)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_DAY_TO_SECOND)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_HOUR)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_HOUR_TO_MINUTE)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_HOUR_TO_SECOND)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_MINUTE)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_MINUTE_TO_SECOND)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_MONTH)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_SECOND)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_YEAR)
OVRIN_TEXT_TO_INTERVAL(TDW_SQL_INTERVAL_YEAR_TO_MONTH)
#undef OVRIN_TEXT_TO_INTERVAL
} // namespace IntervalFieldTextReaders

namespace TextToInterval
{
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide, TDWType in_type)
{
    SqlToSqlSupport::CheckTextSource(in_source, in_wide);
    // The wanted type arrives as a run-time value, so the assertion message takes its name from a
    // table indexed by the type code.
    OVRIN_ASSERT_MSG(in_type == in_target.GetMetadata()->GetTDWType(), "%s == in_target.GetMetadata()->GetTDWType()",
                     Internal::TDW_TYPE_CODE_NAMES[in_type]);
}
} // namespace TextToInterval
} // namespace Support
} // namespace Ovrin
