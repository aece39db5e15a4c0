// The functors of the thirteen interval sources: text and wide text, the C intervals of their family, the binary
// images, and for the single-field kinds the C integers and NUMERIC. The bulk
// converters call them once per row, with a null target when no data buffer is bound.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToOtherTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/IntervalKindTraits.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <sqltypes.h>

#include <cstdint>
#include <limits>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// The thirteen SQL interval types.
constexpr bool IsSqlIntervalType(TDWType in_type)
{
    return in_type >= TDW_SQL_INTERVAL_DAY && in_type <= TDW_SQL_INTERVAL_YEAR_TO_MONTH;
}

/// The six single-field SQL interval types.
constexpr bool IsSqlSingleFieldIntervalType(TDWType in_type)
{
    return IsSqlIntervalType(in_type) && 0 == IntervalKindOf(in_type).followingFields;
}

/// Bytes of the value image of a SQL interval type: its 32-bit fields (the fraction included), the sign byte and
/// padding to a multiple of 4.
constexpr std::size_t IntervalImageSize(TDWType in_type)
{
    const IntervalKindTraits& kind = IntervalKindOf(in_type);
    return 4 * (1 + kind.followingFields + (kind.hasSeconds ? 1 : 0)) + 4;
}

static_assert(IntervalImageSize(TDW_SQL_INTERVAL_YEAR) == sizeof(TDWSingleFieldInterval) &&
                  IntervalImageSize(TDW_SQL_INTERVAL_SECOND) == sizeof(TDWSecondInterval) &&
                  IntervalImageSize(TDW_SQL_INTERVAL_DAY_TO_MINUTE) == sizeof(TDWDayMinuteInterval) &&
                  IntervalImageSize(TDW_SQL_INTERVAL_HOUR_TO_SECOND) == sizeof(TDWHourSecondInterval) &&
                  IntervalImageSize(TDW_SQL_INTERVAL_DAY_TO_SECOND) == sizeof(TDWDaySecondInterval),
              "the image sizes of the interval values");

namespace Impl
{
/// The state of the interval text cells, captured at build time: the precisions (clamped to 0..9), the buffer
/// capacity and the padding flag, which the converters pass back as the call's extra argument.
struct IntervalTextState
{
    explicit IntervalTextState(const SqlToCBuildContext& in_context)
        : leadingPrecision(ClampFractionPrecision(in_context.GetSourceLeadingPrecision())),
          fractionPrecision(ClampFractionPrecision(in_context.GetSourcePrecision())),
          capacity(in_context.GetTargetBufferLength()),
          pad(in_context.GetOption(&IConversionFlagsSource::IsPaddingIntervalLeadingField))
    {
    }

    bool GetExtraArgument() const { return pad; }

    std::int32_t leadingPrecision;  // the SQL type's leading precision
    std::int16_t fractionPrecision; // the SQL type's fractional-seconds precision (kinds with seconds)
    std::int64_t capacity;          // the C buffer length at build time, in bytes
    bool pad;                       // the leading field padded with zeros to the leading precision
};
} // namespace Impl

/// Interval to C CHAR: the field text ("-3 04:05:06.500"); the padding flag comes as the extra argument.
template <TDWType S>
requires(IsSqlIntervalType(S)) struct SqlToCFunctor<S, TDW_C_CHAR> : Impl::IntervalTextState
{
    using Impl::IntervalTextState::IntervalTextState;

    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener& in_listener,
                    bool in_pad) const
    {
        IntervalToOtherTypesConversion::ConvertToChar(IntervalKindOf(S), in_source, static_cast<char*>(io_target),
                                                      io_length, capacity, leadingPrecision, fractionPrecision, in_pad,
                                                      in_listener);
    }
};

/// Interval to C WCHAR in the driver manager's encoding at build time (not the C description's).
template <TDWType S>
requires(IsSqlIntervalType(S)) struct SqlToCFunctor<S, TDW_C_WCHAR> : Impl::IntervalTextState
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : Impl::IntervalTextState(in_context), encoding(in_context.GetDriverManagerEncoding())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener& in_listener,
                    bool in_pad) const
    {
        IntervalToOtherTypesConversion::ConvertToWChar(IntervalKindOf(S), in_source, io_target, io_length, capacity,
                                                       encoding, leadingPrecision, fractionPrecision, in_pad,
                                                       in_listener);
    }

    EncodingType encoding;
};
/// Interval to a C interval of its family (the 109 cells of both families): the leading precision of the C type, the
/// SQL type's fractional-seconds precision and the C type's, captured at build time.
template <TDWType S, TDWType C>
requires(IsSqlIntervalType(S) && IsCIntervalType(C) && IsSameIntervalFamily(S, C)) struct SqlToCFunctor<S, C>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : leadingPrecision(in_context.GetTargetLeadingPrecision()), sourcePrecision(in_context.GetSourcePrecision()),
          targetPrecision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        IntervalToIntervalTypesConversion::Convert<S, C>(in_source, io_target, io_length, leadingPrecision,
                                                         sourcePrecision, targetPrecision, in_listener);
    }

    std::int32_t leadingPrecision; // digits the C type's leading field may have
    std::int16_t sourcePrecision;  // the SQL type's fractional-seconds precision
    std::int16_t targetPrecision;  // the C type's fractional-seconds precision
};

