// The functors of the approximate sources (REAL, FLOAT, DOUBLE): the C integers with exact range tests on the whole
// part and BIT on the untruncated value, in the source's own precision, FLOAT and DOUBLE, the NUMERIC structure, text
// and wide text, the binary images and the intervals. The bulk converters call them once per row, with a null target
// when no data buffer is bound: every cell still tests and posts, and the text cells report the length the text needs.
// A NaN, which passes no range test, is refused where a number is needed: 22003 INVALID for the integers and BIT, 22015
// INVALID for the intervals.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/ApproxNumTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/NumberToIntervalConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlNumericToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"

#include <sqltypes.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// REAL, FLOAT, DOUBLE.
constexpr bool IsApproximateSqlType(TDWType in_type)
{
    return TDW_SQL_REAL == in_type || TDW_SQL_FLOAT == in_type || TDW_SQL_DOUBLE == in_type;
}

/// The value type of an approximate source: float for REAL, double for FLOAT and DOUBLE.
template <TDWType S> using SqlApproximateType = std::conditional_t<TDW_SQL_REAL == S, float, double>;

namespace Impl
{
/// The floating value at the source pointer (which need not be aligned).
template <typename F> F ReadSqlFloating(const void* in_source)
{
    F value;
    std::memcpy(&value, in_source, sizeof value);
    return value;
}

/// 2^in_power as an F (exact).
template <typename F> constexpr F PowerOfTwo(int in_power)
{
    F value = 1;
    for (int i = 0; i < in_power; ++i)
        value *= 2;
    return value;
}

/// Whether the value is above the largest I, exactly: beyond F's significand every F is an integer, so above the
/// maximum 2^k - 1 means from 2^k up.
template <typename F, typename I> constexpr bool AboveIntegerRange(F in_value)
{
    constexpr int bits = std::numeric_limits<I>::digits;
    if constexpr (bits <= std::numeric_limits<F>::digits)
        return in_value > static_cast<F>(std::numeric_limits<I>::max());
    else
        return in_value >= PowerOfTwo<F>(bits);
}

/// Whether the value is below the smallest I (a power of two or zero, so exact); negative zero is not.
template <typename F, typename I> constexpr bool BelowIntegerRange(F in_value)
{
    return in_value < static_cast<F>(std::numeric_limits<I>::min());
}
} // namespace Impl

/// A floating value to an integer (either direction): a NaN posts 22003 INVALID; a value whose whole part is above or
/// below the range posts 22003 TOO_LARGE or TOO_SMALL; those leave the target. A value in range is stored truncated
/// toward zero. With WarnsOfFraction (values read) the whole part is what must fit, as ODBC converts approximate
/// numbers: 127.5 is STINYINT 127 and -0.5 is UTINYINT 0, and the dropped fraction posts 01S07 (ROUNDED_UP below
/// zero, else DOWN). Without it (the parameters) the untruncated value must fit (127.5 is above STINYINT) and a lost
/// fraction is silent.
template <typename F, typename I, bool WarnsOfFraction = true> struct FloatToIntegerFunctor
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(I);
        const F value = Impl::ReadSqlFloating<F>(in_source);
        if (value != value)
            return FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        // The whole part of a floating value is itself exact.
        const F tested = WarnsOfFraction ? std::trunc(value) : value;
        if (Impl::AboveIntegerRange<F, I>(tested))
            return FunctorResults::PostNumericOutOfRange(false, in_listener);
        if (Impl::BelowIntegerRange<F, I>(tested))
            return FunctorResults::PostNumericOutOfRange(true, in_listener);
        if constexpr (WarnsOfFraction)
        {
            if (tested != value)
                FunctorResults::PostFractionalTruncation(value < 0, in_listener);
        }
        if (!io_target)
            return;
        const I stored = static_cast<I>(value);
        std::memcpy(io_target, &stored, sizeof stored);
    }
};

template <TDWType S, TDWType C>
requires(IsApproximateSqlType(S) && IsCIntegerType(C)) struct SqlToCFunctor<S, C>
    : FloatToIntegerFunctor<SqlApproximateType<S>, CIntegerType<C>>
{
};

/// A floating value of type F to a bit (either direction): a NaN posts 22003 INVALID, 2 or more TOO_LARGE and below 0
/// TOO_SMALL, storing nothing; 0 and 1 are stored; any other value stores its integral part with 01S07 ROUNDED_DOWN.
template <typename F> struct FloatToBitFunctor
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = 1;
        const F value = Impl::ReadSqlFloating<F>(in_source);
        if (value != value)
            return FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        if (value >= F(2) || value < F(0))
            return FunctorResults::PostNumericOutOfRange(value < F(0), in_listener);
        const unsigned char bit = value < F(1) ? 0 : 1;
        if (io_target)
            *static_cast<unsigned char*>(io_target) = bit;
        if (F(0) != value && F(1) != value)
            FunctorResults::PostFractionalTruncation(false, in_listener);
    }
};

/// A floating value to C BIT.
template <TDWType S>
requires(IsApproximateSqlType(S)) struct SqlToCFunctor<S, TDW_C_BIT> : FloatToBitFunctor<SqlApproximateType<S>>
{
};

