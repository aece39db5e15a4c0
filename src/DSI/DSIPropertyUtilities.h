// DSIPropertyUtilities: set and test groups of related connection properties (catalogs, schemas, procedures,
// read-only access, transactions).
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IConnection;

/// The transaction capabilities of SQLGetInfo's SQL_TXN_CAPABLE (the SQL_TC numbering).
enum DSITransactionCapability : std::uint16_t
{
    DSI_TC_NONE = 0,
    DSI_TC_DML = 1,
    DSI_TC_ALL = 2,
    DSI_TC_DDL_COMMIT = 3,
    DSI_TC_DDL_IGNORE = 4
};

/// The setters store through the connection's SetProperty, the tests read through GetProperty (a missing property
/// passes on its "DSIConnPropNotFound"). A null connection raises the assertion exception.
class DSIPropertyUtilities
{
public:
    /// DSI_CONN_CATALOG_NAME "Y" / "N", DSI_CONN_CATALOG_TERM "catalog" / "", DSI_CONN_CATALOG_USAGE 31 / 0.
    static void SetCatalogSupport(IConnection* in_connection, bool in_hasCatalogSupport);

    /// DSI_CONN_ACCESS_MODE 0 in both cases, DSI_CONN_DATA_SOURCE_READ_ONLY "Y" / "N".
    static void SetReadOnly(IConnection* in_connection, bool in_isReadOnly);

    /// DSI_CONN_SCHEMA_TERM "schema" / "", DSI_CONN_SCHEMA_USAGE 31 / 0, DSI_CONN_MAX_SCHEMA_NAME_LEN 256 / 0.
    static void SetSchemaSupport(IConnection* in_connection, bool in_hasSchemaSupport);

    /// DSI_CONN_PROCEDURE_TERM "procedure" / "", DSI_CONN_PROCEDURES "Y" / "N".
    static void SetStoredProcedureSupport(IConnection* in_connection, bool in_hasProcedureSupport);

    /// DSI_CONN_TXN_CAPABLE; a level outside DSITransactionCapability raises the assertion exception.
    static void SetTransactionSupport(IConnection* in_connection, std::uint32_t in_txnLevel);

    /// False when DSI_CONN_CATALOG_NAME is exactly "N" or DSI_CONN_CATALOG_TERM is empty; otherwise whether
    /// DSI_CONN_CATALOG_USAGE is not 0.
    static bool HasCatalogSupport(IConnection* in_connection);

    /// DSI_CONN_SCHEMA_TERM is not empty and DSI_CONN_SCHEMA_USAGE is not 0.
    static bool HasSchemaSupport(IConnection* in_connection);
};
} // namespace DSI
} // namespace Ovrin
