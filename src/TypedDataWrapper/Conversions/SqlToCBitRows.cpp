// The SQL-to-C row of the BIT source.
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBitToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeBitSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillSqlToCRows<TDW_SQL_BIT>(io_table);
}
} // namespace Support
} // namespace Ovrin
