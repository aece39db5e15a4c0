// The functors of the eleven C integer parameter sources: the SQL integers (a copy, an extension or a range test, as
// the two types' ranges decide; the plain TINYINT row sign-extends unchecked), BIT, the text of the exact value (whole
// or 22001), the exact numbers within the target precision, REAL, FLOAT and DOUBLE, and the single-field intervals.
// Where the integer becomes an exact value (text, BIT, the intervals), the 8- and 16-bit sources carry the C scale and
// the wider ones are taken as they stand. Parameter arrays run them once per value: nothing is allocated.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/NumberToIntervalConversion.h"
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlIntegerToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/TDWExactNumericType.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <tuple>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace Impl
{
/// The application's integer (which need not be aligned).
template <TDWType C> CIntegerType<C> ReadCInteger(const void* in_source)
{
    CIntegerType<C> value;
    std::memcpy(&value, in_source, sizeof value);
    return value;
}

/// The exact value of an integer parameter: an 8- or 16-bit value with the C scale (SSHORT 12345 at scale 2 is
/// 123.45), a 32- or 64-bit value as the integer whatever the scale.
template <TDWType C> TDWExactNumericType ExactIntegerParameter(CIntegerType<C> in_value, std::int16_t in_scale)
{
    typedef CIntegerType<C> T;
    if constexpr (sizeof(T) > 2)
        return TDWExactNumericType(
            static_cast<std::conditional_t<std::is_signed_v<T>, std::int64_t, std::uint64_t>>(in_value));
    else if constexpr (std::is_signed_v<T>)
        return TDWExactNumericType(in_value, static_cast<int>(in_scale));
    else
        return TDWExactNumericType(in_value, static_cast<int>(in_scale), std::int16_t{1});
}

/// The functor of an integer-to-integer cell: the shape the two ranges derive.
template <TDWType C, TDWType S> struct IntegerParameterFunctorOf
{
    typedef typename IntegerToIntegerFunctorOf<CIntegerType<C>, SqlIntegerType<S>>::type type;
};

/// Plain TINYINT is never range-checked: the byte into the 1-byte types, sign-extended into the wider ones, the
/// unsigned ones included (0xFF is 65535 in USMALLINT).
template <TDWType S> struct IntegerParameterFunctorOf<TDW_C_TINYINT, S>
{
    typedef std::conditional_t<1 == sizeof(SqlIntegerType<S>), CopyFixedValueFunctor<1>,
                               ExtendIntegerFunctor<std::int8_t, SqlIntegerType<S>>>
        type;
};

/// Characters of the longest decimal text of a value of at most in_digits digits at in_scale, a "-" when in_signed:
/// at a positive scale its digits or, when the scale reaches them, a "0" and the scale's digits, and the point; at a
/// negative scale the zeros the scale appends.
constexpr std::uint64_t ExactTextCap(std::uint64_t in_digits, bool in_signed, std::int16_t in_scale)
{
    const std::uint64_t sign = in_signed ? 1 : 0;
    if (in_scale <= 0)
        return sign + in_digits + static_cast<std::uint64_t>(-static_cast<std::int32_t>(in_scale));
    const std::uint64_t scale = static_cast<std::uint64_t>(in_scale);
    return sign + (scale < in_digits ? in_digits + 1 : scale + 2);
}

/// Characters of the longest decimal text of an integer parameter of C type C: its largest magnitude's digits and,
/// when signed, "-", at the C scale for the 8- and 16-bit sources (which carry it), at scale 0 for the others.
template <TDWType C> constexpr std::uint64_t IntegerTextCap(std::int16_t in_scale)
{
    typedef CIntegerType<C> T;
    return ExactTextCap(static_cast<std::uint64_t>(std::numeric_limits<T>::digits10) + 1, std::is_signed_v<T>,
                        sizeof(T) > 2 ? std::int16_t{0} : in_scale);
}
} // namespace Impl

