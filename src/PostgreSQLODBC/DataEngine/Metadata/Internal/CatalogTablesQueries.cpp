// The texts of SQLTables in its four forms, SQLTablePrivileges and SQLStatistics.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogQueryParts.h"

#include <algorithm>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
namespace
{
// Composes SQL text for the table, catalog, schema, table-type and privilege listings of the
// catalog functions. Labels follow the ODBC version, and settings choose the system view and the
// schemas and type names that appear. Filter values are never pasted into the text: each condition
// gets a $n marker, so values have to be bound in the order the conditions are appended. A builder
// assigns the output only together with returning true. The indexes here address the request's
// filters, and the privileges builder uses the schema and table ones too.
constexpr std::size_t TABLES_CATALOG = 0;
constexpr std::size_t TABLES_SCHEMA = 1;
constexpr std::size_t TABLES_TABLE = 2;
constexpr std::size_t TABLES_TYPES = 3;

// The sub-select of the tables query without datashare, after the catalog column.
std::string TablesSubSelect(const CatalogRequest& in_request, const std::string& in_schemaLabel)
{
    // With table types on, system schemas are listed and their tables called SYSTEM TABLE. With
    // them off, four system schemas are left out and materialized views count as VIEW. Each text
    // ends in ") S ", which closes the parenthesis BuildTablesQuery opens and lets its outer
    // conditions use the output labels.
    const bool typesOn = in_request.settings.enableTableTypes;
    if (!in_request.isExternalSchema)
    {
        std::string s = "CAST(nspname AS VARCHAR(127)) AS " + Quoted(in_schemaLabel) + ", ";
        s +=
            typesOn
                ? R"(CAST(relname AS VARCHAR(127)) AS "TABLE_NAME", CAST( CASE WHEN nspname ~'^pg_temp' THEN 'LOCAL TEMPORARY' WHEN relkind = 'r' THEN CASE WHEN nspname IN ('pg_catalog', 'information_schema', 'pg_toast') THEN 'SYSTEM TABLE' ELSE 'TABLE' END WHEN relkind = 'v' THEN 'VIEW' WHEN relkind = 'm' THEN 'MATVIEW' END AS VARCHAR(127)) AS "TABLE_TYPE", CAST('' AS VARCHAR(250)) AS "REMARKS" FROM pg_catalog.pg_class c, pg_catalog.pg_namespace n WHERE relkind IN('r', 'v', 'm') AND n.oid = relnamespace) S )"
                : R"(CAST(relname AS VARCHAR(127)) AS "TABLE_NAME", CAST( CASE relkind WHEN 'r' THEN 'TABLE' WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'VIEW' END AS VARCHAR(127)) AS "TABLE_TYPE", CAST('' AS VARCHAR(250)) AS "REMARKS" FROM pg_catalog.pg_class c, pg_catalog.pg_namespace n WHERE relkind IN('r', 'v', 'm') AND nspname NOT IN ('pg_catalog', 'information_schema', 'pg_toast', 'pg_temp_1') AND n.oid = relnamespace) S )";
        return s;
    }
    // An absent schema or "%" asks for all schemas, so local and external tables come together
    // from svv_tables. Any other pattern, an empty string included, reads svv_external_tables
    // alone.
    if (!in_request.IsGiven(TABLES_SCHEMA) || in_request.IsExactly(TABLES_SCHEMA, "%"))
    {
        std::string s = "CAST(table_schema AS VARCHAR(127)) AS " + Quoted(in_schemaLabel) + ", ";
        s +=
            typesOn
                ? R"(CAST(table_name AS VARCHAR(127)) AS "TABLE_NAME", CAST( CASE WHEN table_schema ~'^pg_temp' THEN 'LOCAL TEMPORARY' WHEN table_type = 'BASE TABLE' THEN CASE WHEN table_schema IN ('pg_catalog', 'information_schema', 'pg_toast') THEN 'SYSTEM TABLE' ELSE 'TABLE' END WHEN table_type = 'VIEW' THEN 'VIEW' WHEN table_type = 'EXTERNAL TABLE' THEN 'EXTERNAL TABLE' END AS VARCHAR(127)) AS "TABLE_TYPE", CAST(remarks AS VARCHAR(4096)) AS REMARKS FROM svv_tables) S )"
                : R"(CAST(table_name AS VARCHAR(127)) AS "TABLE_NAME", CAST( CASE table_type WHEN 'BASE TABLE' THEN 'TABLE' WHEN 'VIEW' THEN 'VIEW' WHEN 'EXTERNAL TABLE' THEN 'TABLE' END AS VARCHAR(127)) AS "TABLE_TYPE", REMARKS FROM svv_tables WHERE table_schema NOT IN ('pg_catalog', 'information_schema', 'pg_toast', 'pg_temp_1') ) S )";
        return s;
    }
    // This view holds a single kind of table, so the type is a constant: with table types on the
    // text reads CAST('EXTERNAL TABLE' AS VARCHAR(127)), otherwise CAST('TABLE' AS VARCHAR(127)).
    return "CAST(schemaname AS VARCHAR(127)) AS " + Quoted(in_schemaLabel) + ", " +
           R"(CAST(tablename AS VARCHAR(127)) AS "TABLE_NAME", CAST(')" + (typesOn ? "EXTERNAL TABLE" : "TABLE") +
           R"(' AS VARCHAR(127)) AS "TABLE_TYPE", NULL AS REMARKS FROM svv_external_tables) S )";
}
} // namespace

