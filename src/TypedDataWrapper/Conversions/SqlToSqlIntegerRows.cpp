// The SQL-to-SQL rows of the integer sources (STINYINT to UBIGINT).
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

#include "TypedDataWrapper/Conversions/FixedToBinaryCvt.h"
#include "TypedDataWrapper/Conversions/IdentFixedLenCvt.h"
#include "TypedDataWrapper/Conversions/IntCvt.h"
#include "TypedDataWrapper/Conversions/NumToBitCvt.h"
#include "TypedDataWrapper/Conversions/NumToCharCvt.h"
#include "TypedDataWrapper/Conversions/NumToNumCvt.h"
#include "TypedDataWrapper/Conversions/NumToQELExactNumCvt.h"
#include "TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
// Fills the eight integer rows of the caller's table with builder pointers, one pass over the SQL
// target types per source. No converter is created here; the table only receives function
// addresses.
void InitializeIntegerSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    // Each source type indexes its own row, so the order of this list has no effect on the result.
    FillSqlToSqlRows<TDW_SQL_STINYINT, TDW_SQL_UTINYINT, TDW_SQL_SSMALLINT, TDW_SQL_USMALLINT, TDW_SQL_SINTEGER,
                     TDW_SQL_UINTEGER, TDW_SQL_SBIGINT, TDW_SQL_UBIGINT>(io_table);
}
} // namespace Support
} // namespace Ovrin
