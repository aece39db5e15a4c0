// CharToIntervalTypesConversion: the interval field and literal readers, and the result conversions of text to the
// C interval structures.
#include "TypedDataWrapper/ConversionFunctors/CharToIntervalTypesConversion.h"

#include "Support/Assertions.h"
#include "Support/IntervalParser/IntervalParserFacade.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/IConversionListener.h"
#include "TypedDataWrapper/Internal/ConversionText.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <sql.h>
#include <sqltypes.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>

namespace Ovrin
{
namespace Support
{
static_assert(28 == sizeof(SQL_INTERVAL_STRUCT), "the C interval structure takes 28 bytes");

namespace
{
namespace CharIntervalImpl
{
bool IsDigit(char in_char)
{
    return in_char >= '0' && in_char <= '9';
}

std::uint32_t DigitValue(char in_char)
{
    return static_cast<std::uint32_t>(in_char - '0');
}

ConversionStatus LeadingOverflow(bool in_isNegative)
{
    return in_isNegative ? CONVERSION_STATUS_NEGATIVE_OVERFLOW : CONVERSION_STATUS_POSITIVE_OVERFLOW;
}

ConversionStatus Dropped(bool in_isNegative)
{
    return in_isNegative ? CONVERSION_STATUS_NEGATIVE_DROPPED : CONVERSION_STATUS_POSITIVE_DROPPED;
}

std::uint64_t PowerOfTen(unsigned int in_exponent)
{
    std::uint64_t power = 1;
    while (in_exponent-- > 0)
        power *= 10;
    return power;
}

bool HasApostrophe(const char* in_text, unsigned long in_length)
{
    return 0 != in_length && nullptr != std::memchr(in_text, '\'', in_length);
}

/// A literal's field text (empty when the literal has none).
std::span<const char> FieldText(const IntervalData& in_data)
{
    return in_data.m_intervalValue.value_or(std::span<const char>());
}

/// The fields a day-time literal of the kind must hold.
std::uint32_t RequiredDaySecondFields(IntervalType in_kind)
{
    switch (in_kind)
    {
    case INTERVAL_TYPE_DAY:
        return DAY_SECOND_FIELD_DAY;
    case INTERVAL_TYPE_HOUR:
        return DAY_SECOND_FIELD_HOUR;
    case INTERVAL_TYPE_MINUTE:
        return DAY_SECOND_FIELD_MINUTE;
    case INTERVAL_TYPE_SECOND:
        return DAY_SECOND_FIELD_SECOND;
    case INTERVAL_TYPE_DAY_TO_HOUR:
        return DAY_SECOND_FIELD_DAY | DAY_SECOND_FIELD_HOUR;
    case INTERVAL_TYPE_DAY_TO_MINUTE:
        return DAY_SECOND_FIELD_DAY | DAY_SECOND_FIELD_HOUR | DAY_SECOND_FIELD_MINUTE;
    case INTERVAL_TYPE_DAY_TO_SECOND:
        return DAY_SECOND_FIELD_DAY | DAY_SECOND_FIELD_HOUR | DAY_SECOND_FIELD_MINUTE | DAY_SECOND_FIELD_SECOND;
    case INTERVAL_TYPE_HOUR_TO_MINUTE:
        return DAY_SECOND_FIELD_HOUR | DAY_SECOND_FIELD_MINUTE;
    case INTERVAL_TYPE_HOUR_TO_SECOND:
        return DAY_SECOND_FIELD_HOUR | DAY_SECOND_FIELD_MINUTE | DAY_SECOND_FIELD_SECOND;
    case INTERVAL_TYPE_MINUTE_TO_SECOND:
        return DAY_SECOND_FIELD_MINUTE | DAY_SECOND_FIELD_SECOND;
    default:
        return 0; // a year-month kind or none: no day-time literal matches
    }
}

/// A literal's fields below its leading field within their ranges (hour 0-23, minute and second 0-59).
bool LowerFieldsInRange(const DaySecondValueStruct& in_value, std::uint32_t in_fields)
{
    const std::uint32_t lower = in_fields & (in_fields - 1); // every field but the leading (lowest) bit
    return !((lower & DAY_SECOND_FIELD_HOUR) && in_value.hour >= 24) &&
           !((lower & DAY_SECOND_FIELD_MINUTE) && in_value.minute >= 60) &&
           !((lower & DAY_SECOND_FIELD_SECOND) && in_value.second >= 60);
}

/// A lone number to the kind's leading field, and h:m as m:s for the kinds that start at the minute or second.
ConversionStatus AdjustForKind(DaySecondValueStruct& io_value, IntervalType in_kind)
{
    const bool lone = DAY_SECOND_FIELD_DAY == io_value.fieldsPresent;
    const bool hourMinute = (DAY_SECOND_FIELD_HOUR | DAY_SECOND_FIELD_MINUTE) == io_value.fieldsPresent;
    std::uint32_t* target = nullptr;
    std::uint32_t field = 0;
    switch (in_kind)
    {
    case INTERVAL_TYPE_HOUR:
    case INTERVAL_TYPE_HOUR_TO_MINUTE:
    case INTERVAL_TYPE_HOUR_TO_SECOND:
        target = &io_value.hour;
        field = DAY_SECOND_FIELD_HOUR;
        break;
    case INTERVAL_TYPE_MINUTE:
    case INTERVAL_TYPE_MINUTE_TO_SECOND:
        target = &io_value.minute;
        field = DAY_SECOND_FIELD_MINUTE;
        break;
    case INTERVAL_TYPE_SECOND:
        target = &io_value.second;
        field = DAY_SECOND_FIELD_SECOND;
        break;
    default:
        return CONVERSION_STATUS_OK;
    }
    if (lone)
    {
        *target = io_value.day;
        io_value.day = 0;
        io_value.fieldsPresent = field;
    }
    else if (hourMinute && (INTERVAL_TYPE_SECOND == in_kind || INTERVAL_TYPE_MINUTE_TO_SECOND == in_kind))
    {
        io_value.second = io_value.minute;
        io_value.minute = io_value.hour;
        io_value.hour = 0;
        io_value.fieldsPresent = DAY_SECOND_FIELD_MINUTE | DAY_SECOND_FIELD_SECOND;
    }
    return CONVERSION_STATUS_OK;
}

/// Reads the fraction digits after the point at in_position; the text ends at in_length.
ConversionStatus ReadFraction(const char* in_text, std::size_t in_position, std::size_t in_length,
                              DaySecondValueStruct& io_value, short in_fractionPrecision)
{
    if (!IsDigit(in_text[in_position]))
        return CONVERSION_STATUS_NOT_AN_INTERVAL;
    const std::size_t start = in_position;
    std::uint32_t written = 0;
    while (in_position < in_length && IsDigit(in_text[in_position]) && in_position - start < 9)
        written = written * 10 + DigitValue(in_text[in_position++]);
    if (in_position < in_length)
    {
        const bool digitsOnly = std::all_of(in_text + in_position, in_text + in_length, IsDigit);
        return digitsOnly ? CONVERSION_STATUS_FIELD_OVERFLOW : CONVERSION_STATUS_NOT_AN_INTERVAL;
    }
    const unsigned int digits = static_cast<unsigned int>(in_position - start);
    const unsigned int precision = static_cast<unsigned int>(ClampFractionPrecision(in_fractionPrecision));
    io_value.writtenFraction = written;
    io_value.writtenFractionDigits = static_cast<std::uint8_t>(digits);
    io_value.fraction =
        digits < precision ? static_cast<std::uint32_t>(written * PowerOfTen(precision - digits)) : written;
    return CONVERSION_STATUS_OK;
}

/// A C interval as the result conversion builds it: the kind's leading field (64-bit until checked), its later
/// fields in structure order, the fraction digits as written and the sign.
struct ResultInterval
{
    std::uint64_t leading = 0;
    std::uint32_t lower[3] = {};
    std::uint32_t writtenFraction = 0;
    unsigned int fractionDigits = 0;
    int literalFractionPrecision = -1; // the fractional precision a literal wrote, -1 when none
    bool isNegative = false;
};

/// The day-time fields folded into the kind's fields; true when non-zero parts were dropped.
bool FoldDaySecond(const DaySecondValueStruct& in_value, IntervalType in_kind, ResultInterval& out_value)
{
    const std::uint64_t d = in_value.day;
    const std::uint64_t h = in_value.hour;
    const std::uint64_t m = in_value.minute;
    const std::uint64_t s = in_value.second;
    const bool fraction = 0 != in_value.writtenFraction;
    switch (in_kind)
    {
    case INTERVAL_TYPE_DAY:
        out_value.leading = d + h / 24 + m / 1440 + s / 86400;
        return 0 != h % 24 || 0 != m % 1440 || 0 != s % 86400 || fraction;
    case INTERVAL_TYPE_HOUR:
        out_value.leading = d * 24 + h + m / 60 + s / 3600;
        return 0 != m % 60 || 0 != s % 3600 || fraction;
    case INTERVAL_TYPE_MINUTE:
        out_value.leading = d * 1440 + h * 60 + m + s / 60;
        return 0 != s % 60 || fraction;
    case INTERVAL_TYPE_DAY_TO_HOUR:
    {
        const std::uint64_t hours = h + m / 60 + s / 3600;
        out_value.leading = d + hours / 24;
        out_value.lower[0] = static_cast<std::uint32_t>(hours % 24);
        return 0 != m % 60 || 0 != s % 3600 || fraction;
    }
    case INTERVAL_TYPE_DAY_TO_MINUTE:
    {
        const std::uint64_t minutes = m + s / 60;
        const std::uint64_t hours = h + minutes / 60;
        out_value.leading = d + hours / 24;
        out_value.lower[0] = static_cast<std::uint32_t>(hours % 24);
        out_value.lower[1] = static_cast<std::uint32_t>(minutes % 60);
        return 0 != s % 60 || fraction;
    }
    case INTERVAL_TYPE_HOUR_TO_MINUTE:
    {
        const std::uint64_t minutes = m + s / 60;
        out_value.leading = d * 24 + h + minutes / 60;
        out_value.lower[0] = static_cast<std::uint32_t>(minutes % 60);
        return 0 != s % 60 || fraction;
    }
    case INTERVAL_TYPE_DAY_TO_SECOND:
    {
        const std::uint64_t minutes = m + s / 60;
        const std::uint64_t hours = h + minutes / 60;
        out_value.leading = d + hours / 24;
        out_value.lower[0] = static_cast<std::uint32_t>(hours % 24);
        out_value.lower[1] = static_cast<std::uint32_t>(minutes % 60);
        out_value.lower[2] = static_cast<std::uint32_t>(s % 60);
        return false;
    }
    case INTERVAL_TYPE_HOUR_TO_SECOND:
    {
        const std::uint64_t minutes = m + s / 60;
        out_value.leading = d * 24 + h + minutes / 60;
        out_value.lower[0] = static_cast<std::uint32_t>(minutes % 60);
        out_value.lower[1] = static_cast<std::uint32_t>(s % 60);
        return false;
    }
    case INTERVAL_TYPE_MINUTE_TO_SECOND:
        out_value.leading = d * 1440 + h * 60 + m + s / 60;
        out_value.lower[0] = static_cast<std::uint32_t>(s % 60);
        return false;
    case INTERVAL_TYPE_SECOND:
        out_value.leading = d * 86400 + h * 3600 + m * 60 + s;
        return false;
    default:
        OVRIN_THROW_INVALID_ENUM(in_kind);
    }
}

/// Reads the text for the kind and folds it (result conversion): the status of the reading, else a literal's
/// leading precision (3, 4), else dropped parts or fraction digits beyond a literal's fractional precision (5, 6).
ConversionStatus ReadResultInterval(const IntervalKindTraits& in_kind, const char* in_text, unsigned long in_length,
                                    short in_fractionPrecision, IntervalParserFacade& io_parser,
                                    ResultInterval& out_value)
{
    const IntervalType kind = static_cast<IntervalType>(in_kind.parserKind);
    if (INTERVAL_TYPE_MONTH == kind || INTERVAL_TYPE_YEAR == kind || INTERVAL_TYPE_YEAR_TO_MONTH == kind)
    {
        YearMonthValueStruct value{};
        const ConversionStatus status = CharToIntervalTypesConversion::CharIntervalLiteralToYearMonthInterval(
            in_text, in_length, value, kind, io_parser);
        // A year-month value takes what was read even when the reading failed.
        out_value.isNegative = value.isNegative;
        out_value.leading = INTERVAL_TYPE_MONTH == kind && !value.isSingleField
                                ? static_cast<std::uint64_t>(value.year) * 12 + value.month
                                : value.year;
        if (INTERVAL_TYPE_YEAR_TO_MONTH == kind)
            out_value.lower[0] = value.isSingleField ? 0 : value.month;
        if (CONVERSION_STATUS_OK != status)
            return status;
        if (value.hasLeadingPrecision &&
            static_cast<std::int64_t>(Internal::CountDecimalDigits(out_value.leading)) > value.leadingPrecision)
            return LeadingOverflow(value.isNegative);
        return INTERVAL_TYPE_YEAR == kind && !value.isSingleField ? Dropped(value.isNegative) : CONVERSION_STATUS_OK;
    }

    DaySecondValueStruct value{};
    const ConversionStatus status = CharToIntervalTypesConversion::CharIntervalLiteralToDaySecondInterval(
        in_text, in_length, value, kind, io_parser, in_kind.hasSeconds ? in_fractionPrecision : 0);
    if (CONVERSION_STATUS_OK != status)
        return status;
    out_value.isNegative = value.isNegative;
    const bool dropped = FoldDaySecond(value, kind, out_value);
    if (value.hasLeadingPrecision &&
        static_cast<std::int64_t>(Internal::CountDecimalDigits(out_value.leading)) > value.leadingPrecision)
        return LeadingOverflow(value.isNegative);
    if (dropped)
        return Dropped(value.isNegative);
    if (!in_kind.hasSeconds)
        return CONVERSION_STATUS_OK;
    out_value.writtenFraction = value.writtenFraction;
    out_value.fractionDigits = value.writtenFractionDigits;
    if (value.hasFractionalPrecision)
        out_value.literalFractionPrecision = value.fractionalPrecision;
    const int literalPrecision = value.hasFractionalPrecision ? std::max<int>(value.fractionalPrecision, 0) : 9;
    if (out_value.fractionDigits <= static_cast<unsigned int>(literalPrecision))
        return CONVERSION_STATUS_OK;
    // Digits beyond the literal's fractional precision are dropped.
    out_value.writtenFraction = static_cast<std::uint32_t>(
        out_value.writtenFraction / PowerOfTen(out_value.fractionDigits - static_cast<unsigned int>(literalPrecision)));
    const bool lost = 0 != value.writtenFraction;
    out_value.fractionDigits = static_cast<unsigned int>(literalPrecision);
    return lost ? Dropped(value.isNegative) : CONVERSION_STATUS_OK;
}

/// Index of the kind's leading field among day, hour, minute, second (day-time) or year, month (year-month).
unsigned int LeadingFieldIndex(IntervalType in_kind)
{
    switch (in_kind)
    {
    case INTERVAL_TYPE_YEAR:
    case INTERVAL_TYPE_YEAR_TO_MONTH:
    case INTERVAL_TYPE_DAY:
    case INTERVAL_TYPE_DAY_TO_HOUR:
    case INTERVAL_TYPE_DAY_TO_MINUTE:
    case INTERVAL_TYPE_DAY_TO_SECOND:
        return 0;
    case INTERVAL_TYPE_MONTH:
    case INTERVAL_TYPE_HOUR:
    case INTERVAL_TYPE_HOUR_TO_MINUTE:
    case INTERVAL_TYPE_HOUR_TO_SECOND:
        return 1;
    case INTERVAL_TYPE_MINUTE:
    case INTERVAL_TYPE_MINUTE_TO_SECOND:
        return 2;
    default:
        return 3;
    }
}

/// The structure's type, sign and fields (the leading field cut to 32 bits: only checked values reach here, except
/// the partial values left after a failed reading).
void FillStructure(const IntervalKindTraits& in_kind, const ResultInterval& in_value, std::uint32_t in_fraction,
                   SQL_INTERVAL_STRUCT& out_interval)
{
    const IntervalType kind = static_cast<IntervalType>(in_kind.parserKind);
    out_interval.interval_type = static_cast<SQLINTERVAL>(in_kind.sqlIsCode);
    out_interval.interval_sign = in_value.isNegative ? SQL_TRUE : SQL_FALSE;
    const bool yearMonth =
        INTERVAL_TYPE_MONTH == kind || INTERVAL_TYPE_YEAR == kind || INTERVAL_TYPE_YEAR_TO_MONTH == kind;
    SQLUINTEGER yearMonthFields[2] = {};
    SQLUINTEGER daySecondFields[4] = {};
    SQLUINTEGER* fields = yearMonth ? yearMonthFields : daySecondFields;
    const unsigned int first = LeadingFieldIndex(kind);
    fields[first] = static_cast<SQLUINTEGER>(in_value.leading);
    for (unsigned int i = 0; i < in_kind.followingFields; ++i)
        fields[first + 1 + i] = in_value.lower[i];
    if (yearMonth)
    {
        out_interval.intval.year_month.year = yearMonthFields[0];
        out_interval.intval.year_month.month = yearMonthFields[1];
        return;
    }
    out_interval.intval.day_second.day = daySecondFields[0];
    out_interval.intval.day_second.hour = daySecondFields[1];
    out_interval.intval.day_second.minute = daySecondFields[2];
    out_interval.intval.day_second.second = daySecondFields[3];
    out_interval.intval.day_second.fraction = in_fraction;
}

TypeConversionOverflowSpecifier OverflowBySign(bool in_isNegative)
{
    return in_isNegative ? CONV_OVERFLOW_TOO_SMALL : CONV_OVERFLOW_TOO_LARGE;
}

TypeConversionFractionalTruncationSpecifier TruncationBySign(bool in_isNegative)
{
    return in_isNegative ? CONV_FRACTIONAL_ROUNDED_UP : CONV_FRACTIONAL_ROUNDED_DOWN;
}

/// Builds the structure; returns it to be copied (also after an error: zeroed, or with what the reading left).
SQL_INTERVAL_STRUCT ConvertToStructure(const IntervalKindTraits& in_kind, const char* in_text, unsigned long in_length,
                                       short in_fractionPrecision, int in_leadingPrecision,
                                       IConversionListener& in_listener, IntervalParserFacade& io_parser)
{
    SQL_INTERVAL_STRUCT interval;
    std::memset(&interval, 0, sizeof interval);
    const short precision = static_cast<short>(ClampFractionPrecision(in_fractionPrecision));
    ResultInterval value;
    const ConversionStatus status = ReadResultInterval(in_kind, in_text, in_length, precision, io_parser, value);
    switch (status)
    {
    case CONVERSION_STATUS_NOT_AN_INTERVAL:
    case CONVERSION_STATUS_FIELD_OVERFLOW:
    case CONVERSION_STATUS_NEGATIVE_OVERFLOW:
    case CONVERSION_STATUS_POSITIVE_OVERFLOW:
        if (CONVERSION_STATUS_NOT_AN_INTERVAL == status)
            in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        else if (CONVERSION_STATUS_FIELD_OVERFLOW == status)
            in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_UNKNOWN));
        else
            in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(
                OverflowBySign(CONVERSION_STATUS_NEGATIVE_OVERFLOW == status)));
        if (!in_kind.hasSeconds)
            FillStructure(in_kind, value, 0, interval);
        return interval;
    default:
        break;
    }
    if (static_cast<std::int64_t>(Internal::CountDecimalDigits(value.leading)) > in_leadingPrecision)
    {
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(OverflowBySign(value.isNegative)));
        return interval;
    }
    if (value.leading > INTERVAL_LEADING_FIELD_MAX)
    {
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return interval;
    }
    std::uint32_t fraction = 0;
    if (in_kind.hasSeconds)
    {
        const unsigned int digits = static_cast<unsigned int>(precision);
        if (value.fractionDigits <= digits)
        {
            fraction = static_cast<std::uint32_t>(value.writtenFraction * PowerOfTen(digits - value.fractionDigits));
        }
        else
        {
            fraction = static_cast<std::uint32_t>(value.writtenFraction / PowerOfTen(value.fractionDigits - digits));
            if (0 != value.writtenFraction && CONVERSION_STATUS_OK == status)
                in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(TruncationBySign(value.isNegative)));
        }
    }
    if (CONVERSION_STATUS_NEGATIVE_DROPPED == status || CONVERSION_STATUS_POSITIVE_DROPPED == status)
    {
        in_listener.Post(ConversionResult::MAKE_FRACTIONAL_TRUNCATION(
            TruncationBySign(CONVERSION_STATUS_NEGATIVE_DROPPED == status)));
    }
    FillStructure(in_kind, value, fraction, interval);
    return interval;
}

