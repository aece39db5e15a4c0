// The functors of the NUMERIC and DECIMAL sources: the C integers (the getter's integral part), FLOAT and DOUBLE, BIT,
// the NUMERIC structure, text and wide text, the 68-byte image and the intervals. The bulk converters call them once
// per row, with a null target when no data buffer is bound: every cell still tests and posts, and the text cells
// report the length the text needs.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/NumberToIntervalConversion.h"
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlToCFunctorSupport.h"
#include "TypedDataWrapper/Conversions/SqlToCFunctor.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <sqltypes.h>

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
class IConversionListener;

/// NUMERIC and DECIMAL, which behave alike in every cell.
constexpr bool IsExactNumericSqlType(TDWType in_type)
{
    return TDW_SQL_NUMERIC == in_type || TDW_SQL_DECIMAL == in_type;
}

namespace Impl
{
/// The exact value a NUMERIC or DECIMAL source holds; a null source raises the assertion exception.
inline const TDWExactNumericType& ReadExactNumeric(const void* in_source)
{
    OVRIN_ASSERT(in_source);
    return *static_cast<const TDWExactNumericType*>(in_source);
}

/// The precision and scale of a C NUMERIC target, captured at build time.
struct NumericStructState
{
    explicit NumericStructState(const SqlToCBuildContext& in_context)
        : precision(in_context.GetTargetPrecision()), scale(in_context.GetTargetScale())
    {
    }

    std::int16_t precision;
    std::int16_t scale;
};

/// The text flags of the exact-to-text cells, captured at build time.
struct ExactTextState
{
    explicit ExactTextState(const SqlToCBuildContext& in_context)
        : keepLeadingZero(in_context.GetOption(&IConversionFlagsSource::ShouldNumericToStringKeepLeadingZero)),
          truncateZero(in_context.GetOption(&IConversionFlagsSource::ShouldNumericToStringTruncateZero))
    {
    }

    bool keepLeadingZero; // "0.5" rather than ".5"
    bool truncateZero;    // a zero of any scale is "0"
};
} // namespace Impl

/// Exact to a C integer: the getter's integral part (truncated toward zero) is stored even when it does not fit (0,
/// or for an unsigned type the low bits of a positive value); then 22003 by sign, or 01S07 by sign for a dropped
/// fraction.
template <TDWType S, TDWType C>
requires(IsExactNumericSqlType(S) && IsCIntegerType(C)) struct SqlToCFunctor<S, C>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        typedef CIntegerType<C> Integer;
        const TDWExactNumericType& value = Impl::ReadExactNumeric(in_source);
        io_length = sizeof(Integer);
        bool overflow = false;
        bool hasFraction = false;
        const Integer integral = value.GetIntegralPart<Integer>(overflow, hasFraction);
        if (io_target)
            std::memcpy(io_target, &integral, sizeof integral);
        if (overflow)
            FunctorResults::PostNumericOutOfRange(!value.IsPositive(), in_listener);
        else if (hasFraction)
            FunctorResults::PostFractionalTruncation(!value.IsPositive(), in_listener);
    }
};

/// Exact to C FLOAT or DOUBLE: the nearest value, 0 of the value's sign or a subnormal below the smallest normal one
/// (as a narrowed double gives them), 0.0 with 22003 by sign beyond the range; lost precision is not reported.
template <TDWType S, TDWType C>
requires(IsExactNumericSqlType(S) && (TDW_C_FLOAT == C || TDW_C_DOUBLE == C)) struct SqlToCFunctor<S, C>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWExactNumericType& value = Impl::ReadExactNumeric(in_source);
        bool overflow = false;
        if constexpr (TDW_C_FLOAT == C)
        {
            io_length = sizeof(float);
            float result = value.GetSingle(overflow);
            if (overflow)
                result = NumericTypesConversion::NearestSingle(value, overflow);
            if (io_target)
                std::memcpy(io_target, &result, sizeof result);
        }
        else
        {
            io_length = sizeof(double);
            const double result = value.GetDouble(overflow);
            if (io_target)
                std::memcpy(io_target, &result, sizeof result);
        }
        if (overflow)
            FunctorResults::PostNumericOutOfRange(!value.IsPositive(), in_listener);
    }
};

