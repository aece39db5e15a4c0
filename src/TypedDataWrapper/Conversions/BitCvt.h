// BitCvt: a SQL BIT as a number of any type (its byte's value), as one binary byte, and as the character "0" or "1"
// in narrow (BitCvt<char*>) or wide (BitCvt<wchar_t*>) text.
#pragma once

#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <cstring>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
namespace BitConversion
{
enum class Target
{
    NUMBER, // an integer, REAL, FLOAT or DOUBLE
    EXACT,
    BINARY,
    TEXT
};

/// The source must be BIT and the target of the kind (assertion exception).
void CheckKinds(const SqlData& in_source, const SqlData& in_target, Target in_kind);

/// The byte, or "0" for a zero byte and "1" otherwise (in_text), in one byte or one code unit of the target's
/// encoding (in_wide); the converted length and the length are that size. A target that grants less receives
/// nothing and gives 22003 INVALID.
ConversionResult* WriteByte(SqlData& in_source, SqlData& io_target, bool in_text, bool in_wide);
} // namespace BitConversion

/// T: an integer, float, double, TDWExactNumericType (the byte's value with scale 0, whatever the target's scale),
/// unsigned char* (binary), char* or wchar_t* (text).
template <typename T> class BitCvt final : public SqlToSqlCvt<BitCvt<T>>
{
public:
    static constexpr bool IS_BYTES = std::is_pointer_v<T>;

    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        using BitConversion::Target;
        BitConversion::CheckKinds(in_source, in_target,
                                  std::is_same_v<T, TDWExactNumericType> ? Target::EXACT
                                  : std::is_same_v<T, unsigned char*>    ? Target::BINARY
                                  : IS_BYTES                             ? Target::TEXT
                                                                         : Target::NUMBER);
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        if constexpr (IS_BYTES)
        {
            return BitConversion::WriteByte(in_source, io_target, !std::is_same_v<T, unsigned char*>,
                                            std::is_same_v<T, wchar_t*>);
        }
        else if constexpr (std::is_same_v<T, TDWExactNumericType>)
        {
            *reinterpret_cast<TDWExactNumericType*>(io_target.GetBuffer()) =
                TDWExactNumericType(*in_source.GetBuffer());
            io_target.SetConvertedLength(sizeof(TDWExactNumericType));
            return nullptr;
        }
        else
        {
            const T value = static_cast<T>(*in_source.GetBuffer());
            std::memcpy(io_target.GetBuffer(), &value, sizeof value);
            io_target.SetConvertedLength(sizeof value);
            return nullptr;
        }
    }
};

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_BIT, S, T>
{
    typedef BitCvt<SqlToSqlValue<T>> type;
};
} // namespace Support
} // namespace Ovrin