static_assert(8 == sizeof(TDWSingleFieldInterval) && 4 == offsetof(TDWSingleFieldInterval, IsNegative) &&
                  12 == sizeof(TDWSecondInterval) && 8 == offsetof(TDWSecondInterval, IsNegative) &&
                  12 == sizeof(TDWYearMonthInterval) && 8 == offsetof(TDWYearMonthInterval, IsNegative) &&
                  24 == sizeof(TDWDaySecondInterval) && 20 == offsetof(TDWDaySecondInterval, IsNegative),
              "SQL interval values: their 32-bit fields in order, the fraction, then the sign");

/// Writes the whole SQL interval value of the kind: the fields (the leading one cut to 32 bits), the fraction of the
/// kinds with seconds, the sign and zero padding.
void WriteSqlInterval(const IntervalKindTraits& in_kind, const ResultInterval& in_value, std::uint32_t in_fraction,
                      void* out_target)
{
    std::uint32_t fields[5] = {static_cast<std::uint32_t>(in_value.leading)};
    std::size_t count = 1;
    for (unsigned int i = 0; i < in_kind.followingFields; ++i)
        fields[count++] = in_value.lower[i];
    if (in_kind.hasSeconds)
        fields[count++] = in_fraction;
    unsigned char* target = static_cast<unsigned char*>(out_target);
    std::memcpy(target, fields, sizeof fields[0] * count);
    std::memset(target + sizeof fields[0] * count, 0, 4);
    target[sizeof fields[0] * count] = in_value.isNegative ? 1 : 0;
}

