// STSIntervalToIntervalCvt: a SQL interval value re-expressed as a SQL interval of another (or the same) kind of its
// family, one class template per source kind over the target type (STSIntervalDayToIntervalCvt<T>, ...).
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

namespace Ovrin
{
namespace Support
{
namespace IntervalToInterval
{
/// The source and the target must have the types given (assertion exception naming the expected type).
void CheckKinds(const SqlData& in_source, const SqlData& in_target, TDWType in_sourceType, TDWType in_targetType);

/// The fields map unit by unit (IntervalFieldEngine, SQL value policy: later fields copied as they are, a carried
/// sum formed in 64 bits); the target is written whole and its converted length set. A non-zero part the target
/// cannot hold gives 22015 invalid (the value kept without it). With seconds on both sides the fraction is rescaled
/// from the source's precision to the target's: cut with 01S07 by sign when non-zero digits go, or multiplied. A
/// leading field of more digits than the target's leading precision replaces any earlier result with 22015 by sign;
/// otherwise a fraction still of more digits than the target's precision gives 01S07 by sign. The source is not
/// validated. Null buffers raise the assertion exception.
ConversionResult* Convert(SqlData& in_source, SqlData& io_target, TDWType in_sourceType, TDWType in_targetType);
} // namespace IntervalToInterval

template <TDWType S, TDWType T>
class STSIntervalToIntervalCvt final : public SqlToSqlCvt<STSIntervalToIntervalCvt<S, T>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        IntervalToInterval::CheckKinds(in_source, in_target, S, T);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return IntervalToInterval::Convert(in_source, io_target, S, T);
    }
};

template <TDWType T> using STSIntervalDayToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_DAY, T>;
template <TDWType T> using STSIntervalDayHourToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_DAY_TO_HOUR, T>;
template <TDWType T>
using STSIntervalDayMinuteToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_DAY_TO_MINUTE, T>;
template <TDWType T>
using STSIntervalDaySecondToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_DAY_TO_SECOND, T>;
template <TDWType T> using STSIntervalHourToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_HOUR, T>;
template <TDWType T>
using STSIntervalHourMinuteToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_HOUR_TO_MINUTE, T>;
template <TDWType T>
using STSIntervalHourSecondToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_HOUR_TO_SECOND, T>;
template <TDWType T> using STSIntervalMinuteToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_MINUTE, T>;
template <TDWType T>
using STSIntervalMinuteSecondToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_MINUTE_TO_SECOND, T>;
template <TDWType T> using STSIntervalSecondToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_SECOND, T>;
template <TDWType T> using STSIntervalMonthToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_MONTH, T>;
template <TDWType T> using STSIntervalYearToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_YEAR, T>;
template <TDWType T>
using STSIntervalYearMonthToIntervalCvt = STSIntervalToIntervalCvt<TDW_SQL_INTERVAL_YEAR_TO_MONTH, T>;

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_INTERVAL_TO_INTERVAL, S, T>
{
    typedef STSIntervalToIntervalCvt<S, T> type;
};
} // namespace Support
} // namespace Ovrin
