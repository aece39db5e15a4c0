// QELExactNumToCharCvt and QELExactNumToWCharCvt: a NUMERIC or DECIMAL as its plain decimal text in a narrow or wide
// character value.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// An optional "-", the integral digits (none below one, or "0" with the keep-leading-zero option), and "." with
/// exactly the scale's digits; a zero is "0" when its scale is not positive or with the truncate-zero option, else
/// "." and the scale's zeros. The text is written whatever the target's column size: the target is asked for the
/// value's precision and 3 characters (in code units when wide) and keeps the text's length. The options are read
/// when the converter is built, keep-leading-zero first. The converted length is left as it was. The source must be
/// exact and the target narrow, resp. wide, text (assertion exception).
template <bool Wide> class ExactTextCvt final : public SqlToSqlCvt<ExactTextCvt<Wide>>
{
public:
    ExactTextCvt() = default;
    explicit ExactTextCvt(const SqlToSqlBuildContext& in_context);

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target);
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target);

    bool ShouldKeepLeadingZero() const { return m_keepLeadingZero; }
    bool ShouldTruncateZero() const { return m_truncateZero; }

private:
    bool m_keepLeadingZero = false;
    bool m_truncateZero = false;
};

extern template class ExactTextCvt<false>;
extern template class ExactTextCvt<true>;

typedef ExactTextCvt<false> QELExactNumToCharCvt;
typedef ExactTextCvt<true> QELExactNumToWCharCvt;

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_EXACT_TO_CHAR, S, T>
{
    typedef ExactTextCvt<std::is_same_v<SqlToSqlValue<T>, wchar_t*>> type;
};
} // namespace Support
} // namespace Ovrin