/// 22015 by the sign of the value.
void PostFieldOverflow(bool in_isNegative, IConversionListener& in_listener)
{
    in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(OverflowBySign(in_isNegative)));
}

/// The parameter conversion of a text to the SQL interval of the kind: every outcome is an error; the value is
/// written after a successful reading (and for the year-month kinds after every reading).
void ConvertToSqlValue(const IntervalKindTraits& in_kind, const char* in_text, unsigned long in_length,
                       void* out_target, long& io_length, short in_fractionPrecision, int in_leadingPrecision,
                       IConversionListener& in_listener, IntervalParserFacade& io_parser)
{
    io_length = static_cast<long>(GetTDWImageSize(in_kind.sqlType));
    const unsigned int precision =
        in_kind.hasSeconds ? static_cast<unsigned int>(ClampFractionPrecision(in_fractionPrecision)) : 0;
    ResultInterval value;
    const ConversionStatus status =
        ReadResultInterval(in_kind, in_text, in_length, static_cast<short>(precision), io_parser, value);
    const bool dropped = CONVERSION_STATUS_NEGATIVE_DROPPED == status || CONVERSION_STATUS_POSITIVE_DROPPED == status;
    const bool yearMonth = TDW_SQL_INTERVAL_MONTH == in_kind.sqlType || TDW_SQL_INTERVAL_YEAR == in_kind.sqlType ||
                           TDW_SQL_INTERVAL_YEAR_TO_MONTH == in_kind.sqlType;
    const bool read = CONVERSION_STATUS_OK == status || dropped;

    // The fraction in units of the target's precision: digits beyond it (or a literal's fractional precision above
    // it) lose a non-zero fraction.
    std::uint32_t fraction = 0;
    bool fractionLost = false;
    if (in_kind.hasSeconds && 0 != value.writtenFraction)
    {
        const int literal = value.literalFractionPrecision;
        fractionLost = literal >= 0 ? literal > static_cast<int>(precision) : value.fractionDigits > precision;
        fraction =
            fractionLost
                ? 0
                : static_cast<std::uint32_t>(value.writtenFraction * PowerOfTen(precision - value.fractionDigits));
    }
    if (out_target && (read || yearMonth))
        WriteSqlInterval(in_kind, value, fraction, out_target);

    switch (status)
    {
    case CONVERSION_STATUS_NOT_AN_INTERVAL:
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        return;
    case CONVERSION_STATUS_FIELD_OVERFLOW:
        in_listener.Post(ConversionResult::MAKE_INTERVAL_FIELD_OVERFLOW(CONV_OVERFLOW_UNKNOWN));
        return;
    case CONVERSION_STATUS_NEGATIVE_OVERFLOW:
    case CONVERSION_STATUS_POSITIVE_OVERFLOW:
        PostFieldOverflow(CONVERSION_STATUS_NEGATIVE_OVERFLOW == status, in_listener);
        return;
    default:
        break;
    }
    const bool tooManyDigits =
        static_cast<std::int64_t>(Internal::CountDecimalDigits(value.leading)) > in_leadingPrecision;
    const bool valid = value.leading <= INTERVAL_LEADING_FIELD_MAX;
    if (dropped && !in_kind.hasSeconds)
    {
        // A part was lost in the fold: the leading precision is not looked at.
        if (!valid)
            in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
        else
            PostFieldOverflow(CONVERSION_STATUS_NEGATIVE_DROPPED == status, in_listener);
    }
    else if (tooManyDigits)
        PostFieldOverflow(value.isNegative, in_listener);
    else if (!valid)
        in_listener.Post(ConversionResult::MAKE_INVALID_CHAR_VAL_FOR_CAST());
    else if (dropped)
        PostFieldOverflow(CONVERSION_STATUS_NEGATIVE_DROPPED == status, in_listener);
    else if (fractionLost)
        PostFieldOverflow(value.isNegative, in_listener);
}
} // namespace CharIntervalImpl
} // namespace

