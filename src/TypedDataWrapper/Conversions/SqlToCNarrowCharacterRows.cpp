// The SQL-to-C rows of the narrow character sources (CHAR, VARCHAR, LONGVARCHAR).
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/SqlBinaryToCFunctor.h"
#include "TypedDataWrapper/ConversionFunctors/SqlCharToCFunctor.h"
#include "TypedDataWrapper/Conversions/SqlToCRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeNarrowCharacterSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillSqlToCRows<TDW_SQL_CHAR, TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR>(io_table);
}
} // namespace Support
} // namespace Ovrin
