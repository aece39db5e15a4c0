// The C-to-SQL rows of the thirteen C interval sources: the character types, the SQL intervals of their family and,
// for the single fields, the exact and integer numbers.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CIntervalToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeIntervalCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillCToSqlRows<TDW_C_INTERVAL_DAY, TDW_C_INTERVAL_DAY_TO_HOUR, TDW_C_INTERVAL_DAY_TO_MINUTE,
                   TDW_C_INTERVAL_DAY_TO_SECOND, TDW_C_INTERVAL_HOUR, TDW_C_INTERVAL_HOUR_TO_MINUTE,
                   TDW_C_INTERVAL_HOUR_TO_SECOND, TDW_C_INTERVAL_MINUTE, TDW_C_INTERVAL_MINUTE_TO_SECOND,
                   TDW_C_INTERVAL_MONTH, TDW_C_INTERVAL_SECOND, TDW_C_INTERVAL_YEAR, TDW_C_INTERVAL_YEAR_TO_MONTH>(
        io_table);
}
} // namespace Support
} // namespace Ovrin