ConversionStatus CharToIntervalTypesConversion::CharToDaySecondInterval(const char* in_text, unsigned long in_length,
                                                                        DaySecondValueStruct& io_value,
                                                                        const IntervalType& in_kind,
                                                                        short in_fractionPrecision)
{
    using namespace CharIntervalImpl;
    const char* text = in_text;
    std::size_t length = in_length;
    if (!LTrimAndGetSign(text, length))
        io_value.isNegative = true;
    if (0 == length)
        return CONVERSION_STATUS_NOT_AN_INTERVAL;
    std::size_t leadingDigits = 0;
    while (leadingDigits < length && IsDigit(text[leadingDigits]))
        ++leadingDigits;
    while (length > 0 && ' ' == text[length - 1])
        --length;
    if (0 == length)
        return CONVERSION_STATUS_NOT_AN_INTERVAL;

    // The first field follows from the character after the first digits.
    enum : unsigned int
    {
        DAY,
        HOUR,
        MINUTE,
        SECOND,
        FRACTION
    };
    unsigned int field = DAY;
    if (leadingDigits < length)
    {
        const char next = text[leadingDigits];
        if (':' == next)
        {
            std::size_t after = leadingDigits + 1;
            while (after < length && IsDigit(text[after]))
                ++after;
            field = after < length && '.' == text[after] ? MINUTE : HOUR;
        }
        else if ('.' == next)
        {
            field = SECOND;
        }
        else if (' ' != next)
        {
            return CONVERSION_STATUS_NOT_AN_INTERVAL;
        }
    }

    static constexpr char SEPARATORS[] = {' ', ':', ':', '.'};
    std::uint32_t* const fields[] = {&io_value.day, &io_value.hour, &io_value.minute, &io_value.second};
    std::size_t position = 0;
    for (bool leading = true; field < FRACTION; ++field, leading = false)
    {
        if (position >= length || !IsDigit(text[position]))
            return CONVERSION_STATUS_NOT_AN_INTERVAL;
        const std::size_t start = position;
        const std::size_t limit = leading ? 9 : 2;
        std::uint32_t number = 0;
        for (; position < length && IsDigit(text[position]); ++position)
        {
            if (position - start == limit)
                return leading ? LeadingOverflow(io_value.isNegative) : CONVERSION_STATUS_NOT_AN_INTERVAL;
            number = number * 10 + DigitValue(text[position]);
        }
        *fields[field] = number;
        io_value.fieldsPresent |= 1u << field;
        if (position == length)
            return AdjustForKind(io_value, in_kind);
        if (SEPARATORS[field] != text[position])
            return CONVERSION_STATUS_NOT_AN_INTERVAL;
        if (++position == length)
            return AdjustForKind(io_value, in_kind); // a separator at the very end ends the text
    }
    const ConversionStatus status = ReadFraction(text, position, length, io_value, in_fractionPrecision);
    return CONVERSION_STATUS_OK == status ? AdjustForKind(io_value, in_kind) : status;
}

