// TimestampCvt: TIMESTAMP to text, DATE, TIME and TIMESTAMP.
#include "TypedDataWrapper/Conversions/TimestampCvt.h"

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/Conversions/DateTimeFormatters.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
// Converts one TIMESTAMP value to the kind named by T, after CheckKinds has matched the metadata
// of both sides. ConvertValue works on a local copy of the source, so cutting the fraction never
// alters the source buffer. An invalid value returns before the target's length or bytes are set.
// Past that point the text branch hands over to DateTimeFormatters, and the other branches store a
// complete struct and return any truncation result alongside it.
template <typename T> void TimestampCvt<T>::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    OVRIN_ASSERT(in_source.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIMESTAMP);
    // Either character width passes here; the width actually written follows from T in
    // ConvertValue.
    if constexpr (IS_TEXT)
        OVRIN_ASSERT(in_target.GetMetadata()->IsAnyCharacterType());
    else if constexpr (std::is_same_v<T, TDWDate>)
        OVRIN_ASSERT(in_target.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_DATE);
    else if constexpr (std::is_same_v<T, TDWTime>)
        OVRIN_ASSERT(in_target.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIME);
    else
        OVRIN_ASSERT(in_target.GetMetadata()->GetTDWType() == TDW_SQL_TYPE_TIMESTAMP);
}

template <typename T> ConversionResult* TimestampCvt<T>::ConvertValue(SqlData& in_source, SqlData& io_target)
{
    OVRIN_ASSERT(in_source.GetLength() == sizeof(TDWTimestamp));
    const unsigned char* sourceTs = in_source.GetBuffer();
    OVRIN_ASSERT(sourceTs);
    TDWTimestamp timestamp;
    std::memcpy(&timestamp, sourceTs, sizeof timestamp);
    if (!timestamp.IsValid())
        return ConversionResult::DATETIME_FIELD_OVERFLOW_CONV_RESULT();
    if constexpr (IS_TEXT)
    {
        const std::int16_t precision = in_source.GetMetadata()->GetPrecision();
        // The year takes part in the size because a negative one needs room for its sign.
        return DateTimeFormatters::WriteText<30>(
            io_target,
            DateTimeFormatters::CharsNeededForTimestamp(precision, timestamp.Year, timestamp.Fraction,
                                                        m_isKeepTimestampZeroFraction),
            std::is_same_v<T, wchar_t*>,
            [&](std::span<char> out_text) {
                return DateTimeFormatters::ConvertToChar(timestamp, precision, out_text, m_isKeepTimestampZeroFraction);
            });
    }
    else
    {
        OVRIN_ASSERT(io_target.GetLength() == sizeof(T));
        unsigned char* targetValue = io_target.GetBuffer();
        OVRIN_ASSERT(targetValue);
        io_target.SetConvertedLength(sizeof(T));
        // Stays null for a DATE target when nothing is lost.
        ConversionResult* result = nullptr;
        if constexpr (std::is_same_v<T, TDWDate>)
        {
            const TDWDate date{timestamp.Year, timestamp.Month, timestamp.Day};
            std::memcpy(targetValue, &date, sizeof date);
            // The date is already stored, so this result is a warning about lost data. 2024-03-05
            // 00:00:00 gives null, while 2024-03-05 13:45:00 stores the same date with 01S07.
            if (0 != timestamp.Hour || 0 != timestamp.Minute || 0 != timestamp.Second || 0 != timestamp.Fraction)
                result = ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(CONV_FRACTIONAL_ROUNDED_DOWN);
        }
        else
        {
            // Read only for TIME and TIMESTAMP, since a DATE has no fraction to cut.
            const std::int16_t precision = io_target.GetMetadata()->GetPrecision();
            if constexpr (std::is_same_v<T, TDWTime>)
            {
                TDWTime time;
                time.Hour = timestamp.Hour;
                time.Minute = timestamp.Minute;
                time.Second = timestamp.Second;
                time.Fraction = timestamp.Fraction;
                // Only lost fraction digits are reported, not the lost date: 2024-03-05 10:20:30.5
                // into a TIME of precision 0 stores 10:20:30 with 01S07.
                result = DateTimeFormatters::AdjustPrecision(time.Fraction, precision);
                std::memcpy(targetValue, &time, sizeof time);
            }
            else
            {
                // The fraction is cut in the local copy first, so the copy below stores the
                // shortened value.
                result = DateTimeFormatters::AdjustPrecision(timestamp.Fraction, precision);
                std::memcpy(targetValue, &timestamp, sizeof timestamp);
            }
        }
        return result;
    }
}

// One instantiation for each extern declaration in the header; the member bodies are visible only
// here.
template class TimestampCvt<char*>;
template class TimestampCvt<wchar_t*>;
template class TimestampCvt<TDWDate>;
template class TimestampCvt<TDWTime>;
template class TimestampCvt<TDWTimestamp>;
} // namespace Support
} // namespace Ovrin
