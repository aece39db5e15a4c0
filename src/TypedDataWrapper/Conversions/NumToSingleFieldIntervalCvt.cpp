// NumToSingleFieldIntervalCvt: the kinds of numbers into intervals, and numbers refused by the multi-field intervals.
#include "TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"

#include "Support/Assertions.h"

#include <sqlext.h>

namespace Ovrin
{
namespace Support
{
namespace NumberToSqlInterval
{
// The row is fixed at compile time from the source's value type; this confirms that the run-time
// description agrees with it.
void CheckSource(const SqlData& in_source, NumberToIntervalRow in_row)
{
    const SqlTypeMetadata& source = *in_source.GetMetadata();
    switch (in_row)
    {
    case NumberToIntervalRow::INTEGER_SQL:
        // BIT belongs here because its value type, unsigned char, uses the general SourceOf
        // template and so the integer row.
        OVRIN_ASSERT(source.IsIntegerType() || source.GetTDWType() == TDW_C_BIT || source.GetTDWType() == TDW_SQL_BIT);
        break;
    case NumberToIntervalRow::APPROXIMATE_SQL:
        OVRIN_ASSERT(source.IsApproximateNumericType());
        break;
    default:
        break;
    }
}

void CheckTarget(const SqlData& in_target)
{
    OVRIN_ASSERT(in_target.GetMetadata()->IsIntervalType());
}
} // namespace NumberToSqlInterval

// Overrides Convert itself and reads neither the value nor its validity, so 5 and NULL get the
// same refusal.
ConversionResult* NumToIntervalCvt::Convert(SqlData& in_source, SqlData& io_target)
{
    const SqlTypeMetadata& source = *in_source.GetMetadata();
    // Asserted first, so a source that is no number raises the exception instead of returning the
    // overflow result.
    OVRIN_ASSERT(source.IsIntegerType() || source.IsApproximateNumericType() || source.IsExactNumericType() ||
                 source.GetSqlType() == SQL_BIT);
    OVRIN_ASSERT(io_target.GetMetadata()->IsIntervalType());
    return ConversionResult::INTERVAL_FIELD_OVERFLOW_CONV_RESULT(CONV_OVERFLOW_UNKNOWN);
}
} // namespace Support
} // namespace Ovrin
