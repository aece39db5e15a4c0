// TimeCvt: TIME to text, to TIME and to TIMESTAMP.
#include "TypedDataWrapper/Conversions/TimeCvt.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/DateTimeTypesConversion.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/DateTimeFormatters.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
// Checks and converts one TIME value, with the target kind fixed at compile time by T. CheckKinds
// compares the metadata of both sides, while ConvertValue checks lengths and buffers, copies the
// source into a local struct and validates it before touching the target. Text goes through
// DateTimeFormatters, which sizes and then writes it; TIME and TIMESTAMP are built in a local
// value and copied out whole. The only state is the zero-fraction option, which only the text
// branch reads.
template <typename T> void TimeCvt<T>::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    OVRIN_ASSERT(in_source.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIME);
    if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, wchar_t*>)
        SqlToSqlSupport::CheckTextTarget(in_target, std::is_same_v<T, wchar_t*>);
    else if constexpr (std::is_same_v<T, TDWTime>)
        OVRIN_ASSERT(in_target.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIME);
    else
        OVRIN_ASSERT(in_target.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIMESTAMP);
}

template <typename T> ConversionResult* TimeCvt<T>::ConvertValue(SqlData& in_source, SqlData& io_target)
{
    OVRIN_ASSERT(in_source.GetLength() == sizeof(TDWTime));
    const unsigned char* sourceTime = in_source.GetBuffer();
    OVRIN_ASSERT(sourceTime);
    TDWTime time;
    // The buffer is raw bytes, so copying avoids relying on its alignment.
    std::memcpy(&time, sourceTime, sizeof time);
    if (!time.IsValid())
        return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    if constexpr (IS_TEXT)
    {
        const std::int16_t precision = in_source.GetMetadata()->GetPrecision();
        // The size calculation and the writer get the same precision, fraction and option, and
        // must keep doing so, or the text would not match the length computed for it.
        return DateTimeFormatters::WriteText<18>(
            io_target, DateTimeFormatters::CharsNeededForTime(precision, time.Fraction, m_isKeepTimeZeroFraction),
            std::is_same_v<T, wchar_t*>,
            [&](std::span<char> out_text)
            {
                return DateTimeFormatters::ConvertToChar(time.Hour, time.Minute, time.Second, time.Fraction, precision,
                                                         out_text, m_isKeepTimeZeroFraction);
            });
    }
    else
    {
        OVRIN_ASSERT(io_target.GetLength() == sizeof(T));
        unsigned char* targetValue = io_target.GetBuffer();
        OVRIN_ASSERT(targetValue);
        io_target.SetConvertedLength(sizeof(T));
        T value;
        // A TIME has no date, so the same source gives a different TIMESTAMP on another day.
        if constexpr (std::is_same_v<T, TDWTimestamp>)
            DateTimeTypesConversion::GetLocalDate(value.Year, value.Month, value.Day);
        value.Hour = time.Hour;
        value.Minute = time.Minute;
        value.Second = time.Second;
        value.Fraction = time.Fraction;
        // Cuts value.Fraction in place, so it must run before the copy into the target. At target
        // precision 3, .1239 seconds is stored as .123 and the result carries 01S07.
        ConversionResult* result =
            DateTimeFormatters::AdjustPrecision(value.Fraction, io_target.GetMetadata()->GetPrecision());
        std::memcpy(targetValue, &value, sizeof value);
        return result;
    }
}

// The header declares these instantiations extern, so a further T needs a line in both places.
template class TimeCvt<char*>;
template class TimeCvt<wchar_t*>;
template class TimeCvt<TDWTime>;
template class TimeCvt<TDWTimestamp>;
} // namespace Support
} // namespace Ovrin
