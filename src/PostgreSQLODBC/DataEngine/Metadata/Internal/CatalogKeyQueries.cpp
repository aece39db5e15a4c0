// The texts of SQLPrimaryKeys, SQLForeignKeys and SQLSpecialColumns: names compared for equality, never patterns.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogQueryParts.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
namespace
{
// Positions of the arguments.
constexpr std::size_t KEYS_SCHEMA = 1;
constexpr std::size_t KEYS_TABLE = 2;
constexpr std::size_t FK_PK_SCHEMA = 1;
constexpr std::size_t FK_PK_TABLE = 2;
constexpr std::size_t FK_FK_SCHEMA = 4;
constexpr std::size_t FK_FK_TABLE = 5;
constexpr std::size_t SPECIAL_SCHEMA = 2;
constexpr std::size_t SPECIAL_TABLE = 3;

// The foreign-key query's joins of the derived table with both tables, their schemas and key columns, and the
// referenced table's primary key.
constexpr const char* FOREIGN_KEY_JOINS =
    "ref INNER JOIN pg_catalog.pg_class c1 ON c1.oid = ref.conrelid) INNER JOIN pg_catalog.pg_namespace n1 ON  "
    "n1.oid = c1.relnamespace) INNER JOIN pg_catalog.pg_attribute a1 ON  a1.attrelid = c1.oid AND a1.attnum = "
    "conkey[i]) INNER JOIN pg_catalog.pg_class c2 ON  c2.oid = ref.confrelid) INNER JOIN pg_catalog.pg_namespace n2 "
    "ON  n2.oid = c2.relnamespace) INNER JOIN pg_catalog.pg_attribute a2 ON  a2.attrelid = c2.oid AND a2.attnum = "
    "confkey[i]) LEFT OUTER JOIN pg_catalog.pg_constraint cn ON cn.conrelid = ref.confrelid AND cn.contype = 'p') ";

// The WHEN clauses that the special-columns size and length items share, between time with time zone and geometry.
constexpr const char* SPECIAL_NUMERIC_SIZES =
    " WHEN 'timestamp' THEN 29 WHEN 'timestamp without time zone' THEN 29 WHEN 'smallint' THEN 5 WHEN 'int2' THEN 5 "
    "WHEN 'integer' THEN 10 WHEN 'int' THEN 10 WHEN 'int4' THEN 10 WHEN 'bigint' THEN 19 WHEN 'int8' THEN 19 WHEN "
    "'decimal' THEN numeric_precision WHEN 'real' THEN 8 WHEN 'float4' THEN 8 WHEN 'double' THEN 17 WHEN 'double "
    "precision' THEN 17 WHEN 'float8' THEN 17 WHEN 'float' THEN 17 WHEN 'numeric' THEN numeric_precision WHEN "
    "'timestamptz' THEN 35 WHEN 'timestamp with time zone' THEN 35 WHEN 'oid' THEN 10 WHEN 'geometry' THEN ";
} // namespace

bool BuildPrimaryKeysQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const CatalogQuerySettings& s = in_request.settings;
    std::string q = "SELECT current_database() AS " + CatalogLabel(s) + ", " + "n.nspname AS " + SchemaLabel(s) + ", " +
                    "tc.relname AS TABLE_NAME, ta.attname AS COLUMN_NAME, ia.attnum AS KEY_SEQ, ic.relname AS "
                    "PK_NAME FROM pg_catalog.pg_attribute ta, pg_catalog.pg_attribute ia, pg_catalog.pg_class tc, "
                    "pg_catalog.pg_index i, pg_catalog.pg_namespace n, pg_catalog.pg_class ic ";
    if (in_request.IsGiven(KEYS_SCHEMA))
    {
        q += "WHERE n.nspname = $1::varchar ";
        if (in_request.IsGiven(KEYS_TABLE))
        {
            q += "AND tc.relname = $2::varchar ";
        }
    }
    else if (in_request.IsGiven(KEYS_TABLE))
    {
        q += "WHERE tc.relname = $1::varchar ";
    }
    q += "AND tc.oid = i.indrelid AND n.oid = tc.relnamespace AND i.indisprimary = 't' AND ia.attrelid = "
         "i.indexrelid AND ta.attrelid = i.indrelid AND ta.attnum = i.indkey[ia.attnum-1] AND (NOT ta.attisdropped) "
         "AND (NOT ia.attisdropped) AND ic.oid = i.indexrelid ORDER BY current_database(), n.nspname, tc.relname, "
         "ia.attnum";
    out_query = std::move(q);
    return true;
}

