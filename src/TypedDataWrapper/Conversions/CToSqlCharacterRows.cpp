// The C-to-SQL rows of the C CHAR and C WCHAR sources.
#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"

#include "TypedDataWrapper/ConversionFunctors/CCharToSqlFunctor.h"
#include "TypedDataWrapper/Conversions/CToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
void InitializeCharacterCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    FillCToSqlRows<TDW_C_CHAR, TDW_C_WCHAR>(io_table);
}
} // namespace Support
} // namespace Ovrin
