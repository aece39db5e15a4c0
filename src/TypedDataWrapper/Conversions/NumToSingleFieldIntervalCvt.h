// NumToSingleFieldIntervalCvt: a SQL number (BIT, an integer, NUMERIC, DECIMAL, REAL, FLOAT, DOUBLE) as the count of a
// single-field SQL interval (YEAR, MONTH, DAY, HOUR, MINUTE, or SECOND with its fraction); NumToIntervalCvt refuses
// every number into a multi-field interval.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/NumberToIntervalConversion.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace NumberToSqlInterval
{
/// The row of the number policy table and the reader of a source value type.
template <typename V> struct SourceOf
{
    static constexpr NumberToIntervalRow ROW = NumberToIntervalRow::INTEGER_SQL;
    typedef IntegerIntervalNumber<V> Number;
};
template <> struct SourceOf<TDWExactNumericType>
{
    static constexpr NumberToIntervalRow ROW = NumberToIntervalRow::EXACT_SQL;
    typedef ExactIntervalNumber Number;
};
template <> struct SourceOf<float>
{
    static constexpr NumberToIntervalRow ROW = NumberToIntervalRow::APPROXIMATE_SQL;
    typedef FloatingIntervalNumber<float> Number;
};
template <> struct SourceOf<double>
{
    static constexpr NumberToIntervalRow ROW = NumberToIntervalRow::APPROXIMATE_SQL;
    typedef FloatingIntervalNumber<double> Number;
};

/// The source's kind (assertion exception): BIT or an integer, an exact or an approximate number.
void CheckSource(const SqlData& in_source, NumberToIntervalRow in_row);

/// The target must be an interval (assertion exception).
void CheckTarget(const SqlData& in_target);
} // namespace NumberToSqlInterval

/// V is the source's value type (unsigned char for BIT), X the single-field target (SECOND included). By the row of
/// V in the number policy table (ConvertNumberToSqlSingleFieldInterval): a magnitude of more digits than the target's
/// leading precision or above 999,999,999 gives 22015 (integers by sign, the others too large), a NaN 22015 invalid;
/// a dropped fraction 01S07; SECOND keeps the fraction digits of its precision. The converted length is the value's
/// size; a missing target buffer raises the assertion exception.
template <typename V, TDWType X>
class NumToSingleFieldIntervalCvt final : public SqlToSqlCvt<NumToSingleFieldIntervalCvt<V, X>>
{
public:
    static constexpr NumberToIntervalRow ROW = NumberToSqlInterval::SourceOf<V>::ROW;
    typedef typename NumberToSqlInterval::SourceOf<V>::Number Number;

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        NumberToSqlInterval::CheckSource(in_source, ROW);
        NumberToSqlInterval::CheckTarget(in_target);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        unsigned char* const targetValue = io_target.GetBuffer();
        OVRIN_ASSERT(targetValue);
        const unsigned char* const sourceValue = in_source.GetBuffer();
        OVRIN_ASSERT(sourceValue);
        long length = 0;
        SingleRowConversionListener listener;
        ConvertNumberToSqlSingleFieldInterval<ROW, X>(Number::FromSource(sourceValue), targetValue, length,
                                                      io_target.GetMetadata()->GetIntervalPrecision(),
                                                      io_target.GetMetadata()->GetPrecision(), listener);
        io_target.SetConvertedLength(length);
        return listener.TakeResult();
    }
};

template <typename V> using NumToSecondIntervalCvt = NumToSingleFieldIntervalCvt<V, TDW_SQL_INTERVAL_SECOND>;
template <typename F, TDWType X> using ApproxNumToSingleFieldIntervalCvt = NumToSingleFieldIntervalCvt<F, X>;

/// A number into a multi-field interval: 22015 invalid for every value, a NULL one included; the target is not
/// touched. The kinds are asserted first.
class NumToIntervalCvt final : public ISqlToSqlConverter
{
public:
    ConversionResult* Convert(SqlData& in_source, SqlData& io_target) override;
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_NUMBER_TO_INTERVAL, S, T>
{
    typedef std::conditional_t<
        IsSingleFieldIntervalSqlType(T),
        NumToSingleFieldIntervalCvt<std::conditional_t<TDW_SQL_BIT == S, unsigned char, SqlToSqlValue<S>>, T>,
        NumToIntervalCvt>
        type;
};
} // namespace Support
} // namespace Ovrin