ConversionStatus CharToIntervalTypesConversion::CharIntervalLiteralToDaySecondInterval(
    const char* in_text, unsigned long in_length, DaySecondValueStruct& io_value, IntervalType in_kind,
    IntervalParserFacade& io_parser, short in_fractionPrecision)
{
    using namespace CharIntervalImpl;
    IntervalData literal;
    if (!HasApostrophe(in_text, in_length) || !io_parser.Parse(std::span<const char>(in_text, in_length), literal))
        return CharToDaySecondInterval(in_text, in_length, io_value, in_kind, in_fractionPrecision);

    io_value.leadingPrecision = static_cast<std::int32_t>(literal.m_leadingPrecision);
    io_value.fractionalPrecision =
        static_cast<std::int16_t>(std::min<std::uint16_t>(literal.m_fractionalPrecision, 32767));
    io_value.hasLeadingPrecision = literal.m_hasLeadingPrecision;
    io_value.hasFractionalPrecision = literal.m_hasFractionalPrecision;
    const std::span<const char> fieldText = FieldText(literal);
    const ConversionStatus status =
        CharToDaySecondInterval(fieldText.data(), fieldText.size(), io_value, literal.m_intervalType,
                                literal.m_hasFractionalPrecision ? io_value.fractionalPrecision : in_fractionPrecision);
    // A sign inside the quotes counts with the one before them: one minus makes the value negative.
    io_value.isNegative = literal.m_isNegative != io_value.isNegative;
    const std::uint32_t required = RequiredDaySecondFields(in_kind);
    if (literal.m_intervalType != in_kind || 0 == required || io_value.fieldsPresent != required ||
        !LowerFieldsInRange(io_value, required) ||
        (literal.m_hasFractionalPrecision && literal.m_fractionalPrecision > 9))
        return CONVERSION_STATUS_NOT_AN_INTERVAL;
    return status;
}

