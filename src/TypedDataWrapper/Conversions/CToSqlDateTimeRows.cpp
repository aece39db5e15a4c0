// The C-to-SQL rows of the C DATE, TIME and TIMESTAMP sources.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CDateTimeToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeDateTimeCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillCToSqlRows<TDW_C_TYPE_DATE, TDW_C_TYPE_TIME, TDW_C_TYPE_TIMESTAMP>(io_table);
}
} // namespace Support
} // namespace Ovrin
