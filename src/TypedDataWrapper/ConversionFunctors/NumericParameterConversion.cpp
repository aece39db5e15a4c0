// NumericTypesConversion: the routines of the numeric parameter sources.
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"

#include "TypedDataWrapper/ConversionFunctors/FunctorResults.h"
#include "TypedDataWrapper/ConversionFunctors/NumberToIntervalConversion.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

#include <sqltypes.h>

#include <cstring>

namespace Ovrin
{
namespace Support
{
// Wraps the value as an ExactIntervalNumber and leaves both the conversion and its results to the
// shared template. The fraction precision is fixed at 0 here, whereas
// ConvertCNumToSqlSecondInterval hands on the caller's.
void NumericTypesConversion::ConvertCNumToSqlSingleFieldInterval(TDWExactNumericType in_value,
                                                                 TDWSingleFieldInterval* out_target, long& io_length,
                                                                 std::int32_t in_leadingPrecision,
                                                                 IConversionListener& in_listener)
{
    // The five targets are written alike: DAY stands for each.
    ConvertNumberToSqlSingleFieldInterval<NumberToIntervalRow::EXACT_PARAMETER, TDW_SQL_INTERVAL_DAY>(
        ExactIntervalNumber(in_value), out_target, io_length, in_leadingPrecision, 0, in_listener);
}

// Rebuilds the number from the C struct with in_cScale, brings it to the target scale, then checks
// its precision. The listener is told last, after the target has been written.
void NumericTypesConversion::ConvertCExactNumericToSqlExactNumeric(const tagSQL_NUMERIC_STRUCT* in_source,
                                                                   std::int16_t in_cPrecision, std::int16_t in_cScale,
                                                                   TDWExactNumericType* out_target, long& io_length,
                                                                   std::int16_t in_targetScale,
                                                                   std::int16_t in_targetPrecision,
                                                                   IConversionListener& in_listener)
{
    io_length = sizeof(TDWExactNumericType);
    TDWExactNumericType value(*in_source, in_cScale);
    bool outOfRange = false;
    // Equal scales skip the rescale. Otherwise either signal of SetScale, its return value or the
    // failed flag, marks the value as out of range and makes the precision check below
    // unnecessary.
    if (value.GetScale() != in_targetScale)
    {
        bool failed = false;
        outOfRange = value.SetScale(in_targetScale, failed) || failed;
    }
    // Measured after the rescale, so the digits are those at the target scale: with a C precision
    // of 10 and a target precision of 5, a value of precision 6 is out of range.
    if (!outOfRange && in_targetPrecision < in_cPrecision)
        outOfRange = value.GetPrecision() > in_targetPrecision;
    // Copies the object's bytes even when outOfRange is set, so a caller must go by the posted
    // result and not by an unchanged target. This needs a type that owns no memory: a block freed
    // with the local value would leave the target pointing at it.
    std::memcpy(static_cast<void*>(out_target), static_cast<const void*>(&value), sizeof value);
    if (outOfRange)
        FunctorResults::PostNumericOutOfRange(!value.IsPositive(), in_listener);
}

void NumericTypesConversion::ConvertCNumToSqlSecondInterval(const tagSQL_NUMERIC_STRUCT* in_source, std::int16_t,
                                                            std::int16_t in_cScale, TDWSecondInterval* out_target,
                                                            long& io_length, std::int32_t in_leadingPrecision,
                                                            std::int16_t in_fractionPrecision,
                                                            IConversionListener& in_listener)
{
    const TDWExactNumericType value(*in_source, in_cScale);
    ConvertNumberToSqlSingleFieldInterval<NumberToIntervalRow::EXACT_PARAMETER, TDW_SQL_INTERVAL_SECOND>(
        ExactIntervalNumber(value), out_target, io_length, in_leadingPrecision, in_fractionPrecision, in_listener);
}
} // namespace Support
} // namespace Ovrin
