// STSIntervalSecondCvt: a SECOND interval value as text, an integer or an exact number.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/IntervalFieldText.h"
#include "TypedDataWrapper/Conversions/STSIntervalOutCvt.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

namespace Ovrin
{
namespace Support
{
/// The source must be a SECOND (assertion exception first). Text: the literal (IntervalToOther::WriteLiteral).
/// Integers: the seconds when they fit (else 22003 by sign), then 01S07 by sign for a non-zero fraction. NUMERIC and
/// DECIMAL: seconds of 10^9 or more 22015 invalid; more second digits than precision less scale 22003 by sign;
/// else the seconds and the fraction brought from the source precision to the target scale (01S07 by sign when
/// non-zero digits go), negative by the sign.
template <typename T> class STSIntervalSecondCvt final : public SqlToSqlCvt<STSIntervalSecondCvt<T>>
{
public:
    static constexpr bool IS_TEXT = std::is_same_v<T, char*> || std::is_same_v<T, wchar_t*>;

    STSIntervalSecondCvt() = default;

    explicit STSIntervalSecondCvt(const SqlToSqlBuildContext& in_context) requires(IS_TEXT)
        : m_pad(in_context.GetOption(&IConversionFlagsSource::IsPaddingIntervalLeadingField))
    {
    }

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        OVRIN_ASSERT(TDW_SQL_INTERVAL_SECOND == in_source.GetMetadata()->GetTDWType());
        IntervalToOther::CheckTarget<T>(in_target);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        const IntervalKindTraits& kind = IntervalKindOf(TDW_SQL_INTERVAL_SECOND);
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
