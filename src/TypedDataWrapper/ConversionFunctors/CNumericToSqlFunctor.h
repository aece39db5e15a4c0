// The functors of the C NUMERIC parameter source. The ODBC numeric structure is read with the C description's scale
// (its own precision and scale bytes are not read); its sign byte 1 is positive and any other byte negative, a zero
// magnitude positive. The value then reaches BIT (0 and 1, 22001 for a value it would cut), NUMERIC and DECIMAL (never
// rounded), the integers and REAL, FLOAT and DOUBLE (a lost fraction silent), text (whole or 22001), and the
// single-field intervals. Nothing is allocated.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/CIntegerToSqlFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <sqltypes.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// The application's structure (any alignment) as an exact value of the given scale.
inline TDWExactNumericType ReadCNumeric(const void* in_source, std::int16_t in_scale)
{
    SQL_NUMERIC_STRUCT numeric;
    std::memcpy(&numeric, in_source, sizeof numeric);
    return TDWExactNumericType(numeric, in_scale);
}

/// What every C NUMERIC functor keeps of the C description.
struct CNumericState
{
    explicit CNumericState(const CToSqlBuildContext& in_context)
        : scale(in_context.GetSourceScale()), precision(in_context.GetSourcePrecision())
    {
    }

    std::int16_t scale;     // applied to the structure's magnitude
    std::int16_t precision; // compared with a NUMERIC target's
};

/// The digits of the largest magnitude of the structure (2^128 - 1).
constexpr std::uint64_t C_NUMERIC_DIGITS = 39;
} // namespace Impl

/// C NUMERIC to NUMERIC (within the target scale and, when the target precision is below the C one, its precision)
/// or DECIMAL (within the scale only): a dropped non-zero digit or too many digits post 22003 by sign.
template <TDWType S>
requires(TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S) struct CToSqlFunctor<TDW_C_NUMERIC, S> : Impl::CNumericState
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : CNumericState(in_context), targetScale(in_context.GetTargetScale()),
          targetPrecision(TDW_SQL_DECIMAL == S ? std::numeric_limits<std::int16_t>::max()
                                               : in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        NumericTypesConversion::ConvertCExactNumericToSqlExactNumeric(
            static_cast<const SQL_NUMERIC_STRUCT*>(in_source), precision, scale,
            static_cast<TDWExactNumericType*>(io_target), io_length, targetScale, targetPrecision, in_listener);
    }

    std::int16_t targetScale;
    std::int16_t targetPrecision; // DECIMAL: the largest, so that no precision step runs
};

/// C NUMERIC to an integer: the integral part (truncated toward zero, silently); outside the type 22003 by sign and
/// nothing written (for an unsigned type a negative value whose integral part is zero gives 0).
template <TDWType S>
requires(IsIntegerSqlType(S)) struct CToSqlFunctor<TDW_C_NUMERIC, S> : Impl::CNumericState
{
    using CNumericState::CNumericState;

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        typedef SqlIntegerType<S> Integer;
        io_length = sizeof(Integer);
        const TDWExactNumericType value = Impl::ReadCNumeric(in_source, scale);
        bool overflow = false;
        bool hasFraction = false; // a lost fraction is silent here
        // The getter is instantiated for the fixed-width types, which name the 64-bit ones differently.
        typedef std::conditional_t<8 == sizeof(Integer),
                                   std::conditional_t<std::is_signed_v<Integer>, std::int64_t, std::uint64_t>, Integer>
            Exact;
        const Integer integral = static_cast<Integer>(value.GetIntegralPart<Exact>(overflow, hasFraction));
        if (overflow)
            return FunctorResults::PostNumericOutOfRange(!value.IsPositive(), in_listener);
        std::memcpy(io_target, &integral, sizeof integral);
    }
};