/// Interval to C BINARY: the value image (fields, sign byte and padding as stored).
template <TDWType S>
requires(IsSqlIntervalType(S)) struct SqlToCFunctor<S, TDW_C_BINARY> : CopyImageToCBinaryFunctor<IntervalImageSize(S)>
{
    using CopyImageToCBinaryFunctor<IntervalImageSize(S)>::CopyImageToCBinaryFunctor;
};

/// A single-field interval to a C integer: its field (SECOND: the whole seconds) with its sign. The captured buffer
/// length is reported and tested first (22003 INVALID when smaller than the type); a value outside the type posts
/// 22003, TOO_SMALL for a negative value (an unsigned type refuses every one, zero included) or TOO_LARGE, and
/// leaves the target; SECOND then posts 01S07 by sign for a non-zero fraction.
template <TDWType S, TDWType C>
requires(IsSqlSingleFieldIntervalType(S) && IsCIntegerType(C)) struct SqlToCFunctor<S, C>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : capacity(in_context.GetTargetBufferLength()) {}

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        typedef CIntegerType<C> Integer;
        io_length = static_cast<long>(capacity);
        if (capacity < static_cast<std::int64_t>(sizeof(Integer)))
        {
            FunctorResults::PostInvalidNumericOutOfRange(in_listener);
            return;
        }
        constexpr const IntervalKindTraits& kind = IntervalKindOf(S);
        const IntervalFields value = ReadIntervalFields(kind, in_source);
        const std::uint64_t magnitude = value.fields[0];
        const bool fits = value.isNegative
                              ? std::numeric_limits<Integer>::is_signed &&
                                    magnitude <= static_cast<std::uint64_t>(std::numeric_limits<Integer>::max()) + 1
                              : magnitude <= static_cast<std::uint64_t>(std::numeric_limits<Integer>::max());
        if (!fits)
        {
            Impl::PostNumericOutOfRange(value.isNegative, in_listener);
            return;
        }
        if (io_target)
        {
            const Integer stored = static_cast<Integer>(value.isNegative ? 0 - magnitude : magnitude);
            std::memcpy(io_target, &stored, sizeof stored);
        }
        if (kind.hasSeconds && 0 != value.fraction)
            Impl::PostFractionalTruncation(value.isNegative, in_listener);
    }

    std::int64_t capacity; // the C buffer length at build time
};

/// YEAR, MONTH, DAY, HOUR or MINUTE to C NUMERIC: the field with scale 0 and the SQL leading precision as the
/// precision byte; the C precision less the C scale bounds its digits.
template <TDWType S>
requires(IsSqlSingleFieldIntervalType(S) && TDW_SQL_INTERVAL_SECOND != S) struct SqlToCFunctor<S, TDW_C_NUMERIC>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : targetScale(in_context.GetTargetScale()), targetPrecision(in_context.GetTargetPrecision()),
          leadingPrecision(in_context.GetSourceLeadingPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const IntervalFields value = ReadIntervalFields(IntervalKindOf(S), in_source);
        IntervalToOtherTypesConversion::ConvertFieldToNumeric(
            value.fields[0], value.isNegative, static_cast<tagSQL_NUMERIC_STRUCT*>(io_target), io_length,
            leadingPrecision, targetPrecision, targetScale, in_listener);
    }

    std::int16_t targetScale;
    std::int16_t targetPrecision;
    std::int32_t leadingPrecision; // the SQL type's, stored as the precision byte
};

/// SECOND to C NUMERIC: the seconds and the fraction at the C precision and scale.
template <> struct SqlToCFunctor<TDW_SQL_INTERVAL_SECOND, TDW_C_NUMERIC>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : sourcePrecision(in_context.GetSourcePrecision()), targetScale(in_context.GetTargetScale()),
          targetPrecision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        IntervalToOtherTypesConversion::ConvertSecondsToNumeric(
            static_cast<const TDWSecondInterval*>(in_source), static_cast<tagSQL_NUMERIC_STRUCT*>(io_target), io_length,
            sourcePrecision, targetPrecision, targetScale, in_listener);
    }

    std::int16_t sourcePrecision; // the SQL type's fractional-seconds precision
    std::int16_t targetScale;
    std::int16_t targetPrecision;
};
} // namespace Support
} // namespace Ovrin
