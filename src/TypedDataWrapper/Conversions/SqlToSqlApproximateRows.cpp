// The SQL-to-SQL rows of the approximate sources (REAL, FLOAT, DOUBLE).
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

#include "TypedDataWrapper/Conversions/ApproxNumToBitCvt.h"
#include "TypedDataWrapper/Conversions/ApproxNumToCharCvt.h"
#include "TypedDataWrapper/Conversions/ApproxNumToNumCvt.h"
#include "TypedDataWrapper/Conversions/DoubleToSingleCvt.h"
#include "TypedDataWrapper/Conversions/FixedToBinaryCvt.h"
#include "TypedDataWrapper/Conversions/IdentFixedLenCvt.h"
#include "TypedDataWrapper/Conversions/NumToNumCvt.h"
#include "TypedDataWrapper/Conversions/NumToQELExactNumCvt.h"
#include "TypedDataWrapper/Conversions/NumToSingleFieldIntervalCvt.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"

namespace Ovrin
{
namespace Support
{
// Passes the three floating-point source rows to the shared row filler, with the converter headers
// included above covering the families the matrix names there.
void InitializeApproximateSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    // In the matrix REAL to FLOAT or DOUBLE widens and the reverse narrows, while FLOAT to DOUBLE
    // is a plain copy because both hold a double.
    FillSqlToSqlRows<TDW_SQL_REAL, TDW_SQL_FLOAT, TDW_SQL_DOUBLE>(io_table);
}
} // namespace Support
} // namespace Ovrin
