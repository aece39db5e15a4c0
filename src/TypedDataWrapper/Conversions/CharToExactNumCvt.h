// CharToExactNumCvt: narrow (CharToExactNumCvt<char*>) or wide (CharToExactNumCvt<wchar_t*>) text read as a NUMERIC or
// DECIMAL of the target's scale and precision.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace TextToExact
{
/// The source must be narrow, resp. wide, text and the target exact (assertion exception).
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide);

/// The blanks around the text are ignored. Empty, blank or unreadable text is 22018 and the words "INFINITY", "NaN"
/// and "-INFINITY" are 22003 TOO_LARGE, INVALID and TOO_SMALL, the target's value left as it was; otherwise the
/// value is fitted to the target as an exact source is (QELExactNumToQELExactNumCvt::ConvertNumeric). The converted
/// length is the size of the exact value, set before the text is read.
ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide);
} // namespace TextToExact

template <typename S> class CharToExactNumCvt final : public SqlToSqlCvt<CharToExactNumCvt<S>>
{
public:
    static constexpr bool IS_WIDE = std::is_same_v<S, wchar_t*>;

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        TextToExact::CheckKinds(in_source, in_target, IS_WIDE);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return TextToExact::Convert(in_source, io_target, IS_WIDE);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_CHAR_TO_EXACT, S, T>
{
    typedef CharToExactNumCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
