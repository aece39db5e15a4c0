// The driver's bulk converter table (SQL types 39 to 80) and the rows of the families whose values the server
// delivers as text.
#pragma once

#include "DSI/DSISqlToCBulkConverterFactoryForSqlRange.h"

#include <array>

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The table of every connection's factory: the BIT, binary and interval rows shared with the default tables, the
/// driver's character rows and the text-delivered rows below, empty rows for the families without builders yet.
extern const DSI::DSISqlToCBulkConverterFactory::BuilderTable VUD_SQL_TO_C_BULK_BUILDERS;

/// Rows 39 to 44 (CHAR to WLONGVARCHAR): the default rows' cells, but an interval column's into the C interval types.
extern const std::array<DSI::DSISqlToCBulkBuilderRow, 6> VUD_BULK_CHARACTER_ROWS;
/// Rows 49, 50 (NUMERIC, DECIMAL).
extern const std::array<DSI::DSISqlToCBulkBuilderRow, 2> VUD_BULK_EXACT_NUMERIC_ROWS;
/// Rows 51 to 58 (STINYINT to UBIGINT).
extern const std::array<DSI::DSISqlToCBulkBuilderRow, 8> VUD_BULK_INTEGER_ROWS;
/// Rows 59 to 61 (REAL, FLOAT, DOUBLE).
extern const std::array<DSI::DSISqlToCBulkBuilderRow, 3> VUD_BULK_APPROXIMATE_ROWS;
/// Rows 62 to 64 (TYPE_DATE, TYPE_TIME, TYPE_TIMESTAMP).
extern const std::array<DSI::DSISqlToCBulkBuilderRow, 3> VUD_BULK_DATE_TIME_ROWS;
/// Row 78 (GUID).
extern const std::array<DSI::DSISqlToCBulkBuilderRow, 1> VUD_BULK_GUID_ROWS;
} // namespace PostgreSQLODBC
} // namespace Ovrin
