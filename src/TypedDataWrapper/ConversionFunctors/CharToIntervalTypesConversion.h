// CharToIntervalTypesConversion: interval field text and interval literals read from narrow text (shared by the
// result and parameter conversions), and the result conversions of text to the thirteen C interval structures.
#pragma once

#include "Support/EncodingType.h"
#include "Support/IntervalParser/IntervalData.h"
#include "Support/IntervalParser/IntervalParserFacade.h"
#include "TypedDataWrapper/TDWType.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// The outcome of reading an interval text.
enum ConversionStatus : std::int32_t
{
    CONVERSION_STATUS_OK = 0,                // an interval of the required kind, nothing lost
    CONVERSION_STATUS_NOT_AN_INTERVAL = 1,   // not an interval of the required kind (22018)
    CONVERSION_STATUS_FIELD_OVERFLOW = 2,    // more than nine fraction digits (22015, no direction)
    CONVERSION_STATUS_NEGATIVE_OVERFLOW = 3, // the leading field of a negative value has too many digits
    CONVERSION_STATUS_POSITIVE_OVERFLOW = 4, // the leading field of a positive value has too many digits
    CONVERSION_STATUS_NEGATIVE_DROPPED = 5,  // non-zero parts dropped from a negative value
    CONVERSION_STATUS_POSITIVE_DROPPED = 6   // non-zero parts dropped from a positive value
};

/// Bits of the fields a day-time text held (the fraction has none).
constexpr std::uint32_t DAY_SECOND_FIELD_DAY = 1;
constexpr std::uint32_t DAY_SECOND_FIELD_HOUR = 2;
constexpr std::uint32_t DAY_SECOND_FIELD_MINUTE = 4;
constexpr std::uint32_t DAY_SECOND_FIELD_SECOND = 8;

/// Bits of the fields a year-month text held.
constexpr std::uint32_t YEAR_MONTH_FIELD_YEAR = 1;
constexpr std::uint32_t YEAR_MONTH_FIELD_MONTH = 2;

/// The fields of a day-time text as read; callers value-initialise it.
struct DaySecondValueStruct
{
    std::uint32_t day;
    std::uint32_t hour;
    std::uint32_t minute;
    std::uint32_t second;
    std::uint32_t fraction;             // scaled up to the precision given when fewer digits were written
    std::int32_t leadingPrecision;      // a literal's leading precision
    std::int16_t fractionalPrecision;   // a literal's fractional seconds precision
    bool isNegative;                    // the sign of the text, or of a literal
    bool hasLeadingPrecision;           // the literal wrote its leading precision
    bool hasFractionalPrecision;        // the literal wrote its fractional seconds precision
    std::uint32_t fieldsPresent;        // DAY_SECOND_FIELD_* bits
    std::uint32_t writtenFraction;      // the fraction digits as written, as a number
    std::uint8_t writtenFractionDigits; // how many fraction digits were written (leading zeros count)
};

/// The fields of a year-month text as read; callers value-initialise it and preset isSingleField.
struct YearMonthValueStruct
{
    std::uint32_t year; // the first number (the months of a lone number for MONTH)
    std::uint32_t month;
    std::int32_t leadingPrecision; // a literal's leading precision
    bool isSingleField = true;     // the text was one number
    bool isNegative;
    bool hasLeadingPrecision;    // the literal wrote its leading precision
    std::uint32_t fieldsPresent; // YEAR_MONTH_FIELD_* bits
};

/// The interval-literal parser of one functor, made empty. A copy starts empty again: the parser only caches what
/// the next literal needs, and functors are copied only while they are built.
struct FunctorIntervalParser
{
    FunctorIntervalParser() = default;
    FunctorIntervalParser(const FunctorIntervalParser&) {}
    FunctorIntervalParser& operator=(const FunctorIntervalParser&) { return *this; }

    IntervalParserFacade facade;
};

/// Blanks are spaces only; no blank may stand between a sign and the first digit. Texts are read over their whole
/// length (a NUL is an ordinary character).
class CharToIntervalTypesConversion
{
public:
    /// Day-time field text: d, d h, d h:m, d h:m:s, d h:m:s.f, h:m, h:m:s, h:m:s.f, m:s.f or s.f with a sign before
    /// and blanks around, each form optionally ending in its separator. The leading field takes 1 to 9 digits (a
    /// tenth: status 3 or 4 by sign), later fields 1 or 2 (a third: 1), the fraction 1 to 9 (more: 2). A lone number
    /// goes to the kind's leading field; for SECOND and MINUTE TO SECOND h:m is read as m:s. No range limits.
    static ConversionStatus CharToDaySecondInterval(const char* in_text, unsigned long in_length,
                                                    DaySecondValueStruct& io_value, const IntervalType& in_kind,
                                                    short in_fractionPrecision);

