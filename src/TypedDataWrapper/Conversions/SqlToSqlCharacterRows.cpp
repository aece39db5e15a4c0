// The SQL-to-SQL rows of the character sources (CHAR, VARCHAR, LONGVARCHAR, WCHAR, WVARCHAR, WLONGVARCHAR).
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

#include "TypedDataWrapper/Conversions/CharToApproxNumCvt.h"
#include "TypedDataWrapper/Conversions/CharToBitCvt.h"
#include "TypedDataWrapper/Conversions/CharToCharCvt.h"
#include "TypedDataWrapper/Conversions/CharToDateCvt.h"
#include "TypedDataWrapper/Conversions/CharToExactNumCvt.h"
#include "TypedDataWrapper/Conversions/CharToGuidCvt.h"
#include "TypedDataWrapper/Conversions/CharToIntervalCvt.h"
#include "TypedDataWrapper/Conversions/CharToNumCvt.h"
#include "TypedDataWrapper/Conversions/CharToTimeCvt.h"
#include "TypedDataWrapper/Conversions/CharToTimestampCvt.h"
#include "TypedDataWrapper/Conversions/SqlToSqlRowFiller.h"
#include "TypedDataWrapper/Conversions/VarLenToBinCvt.h"

namespace Ovrin
{
namespace Support
{
// Passes all six text source rows, narrow and wide, to the shared row filler, with the included
// headers covering the readers and re-encoders those rows use.
void InitializeCharacterSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    // Each row has the same 40 targets: 6 text, 1 BIT, 3 binary, 2 exact, 8 integer, 3
    // approximate, 3 date-time, 13 interval and 1 GUID. Narrow sources instantiate on char*, wide
    // ones on wchar_t*.
    FillSqlToSqlRows<TDW_SQL_CHAR, TDW_SQL_VARCHAR, TDW_SQL_LONGVARCHAR, TDW_SQL_WCHAR, TDW_SQL_WVARCHAR,
                     TDW_SQL_WLONGVARCHAR>(io_table);
}
} // namespace Support
} // namespace Ovrin
