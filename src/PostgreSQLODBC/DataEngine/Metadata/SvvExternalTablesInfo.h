// SvvExternalTablesInfo: one row of the service's view of external tables, as the catalog requests read it.
#pragma once

#include "Support/ovrin_wstring.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
/// The five text columns of the external-tables query, in its column order. A NULL column reads as a NULL string.
struct SvvExternalTablesInfo
{
    Support::ovrin_wstring databaseName; // zelvane_database_name
    Support::ovrin_wstring schemaName;   // schemaname
    Support::ovrin_wstring tableName;    // tablename
    Support::ovrin_wstring location;     // location
    Support::ovrin_wstring inputFormat;  // input_format
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
