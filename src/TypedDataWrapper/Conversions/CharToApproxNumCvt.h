// CharToApproxNumCvt and WCharToApproxNumCvt: narrow or wide text read as a REAL (float) or a FLOAT or DOUBLE
// (double), and the reader StringToApproxNum.
#pragma once

#include "Support/Assertions.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"

#include <cstddef>
#include <type_traits>

namespace Ovrin
{
namespace Support
{
/// The blanks around the text are ignored. Empty, blank or unreadable text is 22018. The words "INFINITY", "NaN" and
/// "-INFINITY" (as for the integers) store the infinities and a quiet NaN. A value below the smallest normal value of
/// T in magnitude stores +0.0. A value beyond T's range is 22003, TOO_SMALL when the text starts with '-', else
/// TOO_LARGE, nothing stored: for a double an infinite reading, for a float a magnitude of 3.4028234663852886e38
/// (the largest float itself) or more, or a NaN. The value is stored at out_value when it is not null. Returns null
/// or a result that the caller owns; a null text raises the assertion exception unless it is empty.
template <typename T>
ConversionResult* StringToApproxNum(const char* in_strValue, unsigned long in_length, T* out_value);

extern template ConversionResult* StringToApproxNum<float>(const char*, unsigned long, float*);
extern template ConversionResult* StringToApproxNum<double>(const char*, unsigned long, double*);

/// The source must be narrow, resp. wide, text and the target approximate (assertion exception). The converted
/// length is the size of T, set before the text is read.
template <typename T, bool Wide> class TextToApproxCvt final : public SqlToSqlCvt<TextToApproxCvt<T, Wide>>
{
public:
    static void CheckKinds(const SqlData& in_source, const SqlData& in_target)
    {
        SqlToSqlSupport::CheckTextSource(in_source, Wide);
        OVRIN_ASSERT(in_target.GetMetadata()->IsApproximateNumericType());
    }

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        io_target.SetConvertedLength(sizeof(T));
        return SqlToSqlSupport::ReadSourceText(
            in_source, Wide,
            [&](const char* in_text, std::size_t in_length)
            { return StringToApproxNum<T>(in_text, in_length, reinterpret_cast<T*>(io_target.GetBuffer())); });
    }
};

template <typename T> using CharToApproxNumCvt = TextToApproxCvt<T, false>;
template <typename T> using WCharToApproxNumCvt = TextToApproxCvt<T, true>;

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_CHAR_TO_APPROX, S, T>
{
    typedef TextToApproxCvt<SqlToSqlValue<T>, std::is_same_v<SqlToSqlValue<S>, wchar_t*>> type;
};
} // namespace Support
} // namespace Ovrin