// Conditions are appended in the order catalog, schema, table, types, and the marker counter
// advances only for those present. With a schema and the types "TABLE,VIEW" but no table name, the
// schema takes $1 and the two types take $2 and $3.
bool BuildTablesQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const std::string catalogLabel = CatalogLabel(in_request.settings);
    const std::string schemaLabel = SchemaLabel(in_request.settings);
    MarkerCounter markers;
    std::string q;
    // Holds the word that joins the next condition: "WHERE " until one has been written, "AND "
    // from then on. Each condition but the last has to switch it.
    const char* start = "WHERE ";
    if (in_request.settings.IsDatashare())
    {
        q = "SELECT CAST(DATABASE_NAME AS VARCHAR(127)) AS " + Quoted(catalogLabel) + ", SCHEMA_NAME AS " +
            Quoted(schemaLabel) +
            R"(, TABLE_NAME AS "TABLE_NAME", CASE WHEN SCHEMA_NAME = 'information_schema' AND TABLE_TYPE = 'TABLE' THEN 'SYSTEM TABLE' WHEN SCHEMA_NAME = 'information_schema' AND TABLE_TYPE = 'VIEW' THEN 'SYSTEM_VIEW' ELSE TABLE_TYPE END AS "TABLE_TYPE", remarks AS REMARKS FROM PG_CATALOG.SVV_ALL_TABLES )";
        // Only the datashare form filters by catalog. The other form reports just the current
        // database, ignores a given catalog and uses no marker for it, so there $1 belongs to the
        // first of the later filters.
        if (in_request.IsGiven(TABLES_CATALOG))
        {
            q += "WHERE " + Quoted(catalogLabel) + " like " + markers.Next() + "::varchar ";
            start = "AND ";
        }
    }
    else
    {
        q = "SELECT * FROM (select CAST(current_database() AS VARCHAR(127)) AS " + Quoted(catalogLabel) + ", ";
        q += TablesSubSelect(in_request, schemaLabel);
    }
    if (in_request.IsGiven(TABLES_SCHEMA))
    {
        q += start + Quoted(schemaLabel) + " like " + markers.Next() + "::varchar ";
        start = "AND ";
    }
    if (in_request.IsGiven(TABLES_TABLE))
    {
        q += std::string(start) + R"("TABLE_NAME" like )" + markers.Next() + "::varchar ";
        start = "AND ";
    }
    // "%" means every type, so it adds no condition, just like an absent argument.
    if (in_request.IsGiven(TABLES_TYPES) && !in_request.IsExactly(TABLES_TYPES, "%"))
    {
        const std::string types = in_request.Utf8(TABLES_TYPES);
        // One marker per comma-separated item: "TABLE,VIEW" has one comma and gives two markers,
        // and an empty string still gives one. Every comma counts, even inside quotes, so the
        // bound values must be split the same way.
        const std::size_t items = static_cast<std::size_t>(std::count(types.begin(), types.end(), ',')) + 1;
        q += std::string(start) + R"("TABLE_TYPE" IN ()";
        for (std::size_t i = 0; i < items; ++i)
        {
            q += (0 == i ? "" : ", ") + markers.Next() + "::varchar ";
        }
        q += ") ";
    }
    // The sort keys follow the order ODBC lays down for SQLTables: type, catalog, schema, name.
    q += R"(ORDER BY "TABLE_TYPE", )" + Quoted(catalogLabel) + ", " + Quoted(schemaLabel) + R"(, "TABLE_NAME")";
    out_query = std::move(q);
    return true;
}

