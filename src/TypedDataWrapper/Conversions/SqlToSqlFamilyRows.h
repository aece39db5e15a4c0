// The row fillers of the SQL-to-SQL table, one per source family; InitializeSqlToSqlConverterTable calls each once.
#pragma once

#include "TypedDataWrapper/ConverterBuilders.h"

namespace Ovrin
{
namespace Support
{
/// CHAR, VARCHAR, LONGVARCHAR, WCHAR, WVARCHAR, WLONGVARCHAR.
void InitializeCharacterSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// BIT.
void InitializeBitSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// BINARY, VARBINARY, LONGVARBINARY.
void InitializeBinarySqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// NUMERIC, DECIMAL.
void InitializeExactNumericSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// STINYINT to UBIGINT.
void InitializeIntegerSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// REAL, FLOAT, DOUBLE.
void InitializeApproximateSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// DATE, TIME, TIMESTAMP.
void InitializeDateTimeSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// The thirteen interval types.
void InitializeIntervalSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// GUID.
void InitializeGuidSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);
} // namespace Support
} // namespace Ovrin