bool BuildForeignKeysQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const bool odbc3 = in_request.settings.isODBC3;
    const std::string pkCatalog = odbc3 ? "PKTABLE_CAT" : "PKTABLE_QUALIFIER";
    const std::string pkSchema = odbc3 ? "PKTABLE_SCHEM" : "PKTABLE_OWNER";
    const std::string fkCatalog = odbc3 ? "FKTABLE_CAT" : "FKTABLE_QUALIFIER";
    const std::string fkSchema = odbc3 ? "FKTABLE_SCHEM" : "FKTABLE_OWNER";
    const bool pkTable = in_request.IsGiven(FK_PK_TABLE);
    const bool fkTable = in_request.IsGiven(FK_FK_TABLE);
    if (!pkTable && !fkTable)
    {
        return true;
    }
    const bool bothTables = pkTable && fkTable;
    // The filtered side: the referencing table in cases A and C, the referenced one in case B.
    const bool filteredSchema = in_request.IsGiven(fkTable ? FK_FK_SCHEMA : FK_PK_SCHEMA);
    std::string q =
        "SELECT current_database() AS " + pkCatalog + ", " + "n2.nspname AS " + pkSchema + ", " +
        "c2.relname AS PKTABLE_NAME, a2.attname AS PKCOLUMN_NAME, current_database() AS " + fkCatalog + ", " +
        "n1.nspname AS " + fkSchema + ", " +
        "c1.relname AS FKTABLE_NAME, a1.attname AS FKCOLUMN_NAME, i::int2 AS KEY_SEQ, CASE ref.confupdtype WHEN 'c' "
        "THEN 0::int2 WHEN 'n' THEN 2::int2 WHEN 'd' THEN 4::int2 WHEN 'r' THEN 1::int2 ELSE 3::int2 END AS "
        "UPDATE_RULE, CASE ref.confdeltype WHEN 'c' THEN 0::int2 WHEN 'n' THEN 2::int2 WHEN 'd' THEN 4::int2 WHEN 'r' "
        "THEN 1::int2 ELSE 3::int2 END AS DELETE_RULE, ref.conname AS FK_NAME, cn.conname AS PK_NAME, CASE WHEN "
        "ref.condeferrable THEN CASE WHEN ref.condeferred THEN 5::int2 ELSE 6::int2 END ELSE 7::int2 END AS "
        "DEFERRABILITY FROM ((((((((SELECT cn.oid, conrelid, conkey, confrelid, confkey, "
        "GENERATE_SERIES(ARRAY_LOWER(conkey, 1), ARRAY_UPPER(conkey, 1)) AS i, confupdtype, confdeltype, conname, "
        "condeferrable, condeferred FROM pg_catalog.pg_constraint cn, pg_catalog.pg_class c, pg_catalog.pg_namespace "
        "n WHERE contype = 'f' AND ";
    q += fkTable ? "conrelid = c.oid AND n.oid = c.relnamespace " : "confrelid = c.oid AND n.oid = c.relnamespace ";
    // In case A the referenced table's name is $1 and the filtered side's markers follow it.
    MarkerCounter markers;
    if (bothTables)
    {
        markers.Next();
    }
    if (filteredSchema)
    {
        q += "AND n.nspname = " + markers.Next() + "::varchar ";
        q += "AND relname = " + markers.Next() + "::varchar ";
    }
    else
    {
        q += "AND relname = " + markers.Next() + "::varchar ";
        q += "AND n.nspname = current_schema() ";
    }
    if (bothTables)
    {
        q += std::string(") ") + FOREIGN_KEY_JOINS + "WHERE c2.relname = $1::varchar ORDER BY ref.oid, ref.i ";
    }
    else if (pkTable)
    {
        q += std::string(" ) ") + FOREIGN_KEY_JOINS + "ORDER BY " + fkCatalog + ", " + fkSchema +
             ", FKTABLE_NAME, KEY_SEQ";
    }
    else
    {
        q += std::string(" ) ") + FOREIGN_KEY_JOINS + "ORDER BY " + pkCatalog + ", " + pkSchema +
             ", PKTABLE_NAME, KEY_SEQ";
    }
    out_query = std::move(q);
    return true;
}