/// An integer to a SQL integer: copied, extended or range-checked (22003 by side, the target left as it was).
template <TDWType C, TDWType S>
requires(IsCIntegerType(C) && IsIntegerSqlType(S)) struct CToSqlFunctor<C, S>
    : Impl::IntegerParameterFunctorOf<C, S>::type
{
};

/// A 32- or 64-bit integer to BIT: 0 and 1 only; 22003 TOO_SMALL below 0, TOO_LARGE above 1, the target left as it
/// was.
template <TDWType C>
requires(IsCIntegerType(C) && sizeof(CIntegerType<C>) > 2) struct CToSqlFunctor<C, TDW_SQL_BIT>
    : IntegerToBitFunctor<CIntegerType<C>>
{
};

/// An 8- or 16-bit integer to BIT: the integer as above at C scale 0; at another scale its exact value with that scale
/// (SSHORT 5 at scale 1 is 0.5), as its text and its intervals take it, by ODBC's rule for a number into a bit: 0 and
/// 1, 22001 above 0 and below 2 otherwise, 22003 by side beyond (NumericTypesConversion::ConvertParameterNumToBit).
template <TDWType C>
requires(IsCIntegerType(C) && sizeof(CIntegerType<C>) <= 2) struct CToSqlFunctor<C, TDW_SQL_BIT>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context) : scale(in_context.GetSourceScale()) {}

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        if (0 == scale)
            return IntegerToBitFunctor<CIntegerType<C>>()(in_source, in_sourceLength, io_target, io_length,
                                                          in_listener);
        io_length = 1;
        const TDWExactNumericType value = Impl::ExactIntegerParameter<C>(Impl::ReadCInteger<C>(in_source), scale);
        UpdateTargetValue<unsigned char>(
            io_target, [&](unsigned char& io_bit)
            { NumericTypesConversion::ConvertParameterNumToBit(value, io_bit, in_listener); });
    }

    std::int16_t scale; // of the C description
};

/// What a text cell of an exact parameter source keeps: the C scale, the SQL encoding, the limit (the SQL length
/// capped at in_cap characters, the longest text the source gives at its scale, times the code unit when wide) and
/// the two text options, read once and passed to the call after the listener. Write puts the whole decimal text of a
/// value, without a terminator, within the limit, or posts 22001 and writes nothing when it is longer (ODBC's rule for
/// a number into a character type: the number is never cut; NumericTypesConversion::FitParameterText).
template <TDWType S> struct ExactParameterText
{
    static_assert(IsCharacterSqlType(S), "a character type");

    ExactParameterText(const CToSqlBuildContext& in_context, std::uint64_t in_cap)
        : scale(in_context.GetSourceScale()), encoding(in_context.GetTargetEncoding()),
          limit(CappedTextLimit(in_context, S, in_cap)),
          keepLeadingZero(in_context.GetOption(&IConversionFlagsSource::ShouldNumericToStringKeepLeadingZero)),
          truncateZero(in_context.GetOption(&IConversionFlagsSource::ShouldNumericToStringTruncateZero))
    {
    }

    std::uint64_t RequestedLength(long) const { return limit; }

    std::tuple<bool, bool> GetExtraArguments() const { return {keepLeadingZero, truncateZero}; }

    void Write(const TDWExactNumericType& in_value, void* io_target, long& io_length, IConversionListener& in_listener,
               bool in_keepLeadingZero, bool in_truncateZero) const
    {
        io_length = static_cast<long>(limit);
        NumericTypesConversion::FitParameterText(in_value, io_target, io_length, IsWideCharacterSqlType(S), encoding,
                                                 in_keepLeadingZero, in_truncateZero, in_listener);
    }

    std::int16_t scale;    // of the C description
    EncodingType encoding; // of the SQL type (wide targets)
    std::uint64_t limit;   // characters (narrow) or bytes (wide) the target may receive
    bool keepLeadingZero;  // "0.5" rather than ".5"
    bool truncateZero;     // a zero is "0" whatever its scale
};

