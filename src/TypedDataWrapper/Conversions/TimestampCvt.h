// TimestampCvt: a SQL TIMESTAMP as narrow or wide text (TimestampCvt<char*>, TimestampCvt<wchar_t*>), as a DATE, as
// a TIME and as a TIMESTAMP of the target's fraction precision.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
struct TDWDate;
struct TDWTime;
struct TDWTimestamp;

/// The source must be a TIMESTAMP of 16 bytes and the target of T's kind (the two text classes take any character
/// target; assertion exception). A value breaking the date or time rules is 22008 and leaves the target. The text
/// is YYYY-MM-DD hh:mm:ss ("-" before a negative year) with the fraction as TIME's text, under the
/// keep-timestamp-zero-fraction option. DATE drops the time of day with 01S07 unless it is midnight; TIME drops the
/// date without a result; TIME and TIMESTAMP cut fraction digits beyond the target's precision with 01S07.
template <typename T> class TimestampCvt final : public SqlToSqlCvt<TimestampCvt<T>>
{
public:
    static constexpr bool IS_TEXT = std::is_same_v<T, char*> || std::is_same_v<T, wchar_t*>;

    TimestampCvt() = default;
    explicit TimestampCvt(const SqlToSqlBuildContext& in_context) requires(IS_TEXT)
        : m_isKeepTimestampZeroFraction(in_context.GetOption(&IConversionFlagsSource::IsKeepTimestampZeroFraction))
    {
    }

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target);
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target);

    bool IsKeepTimestampZeroFraction() const { return m_isKeepTimestampZeroFraction; }

private:
    bool m_isKeepTimestampZeroFraction = false;
};

extern template class TimestampCvt<char*>;
extern template class TimestampCvt<wchar_t*>;
extern template class TimestampCvt<TDWDate>;
extern template class TimestampCvt<TDWTime>;
extern template class TimestampCvt<TDWTimestamp>;

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_TIMESTAMP, S, T>
{
    typedef TimestampCvt<SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
