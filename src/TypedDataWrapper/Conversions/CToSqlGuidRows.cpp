// The C-to-SQL row of the C GUID source.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CGuidToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeGuidCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillCToSqlRows<TDW_C_GUID>(io_table);
}
} // namespace Support
} // namespace Ovrin
