// CharToTimestampCvt: narrow or wide text read as a TIMESTAMP by the parameter reader with the parameter flag off.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
template <typename S> class CharToTimestampCvt final : public SqlToSqlCvt<CharToTimestampCvt<S>>
{
public:
    static constexpr bool IS_WIDE = std::is_same_v<S, wchar_t*>;

    /// The source must be narrow, resp. wide, text and the target a TIMESTAMP (assertion exception).
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target);

    /// Sets the converted length to the size of the value and returns what the reader posted last (the value
    /// stored as the reader leaves it). Wide text is narrowed first; a character above U+00FF gives 22018. A null
    /// target buffer raises the assertion exception.
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target);
};

extern template class CharToTimestampCvt<char*>;
extern template class CharToTimestampCvt<wchar_t*>;

template <TDWType S, TDWType T>
requires(TDW_SQL_TYPE_TIMESTAMP == T) struct SqlToSqlConverterFor<STS_CHAR_TO_DATETIME, S, T>
{
    typedef CharToTimestampCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