bool BuildSpecialColumnsQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const CatalogQuerySettings& s = in_request.settings;
    const std::string varcharCode = s.useUnicode ? " -9 " : " 12 ";
    const std::string charCode = s.useUnicode ? " -8 " : " 1 ";
    const std::string longVarcharCode = s.useUnicode ? " -10 " : " -1 ";
    const std::string textCode = s.textAsLongVarchar ? longVarcharCode : varcharCode;
    const std::string charOctets = s.useUnicode ? "character_maximum_length *2" : "character_maximum_length ";
    const std::string boolCode = s.boolsAsChar ? " 12 " : " -7 ";
    const std::string boolSize = s.boolsAsChar ? " 5 " : " 1 ";
    const std::string byteaCode = s.byteaAsLongVarBinary ? " -4 " : " -3 ";
    const std::string maxVarchar = std::to_string(s.maxVarchar);

    std::string q = "SELECT CAST(NULL AS SMALLINT) AS SCOPE, ta.attname AS COLUMN_NAME, ";
    q += "CAST(CASE regexp_replace(data_type, '^_.', 'ARRAY')  WHEN 'nvarchar' THEN " + varcharCode;
    q += " WHEN 'varchar' THEN " + varcharCode + " WHEN 'character varying' THEN " + varcharCode;
    for (const char* name : {"char", "character", "nchar", "bpchar", "\"char\""})
    {
        q += std::string(" WHEN '") + name + "' THEN " + charCode;
    }
    q += " WHEN 'text' THEN " + textCode;
    for (const char* name : {"bit", "bool", "boolean"})
    {
        q += std::string(" WHEN '") + name + "' THEN " + boolCode;
    }
    q += " WHEN 'date' THEN 91";
    for (const char* name : {"time", "time without time zone", "timetz", "time with time zone"})
    {
        q += std::string(" WHEN '") + name + "' THEN 92";
    }
    for (const char* name : {"timestamp", "timestamp without time zone", "timestamptz", "timestamp with time zone"})
    {
        q += std::string(" WHEN '") + name + "' THEN 93";
    }
    q += " WHEN 'smallint' THEN 5 WHEN 'int2' THEN 5 WHEN 'integer' THEN 4 WHEN 'int' THEN 4 WHEN 'int4' THEN 4 "
         "WHEN 'bigint' THEN -5 WHEN 'int8' THEN -5 WHEN 'oid' THEN -5 WHEN 'real' THEN 7 WHEN 'float4' THEN 7 WHEN "
         "'float8' THEN 6 WHEN 'double precision' THEN 6 WHEN 'double' THEN 6 WHEN 'float' THEN 6 WHEN 'decimal' "
         "THEN 3 WHEN 'numeric' THEN 2 WHEN 'bytea' THEN " +
         byteaCode + " WHEN 'name' THEN " + varcharCode +
         " WHEN 'ARRAY' THEN 2003 WHEN 'geometry' THEN -4 WHEN 'geography' THEN -4 WHEN 'super' THEN " +
         longVarcharCode + " WHEN 'varbyte' THEN -4 WHEN 'binary varying' THEN -4 ELSE " + varcharCode +
         " END AS SMALLINT) AS DATA_TYPE, ";
    q += " CASE data_type WHEN 'character varying' THEN 'varchar' WHEN 'varchar' THEN 'varchar' WHEN 'char' THEN "
         "'char' WHEN 'boolean' THEN 'bool' WHEN 'decimal' THEN 'numeric' WHEN 'numeric' THEN 'numeric' WHEN "
         "'double' THEN 'double precision' WHEN 'smallint' THEN 'int2' WHEN 'integer' THEN 'int4' WHEN 'bigint' THEN "
         "'int8' WHEN 'real' THEN 'float4' WHEN 'double precision' THEN 'float8' WHEN 'time without time zone' THEN "
         "'time' WHEN 'time with time zone' THEN 'timetz' WHEN 'timestamp without time zone' THEN 'timestamp' WHEN "
         "'timestamp with time zone' THEN 'timestamptz' WHEN 'binary varying' THEN 'varbyte' ELSE data_type END AS "
         "TYPE_NAME,";
    const std::string sizeAlias = s.isODBC3 ? "COLUMN_SIZE" : "PRECISION";
    const std::string lengthAlias = s.isODBC3 ? "BUFFER_LENGTH" : "LENGTH";
    const std::string scaleAlias = s.isODBC3 ? "DECIMAL_DIGITS" : "SCALE";
    // The clauses after the time types, shared by COLUMN_SIZE and BUFFER_LENGTH.
    const std::string tail = std::string(SPECIAL_NUMERIC_SIZES) + "-4" + " WHEN 'geography' THEN " + "16384000" +
                             " WHEN 'super' THEN " + "4194304" + " WHEN 'varbyte' THEN " + "-4" +
                             " WHEN 'binary varying' THEN " + "-4";
    q += " CASE data_type WHEN 'bit' THEN 1 WHEN 'bool' THEN character_maximum_length  WHEN 'boolean' THEN "
         "character_maximum_length  WHEN 'varchar' THEN character_maximum_length  WHEN 'character varying' THEN "
         "character_maximum_length  WHEN 'char' THEN character_maximum_length  WHEN 'character' THEN "
         "character_maximum_length  WHEN 'nchar' THEN character_maximum_length  WHEN 'bpchar' THEN "
         "character_maximum_length  WHEN 'nvarchar' THEN character_maximum_length  WHEN 'date' THEN 13 WHEN 'time' "
         "THEN 15 WHEN 'time without time zone' THEN 15 WHEN 'timetz' THEN ";
    q += std::string("21") + " WHEN 'time with time zone' THEN " + "21" + tail + " ELSE " + maxVarchar + " END AS " +
         sizeAlias + ", ";
    q += " CASE data_type WHEN 'bit' THEN 1 WHEN 'bool' THEN " + boolSize + " WHEN 'boolean' THEN " + boolSize;
    for (const char* name : {"varchar", "character varying", "char", "character", "nchar", "bpchar", "nvarchar"})
    {
        q += std::string(" WHEN '") + name + "' THEN " + charOctets;
    }
    q += std::string(" WHEN 'date' THEN 13 WHEN 'time' THEN 15 WHEN 'time without time zone' THEN 15 WHEN 'timetz' "
                     "THEN ") +
         "21" + " WHEN 'time with time zone' THEN " + "21" + tail + " ELSE NULL END AS " + lengthAlias + ", ";
    q += std::string(" CAST(CASE data_type  WHEN 'real' THEN 8 WHEN 'float4' THEN 8 WHEN 'float' THEN 17 WHEN 'double "
                     "precision' THEN 17 WHEN 'double' THEN 17 WHEN 'float8' THEN 17 WHEN 'numeric' THEN numeric_scale "
                     "WHEN 'time' THEN 6 WHEN 'time without time zone' THEN 6 WHEN 'timetz' THEN ") +
         "6" + " WHEN 'time with time zone' THEN " + "6" +
         " WHEN 'timestamp' THEN 6 WHEN 'timestamp without time zone' THEN 6 WHEN 'geometry' THEN NULL WHEN "
         "'geography' THEN NULL WHEN 'super' THEN NULL WHEN 'varbyte' THEN NULL WHEN 'binary varying' THEN NULL ELSE "
         "0 END AS SMALLINT) AS " +
         scaleAlias + ", ";
    q += " CAST(0 AS SMALLINT) AS PSEUDO_COLUMN ";
    q += std::string(" FROM pg_catalog.pg_attribute ta, ") + "svv_columns sc" +
         ",  pg_catalog.pg_class tc,  pg_catalog.pg_index i,  pg_catalog.pg_namespace n,  pg_catalog.pg_attribute "
         "ia,  pg_catalog.pg_class ic ";
    q += " WHERE ta.attname = sc.column_name AND tc.relname = sc.table_name AND  tc.oid = i.indrelid AND n.oid = "
         "tc.relnamespace AND i.indisprimary = 't' AND  ia.attrelid = i.indexrelid AND  ta.attrelid = i.indrelid AND "
         "ta.attnum = i.indkey[ia.attnum-1] AND (NOT ta.attisdropped) AND (NOT ia.attisdropped) AND ic.oid = "
         "i.indexrelid AND sc.table_schema = n.nspname ";
    if (in_request.IsGiven(SPECIAL_SCHEMA))
    {
        q += " AND sc.table_schema = $1::varchar";
        if (in_request.IsGiven(SPECIAL_TABLE))
        {
            q += " AND sc.table_name = $2::varchar ";
        }
    }
    else if (in_request.IsGiven(SPECIAL_TABLE))
    {
        q += " AND sc.table_name = $1::varchar ";
    }
    out_query = std::move(q);
    return true;
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
