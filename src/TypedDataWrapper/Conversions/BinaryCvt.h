// BinaryCvt: a binary value as hexadecimal text in a narrow (BinaryCvt<char*>) or wide (BinaryCvt<wchar_t*>)
// character value.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace BinaryToText
{
/// The source must be binary and the target narrow, resp. wide, text (assertion exception).
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide);

/// Each byte as two upper-case digits, high nibble first, no separator; one code unit each in a wide target. The
/// converted length is the whole text's bytes. A target that grants less keeps the whole bytes' digits that fit
/// (an even count of characters) and gives 01004.
ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide);
} // namespace BinaryToText

template <typename T> class BinaryCvt final : public SqlToSqlCvt<BinaryCvt<T>>
{
public:
    static constexpr bool IS_WIDE = std::is_same_v<T, wchar_t*>;

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        BinaryToText::CheckKinds(in_source, in_target, IS_WIDE);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return BinaryToText::Convert(in_source, io_target, IS_WIDE);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_BINARY_TO_CHAR, S, T>
{
    typedef BinaryCvt<SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