ConversionStatus CharToIntervalTypesConversion::CharToYearMonthInterval(const char* in_text, unsigned long in_length,
                                                                        YearMonthValueStruct& io_value,
                                                                        const IntervalType& in_kind)
{
    using namespace CharIntervalImpl;
    const char* text = in_text;
    std::size_t length = in_length;
    if (!LTrimAndGetSign(text, length))
        io_value.isNegative = true;
    while (length > 0 && ' ' == text[length - 1])
        --length;
    if (0 == length || !IsDigit(text[0]))
        return CONVERSION_STATUS_NOT_AN_INTERVAL;
    std::size_t position = 0;
    std::uint32_t year = 0;
    for (; position < length && IsDigit(text[position]); ++position)
    {
        if (9 == position)
            return LeadingOverflow(io_value.isNegative);
        year = year * 10 + DigitValue(text[position]);
    }
    io_value.year = year;
    if (position == length)
    {
        io_value.month = 0;
        io_value.isSingleField = true;
        io_value.fieldsPresent = INTERVAL_TYPE_MONTH == in_kind ? YEAR_MONTH_FIELD_MONTH : YEAR_MONTH_FIELD_YEAR;
        return CONVERSION_STATUS_OK;
    }
    if ('-' != text[position++])
        return CONVERSION_STATUS_NOT_AN_INTERVAL;
    io_value.isSingleField = false;
    io_value.fieldsPresent = YEAR_MONTH_FIELD_YEAR | YEAR_MONTH_FIELD_MONTH;
    if (position == length || !IsDigit(text[position]))
        return CONVERSION_STATUS_NOT_AN_INTERVAL;
    std::uint32_t month = DigitValue(text[position++]);
    if (position < length && IsDigit(text[position]))
        month = month * 10 + DigitValue(text[position++]);
    io_value.month = month;
    return position < length || month >= 12 ? CONVERSION_STATUS_NOT_AN_INTERVAL : CONVERSION_STATUS_OK;
}

