// The C-to-SQL row of the C BIT source.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CBitToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeBitCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillCToSqlRows<TDW_C_BIT>(io_table);
}
} // namespace Support
} // namespace Ovrin
