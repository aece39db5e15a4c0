// The three table fillers of the converter factory: each converter family stores the builders of its cells.
#include "TypedDataWrapper/ConverterBuilders.h"

#include "TypedDataWrapper/Conversions/SqlToCFamilyRows.h"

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

void InitializeSqlToSqlConverterTable(IConversionFlagsSource*, SqlToSqlBuilderFunc (&)[TDW_TYPE_COUNT][TDW_TYPE_COUNT])
{
    // The SQL-to-SQL family stores its builders here once its converters exist.
}

void InitializeCToSqlConverterTable(IConversionFlagsSource*, CToSqlBuilderFunc (*)[TDW_TYPE_COUNT])
{
    // The C-to-SQL families store their builders here once their converters exist.
}
} // namespace Support
} // namespace Ovrin
