// The row fillers of the C-to-SQL table, one per source family; InitializeCToSqlConverterTable calls each once.
#pragma once

#include "TypedDataWrapper/ConverterBuilders.h"

namespace Ovrin
{
namespace Support
{
/// C CHAR and C WCHAR.
void InitializeCharacterCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// C BINARY.
void InitializeBinaryCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// C BIT.
void InitializeBitCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// The thirteen C intervals.
void InitializeIntervalCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// C GUID.
void InitializeGuidCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// C NUMERIC.
void InitializeNumericCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// C FLOAT and C DOUBLE.
void InitializeApproximateCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// The eleven C integers, STINYINT to LONG.
void InitializeIntegerCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);

/// C DATE, TIME, TIMESTAMP.
void InitializeDateTimeCToSqlRows(CToSqlBuilderFunc (*io_table)[TDW_TYPE_COUNT]);
} // namespace Support
} // namespace Ovrin
