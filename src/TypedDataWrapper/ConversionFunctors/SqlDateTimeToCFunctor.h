// The functors of the DATE, TIME and TIMESTAMP sources: text, wide text, the C date-time structures and the binary
// images. The bulk converters call them once per row, with a null target when no data buffer is bound.
#pragma once

#include "Support/ovrin_pow.h"
#include "TypedDataWrapper/ConversionFunctors/DateTimeTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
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
class IConversionListener;

namespace Impl
{
/// The value at the source pointer (which need not be aligned).
template <typename T> T ReadSqlValue(const void* in_source)
{
    T value;
    std::memcpy(&value, in_source, sizeof value);
    return value;
}

/// The structure in_fill builds, written to the target when there is one.
template <typename T, typename Fill> void WriteCValue(void* io_target, Fill&& in_fill)
{
    if (!io_target)
        return;
    T value{};
    in_fill(value);
    std::memcpy(io_target, &value, sizeof value);
}

void PostFractionalTruncationDown(IConversionListener& in_listener);
void PostDateTimeFieldOverflow(IConversionListener& in_listener);

/// The fraction cut to in_precision digits (clamped to 0..9); true when a non-zero part was cut.
inline bool CutFraction(std::uint32_t& io_fraction, std::int16_t in_precision)
{
    const std::uint32_t unit =
        static_cast<std::uint32_t>(ovrin_pow10(static_cast<short>(9 - ClampFractionPrecision(in_precision))));
    const std::uint32_t rest = io_fraction % unit;
    io_fraction -= rest;
    return 0 != rest;
}

/// The captured state of the text cells of a TIME or TIMESTAMP source.
struct FractionTextState
{
    FractionTextState(const SqlToCBuildContext& in_context, bool (IConversionFlagsSource::*in_keepFlag)() const)
        : precision(in_context.GetSourcePrecision()), keepZeroFraction(in_context.GetOption(in_keepFlag))
    {
    }

    std::int16_t precision; // the source's fractional-seconds precision
    bool keepZeroFraction;  // a zero fraction is shown with its digits
};
} // namespace Impl

static_assert(sizeof(TDWDate) == sizeof(SQL_DATE_STRUCT) && sizeof(TDWTimestamp) == sizeof(SQL_TIMESTAMP_STRUCT),
              "the DATE and TIMESTAMP values are their ODBC structures");

/// DATE to C CHAR: yyyy-mm-dd and a terminator, or 22003 (no shortened form); an invalid date 22008.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_DATE, TDW_C_CHAR>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWDate date = Impl::ReadSqlValue<TDWDate>(in_source);
        io_length = static_cast<long>(NonNegativeCapacity(io_length));
        DateTimeTypesConversion::ConvertDateToChar(date.Year, date.Month, date.Day, static_cast<char*>(io_target),
                                                   io_length, in_listener, true);
    }
};

/// DATE to C WCHAR in the target's encoding.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_DATE, TDW_C_WCHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : encoding(in_context.GetTargetEncoding()) {}

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWDate date = Impl::ReadSqlValue<TDWDate>(in_source);
        DateTimeTypesConversion::ConvertDateToWChar(date.Year, date.Month, date.Day, io_target, io_length, encoding,
                                                    in_listener);
    }

    EncodingType encoding;
};

/// DATE to C BINARY: the 6-byte image.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_DATE, TDW_C_BINARY> : CopyImageToCBinaryFunctor<sizeof(TDWDate)>
{
    using CopyImageToCBinaryFunctor<sizeof(TDWDate)>::CopyImageToCBinaryFunctor;
};

/// DATE to C DATE: the 6 bytes, not validated.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_DATE, TDW_C_TYPE_DATE> : CopyFixedValueFunctor<sizeof(TDWDate)>
{
};

