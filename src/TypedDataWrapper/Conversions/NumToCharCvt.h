// NumToCharCvt, UNumToCharCvt, NumToWCharCvt, UNumToWCharCvt: a signed or unsigned integer as its decimal text in a
// narrow or wide character value.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/PrimitiveTypesConversion.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/SingleRowConversionListener.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace IntegerText
{
/// The text's characters into the target, whatever its column size: narrow text is written within the 21 bytes it
/// asks for, wide text one code unit per character. The converted length and the length become the text's bytes. A
/// target that grants too little gives 22003 INVALID (narrow: lengths 0, nothing written).
ConversionResult* Write(const char* in_text, std::size_t in_length, SqlData& io_target, bool in_wide);
} // namespace IntegerText

/// "-" for a negative value and the digits of the magnitude (the type's minimum whole: "-9223372036854775808"); no
/// terminator. S is the source's integer type.
template <typename S, bool Wide> class IntegerTextCvt final : public SqlToSqlCvt<IntegerTextCvt<S, Wide>>
{
public:
    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        S value;
        std::memcpy(&value, in_source.GetBuffer(), sizeof value);
        char text[22];
        long length = sizeof text;
        SingleRowConversionListener listener;
        PrimitiveTypesConversion::ConvertIntToChar(value, text, length, listener);
        return IntegerText::Write(text, static_cast<std::size_t>(length), io_target, Wide);
    }
};

template <typename S> using NumToCharCvt = IntegerTextCvt<S, false>;
template <typename S> using UNumToCharCvt = IntegerTextCvt<S, false>;
template <typename S> using NumToWCharCvt = IntegerTextCvt<S, true>;
template <typename S> using UNumToWCharCvt = IntegerTextCvt<S, true>;

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_INTEGER_TO_CHAR, S, T>
{
    typedef IntegerTextCvt<SqlToSqlValue<S>, std::is_same_v<SqlToSqlValue<T>, wchar_t*>> type;
};
} // namespace Support
} // namespace Ovrin
