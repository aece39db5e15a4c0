// The functors of the C FLOAT and C DOUBLE parameter sources: text that reads back as the value (whole or 22001), the
// exact numbers from that text at the target scale, the integers and BIT tested on the untruncated value (a lost
// fraction silent for the integers, 22001 for BIT), REAL, FLOAT and DOUBLE, and the single-field intervals. A NaN
// passes no range test: the integers and BIT refuse it with 22003 INVALID and the intervals with 22015 INVALID,
// writing nothing.
// The interval products are computed in the source's own precision: the rows file is compiled with -ffp-contract=off.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/ApproxNumTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/NumberToIntervalConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlApproxNumToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <cstdint>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// C FLOAT and C DOUBLE.
constexpr bool IsCApproximateType(TDWType in_type)
{
    return TDW_C_FLOAT == in_type || TDW_C_DOUBLE == in_type;
}

/// The value type of a floating source.
template <TDWType C> using CApproximateType = std::conditional_t<TDW_C_FLOAT == C, float, double>;

/// A floating value to the character types: its round-trip text (ApproxNumTypesConversion::FormatRoundTripText) within
/// the SQL length capped at 24 characters for DOUBLE and 16 for FLOAT (the longest texts), times the code unit when
/// wide: whole, or 22001 when it is longer (nothing written; the number is never cut).
template <TDWType C, TDWType S>
requires(IsCApproximateType(C) && IsCharacterSqlType(S)) struct CToSqlFunctor<C, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : encoding(in_context.GetTargetEncoding()), limit(CappedTextLimit(in_context, S, TDW_C_FLOAT == C ? 16 : 24))
    {
    }

    std::uint64_t RequestedLength(long) const { return limit; }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = static_cast<long>(limit);
        const CApproximateType<C> value = Impl::ReadSqlFloating<CApproximateType<C>>(in_source);
        const ApproximateText text = ApproxNumTypesConversion::FormatRoundTripText(value);
        if constexpr (IsWideCharacterSqlType(S))
            ApproxNumTypesConversion::FitParameterWideText(text, io_target, io_length, encoding, in_listener);
        else
            ApproxNumTypesConversion::FitParameterText(text, static_cast<char*>(io_target), io_length, in_listener);
    }

    EncodingType encoding; // of the SQL type (wide targets)
    std::uint64_t limit;   // characters (narrow) or bytes (wide) the target may receive
};

/// The NUMERIC and DECIMAL functor of a floating source: the decimal of the value's round-trip text brought to the
/// target scale (rounded half away from zero when digits go) and held to its precision
/// (ApproxNumTypesConversion::ConvertCApproxNumToSqlNumeric).
template <TDWType C> struct CToSqlFunctorRounding
{
    explicit CToSqlFunctorRounding(const CToSqlBuildContext& in_context)
        : scale(in_context.GetTargetScale()), precision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        ApproxNumTypesConversion::ConvertCApproxNumToSqlNumeric(Impl::ReadSqlFloating<CApproximateType<C>>(in_source),
                                                                static_cast<TDWExactNumericType*>(io_target), io_length,
                                                                scale, precision, in_listener);
    }

    std::int16_t scale;     // of the SQL type
    std::int16_t precision; // of the SQL type
};

template <TDWType C, TDWType S>
requires(IsCApproximateType(C) && (TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S)) struct CToSqlFunctor<C, S>
    : CToSqlFunctorRounding<C>
{
    using CToSqlFunctorRounding<C>::CToSqlFunctorRounding;
};

/// A floating value to an integer: the untruncated value within the type's range (else 22003 by side), stored
/// truncated toward zero without a warning; a NaN is 22003 INVALID.
template <TDWType C, TDWType S>
requires(IsCApproximateType(C) && IsIntegerSqlType(S)) struct CToSqlFunctor<C, S>
    : FloatToIntegerFunctor<CApproximateType<C>, SqlIntegerType<S>, false>
{
};

/// A floating value to BIT: 0 and 1; a value between them or between 1 and 2 is 22001 (its fraction would be lost, as
/// for the same number as text), below 0 or from 2 on 22003 by side, a NaN 22003 INVALID; nothing written on an
/// error.
template <TDWType C>
requires(IsCApproximateType(C)) struct CToSqlFunctor<C, TDW_SQL_BIT>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        typedef CApproximateType<C> F;
        io_length = 1;
        const F value = Impl::ReadSqlFloating<F>(in_source);
        if (value != value)
            return FunctorResults::PostInvalidNumericOutOfRange(in_listener);
        if (value >= F(2) || value < F(0))
            return FunctorResults::PostNumericOutOfRange(value < F(0), in_listener);
        if (F(0) != value && F(1) != value)
            return FunctorResults::PostStringTruncationError(in_listener);
        if (io_target)
            *static_cast<unsigned char*>(io_target) = F(1) == value ? 1 : 0;
    }
};

/// FLOAT to REAL and DOUBLE to FLOAT or DOUBLE: the bytes (NaN, infinities and negative zero as they are).
template <TDWType C, TDWType S>
requires((TDW_C_FLOAT == C && TDW_SQL_REAL == S) ||
         (TDW_C_DOUBLE == C && (TDW_SQL_FLOAT == S || TDW_SQL_DOUBLE == S))) struct CToSqlFunctor<C, S>
    : CopyFixedValueFunctor<sizeof(CApproximateType<C>)>
{
};

/// FLOAT to FLOAT or DOUBLE: widened exactly.
template <TDWType S>
requires(TDW_SQL_FLOAT == S || TDW_SQL_DOUBLE == S) struct CToSqlFunctor<TDW_C_FLOAT, S> : FloatToDoubleFunctor
{
};

/// DOUBLE to REAL: the nearest single is stored, then a finite value beyond the single range posts 22003 by sign (the
/// infinities and NaN are values of a single).
template <> struct CToSqlFunctor<TDW_C_DOUBLE, TDW_SQL_REAL> : DoubleToFloatFunctor
{
};

/// A floating value to a single-field interval: the sign written, then a magnitude above 999,999,999 (a FLOAT: from
/// 10^9) or an integral part of more digits than the SQL leading precision posts 22015 TOO_LARGE whatever the sign;
/// else the integral part is stored, and a dropped fraction (for SECOND: digits beyond the SQL precision) posts 01S07
/// ROUNDED_DOWN.
template <TDWType C, TDWType S>
requires(IsCApproximateType(C) && IsSingleFieldIntervalSqlType(S)) struct CToSqlFunctor<C, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : leadingPrecision(in_context.GetTargetLeadingPrecision()), fractionPrecision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        typedef CApproximateType<C> F;
        ConvertNumberToSqlSingleFieldInterval<NumberToIntervalRow::APPROXIMATE_PARAMETER, S>(
            FloatingIntervalNumber<F>(Impl::ReadSqlFloating<F>(in_source)), io_target, io_length, leadingPrecision,
            fractionPrecision, in_listener);
    }

    std::int32_t leadingPrecision;  // of the SQL type
    std::int16_t fractionPrecision; // of the SQL type (SECOND)
};
} // namespace Support
} // namespace Ovrin
