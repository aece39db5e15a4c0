// The row fillers of the SQL-to-C table, one per source family; InitializeSqlToCConverterTable calls each once.
#pragma once

#include "TypedDataWrapper/ConverterBuilders.h"

namespace Ovrin
{
namespace Support
{
/// CHAR, VARCHAR, LONGVARCHAR.
void InitializeNarrowCharacterSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// WCHAR, WVARCHAR, WLONGVARCHAR.
void InitializeWideCharacterSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// BINARY, VARBINARY, LONGVARBINARY.
void InitializeBinarySqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// BIT.
void InitializeBitSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// NUMERIC, DECIMAL.
void InitializeExactNumericSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// STINYINT to UBIGINT.
void InitializeIntegerSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// REAL, FLOAT, DOUBLE.
void InitializeApproximateSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// GUID.
void InitializeGuidSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// DATE, TIME, TIMESTAMP.
void InitializeDateTimeSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// The thirteen interval types.
void InitializeIntervalSqlToCRows(SqlToCBuilderFunc (*io_table)[TDW_TYPE_COUNT]);
} // namespace Support
} // namespace Ovrin
