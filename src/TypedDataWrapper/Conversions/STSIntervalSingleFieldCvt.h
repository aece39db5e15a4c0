// STSIntervalSingleFieldCvt: a single-field interval value (SECOND apart) as text, an integer or an exact number.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/Conversions/STSIntervalOutCvt.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

namespace Ovrin
{
namespace Support
{
/// YEAR, MONTH, DAY, HOUR and MINUTE share one class (SECONDS false): only the value and the sign are read. Text: the
/// literal (IntervalToOther::WriteLiteral, padded by the option read when built). Integers: the signed value when it
/// fits, else 22003 by sign. NUMERIC and DECIMAL: a target whose precision equals its scale raises the assertion
/// exception; more digits than precision less scale give 22003 by sign; else the value at scale 0, negative by the
/// sign.
/// SECOND (SECONDS true; the source must be a SECOND, assertion exception first) reads the fraction too. Integers: the
/// seconds when they fit (else 22003 by sign), then 01S07 by sign for a non-zero fraction. NUMERIC and DECIMAL:
/// seconds of 10^9 or more 22015 invalid; more second digits than precision less scale 22003 by sign; else the
/// seconds and the fraction brought from the source precision to the target scale (01S07 by sign when non-zero digits
/// go), negative by the sign.
template <typename T, bool SECONDS>
class STSIntervalSingleFieldCvt final : public SqlToSqlCvt<STSIntervalSingleFieldCvt<T, SECONDS>>
{
public:
    static constexpr bool IS_TEXT = std::is_same_v<T, char*> || std::is_same_v<T, wchar_t*>;

    STSIntervalSingleFieldCvt() = default;

    explicit STSIntervalSingleFieldCvt(const SqlToSqlBuildContext& in_context) requires(IS_TEXT)
        : m_pad(in_context.GetOption(&IConversionFlagsSource::IsPaddingIntervalLeadingField))
    {
    }

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        if constexpr (SECONDS)
            OVRIN_ASSERT(TDW_SQL_INTERVAL_SECOND == in_source.GetMetadata()->GetTDWType());
        IntervalToOther::CheckTarget<T>(in_target);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        // Every single-field kind but SECOND has the layout of DAY.
        const IntervalKindTraits& kind = IntervalKindOf(SECONDS ? TDW_SQL_INTERVAL_SECOND : TDW_SQL_INTERVAL_DAY);
        if constexpr (IS_TEXT)
            return IntervalToOther::WriteLiteral(kind, in_source, io_target, std::is_same_v<T, wchar_t*>, m_pad);
        else if constexpr (std::is_integral_v<T>)
            return IntervalToOther::WriteInteger(kind, in_source, io_target, sizeof(T), std::is_signed_v<T>);
        else
            return IntervalToOther::WriteExact(kind, in_source, io_target);
    }

private:
    bool m_pad = false; // the leading field padded with zeros to the leading precision
};
} // namespace Support
} // namespace Ovrin
