// The three table fillers of the converter factory: each converter family stores the builders of its cells.
#include "TypedDataWrapper/ConverterBuilders.h"

#include "TypedDataWrapper/Conversions/CToSqlFamilyRows.h"
#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"
#include "TypedDataWrapper/Conversions/SqlToSqlFamilyRows.h"

namespace Ovrin
{
namespace Support
{
void InitializeSqlToCConverterTable(IConversionFlagsSource*, SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    // Each source family fills its rows; a cell stays empty until its family's converter exists, so that the
    // factory reports the pair as not supported.
    InitializeNarrowCharacterSqlToCRows(io_table);
    InitializeWideCharacterSqlToCRows(io_table);
    InitializeBitSqlToCRows(io_table);
    InitializeBinarySqlToCRows(io_table);
    InitializeExactNumericSqlToCRows(io_table);
    InitializeIntegerSqlToCRows(io_table);
    InitializeApproximateSqlToCRows(io_table);
    InitializeGuidSqlToCRows(io_table);
    InitializeDateTimeSqlToCRows(io_table);
    InitializeIntervalSqlToCRows(io_table);
}

void InitializeSqlToSqlConverterTable(IConversionFlagsSource*,
                                      SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    // Each source family fills the cells of its rows whose converter families exist (SqlToSqlFamilies.def); the
    // others stay empty, so that the factory reports those pairs as not supported.
    InitializeCharacterSqlToSqlRows(io_table);
    InitializeBitSqlToSqlRows(io_table);
    InitializeBinarySqlToSqlRows(io_table);
    InitializeExactNumericSqlToSqlRows(io_table);
    InitializeIntegerSqlToSqlRows(io_table);
    InitializeApproximateSqlToSqlRows(io_table);
    InitializeDateTimeSqlToSqlRows(io_table);
    InitializeIntervalSqlToSqlRows(io_table);
    InitializeGuidSqlToSqlRows(io_table);
}

void InitializeCToSqlConverterTable(IConversionFlagsSource*, CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT])
{
    // Each source family fills its rows whole: every cell of the matrix.
    InitializeCharacterCToSqlRows(io_table);
    InitializeBitCToSqlRows(io_table);
    InitializeNumericCToSqlRows(io_table);
    InitializeIntegerCToSqlRows(io_table);
    InitializeApproximateCToSqlRows(io_table);
    InitializeBinaryCToSqlRows(io_table);
    InitializeGuidCToSqlRows(io_table);
    InitializeDateTimeCToSqlRows(io_table);
    InitializeIntervalCToSqlRows(io_table);
}
} // namespace Support
} // namespace Ovrin
