// The SQL-to-C row of the GUID source.
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/SqlGuidToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeGuidSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillSqlToCRows<TDW_SQL_GUID>(io_table);
}
} // namespace Support
} // namespace Ovrin
