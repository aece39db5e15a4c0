// TimeCvt: a SQL TIME as narrow text (TimeCvt<char*>), as wide text (TimeCvt<wchar_t*>), as a TIME of the target's
// fraction precision (TimeCvt<TDWTime>) and as a TIMESTAMP on today's local date (TimeCvt<TDWTimestamp>).
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
struct TDWTime;
struct TDWTimestamp;

/// The source must be a TIME of 12 bytes and the target of T's kind (assertion exception). A time out of range (hour
/// 24, minute 60, second 62, a fraction of a whole second) is 22008 and leaves the target. The text is hh:mm:ss
/// with "." and the source precision's digits of the fraction when the precision is not 0 and the fraction is not 0
/// or the keep-time-zero-fraction option was set when the converter was built. Fraction digits beyond the precision
/// (the source's for text, the target's for TIME and TIMESTAMP) are cut with 01S07.
template <typename T> class TimeCvt final : public SqlToSqlCvt<TimeCvt<T>>
{
public:
    static constexpr bool IS_TEXT = std::is_same_v<T, char*> || std::is_same_v<T, wchar_t*>;

    TimeCvt() = default;
    explicit TimeCvt(const SqlToSqlBuildContext& in_context) requires(IS_TEXT)
        : m_isKeepTimeZeroFraction(in_context.GetOption(&IConversionFlagsSource::IsKeepTimeZeroFraction))
    {
    }

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target);
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target);

    bool IsKeepTimeZeroFraction() const { return m_isKeepTimeZeroFraction; }

private:
    bool m_isKeepTimeZeroFraction = false;
};

extern template class TimeCvt<char*>;
extern template class TimeCvt<wchar_t*>;
extern template class TimeCvt<TDWTime>;
extern template class TimeCvt<TDWTimestamp>;

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_TIME, S, T>
{
    typedef TimeCvt<SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