/// C NUMERIC to REAL (the nearest single) or FLOAT and DOUBLE (the nearest double): beyond the type's range, or for
/// REAL a non-zero value too small for a single, 0 is stored and 22003 posted by sign.
template <TDWType S>
requires(S >= TDW_SQL_REAL && S <= TDW_SQL_DOUBLE) struct CToSqlFunctor<TDW_C_NUMERIC, S> : Impl::CNumericState
{
    using CNumericState::CNumericState;

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        typedef std::conditional_t<TDW_SQL_REAL == S, float, double> Floating;
        io_length = sizeof(Floating);
        const TDWExactNumericType value = Impl::ReadCNumeric(in_source, scale);
        bool overflow = false;
        Floating stored;
        if constexpr (TDW_SQL_REAL == S)
            stored = value.GetSingle(overflow);
        else
            stored = value.GetDouble(overflow);
        std::memcpy(io_target, &stored, sizeof stored);
        if (overflow)
            FunctorResults::PostNumericOutOfRange(!value.IsPositive(), in_listener);
    }
};

/// C NUMERIC to BIT: 0 and 1; a value above 0 and below 2 other than 1 is 22001 (its fraction would be lost, as for
/// the same number as text and a floating one), below 0 or from 2 on 22003 by side; nothing written on an error.
template <> struct CToSqlFunctor<TDW_C_NUMERIC, TDW_SQL_BIT> : Impl::CNumericState
{
    using CNumericState::CNumericState;

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = 1;
        const TDWExactNumericType value = Impl::ReadCNumeric(in_source, scale);
        UpdateTargetValue<unsigned char>(
            io_target, [&](unsigned char& io_bit)
            { NumericTypesConversion::ConvertParameterNumToBit(value, io_bit, in_listener); });
    }
};

/// C NUMERIC to the character types: the decimal text of the value at the C scale within the SQL length, whole or
/// 22001; see ExactParameterText.
template <TDWType S>
requires(IsCharacterSqlType(S)) struct CToSqlFunctor<TDW_C_NUMERIC, S> : ExactParameterText<S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : ExactParameterText<S>(in_context,
                                Impl::ExactTextCap(Impl::C_NUMERIC_DIGITS, true, in_context.GetSourceScale()))
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener& in_listener,
                    bool in_keepLeadingZero, bool in_truncateZero) const
    {
        this->Write(Impl::ReadCNumeric(in_source, this->scale), io_target, io_length, in_listener, in_keepLeadingZero,
                    in_truncateZero);
    }
};

/// C NUMERIC to INTERVAL YEAR, MONTH, DAY, HOUR or MINUTE: as an integer parameter's exact value.
template <TDWType S>
requires(IsSingleFieldIntervalSqlType(S) && TDW_SQL_INTERVAL_SECOND != S) struct CToSqlFunctor<TDW_C_NUMERIC, S>
    : Impl::CNumericState
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : CNumericState(in_context), leadingPrecision(in_context.GetTargetLeadingPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        NumericTypesConversion::ConvertCNumToSqlSingleFieldInterval(Impl::ReadCNumeric(in_source, scale),
                                                                    static_cast<TDWSingleFieldInterval*>(io_target),
                                                                    io_length, leadingPrecision, in_listener);
    }

    std::int32_t leadingPrecision; // of the SQL type
};

/// C NUMERIC to INTERVAL SECOND: whole seconds within the SQL leading precision, the fraction cut to the SQL
/// precision.
template <> struct CToSqlFunctor<TDW_C_NUMERIC, TDW_SQL_INTERVAL_SECOND> : Impl::CNumericState
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : CNumericState(in_context), leadingPrecision(in_context.GetTargetLeadingPrecision()),
          fractionPrecision(in_context.GetTargetPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        NumericTypesConversion::ConvertCNumToSqlSecondInterval(
            static_cast<const SQL_NUMERIC_STRUCT*>(in_source), precision, scale,
            static_cast<TDWSecondInterval*>(io_target), io_length, leadingPrecision, fractionPrecision, in_listener);
    }

    std::int32_t leadingPrecision;  // of the SQL type
    std::int16_t fractionPrecision; // of the SQL type
};
} // namespace Support
} // namespace Ovrin
