// NumericTypesConversion: the routines of the numeric parameter sources.
#include "TypedDataWrapper/ConversionFunctors/NumericTypesConversion.h"

#include "TypedDataWrapper/ConversionFunctors/NumberToIntervalConversion.h"
#include "TypedDataWrapper/TDWIntervalTypes.h"

namespace Ovrin
{
namespace Support
{
void NumericTypesConversion::ConvertCNumToSqlSingleFieldInterval(TDWExactNumericType in_value,
                                                                 TDWSingleFieldInterval* out_target, long& io_length,
                                                                 std::int32_t in_leadingPrecision,
                                                                 IConversionListener& in_listener)
{
    // The five targets are written alike: DAY stands for each.
    ConvertNumberToSqlSingleFieldInterval<NumberToIntervalRow::EXACT_PARAMETER, TDW_SQL_INTERVAL_DAY>(
        ExactIntervalNumber(in_value), out_target, io_length, in_leadingPrecision, 0, in_listener);
}
} // namespace Support
} // namespace Ovrin
