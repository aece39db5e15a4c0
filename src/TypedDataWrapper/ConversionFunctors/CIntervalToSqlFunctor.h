// The functors of the C interval parameter sources: the interval's literal field text in the character types, and
// the SQL interval values of the interval's family, and the exact and integer numbers of a single field.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/CIntervalTypesConversion.h"
#include "TypedDataWrapper/ConversionFunctors/CToSqlFunctorSupport.h"
#include "TypedDataWrapper/ConversionFunctors/IntervalToIntervalTypesConversion.h"
#include "TypedDataWrapper/Conversions/CToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverterMatrix.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <sqltypes.h>

#include <cstdint>
#include <cstring>

namespace Ovrin
{
namespace Support
{
/// A C interval to a character type. Built with the C description's leading and fraction precisions (outside 0 to
/// 9 the build throws BadPrecisionException: the literal then fits a fixed stack buffer), a target length of the
/// literal's bound or the column, whichever is smaller (in code units of the SQL encoding for the wide types), and
/// the padding option by the shared rule (the SQL description's flags source, then the builder's argument).
template <TDWType C, TDWType S>
requires(IsCIntervalType(C) && IsCharacterSqlType(S)) struct CToSqlFunctor<C, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : leadingPrecision(in_context.GetSourceLeadingPrecision()), fractionPrecision(in_context.GetSourcePrecision()),
          encoding(in_context.GetTargetEncoding()),
          cap(CappedTextLimit(in_context, S,
                              ComputeCIntervalToSqlCharSize<C>(in_context.GetSourceLeadingPrecision(),
                                                               in_context.GetSourcePrecision()))),
          pad(in_context.GetOption(&IConversionFlagsSource::IsPaddingIntervalLeadingField))
    {
    }

    std::uint64_t RequestedLength(long) const { return cap; }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        SQL_INTERVAL_STRUCT value;
        std::memcpy(&value, in_source, sizeof value);
        if constexpr (IsWideCharacterSqlType(S))
            CIntervalTypesConversion::ConvertCIntervalToSqlWChar<C>(value, leadingPrecision, fractionPrecision,
                                                                    io_target, encoding, io_length, in_listener, pad);
        else
            CIntervalTypesConversion::ConvertCIntervalToSqlChar<C>(
                value, leadingPrecision, fractionPrecision, static_cast<char*>(io_target), io_length, in_listener, pad);
    }

    std::int32_t leadingPrecision;  // digits the leading field may have
    std::int16_t fractionPrecision; // fraction digits written (0: none)
    EncodingType encoding;          // of the SQL type
    std::uint64_t cap;              // bytes
    bool pad;                       // the leading field padded with zeros to leadingPrecision digits
};
/// A C interval and a SQL interval of the same family (day-time or year-month).
constexpr bool IsCToSqlIntervalPair(TDWType in_cType, TDWType in_sqlType)
{
    return IsCIntervalType(in_cType) && in_sqlType >= TDW_SQL_INTERVAL_DAY &&
           in_sqlType <= TDW_SQL_INTERVAL_YEAR_TO_MONTH &&
           IsYearMonthIntervalKind(IntervalKindOf(in_cType)) == IsYearMonthIntervalKind(IntervalKindOf(in_sqlType));
}

/// A C interval to a SQL interval of its family, with the C description's precision and the SQL description's
/// precision and leading precision (CIntervalTypesConversion::ConvertCIntervalToSqlInterval).
template <TDWType C, TDWType S>
requires(IsCToSqlIntervalPair(C, S)) struct CToSqlFunctor<C, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : sourcePrecision(in_context.GetSourcePrecision()), sourceLeading(in_context.GetSourceLeadingPrecision()),
          targetPrecision(in_context.GetTargetPrecision()), targetLeading(in_context.GetTargetLeadingPrecision())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        SQL_INTERVAL_STRUCT value;
        std::memcpy(&value, in_source, sizeof value);
        CIntervalTypesConversion::ConvertCIntervalToSqlInterval<C, S>(
            value, sourcePrecision, sourceLeading, io_target, targetPrecision, targetLeading, io_length, in_listener);
    }

    std::int16_t sourcePrecision; // fraction digits of the C value
    std::int32_t sourceLeading;   // held, not consulted
    std::int16_t targetPrecision; // fraction digits of the SQL value
    std::int32_t targetLeading;   // digits the SQL leading field may have
};
/// A single-field C interval to an integer type (CIntervalTypesConversion::ConvertCIntervalToSqlInteger).
template <TDWType C, TDWType S>
requires(IsCSingleFieldIntervalType(C) && S >= TDW_SQL_STINYINT && S <= TDW_SQL_UBIGINT) struct CToSqlFunctor<C, S>
{
    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        SQL_INTERVAL_STRUCT value;
        std::memcpy(&value, in_source, sizeof value);
        CIntervalTypesConversion::ConvertCIntervalToSqlInteger<C, SqlToSqlValue<S>>(value, io_target, io_length,
                                                                                    in_listener);
    }
};

/// A C DAY, HOUR, MINUTE, MONTH or YEAR to NUMERIC or DECIMAL: built with the integral digits the SQL description
/// allows (its precision less its scale, 0 when the scale is not below the precision).
template <TDWType C, TDWType S>
requires(IsCSingleFieldIntervalType(C) && TDW_C_INTERVAL_SECOND != C &&
         (TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S)) struct CToSqlFunctor<C, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : integralDigits(in_context.GetTargetPrecision() > in_context.GetTargetScale()
                             ? in_context.GetTargetPrecision() - in_context.GetTargetScale()
                             : 0)
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        SQL_INTERVAL_STRUCT value;
        std::memcpy(&value, in_source, sizeof value);
        CIntervalTypesConversion::ConvertCIntervalToSqlExactNumeric(IntervalKindOf(C), value, integralDigits, io_target,
                                                                    io_length, in_listener);
    }

    std::int32_t integralDigits; // digits the field may have
};

/// A C SECOND to NUMERIC or DECIMAL: built with the C precision and the SQL precision and scale.
template <TDWType S>
requires(TDW_SQL_NUMERIC == S || TDW_SQL_DECIMAL == S) struct CToSqlFunctor<TDW_C_INTERVAL_SECOND, S>
{
    explicit CToSqlFunctor(const CToSqlBuildContext& in_context)
        : sourcePrecision(in_context.GetSourcePrecision()), targetPrecision(in_context.GetTargetPrecision()),
          targetScale(in_context.GetTargetScale())
    {
    }

    void operator()(const void* in_source, long, void* io_target, long& io_length,
                    IConversionListener& in_listener) const
    {
        SQL_INTERVAL_STRUCT value;
        std::memcpy(&value, in_source, sizeof value);
        CIntervalTypesConversion::ConvertCIntervalSecondToSqlExactNumeric(
            value, sourcePrecision, io_target, targetPrecision, targetScale, io_length, in_listener);
    }

    std::int16_t sourcePrecision; // fraction digits the C fraction counts
    std::int16_t targetPrecision; // of the SQL type
    std::int16_t targetScale;     // of the SQL type
};
} // namespace Support
} // namespace Ovrin
