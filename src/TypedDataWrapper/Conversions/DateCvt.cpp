// DateCvt: DATE to text and to TIMESTAMP.
#include "TypedDataWrapper/Conversions/DateCvt.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/DateTimeFormatters.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstring>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
// Turns a DATE into text or into a TIMESTAMP, with T selecting the branch at compile time. Both
// paths share one front end, which copies the date out of the source buffer and validates it
// before the target is touched. The text path then leaves lengths, buffers and widening to
// WriteText and supplies only the formatting step.
template <typename T> void DateCvt<T>::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    OVRIN_ASSERT(in_source.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_DATE);
    if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, wchar_t*>)
        SqlToSqlSupport::CheckTextTarget(in_target, std::is_same_v<T, wchar_t*>);
    else
        OVRIN_ASSERT(in_target.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIMESTAMP);
}

template <typename T> ConversionResult* DateCvt<T>::ConvertValue(SqlData& in_source, SqlData& io_target)
{
    const unsigned char* sourceDate = in_source.GetBuffer();
    OVRIN_ASSERT(sourceDate);
    TDWDate date;
    std::memcpy(&date, sourceDate, sizeof date);
    // Must stay ahead of every target write: the formatters do not validate the fields themselves,
    // and a rejected date has to leave the target as it was.
    if (!date.IsValid())
        return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    if constexpr (std::is_same_v<T, TDWTimestamp>)
    {
        io_target.SetConvertedLength(sizeof(TDWTimestamp));
        unsigned char* targetTimestamp = io_target.GetBuffer();
        OVRIN_ASSERT(targetTimestamp);
        // Only the date fields are assigned below, so midnight relies on TDWTimestamp's default
        // construction zeroing the time and fraction.
        TDWTimestamp midnight;
        midnight.Year = date.Year;
        midnight.Month = date.Month;
        midnight.Day = date.Day;
        std::memcpy(targetTimestamp, &midnight, sizeof midnight);
        return nullptr;
    }
    else
    {
        // 11 is the longest text, as in "-0044-03-15", and sizes the local buffer used for wide
        // targets. The length passed must come from CharsNeededForDate, because ConvertToChar
        // asserts that its span has exactly that size.
        return DateTimeFormatters::WriteText<11>(
            io_target, DateTimeFormatters::CharsNeededForDate(date.Year), std::is_same_v<T, wchar_t*>,
            [&](std::span<char> out_text) -> ConversionResult*
            {
                DateTimeFormatters::ConvertToChar(date.Year, date.Month, date.Day, out_text);
                return nullptr;
            });
    }
}

template class DateCvt<char*>;
template class DateCvt<wchar_t*>;
template class DateCvt<TDWTimestamp>;
} // namespace Support
} // namespace Ovrin
