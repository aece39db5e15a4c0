// The functors of the thirteen interval sources: text and wide text, the C intervals of their family. The bulk
// converters call them once per row, with a null target when no data buffer is bound.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToOtherTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/IntervalKindTraits.h"

#include <cstdint>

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
        IntervalToOtherTypesConversion::ConvertToChar(*GetIntervalKindForTDWType(S), in_source,
                                                      static_cast<char*>(io_target), io_length, capacity,
                                                      leadingPrecision, fractionPrecision, in_pad, in_listener);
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
        IntervalToOtherTypesConversion::ConvertToWChar(*GetIntervalKindForTDWType(S), in_source, io_target, io_length,
                                                       capacity, encoding, leadingPrecision, fractionPrecision, in_pad,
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
} // namespace Support
} // namespace Ovrin
