// VarLenToBinCvt: hexadecimal text in a narrow (VarLenToBinCvt<char*>) or wide (VarLenToBinCvt<wchar_t*>) character
// value read as a binary value, and the reader ConvertToBinary that both use.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <cstdint>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// Pairs of hexadecimal digits (either case; no prefix, sign or blank) into the binary target, in order. The
/// converted length and the length are half the character count. A target that grants fewer bytes receives the
/// pairs that fit, with 01004, and the rest of the text is not read. A character that is not a digit stops the
/// reading with 22018 (the bytes before it stay), and so does an odd last digit. A null text raises the assertion
/// exception unless it is empty. Returns null or a result that the caller owns.
ConversionResult* ConvertToBinary(const char* in_sourcePtr, std::uint32_t in_count, SqlData& io_target);

namespace TextToBinary
{
/// The source must be narrow, resp. wide, text and the target binary (assertion exception).
void CheckKinds(const SqlData& in_source, const SqlData& in_target, bool in_wide);

/// ConvertToBinary on the source's text; wide text is narrowed to one byte per code unit first, and a character
/// above U+00FF gives 22018 with nothing written.
ConversionResult* Convert(SqlData& in_source, SqlData& io_target, bool in_wide);
} // namespace TextToBinary

template <typename S> class VarLenToBinCvt final : public SqlToSqlCvt<VarLenToBinCvt<S>>
{
public:
    static constexpr bool IS_WIDE = std::is_same_v<S, wchar_t*>;

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        TextToBinary::CheckKinds(in_source, in_target, IS_WIDE);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        return TextToBinary::Convert(in_source, io_target, IS_WIDE);
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_CHAR_TO_BINARY, S, T>
{
    typedef VarLenToBinCvt<SqlToSqlValue<S>> type;
};
} // namespace Support
} // namespace Ovrin