/// An integer to the character types: the text of its exact value (the C scale of the 8- and 16-bit sources applies)
/// within the SQL length, whole or 22001.
template <TDWType C, TDWType S>
requires(IsCIntegerType(C) && IsCharacterSqlType(S)) struct CToSqlFunctor<C, S> : ExactParameterText<S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : ExactParameterText<S>(in_context, Impl::IntegerTextCap<C>(in_context.GetSourceScale()))
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener& in_listener,
                    bool in_keepLeadingZero, bool in_truncateZero) const
    {
        this->Write(Impl::ExactIntegerParameter<C>(Impl::ReadCInteger<C>(in_source), this->scale), io_target, io_length,
                    in_listener, in_keepLeadingZero, in_truncateZero);
    }
};

/// An integer to NUMERIC or DECIMAL: the integer at scale 0 (the target scale is not applied); more digits than the
/// target precision post 22003 INVALID, the value still stored.
template <TDWType C, TDWType S>
requires(IsCIntegerType(C) && (TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S)) struct CToSqlFunctor<C, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context) : precision(in_context.GetTargetPrecision()) {}

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        io_length = sizeof(TDWExactNumericType);
        TDWExactNumericType value;
        value = Impl::ReadCInteger<C>(in_source);
        std::memcpy(io_target, static_cast<const void*>(&value), sizeof value);
        if (value.GetPrecision() > precision)
            FunctorResults::PostInvalidNumericOutOfRange(in_listener);
    }

    std::int16_t precision; // of the SQL type
};

/// An integer to REAL, FLOAT or DOUBLE: the nearest value (ties to even), unsigned values as unsigned; nothing is
/// posted.
template <TDWType C, TDWType S>
requires(IsCIntegerType(C) && S >= TDW_SQL_REAL && S <= TDW_SQL_DOUBLE) struct CToSqlFunctor<C, S>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length, IConversionListener&) const
    {
        typedef std::conditional_t<TDW_SQL_REAL == S, float, double> Floating;
        io_length = sizeof(Floating);
        const Floating value = static_cast<Floating>(Impl::ReadCInteger<C>(in_source));
        std::memcpy(io_target, &value, sizeof value);
    }
};

/// An integer to INTERVAL YEAR, MONTH, DAY, HOUR or MINUTE: the integral part of its exact value (the C scale of the
/// 8- and 16-bit sources applies) within the SQL leading precision and 999,999,999, else 22015 by sign with only the
/// sign written; a dropped fraction posts 01S07 by sign.
template <TDWType C, TDWType S>
requires(IsCIntegerType(C) && IsSingleFieldIntervalSqlType(S) &&
         TDW_SQL_INTERVAL_SECOND != S) struct CToSqlFunctor<C, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : scale(in_context.GetSourceScale()), leadingPrecision(in_context.GetTargetLeadingPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        NumericTypesConversion::ConvertCNumToSqlSingleFieldInterval(
            Impl::ExactIntegerParameter<C>(Impl::ReadCInteger<C>(in_source), scale),
            static_cast<TDWSingleFieldInterval*>(io_target), io_length, leadingPrecision, in_listener);
    }

    std::int16_t scale;            // of the C description (8- and 16-bit sources)
    std::int32_t leadingPrecision; // of the SQL type
};

/// An integer to INTERVAL SECOND: the integer itself (no scale) within the SQL leading precision and 999,999,999,
/// fraction 0; else 22015 by sign and nothing written.
template <TDWType C>
requires(IsCIntegerType(C)) struct CToSqlFunctor<C, TDW_SQL_INTERVAL_SECOND>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : leadingPrecision(in_context.GetTargetLeadingPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        ConvertNumberToSqlSingleFieldInterval<NumberToIntervalRow::INTEGER_PARAMETER, TDW_SQL_INTERVAL_SECOND>(
            IntegerIntervalNumber<CIntegerType<C>>(Impl::ReadCInteger<C>(in_source)), io_target, io_length,
            leadingPrecision, 0, in_listener);
    }

    std::int32_t leadingPrecision; // of the SQL type
};
} // namespace Support
} // namespace Ovrin
