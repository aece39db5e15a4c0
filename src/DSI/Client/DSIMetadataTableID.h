// DSIMetadataTableID: which catalog result a catalog call asks for.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
/// The ODBC catalog functions reach 0 to 13; 14 to 21 serve the other data-access interfaces.
enum DSIMetadataTableID : std::int32_t
{
    DSI_METADATA_TABLES = 0,               // SQLTables
    DSI_METADATA_CATALOGS_ONLY = 1,        // SQLTables listing the catalogs
    DSI_METADATA_SCHEMA_ONLY = 2,          // SQLTables listing the schemas
    DSI_METADATA_TABLE_TYPE_ONLY = 3,      // SQLTables listing the table types
    DSI_METADATA_TABLE_PRIVILEGES = 4,     // SQLTablePrivileges
    DSI_METADATA_COLUMNS = 5,              // SQLColumns
    DSI_METADATA_COLUMN_PRIVILEGES = 6,    // SQLColumnPrivileges
    DSI_METADATA_FOREIGN_KEYS = 7,         // SQLForeignKeys
    DSI_METADATA_PRIMARY_KEYS = 8,         // SQLPrimaryKeys
    DSI_METADATA_SPECIAL_COLUMNS = 9,      // SQLSpecialColumns
    DSI_METADATA_STATISTICS = 10,          // SQLStatistics
    DSI_METADATA_PROCEDURES = 11,          // SQLProcedures
    DSI_METADATA_PROCEDURE_COLUMNS = 12,   // SQLProcedureColumns
    DSI_METADATA_TYPE_INFO = 13,           // SQLGetTypeInfo
    DSI_METADATA_CATALOG_SCHEMA_ONLY = 14, // catalogs and schemas
    DSI_METADATA_FUNCTIONS = 15,           // functions (JDBC)
    DSI_METADATA_FUNCTION_COLUMNS = 16,    // function columns (JDBC)
    DSI_METADATA_PSEUDO_COLUMNS = 17,      // pseudo-columns (JDBC)
    DSI_METADATA_ATTRIBUTES = 18,          // attributes of user-defined types (JDBC)
    DSI_METADATA_SUPERTABLES = 19,         // supertables (JDBC)
    DSI_METADATA_SUPERTYPES = 20,          // supertypes (JDBC)
    DSI_METADATA_UDTS = 21,                // user-defined types (JDBC)
    DSI_METADATA_TABLE_ID_LAST = DSI_METADATA_UDTS
};
} // namespace DSI
} // namespace Ovrin