/// REAL to C FLOAT: the 4 bytes.
template <> struct SqlToCFunctor<TDW_SQL_REAL, TDW_C_FLOAT> : CopyFixedValueFunctor<sizeof(float)>
{
};

/// A double to a single (either direction): the nearest single (ties to even) is stored first, an infinity for a
/// finite value beyond the single range, which then posts 22003 by sign; the infinities and a NaN, which a single
/// holds, are stored as they are without a result.
struct DoubleToFloatFunctor
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(float);
        const double value = Impl::ReadSqlFloating<double>(in_source);
        if (io_target)
        {
            const float narrowed = static_cast<float>(value);
            std::memcpy(io_target, &narrowed, sizeof narrowed);
        }
        if (std::isfinite(value) && (value > static_cast<double>(FLT_MAX) || value < -static_cast<double>(FLT_MAX)))
            FunctorResults::PostNumericOutOfRange(value < 0, in_listener);
    }
};

/// FLOAT or DOUBLE to C FLOAT.
template <TDWType S>
requires(TDW_SQL_FLOAT == S || TDW_SQL_DOUBLE == S) struct SqlToCFunctor<S, TDW_C_FLOAT> : DoubleToFloatFunctor
{
};

/// A single widened to a double (either direction): exact, infinities and NaN included.
struct FloatToDoubleFunctor
{
    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener&) const
    {
        io_length = sizeof(double);
        if (!io_target)
            return;
        const double widened = Impl::ReadSqlFloating<float>(in_source);
        std::memcpy(io_target, &widened, sizeof widened);
    }
};

/// REAL to C DOUBLE.
template <> struct SqlToCFunctor<TDW_SQL_REAL, TDW_C_DOUBLE> : FloatToDoubleFunctor
{
};

/// FLOAT or DOUBLE to C DOUBLE: the 8 bytes.
template <TDWType S>
requires(TDW_SQL_FLOAT == S || TDW_SQL_DOUBLE == S) struct SqlToCFunctor<S, TDW_C_DOUBLE>
    : CopyFixedValueFunctor<sizeof(double)>
{
};

/// A floating value to C NUMERIC with the C description's precision and scale.
template <TDWType S>
requires(IsApproximateSqlType(S)) struct SqlToCFunctor<S, TDW_C_NUMERIC> : Impl::NumericStructState
{
    using Impl::NumericStructState::NumericStructState;

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(SQL_NUMERIC_STRUCT);
        ApproxNumTypesConversion::ConvertSqlApproxNumToCNumeric(Impl::ReadSqlFloating<SqlApproximateType<S>>(in_source),
                                                                static_cast<SQL_NUMERIC_STRUCT*>(io_target), precision,
                                                                scale, in_listener);
    }
};

/// A floating value to C CHAR: 15 significant digits (REAL: 7) within the preset length (the buffer's octet length).
template <TDWType S>
requires(IsApproximateSqlType(S)) struct SqlToCFunctor<S, TDW_C_CHAR>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const SqlApproximateType<S> value = Impl::ReadSqlFloating<SqlApproximateType<S>>(in_source);
        ApproxNumTypesConversion::FitResultText(ApproxNumTypesConversion::FormatText(value), value < 0,
                                                static_cast<char*>(io_target), io_length, in_listener);
    }
};

/// A floating value to C WCHAR in the C description's encoding.
template <TDWType S>
requires(IsApproximateSqlType(S)) struct SqlToCFunctor<S, TDW_C_WCHAR>
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context) : encoding(in_context.GetTargetEncoding()) {}

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const SqlApproximateType<S> value = Impl::ReadSqlFloating<SqlApproximateType<S>>(in_source);
        ApproxNumTypesConversion::FitResultWideText(ApproxNumTypesConversion::FormatText(value), value < 0, io_target,
                                                    io_length, encoding, in_listener);
    }

    EncodingType encoding;
};

/// A floating value to C BINARY: its 4 or 8 bytes.
template <TDWType S>
requires(IsApproximateSqlType(S)) struct SqlToCFunctor<S, TDW_C_BINARY>
    : CopyImageToCBinaryFunctor<sizeof(SqlApproximateType<S>)>
{
    using CopyImageToCBinaryFunctor<sizeof(SqlApproximateType<S>)>::CopyImageToCBinaryFunctor;
};

/// A floating value to a single-field C interval: the magnitude's integral part in the field, the sign apart.
template <TDWType S, TDWType C>
requires(IsApproximateSqlType(S) && IsCSingleFieldIntervalType(C)) struct SqlToCFunctor<S, C>
    : NumberToIntervalFunctor<NumberToIntervalRow::APPROXIMATE_RESULT, C, FloatingIntervalNumber<SqlApproximateType<S>>>
{
    using NumberToIntervalFunctor<NumberToIntervalRow::APPROXIMATE_RESULT, C,
                                  FloatingIntervalNumber<SqlApproximateType<S>>>::NumberToIntervalFunctor;
};

/// A floating value to a multi-field C interval: 22015 INVALID.
template <TDWType S, TDWType C>
requires(IsApproximateSqlType(S) && IsCIntervalType(C) && !IsCSingleFieldIntervalType(C)) struct SqlToCFunctor<S, C>
    : MultiFieldIntervalOverflowFunctor
{
};
} // namespace Support
} // namespace Ovrin