ConversionStatus CharToIntervalTypesConversion::CharIntervalLiteralToYearMonthInterval(const char* in_text,
                                                                                       unsigned long in_length,
                                                                                       YearMonthValueStruct& io_value,
                                                                                       IntervalType in_kind,
                                                                                       IntervalParserFacade& io_parser)
{
    using namespace CharIntervalImpl;
    IntervalData literal;
    if (!HasApostrophe(in_text, in_length) || !io_parser.Parse(std::span<const char>(in_text, in_length), literal))
        return CharToYearMonthInterval(in_text, in_length, io_value, in_kind);

    io_value.leadingPrecision = static_cast<std::int32_t>(literal.m_leadingPrecision);
    io_value.hasLeadingPrecision = literal.m_hasLeadingPrecision;
    const std::span<const char> fieldText = FieldText(literal);
    const ConversionStatus status =
        CharToYearMonthInterval(fieldText.data(), fieldText.size(), io_value, literal.m_intervalType);
    io_value.isNegative = literal.m_isNegative != io_value.isNegative;
    const bool yearMonth = INTERVAL_TYPE_YEAR_TO_MONTH == in_kind;
    const bool kindOk = INTERVAL_TYPE_YEAR == in_kind || INTERVAL_TYPE_MONTH == in_kind || yearMonth;
    if (literal.m_intervalType != in_kind || !kindOk || io_value.isSingleField == yearMonth)
        return CONVERSION_STATUS_NOT_AN_INTERVAL;
    return status;
}

