// STSIntervalMultiFieldCvt: a multi-field interval value (YEAR TO MONTH and the day-time kinds with two or more
// fields) as text; into a number it is refused with 07006, whatever the value.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/Conversions/STSIntervalOutCvt.h"
#include "TypedDataWrapper/Conversions/STSIntervalSingleFieldCvt.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

namespace Ovrin
{
namespace Support
{
/// Text: the frame of the SQL-to-SQL converters and the literal (IntervalToOther::WriteLiteral). Integers, NUMERIC
/// and DECIMAL: the target's kind is asserted, its converted length set to the size of T, and 07006 returned; the
/// source is not looked at (a NULL source included) and the target's NULL flag and value stay as they were.
template <TDWType S, typename T> class STSIntervalMultiFieldCvt final : public ISqlToSqlConverter
{
public:
    static constexpr bool IS_TEXT = std::is_same_v<T, char*> || std::is_same_v<T, wchar_t*>;

    STSIntervalMultiFieldCvt() = default;

    explicit STSIntervalMultiFieldCvt(const SqlToSqlBuildContext& in_context) requires(IS_TEXT)
        : m_pad(in_context.GetOption(&IConversionFlagsSource::IsPaddingIntervalLeadingField))
    {
    }

    ConversionResult* Convert(SqlData& in_source, SqlData& io_target) override
    {
        IntervalToOther::CheckTarget<T>(io_target);
        if constexpr (!IS_TEXT)
        {
            io_target.SetConvertedLength(sizeof(T));
            return ConversionResult::INVALID_MULTI_FIELD_INTERVAL_CONVERSION();
        }
        else
        {
            if (in_source.IsNull())
            {
                io_target.SetNull(true);
                return nullptr;
            }
            io_target.SetNull(false);
            return IntervalToOther::WriteLiteral(IntervalKindOf(S), in_source, io_target, std::is_same_v<T, wchar_t*>,
                                                 m_pad);
        }
    }

private:
    bool m_pad = false; // the leading field padded with zeros to the leading precision
};

template <typename T> using STSIntervalYearMonthCvt = STSIntervalMultiFieldCvt<TDW_SQL_INTERVAL_YEAR_TO_MONTH, T>;
template <typename T> using STSIntervalDayHourCvt = STSIntervalMultiFieldCvt<TDW_SQL_INTERVAL_DAY_TO_HOUR, T>;
template <typename T> using STSIntervalDayMinuteCvt = STSIntervalMultiFieldCvt<TDW_SQL_INTERVAL_DAY_TO_MINUTE, T>;
template <typename T> using STSIntervalDaySecondCvt = STSIntervalMultiFieldCvt<TDW_SQL_INTERVAL_DAY_TO_SECOND, T>;
template <typename T> using STSIntervalHourMinuteCvt = STSIntervalMultiFieldCvt<TDW_SQL_INTERVAL_HOUR_TO_MINUTE, T>;
template <typename T> using STSIntervalHourSecondCvt = STSIntervalMultiFieldCvt<TDW_SQL_INTERVAL_HOUR_TO_SECOND, T>;
template <typename T> using STSIntervalMinuteSecondCvt = STSIntervalMultiFieldCvt<TDW_SQL_INTERVAL_MINUTE_TO_SECOND, T>;

/// The class of a cell from an interval to text or a number: by the source's kind.
template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_INTERVAL_TO_OTHER, S, T>
{
    typedef std::conditional_t<0 == IntervalKindOf(S).followingFields,
                               STSIntervalSingleFieldCvt<SqlToSqlValue<T>, TDW_SQL_INTERVAL_SECOND == S>,
                               STSIntervalMultiFieldCvt<S, SqlToSqlValue<T>>>
        type;
};
} // namespace Support
} // namespace Ovrin
