// The functors of the C DATE, TIME and TIMESTAMP parameter sources: their text in the character types (bounded by the
// column: 14, 8 and p + 24 characters at most; a column of length 0 takes nothing) and their fields in the SQL date,
// time and timestamp values. Every year of the structures but 0 is one (a year after 9999 too; a negative one is BC):
// the server holds such years or refuses them itself. An invalid source is 22008 into text and 22007 into the typed
// values; fraction digits beyond the target's precision are 22008, never rounded.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/DateTimeTypesConversion.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/TDWDate.h"
#include "TypedDataWrapper/TDWTime.h"
#include "TypedDataWrapper/TDWTimestamp.h"

#include <sqltypes.h>

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// The application's structure of type T (any alignment).
template <typename T> T ReadApplicationValue(const void* in_source)
{
    T value;
    std::memcpy(&value, in_source, sizeof value);
    return value;
}

/// 22007 (the typed targets' answer to an invalid source value).
void PostInvalidDatetimeFormat(IConversionListener& in_listener);

/// 22008.
void PostDatetimeFieldOverflow(IConversionListener& in_listener);

/// 22008 when the fraction has non-zero digits beyond the precision (0 to 9; 10 or more raises the assertion
/// exception).
bool FractionFitsPrecision(std::uint32_t in_fraction, std::int16_t in_precision, IConversionListener& in_listener);

/// Writes a whole TDWDate at out_target.
inline void StoreDate(void* out_target, std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day)
{
    TDWDate value;
    value.Year = in_year;
    value.Month = in_month;
    value.Day = in_day;
    std::memcpy(out_target, &value, sizeof value);
}

/// Writes a whole TDWTime at out_target.
inline void StoreTime(void* out_target, std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                      std::uint32_t in_fraction)
{
    TDWTime value;
    value.Hour = in_hour;
    value.Minute = in_minute;
    value.Second = in_second;
    value.Fraction = in_fraction;
    std::memcpy(out_target, &value, sizeof value);
}

/// Writes a whole TDWTimestamp at out_target.
inline void StoreTimestamp(void* out_target, std::int16_t in_year, std::uint16_t in_month, std::uint16_t in_day,
                           std::uint16_t in_hour, std::uint16_t in_minute, std::uint16_t in_second,
                           std::uint32_t in_fraction)
{
    TDWTimestamp value;
    value.Year = in_year;
    value.Month = in_month;
    value.Day = in_day;
    value.Hour = in_hour;
    value.Minute = in_minute;
    value.Second = in_second;
    value.Fraction = in_fraction;
    std::memcpy(out_target, &value, sizeof value);
}

/// The byte cap of a text target of the pair: cap characters (the longest text, a five-digit year with " BC"),
/// bounded by the column.
template <TDWType C> std::uint64_t CharacterCap(const CToSqlBuildContext& in_context)
{
    if constexpr (TDW_C_TYPE_DATE == C)
        return 14;
    else if constexpr (TDW_C_TYPE_TIME == C)
        return 8;
    else
        return static_cast<std::uint64_t>(in_context.GetSourcePrecision() + 24);
}
} // namespace Impl

/// DATE, TIME or TIMESTAMP to a character type.
template <TDWType C, TDWType S>
requires((TDW_C_TYPE_DATE == C || TDW_C_TYPE_TIME == C || TDW_C_TYPE_TIMESTAMP == C) &&
         IsCharacterSqlType(S)) struct CToSqlFunctor<C, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : encoding(in_context.GetTargetEncoding()), precision(in_context.GetSourcePrecision()),
          cap(CappedTextLimit(in_context, S, Impl::CharacterCap<C>(in_context))),
          keepZeroFraction(TDW_C_TYPE_TIMESTAMP == C &&
                           in_context.GetOption(&IConversionFlagsSource::IsKeepTimestampZeroFraction))
    {
    }

    std::uint64_t RequestedLength(long) const { return cap; }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        constexpr bool wide = IsWideCharacterSqlType(S);
        char* const text = static_cast<char*>(io_target);
        if constexpr (TDW_C_TYPE_DATE == C)
        {
            const SQL_DATE_STRUCT date = Impl::ReadApplicationValue<SQL_DATE_STRUCT>(in_source);
            if constexpr (wide)
                DateTimeTypesConversion::ConvertCDateToWChar(date.year, date.month, date.day, io_target, io_length,
                                                             encoding, in_listener);
            else
                DateTimeTypesConversion::ConvertCDateToChar(date.year, date.month, date.day, text, io_length,
                                                            in_listener);
        }
        else if constexpr (TDW_C_TYPE_TIME == C)
        {
            const SQL_TIME_STRUCT time = Impl::ReadApplicationValue<SQL_TIME_STRUCT>(in_source);
            if constexpr (wide)
                DateTimeTypesConversion::ConvertCTimeToWChar(time.hour, time.minute, time.second, io_target, io_length,
                                                             encoding, in_listener);
            else
                DateTimeTypesConversion::ConvertCTimeToChar(time.hour, time.minute, time.second, text, io_length,
                                                            in_listener);
        }
        else
        {
            const SQL_TIMESTAMP_STRUCT ts = Impl::ReadApplicationValue<SQL_TIMESTAMP_STRUCT>(in_source);
            if constexpr (wide)
                DateTimeTypesConversion::ConvertCTimestampToWChar(ts.year, ts.month, ts.day, ts.hour, ts.minute,
                                                                  ts.second, ts.fraction, precision, io_target,
                                                                  io_length, encoding, in_listener, keepZeroFraction);
            else
                DateTimeTypesConversion::ConvertCTimestampToChar(ts.year, ts.month, ts.day, ts.hour, ts.minute,
                                                                 ts.second, ts.fraction, precision, text, io_length,
                                                                 in_listener, keepZeroFraction);
        }
    }

    EncodingType encoding;  // of the SQL type
    std::int16_t precision; // fraction digits of a C timestamp (its C precision)
    std::uint64_t cap;      // bytes
    bool keepZeroFraction;  // a zero fraction is written with p digits
};