    /// A day-time literal (a text with an apostrophe that the parser accepts) or field text. A literal must be of
    /// in_kind, hold exactly the kind's fields, have its lower fields in range and no fractional precision above 9
    /// (status 1 otherwise); it is negative when exactly one of its sign and its field text's sign is a minus, and
    /// its precisions are copied. A literal's precision beyond a signed 32-bit
    /// value throws NumberConversionOutOfRangeException.
    static ConversionStatus CharIntervalLiteralToDaySecondInterval(const char* in_text, unsigned long in_length,
                                                                   DaySecondValueStruct& io_value, IntervalType in_kind,
                                                                   IntervalParserFacade& io_parser,
                                                                   short in_fractionPrecision);

    /// Year-month field text: y or y-m with a sign before and blanks around; y 1 to 9 digits (a tenth: 3 or 4), m 1
    /// or 2 digits below 12 and nothing after it.
    static ConversionStatus CharToYearMonthInterval(const char* in_text, unsigned long in_length,
                                                    YearMonthValueStruct& io_value, const IntervalType& in_kind);

    /// A year-month literal or field text; a literal must be of in_kind and hold one number (YEAR, MONTH) or a year
    /// and a month (YEAR TO MONTH), status 1 otherwise; its sign counts as for the day-time literals.
    static ConversionStatus CharIntervalLiteralToYearMonthInterval(const char* in_text, unsigned long in_length,
                                                                   YearMonthValueStruct& io_value, IntervalType in_kind,
                                                                   IntervalParserFacade& io_parser);

    /// The parameter conversion of text to the SQL interval in_sqlType without seconds (its TDW value at out_target,
    /// written whole after a successful reading; the length becomes the value's size). Every outcome is an error: not
    /// an interval of the kind, or a value beyond the kind's ranges after carrying: 22018; a leading field of more
    /// digits than the text, the literal or in_leadingPrecision allows, or a part the kind cannot hold: 22015 by sign;
    /// more than nine fraction digits: 22015 invalid.
    static void ConvertToSqlInterval(TDWType in_sqlType, const char* in_text, unsigned long in_length, void* out_target,
                                     long& io_length, int in_leadingPrecision, IConversionListener& in_listener,
                                     IntervalParserFacade& io_parser);

    /// The same for the four kinds with seconds; the fraction is held in units of in_fractionPrecision (0 to 9;
    /// others clamped), and a non-zero fraction with more digits, or from a literal whose fractional precision
    /// exceeds it, is 22015 by sign.
    static void ConvertToSqlIntervalSeconds(TDWType in_sqlType, const char* in_text, unsigned long in_length,
                                            void* out_target, long& io_length, short in_fractionPrecision,
                                            int in_leadingPrecision, IConversionListener& in_listener,
                                            IntervalParserFacade& io_parser);

    /// The result conversion of text to the C interval type in_cType (a SQL_INTERVAL_STRUCT, 28 bytes, built
    /// locally and copied only when there is a target; the length becomes 28). Not an interval of the type's kind:
    /// 22018. Too many digits (text, literal, or the leading precision): 22015 by sign; more than nine fraction
    /// digits: 22015. Parts that the type cannot hold, or fraction digits beyond the precision (clamped to 0..9):
    /// 01S07 (rounded up when negative, down when positive) with the value filled. The fraction precision is ignored
    /// by kinds without seconds.
    static void ConvertCharToCInterval(TDWType in_cType, const char* in_text, unsigned long in_length, void* out_target,
                                       long& io_length, short in_fractionPrecision, int in_leadingPrecision,
                                       IConversionListener& in_listener, IntervalParserFacade& io_parser);

    /// The same on narrowed wide text; a character above U+00FF posts 22018 and leaves the target untouched (the
    /// length still becomes 28).
    static void ConvertWCharToCInterval(TDWType in_cType, const void* in_text, std::int64_t in_length,
                                        EncodingType in_encoding, void* out_target, long& io_length,
                                        short in_fractionPrecision, int in_leadingPrecision,
                                        IConversionListener& in_listener, IntervalParserFacade& io_parser);
};
} // namespace Support
} // namespace Ovrin