/// DATE to C TIMESTAMP: the date at midnight, not validated.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_DATE, TDW_C_TYPE_TIMESTAMP>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener&) const
    {
        io_length = sizeof(SQL_TIMESTAMP_STRUCT);
        const TDWDate date = Impl::ReadSqlValue<TDWDate>(in_source);
        Impl::WriteCValue<SQL_TIMESTAMP_STRUCT>(io_target,
                                                [&](SQL_TIMESTAMP_STRUCT& out_value)
                                                {
                                                    out_value.year = date.Year;
                                                    out_value.month = date.Month;
                                                    out_value.day = date.Day;
                                                });
    }
};

/// TIME to C CHAR with the source precision and the keep-zero-fraction flag of times.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIME, TDW_C_CHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : state(in_context, &IConversionFlagsSource::IsKeepTimeZeroFraction)
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWTime time = Impl::ReadSqlValue<TDWTime>(in_source);
        DateTimeTypesConversion::ConvertTimeToChar(time.Hour, time.Minute, time.Second, time.Fraction, state.precision,
                                                   static_cast<char*>(io_target), io_length, in_listener,
                                                   state.keepZeroFraction);
    }

    Impl::FractionTextState state;
};

/// TIME to C WCHAR in the target's encoding.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIME, TDW_C_WCHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : state(in_context, &IConversionFlagsSource::IsKeepTimeZeroFraction), encoding(in_context.GetTargetEncoding())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWTime time = Impl::ReadSqlValue<TDWTime>(in_source);
        DateTimeTypesConversion::ConvertTimeToWChar(time.Hour, time.Minute, time.Second, time.Fraction, state.precision,
                                                    io_target, io_length, encoding, in_listener,
                                                    state.keepZeroFraction);
    }

    Impl::FractionTextState state;
    EncodingType encoding;
};

/// TIME to C BINARY: the packed 10-byte image (hour, minute, second, then the 32-bit fraction at byte 6); not
/// validated.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIME, TDW_C_BINARY>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : capacity(in_context.GetTargetBufferLength()) {}

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWTime time = Impl::ReadSqlValue<TDWTime>(in_source);
        unsigned char image[10];
        std::memcpy(image, &time.Hour, 2);
        std::memcpy(image + 2, &time.Minute, 2);
        std::memcpy(image + 4, &time.Second, 2);
        std::memcpy(image + 6, &time.Fraction, 4);
        BinaryTypesConversion::CopyImage(image, sizeof image, io_target, io_length, capacity, in_listener);
    }

    std::int64_t capacity; // the C buffer length at build time
};

/// TIME to C TIME: an invalid time (the fraction not looked at) gives 22008 and leaves the length; a non-zero
/// fraction is dropped with 01S07.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIME>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWTime time = Impl::ReadSqlValue<TDWTime>(in_source);
        if (!TDWTime::Validate(time.Hour, time.Minute, time.Second, 0))
        {
            Impl::PostDateTimeFieldOverflow(in_listener);
            return;
        }
        io_length = sizeof(SQL_TIME_STRUCT);
        Impl::WriteCValue<SQL_TIME_STRUCT>(io_target,
                                           [&](SQL_TIME_STRUCT& out_value)
                                           {
                                               out_value.hour = time.Hour;
                                               out_value.minute = time.Minute;
                                               out_value.second = time.Second;
                                           });
        if (0 != time.Fraction)
            Impl::PostFractionalTruncationDown(in_listener);
    }
};

/// TIME to C TIMESTAMP: today's local date with the time (not validated), the fraction cut to the target's
/// precision (clamped to 0..9) with 01S07 when that drops a non-zero part.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIME, TDW_C_TYPE_TIMESTAMP>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : targetPrecision(in_context.GetTargetPrecision()) {}

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(SQL_TIMESTAMP_STRUCT);
        const TDWTime time = Impl::ReadSqlValue<TDWTime>(in_source);
        std::uint32_t fraction = time.Fraction;
        if (Impl::CutFraction(fraction, targetPrecision))
            Impl::PostFractionalTruncationDown(in_listener);
        Impl::WriteCValue<SQL_TIMESTAMP_STRUCT>(io_target,
                                                [&](SQL_TIMESTAMP_STRUCT& out_value)
                                                {
                                                    std::int16_t year = 0;
                                                    DateTimeTypesConversion::GetLocalDate(year, out_value.month,
                                                                                          out_value.day);
                                                    out_value.year = year;
                                                    out_value.hour = time.Hour;
                                                    out_value.minute = time.Minute;
                                                    out_value.second = time.Second;
                                                    out_value.fraction = fraction;
                                                });
    }

    std::int16_t targetPrecision; // the C TIMESTAMP's fractional-seconds precision
};