// Reads no filter and writes no marker. The columns other than the catalog are NULL or empty
// constants, which keeps the five-column shape of the full table list.
bool BuildCatalogOnlyQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const std::string catalogLabel = Quoted(CatalogLabel(in_request.settings));
    const std::string rest =
        ", CAST(NULL AS VARCHAR(127)) AS " + Quoted(SchemaLabel(in_request.settings)) +
        R"(, CAST(NULL AS VARCHAR(127)) AS "TABLE_NAME", CAST(NULL AS VARCHAR(127)) AS "TABLE_TYPE", CAST('' AS VARCHAR(250)) AS "REMARKS")";
    if (in_request.settings.IsDatashare())
    {
        out_query = "select CAST(database_name AS VARCHAR(127)) AS " + catalogLabel + rest +
                    " FROM PG_CATALOG.SVV_ZELVANE_DATABASES";
    }
    else
    {
        // Without a FROM clause this yields exactly one row, the connected database.
        out_query = "select CAST(current_database() AS VARCHAR(127)) AS " + catalogLabel + rest;
    }
    out_query += " ORDER BY " + catalogLabel;
    return true;
}

bool BuildSchemaOnlyQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const bool datashare = in_request.settings.IsDatashare();
    // The name serves both the select list and the exclusion below, so it must be a column of the
    // view chosen for the same datashare setting.
    const char* column = datashare ? "schema_name" : "nspname";
    std::string q = "select CAST(NULL AS VARCHAR(127)) AS " + Quoted(CatalogLabel(in_request.settings));
    q +=
        std::string(", CAST(") + column + " AS VARCHAR(127)) AS " + Quoted(SchemaLabel(in_request.settings)) +
        R"(, CAST(NULL AS VARCHAR(127)) AS "TABLE_NAME", CAST(NULL AS VARCHAR(127)) AS "TABLE_TYPE", CAST('' AS VARCHAR(250)) AS "REMARKS" FROM )";
    q += datashare ? "PG_CATALOG.SVV_ALL_SCHEMAS " : "pg_catalog.pg_namespace n ";
    // The same four schemas are left out by the table list without datashare when table types are
    // off.
    if (!in_request.settings.enableTableTypes)
    {
        q += std::string("WHERE ") + column + " NOT IN('pg_catalog', 'information_schema', 'pg_toast', 'pg_temp_1') ";
    }
    // Position 2 is the schema column, whichever label the ODBC version gives it.
    q += "ORDER BY 2";
    out_query = std::move(q);
    return true;
}

// The first branch of the UNION fixes the column's name and width, so the later branches can be
// bare literals. With table types off only TABLE and VIEW remain.
bool BuildTableTypesOnlyQuery(const CatalogRequest& in_request, std::string& out_query)
{
    std::string q =
        "select CAST(NULL AS VARCHAR(127)) AS " + Quoted(CatalogLabel(in_request.settings)) +
        ", CAST(NULL AS VARCHAR(127)) AS " + Quoted(SchemaLabel(in_request.settings)) +
        R"(, CAST(NULL AS VARCHAR(127)) AS "TABLE_NAME", "TABLE_TYPE", CAST('' AS VARCHAR(250)) AS "REMARKS" FROM (SELECT CAST('TABLE' AS VARCHAR(127)) AS "TABLE_TYPE" UNION SELECT 'VIEW')";
    if (in_request.settings.enableTableTypes)
    {
        // The external-tables setting counts only while table types are on.
        if (in_request.settings.externalTablesEnabled)
        {
            q += " UNION SELECT 'EXTERNAL TABLE'";
        }
        q += " UNION SELECT 'LOCAL TEMPORARY' UNION SELECT 'SYSTEM TABLE'";
    }
    q += R"() a ORDER BY "TABLE_TYPE")";
    out_query = std::move(q);
    return true;
}

bool BuildTablePrivilegesQuery(const CatalogRequest& in_request, std::string& out_query)
{
    std::string q = "SELECT table_catalog AS " + CatalogLabel(in_request.settings) + ", " + "table_schema AS " +
                    SchemaLabel(in_request.settings) + ", " +
                    "table_name AS TABLE_NAME, grantor AS GRANTOR, grantee AS GRANTEE, privilege_type AS PRIVILEGE, "
                    "is_grantable AS IS_GRANTABLE FROM INFORMATION_SCHEMA.TABLE_PRIVILEGES ";
    const bool schema = in_request.IsGiven(TABLES_SCHEMA);
    if (schema)
    {
        q += "WHERE table_schema LIKE $1::varchar ";
    }
    if (in_request.IsGiven(TABLES_TABLE))
    {
        // The table pattern is $2 after a schema pattern and $1 on its own. Only these two
        // arguments are read, so a given catalog takes no marker.
        q += schema ? "AND table_name LIKE $2::varchar " : "WHERE table_name LIKE $1::varchar ";
    }
    q += "ORDER BY privilege_type, table_catalog, table_schema, table_name";
    out_query = std::move(q);
    return true;
}

// Leaves the output text untouched for every request.
bool BuildStatisticsQuery(const CatalogRequest&, std::string&)
{
    return false;
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
