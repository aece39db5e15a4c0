// DateCvt: a SQL DATE as narrow text (DateCvt<char*>), as wide text (DateCvt<wchar_t*>) and as a TIMESTAMP at
// midnight (DateCvt<TDWTimestamp>).
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

namespace Ovrin
{
namespace Support
{
struct TDWTimestamp;

/// The source must be a DATE and the target of T's kind (assertion exception). A date outside the calendar (year 0,
/// 29 February of a common year, ...) is 22008 and leaves the target's bytes and lengths. The text is YYYY-MM-DD,
/// "-" before a negative year: 10 or 11 characters, each one code unit of a wide target.
template <typename T> class DateCvt final : public SqlToSqlCvt<DateCvt<T>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target);
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target);
};

extern template class DateCvt<char*>;
extern template class DateCvt<wchar_t*>;
extern template class DateCvt<TDWTimestamp>;

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_DATE, S, T>
{
    typedef DateCvt<SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