void CharToIntervalTypesConversion::ConvertCharToCInterval(TDWType in_cType, const char* in_text,
                                                           unsigned long in_length, void* out_target, long& io_length,
                                                           short in_fractionPrecision, int in_leadingPrecision,
                                                           IConversionListener& in_listener,
                                                           IntervalParserFacade& io_parser)
{
    const IntervalKindTraits* kind = GetIntervalKindForTDWType(in_cType);
    OVRIN_ASSERT(kind && kind->cType == in_cType);
    io_length = sizeof(SQL_INTERVAL_STRUCT);
    const SQL_INTERVAL_STRUCT interval = CharIntervalImpl::ConvertToStructure(
        *kind, in_text, in_length, in_fractionPrecision, in_leadingPrecision, in_listener, io_parser);
    if (out_target)
        std::memcpy(out_target, &interval, sizeof interval);
}

void CharToIntervalTypesConversion::ConvertWCharToCInterval(TDWType in_cType, const void* in_text,
                                                            std::int64_t in_length, EncodingType in_encoding,
                                                            void* out_target, long& io_length,
                                                            short in_fractionPrecision, int in_leadingPrecision,
                                                            IConversionListener& in_listener,
                                                            IntervalParserFacade& io_parser)
{
    io_length = sizeof(SQL_INTERVAL_STRUCT);
    Internal::ReadNarrowedText(in_text, in_length, in_encoding, in_listener,
                               [&](const char* in_narrow, std::size_t in_narrowLength)
                               {
                                   ConvertCharToCInterval(in_cType, in_narrow, in_narrowLength, out_target, io_length,
                                                          in_fractionPrecision, in_leadingPrecision, in_listener,
                                                          io_parser);
                               });
}

void CharToIntervalTypesConversion::ConvertToSqlInterval(TDWType in_sqlType, const char* in_text,
                                                         unsigned long in_length, void* out_target, long& io_length,
                                                         int in_leadingPrecision, IConversionListener& in_listener,
                                                         IntervalParserFacade& io_parser)
{
    const IntervalKindTraits* kind = GetIntervalKindForTDWType(in_sqlType);
    OVRIN_ASSERT(kind && kind->sqlType == in_sqlType && !kind->hasSeconds);
    CharIntervalImpl::ConvertToSqlValue(*kind, in_text, in_length, out_target, io_length, 0, in_leadingPrecision,
                                        in_listener, io_parser);
}

void CharToIntervalTypesConversion::ConvertToSqlIntervalSeconds(TDWType in_sqlType, const char* in_text,
                                                                unsigned long in_length, void* out_target,
                                                                long& io_length, short in_fractionPrecision,
                                                                int in_leadingPrecision,
                                                                IConversionListener& in_listener,
                                                                IntervalParserFacade& io_parser)
{
    const IntervalKindTraits* kind = GetIntervalKindForTDWType(in_sqlType);
    OVRIN_ASSERT(kind && kind->sqlType == in_sqlType && kind->hasSeconds);
    CharIntervalImpl::ConvertToSqlValue(*kind, in_text, in_length, out_target, io_length, in_fractionPrecision,
                                        in_leadingPrecision, in_listener, io_parser);
}
} // namespace Support
} // namespace Ovrin
