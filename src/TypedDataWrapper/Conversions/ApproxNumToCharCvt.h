// ApproxNumToCharCvt and ApproxNumToWCharCvt: a REAL (float) or FLOAT or DOUBLE (double) as its short decimal text in
// a narrow or wide character value, from a SQL value or from an application buffer.
#pragma once

#include "TypedDataWrapper/ConversionFunctors/ApproxNumTypesConversion.h"
#include "TypedDataWrapper/Conversions/SqlToSqlConverter.h"
#include "TypedDataWrapper/ICToSqlConverter.h"

#include <cstring>

namespace Ovrin
{
namespace Support
{
class SqlCData;

namespace ApproximateTextFitting
{
/// Writes the text into the target: its converted length is the text's bytes (for a wide target cut to the units
/// kept); the target is asked for the text's bytes, and one more character for a terminator with in_terminate. When
/// the characters before the point (the whole text of a special word or of a text in exponent form) do not fit:
/// 22003 INVALID, nothing written. When the rest does not: the characters that fit (no terminator) with 01S07,
/// ROUNDED_UP for a negative value, else ROUNDED_DOWN. Otherwise the whole text, and the terminator when asked.
ConversionResult* Fit(const ApproximateText& in_text, bool in_negative, SqlData& io_target, bool in_wide,
                      bool in_terminate);

/// The C-side conversion: a NULL application value gives a NULL target; otherwise the value at the buffer's address
/// and offset, as Fit with a terminator.
template <typename S> ConversionResult* ConvertFromC(SqlCData& in_source, SqlData& io_target, bool in_wide);

extern template ConversionResult* ConvertFromC<float>(SqlCData&, SqlData&, bool);
extern template ConversionResult* ConvertFromC<double>(SqlCData&, SqlData&, bool);
} // namespace ApproximateTextFitting

/// 7 significant digits for a float and 15 for a double, fixed notation for magnitudes from 10^-p to 2147483647 and
/// the C library's %g form otherwise, exponents of three digits (1e+010); "NaN", "INFINITY", "-INFINITY"; negative
/// zero as "0". The text is written whatever the target's column size. Also an ICToSqlConverter, for application
/// FLOAT and DOUBLE buffers, which no table hands out.
template <typename S, bool Wide>
class ApproximateTextCvt final : public SqlToSqlCvt<ApproximateTextCvt<S, Wide>>, public ICToSqlConverter
{
public:
    using SqlToSqlCvt<ApproximateTextCvt<S, Wide>>::Convert;

    ConversionResult* ConvertValue(SqlData& in_source, SqlData& io_target)
    {
        S value;
        std::memcpy(&value, in_source.GetBuffer(), sizeof value);
        return ApproximateTextFitting::Fit(ApproxNumTypesConversion::FormatText(value), value < 0, io_target, Wide,
                                           false);
    }

    ConversionResult* Convert(SqlCData& in_source, SqlData& io_target) override
    {
        return ApproximateTextFitting::ConvertFromC<S>(in_source, io_target, Wide);
    }
};

template <typename S> using ApproxNumToCharCvt = ApproximateTextCvt<S, false>;
template <typename S> using ApproxNumToWCharCvt = ApproximateTextCvt<S, true>;

template <TDWType S, TDWType T> struct SqlToSqlConverterFor<STS_APPROX_TO_CHAR, S, T>
{
    typedef ApproximateTextCvt<SqlToSqlValue<S>, std::is_same_v<SqlToSqlValue<T>, wchar_t*>> type;
};
} // namespace Support
} // namespace Ovrin
