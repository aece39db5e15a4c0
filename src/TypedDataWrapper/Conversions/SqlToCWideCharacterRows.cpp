// The SQL-to-C rows of the wide character sources (WCHAR, WVARCHAR, WLONGVARCHAR).
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeWideCharacterSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillSqlToCRows<TDW_SQL_WCHAR, TDW_SQL_WVARCHAR, TDW_SQL_WLONGVARCHAR>(io_table);
}
} // namespace Support
} // namespace Ovrin