/// Exact to C BIT.
template <TDWType S>
requires(IsExactNumericSqlType(S)) struct SqlToCFunctor<S, TDW_C_BIT>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWExactNumericType& value = Impl::ReadExactNumeric(in_source);
        io_length = 1;
        unsigned char scratch = 0;
        NumericTypesConversion::ConvertNumToBit(value, io_target ? *static_cast<unsigned char*>(io_target) : scratch,
                                                in_listener);
    }
};

/// Exact to C NUMERIC with the C description's precision and scale (never the source's).
template <TDWType S>
requires(IsExactNumericSqlType(S)) struct SqlToCFunctor<S, TDW_C_NUMERIC> : Impl::NumericStructState
{
    using Impl::NumericStructState::NumericStructState;

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        const TDWExactNumericType& value = Impl::ReadExactNumeric(in_source);
        io_length = sizeof(SQL_NUMERIC_STRUCT);
        NumericTypesConversion::ConvertToNumericStruct(value, static_cast<SQL_NUMERIC_STRUCT*>(io_target), precision,
                                                       scale, !value.IsPositive(), in_listener);
    }
};

/// Exact to C CHAR: the plain decimal text within the preset length (the buffer's octet length).
template <TDWType S>
requires(IsExactNumericSqlType(S)) struct SqlToCFunctor<S, TDW_C_CHAR> : Impl::ExactTextState
{
    using Impl::ExactTextState::ExactTextState;

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        NumericTypesConversion::ConvertExactNumericToChar(&Impl::ReadExactNumeric(in_source), in_sourceLength,
                                                          static_cast<char*>(io_target), io_length, in_listener,
                                                          keepLeadingZero, truncateZero, true);
    }
};

/// Exact to C WCHAR in the C description's encoding.
template <TDWType S>
requires(IsExactNumericSqlType(S)) struct SqlToCFunctor<S, TDW_C_WCHAR> : Impl::ExactTextState
{
    explicit SqlToCFunctor(const SqlToCBuildContext& in_context)
        : Impl::ExactTextState(in_context), encoding(in_context.GetTargetEncoding())
    {
    }

    void operator()(const void* in_source, long in_sourceLength, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        NumericTypesConversion::ConvertExactNumericToWChar(&Impl::ReadExactNumeric(in_source), in_sourceLength,
                                                           static_cast<char*>(io_target), io_length, encoding,
                                                           in_listener, keepLeadingZero, truncateZero, true);
    }

    EncodingType encoding;
};

/// Exact to C BINARY: the 68-byte image.
template <TDWType S>
requires(IsExactNumericSqlType(S)) struct SqlToCFunctor<S, TDW_C_BINARY>
    : CopyImageToCBinaryFunctor<sizeof(TDWExactNumericType)>
{
    using CopyImageToCBinaryFunctor<sizeof(TDWExactNumericType)>::CopyImageToCBinaryFunctor;
};

/// Exact to a single-field C interval: the integral part's magnitude in the field, the sign apart.
template <TDWType S, TDWType C>
requires(IsExactNumericSqlType(S) && IsCSingleFieldIntervalType(C)) struct SqlToCFunctor<S, C>
    : NumberToIntervalFunctor<NumberToIntervalRow::EXACT_RESULT, C, ExactIntervalNumber>
{
    using NumberToIntervalFunctor<NumberToIntervalRow::EXACT_RESULT, C, ExactIntervalNumber>::NumberToIntervalFunctor;
};

/// Exact to a multi-field C interval: 07006, no such conversion.
template <TDWType S, TDWType C>
requires(IsExactNumericSqlType(S) && IsCIntervalType(C) && !IsCSingleFieldIntervalType(C)) struct SqlToCFunctor<S, C>
    : MultiFieldIntervalRefusalFunctor
{
};
} // namespace Support
} // namespace Ovrin
