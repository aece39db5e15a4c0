// QELExactNumToQELExactNumCvt: exact values fitted to an exact target's scale and precision.
#include "TypedDataWrapper/Conversions/QELExactNumToQELExactNumCvt.h"

#include "Support/Assertions.h"
#include "Support/AutoPtr.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/TDWExactNumericType.h"

#include <sqlext.h>

namespace Ovrin
{
namespace Support
{
namespace ExactFitting
{
ConversionResult* Fit(TDWExactNumericType& io_value, std::int16_t in_scale, int in_precision, const bool* in_positive)
{
    AutoPtr<ConversionResult> truncation;
    if (io_value.GetScale() != in_scale)
    {
        bool failed = false;
        const bool cut = io_value.SetScale(in_scale, failed);
        if (failed)
            return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(io_value.IsPositive() ? CONV_OVERFLOW_TOO_LARGE
                                                                                            : CONV_OVERFLOW_TOO_SMALL);
        if (cut)
            truncation.Reset(ConversionResult::FRACTIONAL_TRUNCATION_CONV_RESULT(
                io_value.IsPositive() ? CONV_FRACTIONAL_ROUNDED_DOWN : CONV_FRACTIONAL_ROUNDED_UP));
    }
    if (in_precision >= 0 && io_value.GetPrecision() > in_precision)
    {
        const bool positive = in_positive ? *in_positive : io_value.IsPositive();
        return ConversionResult::NUMERIC_OUT_OF_RANGE_CONV_RESULT(positive ? CONV_OVERFLOW_TOO_LARGE
                                                                           : CONV_OVERFLOW_TOO_SMALL);
    }
    return truncation.Detach();
}
} // namespace ExactFitting

void QELExactNumToQELExactNumCvt::CheckKinds(const SqlData& in_source, const SqlData& in_target)
{
    OVRIN_ASSERT(in_source.GetMetadata()->IsExactNumericType());
    OVRIN_ASSERT(in_target.GetMetadata()->IsExactNumericType());
}

ConversionResult* QELExactNumToQELExactNumCvt::ConvertValue(SqlData& in_source, SqlData& io_target)
{
    OVRIN_ASSERT(in_source.GetBuffer());
    OVRIN_ASSERT(io_target.GetBuffer());
    io_target.SetConvertedLength(sizeof(TDWExactNumericType));
    return ConvertNumeric(reinterpret_cast<const TDWExactNumericType*>(in_source.GetBuffer()), 0,
                          reinterpret_cast<TDWExactNumericType*>(io_target.GetBuffer()), io_target.GetMetadata());
}

ConversionResult* QELExactNumToQELExactNumCvt::ConvertNumeric(const TDWExactNumericType* in_sourceData, short,
                                                              TDWExactNumericType* io_targetData,
                                                              const SqlTypeMetadata* in_targetMeta)
{
    OVRIN_ASSERT(in_sourceData);
    OVRIN_ASSERT(io_targetData);
    OVRIN_ASSERT(in_targetMeta);
    OVRIN_ASSERT(in_targetMeta->IsExactNumericType());
    *io_targetData = *in_sourceData;
    const bool positive = in_sourceData->IsPositive();
    const bool decimal = SQL_DECIMAL == in_targetMeta->GetSqlType();
    return ExactFitting::Fit(*io_targetData, in_targetMeta->GetScale(), decimal ? -1 : in_targetMeta->GetPrecision(),
                             &positive);
}
} // namespace Support
} // namespace Ovrin
