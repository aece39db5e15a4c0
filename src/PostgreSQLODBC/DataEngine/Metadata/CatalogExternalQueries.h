// CatalogExternalQueries: the two statements that tell whether a catalog request touches the service's external
// schemas, and what the answer makes of the request.
#pragma once

#include "PostgreSQLODBC/DataEngine/Metadata/CatalogStatementPlan.h"
#include "PostgreSQLODBC/DataEngine/Metadata/SvvExternalTablesInfo.h"

#include <string>
#include <vector>

namespace Ovrin
{
namespace Support
{
class Variant;
}

namespace PostgreSQLODBC
{
/// What the external-schema check found; the catalog query builders receive it.
struct ExternalFindings
{
    bool isExternalSchema = false;            // the request is treated as touching external schemas
    bool isLocalExternalTable = false;        // the first external table's location begins with "local:"
    bool isNativeFormatExternalTable = false; // its input format is "ZelvaneFormat" in any letter case
};

class CatalogExternalQueries
{
public:
    /// Whether a schema pattern names an external schema; its one marker takes the schema argument.
    static constexpr const char* SCHEMA_QUERY = "SELECT 1 FROM svv_external_schemas WHERE schemaname LIKE $1::varchar";
    static constexpr const char* SCHEMA_STATEMENT = "PGODBCStmt-ExternalSchema";

    /// The external-tables query over the catalog, schema and table arguments (filters 0 to 2; NULL ones add no
    /// condition, a NULL catalog means the current database): its text, and in out_plan its statement name
    /// ("PGODBCStmt-ExternalTables" and the names of the given arguments) and parameters in marker order.
    static std::string ExternalTables(const std::vector<Support::Variant>& in_filters, CatalogStatementPlan& out_plan);

    /// The findings for a schema that counts as external, from the external tables found (only the first is read).
    static ExternalFindings FromExternalTables(const std::vector<SvvExternalTablesInfo>& in_tables);
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
