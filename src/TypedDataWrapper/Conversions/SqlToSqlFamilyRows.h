// The row fillers of the SQL-to-SQL table, one per source family; InitializeSqlToSqlConverterTable calls each once.
#pragma once

#include "TypedDataWrapper/ConverterBuilders.h"

namespace Ovrin
{
namespace Support
{
/// CHAR, VARCHAR, LONGVARCHAR, WCHAR, WVARCHAR, WLONGVARCHAR.
void InitializeCharacterSqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);

/// BINARY, VARBINARY, LONGVARBINARY.
void InitializeBinarySqlToSqlRows(SqlToSqlBuilderFunc (&io_table)[TDW_TYPE_COUNT][TDW_TYPE_COUNT]);
} // namespace Support
} // namespace Ovrin
