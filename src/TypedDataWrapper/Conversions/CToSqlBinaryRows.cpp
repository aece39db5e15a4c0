// The C-to-SQL row of the C BINARY source.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CBinaryToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeBinaryCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillCToSqlRows<TDW_C_BINARY>(io_table);
}
} // namespace Support
} // namespace Ovrin
