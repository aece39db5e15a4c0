// CharToBitCvt: narrow (CharToBitCvt<char*>) or wide (CharToBitCvt<wchar_t*>) text read as a SQL BIT, and the reader
// StringToBit.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <cstddef>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// The blanks around the text are ignored. Empty or blank text and the words "INFINITY", "NaN" and "-INFINITY" are
/// 22003 INVALID; unreadable text is 22018; a number below 0 is 22003 TOO_SMALL and one of 2 or more TOO_LARGE,
/// nothing stored; 0 and 1 are stored; strictly between 0 and 1 stores 0 with 01S07 ROUNDED_UP, between 1 and 2
/// stores 1 with 01S07 ROUNDED_DOWN. Returns null or a result that the caller owns; a null text raises the assertion
/// exception unless it is empty.
ConversionResult* StringToBit(const char* in_strValue, unsigned long in_length, unsigned char& out_bit);

/// The source must be narrow, resp. wide, text and the target BIT (assertion exception). The converted length is 1,
/// set before the text is read.
template <typename S> class CharToBitCvt final : public SqlToSqlCvt<CharToBitCvt<S>>
{
public:
    static constexpr bool IS_WIDE = std::is_same_v<S, wchar_t*>;

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        SqlToSqlSupport::CheckTextSource(in_source, IS_WIDE);
        OVRIN_ASSERT(TDW_SQL_BIT == in_target.GetMetadata()->GetTDWType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        io_target.SetConvertedLength(1);
        return SqlToSqlSupport::ReadSourceText(in_source, IS_WIDE,
                                               [&](const char* in_text, std::size_t in_length)
                                               { return StringToBit(in_text, in_length, *io_target.GetBuffer()); });
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_CHAR_TO_BIT, S, T>
{
    typedef CharToBitCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