/// DATE to SQL DATE and TIMESTAMP (midnight).
template <TDWType S>
requires(TDW_SQL_TYPE_DATE == S || TDW_SQL_TYPE_TIMESTAMP == S) struct CToSqlFunctor<TDW_C_TYPE_DATE, S>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = static_cast<long>(GetTDWImageSize(S));
        const SQL_DATE_STRUCT date = Impl::ReadApplicationValue<SQL_DATE_STRUCT>(in_source);
        if (!TDWDate::ValidateCalendar(date.year, date.month, date.day))
            Impl::PostInvalidDatetimeFormat(in_listener);
        else if (io_target && TDW_SQL_TYPE_DATE == S)
        {
            Impl::StoreDate(io_target, date.year, date.month, date.day);
        }
        else if (io_target)
        {
            Impl::StoreTimestamp(io_target, date.year, date.month, date.day, 0, 0, 0, 0);
        }
    }
};

/// TIME to SQL TIME and TIMESTAMP (today's local date, read at each conversion); the fraction 0.
template <TDWType S>
requires(TDW_SQL_TYPE_TIME == S || TDW_SQL_TYPE_TIMESTAMP == S) struct CToSqlFunctor<TDW_C_TYPE_TIME, S>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = static_cast<long>(GetTDWImageSize(S));
        const SQL_TIME_STRUCT time = Impl::ReadApplicationValue<SQL_TIME_STRUCT>(in_source);
        if (!TDWTime::Validate(time.hour, time.minute, time.second, 0))
            Impl::PostInvalidDatetimeFormat(in_listener);
        else if (io_target && TDW_SQL_TYPE_TIME == S)
        {
            Impl::StoreTime(io_target, time.hour, time.minute, time.second, 0);
        }
        else if (io_target)
        {
            std::int16_t year = 0;
            std::uint16_t month = 0;
            std::uint16_t day = 0;
            DateTimeTypesConversion::GetLocalDate(year, month, day);
            Impl::StoreTimestamp(io_target, year, month, day, time.hour, time.minute, time.second, 0);
        }
    }
};

/// TIMESTAMP to SQL DATE (a time part other than midnight: 22008), TIME (the date dropped) and TIMESTAMP, the last
/// two within the SQL precision.
template <TDWType S>
requires(TDW_SQL_TYPE_DATE == S || TDW_SQL_TYPE_TIME == S ||
         TDW_SQL_TYPE_TIMESTAMP == S) struct CToSqlFunctor<TDW_C_TYPE_TIMESTAMP, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context) : precision(in_context.GetTargetPrecision()) {}

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        if constexpr (TDW_SQL_TYPE_TIME != S)
            io_length = static_cast<long>(GetTDWImageSize(S));
        const SQL_TIMESTAMP_STRUCT ts = Impl::ReadApplicationValue<SQL_TIMESTAMP_STRUCT>(in_source);
        if (!TDWTimestamp::ValidateCalendar(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second, ts.fraction))
        {
            Impl::PostInvalidDatetimeFormat(in_listener);
            return;
        }
        if constexpr (TDW_SQL_TYPE_DATE == S)
        {
            if (0 != ts.hour || 0 != ts.minute || 0 != ts.second || 0 != ts.fraction)
                Impl::PostDatetimeFieldOverflow(in_listener);
            else if (io_target)
            {
                Impl::StoreDate(io_target, ts.year, ts.month, ts.day);
            }
        }
        else if constexpr (TDW_SQL_TYPE_TIME == S)
        {
            if (Impl::FractionFitsPrecision(ts.fraction, precision, in_listener) && io_target)
            {
                Impl::StoreTime(io_target, ts.hour, ts.minute, ts.second, ts.fraction);
            }
        }
        else
        {
            if (io_target)
            {
                Impl::StoreTimestamp(io_target, ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second, ts.fraction);
            }
            Impl::FractionFitsPrecision(ts.fraction, precision, in_listener);
        }
    }

    std::int16_t precision; // fraction digits the SQL type keeps
};
} // namespace Support
} // namespace Ovrin