/// TIMESTAMP to C CHAR with the source precision and the keep-zero-fraction flag of timestamps.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIMESTAMP, TDW_C_CHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : state(in_context, &IConversionFlagsSource::IsKeepTimestampZeroFraction)
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWTimestamp value = Impl::ReadSqlValue<TDWTimestamp>(in_source);
        DateTimeTypesConversion::ConvertTimestampToChar(
            value.Year, value.Month, value.Day, value.Hour, value.Minute, value.Second, value.Fraction, state.precision,
            static_cast<char*>(io_target), io_length, in_listener, state.keepZeroFraction);
    }

    Impl::FractionTextState state;
};

/// TIMESTAMP to C WCHAR in the target's encoding.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIMESTAMP, TDW_C_WCHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : state(in_context, &IConversionFlagsSource::IsKeepTimestampZeroFraction),
          encoding(in_context.GetTargetEncoding())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWTimestamp value = Impl::ReadSqlValue<TDWTimestamp>(in_source);
        DateTimeTypesConversion::ConvertTimestampToWChar(value.Year, value.Month, value.Day, value.Hour, value.Minute,
                                                         value.Second, value.Fraction, state.precision, io_target,
                                                         io_length, encoding, in_listener, state.keepZeroFraction);
    }

    Impl::FractionTextState state;
    EncodingType encoding;
};

/// TIMESTAMP to C BINARY: the 16-byte image.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIMESTAMP, TDW_C_BINARY> : CopyImageToCBinaryFunctor<sizeof(TDWTimestamp)>
{
    using CopyImageToCBinaryFunctor<sizeof(TDWTimestamp)>::CopyImageToCBinaryFunctor;
};

/// TIMESTAMP to C DATE: the date; 01S07 when the time part is not midnight.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_DATE>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(SQL_DATE_STRUCT);
        const TDWTimestamp value = Impl::ReadSqlValue<TDWTimestamp>(in_source);
        if (io_target)
            std::memcpy(io_target, &value, sizeof(SQL_DATE_STRUCT));
        if (0 != value.Hour || 0 != value.Minute || 0 != value.Second || 0 != value.Fraction)
            Impl::PostFractionalTruncationDown(in_listener);
    }
};

/// TIMESTAMP to C TIME: the time of day; 01S07 when the fraction is not zero (the date goes silently).
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIME>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(SQL_TIME_STRUCT);
        const TDWTimestamp value = Impl::ReadSqlValue<TDWTimestamp>(in_source);
        if (io_target)
            std::memcpy(io_target, &value.Hour, sizeof(SQL_TIME_STRUCT));
        if (0 != value.Fraction)
            Impl::PostFractionalTruncationDown(in_listener);
    }
};

/// TIMESTAMP to C TIMESTAMP: the value with its fraction cut to the source precision (not the target's); 01S07 when
/// that drops a non-zero part.
template <> struct SqlToCFunctor<TDW_SQL_TYPE_TIMESTAMP, TDW_C_TYPE_TIMESTAMP>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : sourcePrecision(in_context.GetSourcePrecision()) {}

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(SQL_TIMESTAMP_STRUCT);
        TDWTimestamp value = Impl::ReadSqlValue<TDWTimestamp>(in_source);
        const bool cut = Impl::CutFraction(value.Fraction, sourcePrecision);
        if (io_target)
            std::memcpy(io_target, &value, sizeof value);
        if (cut)
            Impl::PostFractionalTruncationDown(in_listener);
    }

    std::int16_t sourcePrecision; // the TIMESTAMP column's fractional-seconds precision
};
} // namespace Support
} // namespace Ovrin
