// The text of SQLProcedures over the service's procedure view.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogQueryParts.h"

#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogProcedureTypes.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
namespace
{
// Positions handed to IsGiven. Both builders test 1 and 2, only the column builder tests 3, and
// neither tests 0, so that argument never adds a condition.
constexpr std::size_t PROCEDURES_SCHEMA = 1;
constexpr std::size_t PROCEDURES_NAME = 2;
constexpr std::size_t PROCEDURE_COLUMNS_COLUMN = 3;

// The pieces of the argument branch's inner select, around the names of the size, length, digits, radix and position
// columns. The argument positions come from one set-returning call whose upper bound depends on the argument list,
// not from a set-returning call inside CASE, which PostgreSQL refuses (0A000) where the service accepts it.
constexpr const char* ARGUMENT_PIECE_1 =
    "proname AS PROCEDURE_NAME, CASE WHEN (proallargtypes is NULL) THEN proargnames[pos+1] ELSE proargnames[pos] END "
    "AS COLUMN_NAME, CASE WHEN proargmodes is NULL THEN proargtypes[pos] ELSE CAST(proargmodes[pos] AS INT) END AS "
    "COLUMN_TYPE, CASE WHEN proallargtypes is NULL THEN pg_catalog.format_type(proargtypes[pos], NULL) ELSE "
    "pg_catalog.format_type(proallargtypes[pos], NULL) END AS DATA_TYPE, CASE WHEN proallargtypes is NULL THEN "
    "pg_catalog.format_type(proargtypes[pos], NULL) ELSE pg_catalog.format_type(proallargtypes[pos], NULL) END AS "
    "TYPE_NAME, CASE WHEN proallargtypes is NULL THEN pg_catalog.format_type(proargtypes[pos], NULL) ELSE "
    "pg_catalog.format_type(proallargtypes[pos], NULL) END AS ";
// Follows the size name, so it opens with a comma. PROBIN_BYTES picks one number per argument from
// the comma-separated list in probin: with proallargtypes set, pos counts from 1 and is the
// subscript itself; without it pos counts from 0, hence pos+1. COLUMN_BYTES is that number less 4,
// so 24 gives 20.
constexpr const char* ARGUMENT_PIECE_2 =
    ", CASE WHEN (proallargtypes IS NOT NULL) AND prokind='p' AND proallargtypes[pos] IN (1042,1700,1043) THEN "
    "(string_to_array(textin(byteaout(substring(probin FROM 1 FOR length(probin)-3))), ',')) [pos]::integer WHEN "
    "(proallargtypes IS NULL) AND prokind='p' AND proargtypes[pos] IN (1042,1700,1043) THEN "
    "(string_to_array(textin(byteaout(substring(probin FROM 1 FOR length(probin)-3))), ',')) [pos+1]::integer END AS "
    "PROBIN_BYTES, CASE WHEN (PROBIN_BYTES IS NOT NULL) AND (proallargtypes[pos] IN (1042,1043) or proargtypes[pos] in "
    "(1042,1043)) THEN PROBIN_BYTES-4 END AS COLUMN_BYTES, CASE WHEN proallargtypes is NULL THEN "
    "pg_catalog.format_type(proargtypes[pos], NULL) ELSE pg_catalog.format_type(proallargtypes[pos], NULL) END AS ";
// Used twice, ahead of the digits name and of the radix name. It yields the type's name, not a
// number; the CASE in the select around it turns that text into the column's value.
constexpr const char* ARGUMENT_PIECE_3 =
    "CASE WHEN proallargtypes is NULL THEN pg_catalog.format_type(proargtypes[pos], NULL) ELSE "
    "pg_catalog.format_type(proallargtypes[pos], NULL) END AS ";
// The position computed at the end serves only the IS NOT NULL test; the ordinal that is reported
// comes from PROARGINDEX in the next piece.
constexpr const char* ARGUMENT_PIECE_4 =
    "CAST(2 AS SMALLINT) AS NULLABLE, CAST('' AS VARCHAR(256)) AS REMARKS, CAST(NULL AS SMALLINT) AS COLUMN_DEF, CASE "
    "WHEN proallargtypes is NULL THEN pg_catalog.format_type(proargtypes[pos], NULL) ELSE "
    "pg_catalog.format_type(proallargtypes[pos], NULL) END AS SQL_DATA_TYPE, CASE WHEN proallargtypes is NULL THEN "
    "pg_catalog.format_type(proargtypes[pos], NULL) ELSE pg_catalog.format_type(proallargtypes[pos], NULL) END AS "
    "SQL_DATETIME_SUB, CASE WHEN proallargtypes is NULL THEN pg_catalog.format_type(proargtypes[pos], NULL) ELSE "
    "pg_catalog.format_type(proallargtypes[pos], NULL) END AS CHAR_OCTET_LENGTH, CASE WHEN (proallargtypes is NULL) "
    "THEN pos+1 WHEN pos = array_upper(proallargtypes, 1) THEN 0 ELSE pos END AS ";
// A PROBIN_BYTES of 655366 is 655362 without the 4: integer division by 65536 gives precision 10
// and the remainder gives scale 2. The final join ties no position to a procedure, so each
// procedure meets the positions of all of them. A surplus position subscripts outside the type
// array, gives a null type name and is dropped by the last WHERE of the statement. The text stops
// short of a WHERE so that filters can follow.
constexpr const char* ARGUMENT_PIECE_5 =
    ", CAST('' AS VARCHAR(256)) AS IS_NULLABLE, p.prooid AS PROOID, CASE WHEN (proallargtypes is NULL) THEN pos+1 WHEN "
    "prokind = 'f' AND pos = array_upper(proallargtypes, 1) THEN 0 ELSE pos END AS PROARGINDEX, CASE WHEN "
    "(proallargtypes IS NULL AND proargtypes[pos] = 1700 AND prokind='p') OR (proallargtypes IS NOT NULL AND "
    "proallargtypes[pos] = 1700 AND prokind='p' AND proallargtypes[pos] = 1700) THEN (PROBIN_BYTES-4)/65536 END AS "
    "NUMERIC_PRECISION, CASE WHEN (proallargtypes IS NULL AND proargtypes[pos] = 1700 AND prokind='p') OR "
    "(proallargtypes IS NOT NULL AND proallargtypes[pos] = 1700 AND prokind='p' AND proallargtypes[pos] = 1700) THEN "
    "(((PROBIN_BYTES::numeric-4)/65536 - (PROBIN_BYTES-4)/65536) * 65536)::INT END AS NUMERIC_SCALE FROM "
    "(pg_catalog.pg_proc_info p LEFT JOIN pg_namespace n ON n.oid = p.pronamespace) LEFT JOIN (SELECT "
    "generate_series(1, array_upper(proargnames, 1) + CASE WHEN (proallargtypes IS NULL) THEN 0 ELSE 1 END)-1 AS pos "
    "FROM pg_catalog.pg_proc_info p ) AS s ON pos >= 0 ";
} // namespace

// Filter values never enter the text. They appear as $n markers, numbered over the given filters
// only, schema before name, and the values have to be bound in that order.
bool BuildProceduresQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const bool odbc3 = in_request.settings.isODBC3;
    // The LEFT JOIN keeps a procedure whose namespace has no row; its schema name is then null.
    std::string q = std::string("SELECT current_database() AS ") + (odbc3 ? "PROCEDURE_CAT" : "PROCEDURE_QUALIFIER") +
                    ", " + "n.nspname AS " + (odbc3 ? "PROCEDURE_SCHEM" : "PROCEDURE_OWNER") + ",  " +
                    "proname AS PROCEDURE_NAME, CAST('' AS VARCHAR(256)) AS NUM_INPUT_PARAMS, CAST('' AS "
                    "VARCHAR(256)) AS NUM_OUTPUT_PARAMS, CAST('' AS VARCHAR(256)) AS NUM_RESULT_SETS, CAST('' AS "
                    "VARCHAR(256)) AS REMARKS, CASE prokind WHEN 'f' THEN 2 WHEN 'p' THEN 1 ELSE 0 END AS "
                    "PROCEDURE_TYPE FROM pg_catalog.pg_proc_info p LEFT JOIN pg_namespace n ON n.oid = "
                    "p.pronamespace ";
    if (in_request.IsGiven(PROCEDURES_SCHEMA))
    {
        // LIKE on a null schema name is not true, so this filter also removes the rows that the
        // LEFT JOIN kept without a namespace.
        q += "WHERE n.nspname LIKE $1::varchar ";
        if (in_request.IsGiven(PROCEDURES_NAME))
        {
            q += "AND proname LIKE $2::varchar ";
        }
    }
    else if (in_request.IsGiven(PROCEDURES_NAME))
    {
        // Without a schema filter the name becomes $1, which keeps the marker numbers free of
        // gaps.
        q += "WHERE proname LIKE $1::varchar ";
    }
    // Sorting by the expressions instead of the output aliases lets one clause serve both sets of
    // column names.
    q += "ORDER BY current_database(), n.nspname, proname";
    out_query = std::move(q);
    return true;
}
// Joins a return-value branch and an argument branch with UNION ALL. The union matches columns by
// position, so a column added to one branch must be added at the same place in the other. PROOID
// and PROARGINDEX end both branches but are left out of the outer select, since they only serve
// the sort.
bool BuildProcedureColumnsQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const CatalogQuerySettings& s = in_request.settings;
    const bool odbc3 = s.isODBC3;
    const std::string cat = odbc3 ? "PROCEDURE_CAT" : "PROCEDURE_QUALIFIER";
    const std::string schem = odbc3 ? "PROCEDURE_SCHEM" : "PROCEDURE_OWNER";
    const std::string size = odbc3 ? "COLUMN_SIZE" : "PRECISION";
    const std::string length = odbc3 ? "BUFFER_LENGTH" : "LENGTH";
    const std::string digits = odbc3 ? "DECIMAL_DIGITS" : "SCALE";
    const std::string radix = odbc3 ? "NUM_PREC_RADIX" : "RADIX";
    const std::string ordpos = "ORDINAL_POSITION";
    // The first set reads p.prorettype directly, the second reads the type names that the argument
    // branch's inner select supplies. They are not interchangeable.
    const ProcedureTypeExpressions ret = BuildProcedureTypeExpressions(s, false);
    const ProcedureTypeExpressions arg = BuildProcedureTypeExpressions(s, true);

    std::string q = "SELECT " + cat + ", " + schem + ", PROCEDURE_NAME, COLUMN_NAME, " +
                    "COLUMN_TYPE, DATA_TYPE, TYPE_NAME, " + size + ", " + length + ", " + digits + ", " + radix + ", " +
                    "NULLABLE, REMARKS, COLUMN_DEF, SQL_DATA_TYPE, SQL_DATETIME_SUB, CHAR_OCTET_LENGTH, " + ordpos +
                    ", IS_NULLABLE " + "FROM (SELECT current_database() AS " + cat + ", " + "n.nspname AS " + schem +
                    ", " + "proname AS PROCEDURE_NAME, ";
    // The return value of each function that returns something.
    q += " CAST(CASE ((array_upper(proargnames, 0) - array_lower(proargnames, 0)) > 0)  WHEN 't' THEN "
         "proargnames[array_upper(proargnames, 1)]  ELSE ''  END AS VARCHAR(256)) AS COLUMN_NAME, ";
    // A function that returns a set is reported as 3, a single return value as 5.
    q += std::string("CAST(CASE p.proretset WHEN 't' THEN ") + "3" + " ELSE " + "5" +
         " END AS SMALLINT) AS COLUMN_TYPE, ";
    // These two expressions end with their own comma, as do the three appended after COLUMN_DEF;
    // size, length, digits and radix do not, so the separators are added here.
    q += ret.dataType + ret.typeName;
    q += ret.size + ", " + ret.length + ", " + ret.digits + ", " + ret.radix + ", ";
    q += "CAST(2 AS SMALLINT) AS NULLABLE, " + std::string("CAST('' AS VARCHAR(256)) AS REMARKS, ") +
         "CAST(NULL AS SMALLINT) AS COLUMN_DEF, ";
    q += ret.sqlDataType + ret.datetimeSub + ret.charOctetLength;
    // An index of -1 sorts the return value ahead of its arguments, whose indexes start at 0.
    q += "CAST(0 AS SMALLINT) AS " + ordpos + ", " + "CAST('' AS VARCHAR(256)) AS IS_NULLABLE, " +
         "p.prooid as PROOID, -1 AS PROARGINDEX FROM pg_catalog.pg_proc_info p LEFT JOIN pg_namespace n ON n.oid = "
         "p.pronamespace " +
         "WHERE pg_catalog.format_type(p.prorettype, NULL) != 'void' ";
    // Each given filter once per branch, numbered over the given ones.
    struct Filter
    {
        std::size_t index;
        // Ends in "$" so that the marker number can be appended directly.
        const char* condition;
    };
    // Both branches walk this one list, so a given filter gets the same number in each.
    const Filter filters[] = {{PROCEDURES_SCHEMA, "n.nspname LIKE $"},
                              {PROCEDURES_NAME, "proname LIKE $"},
                              {PROCEDURE_COLUMNS_COLUMN, "COLUMN_NAME LIKE $"}};
    // Each branch has its own counter, so the second branch repeats the first one's markers. With
    // schema and column given but no name, both use $1 and $2.
    MarkerCounter returnMarkers;
    for (const Filter& f : filters)
    {
        if (in_request.IsGiven(f.index))
        {
            q += std::string(" AND ") + f.condition + std::to_string(returnMarkers.Peek());
            returnMarkers.Next();
        }
    }
    // One row per argument.
    q += " UNION ALL SELECT DISTINCT " + cat + ", " + schem + ", " + "PROCEDURE_NAME, " +
         "CAST(CASE (char_length(COLUMN_NAME) > 0) WHEN 't' THEN COLUMN_NAME ELSE '' END AS VARCHAR(256)) AS "
         "COLUMN_NAME, ";
    // 98 and 111 are the character codes of 'b' and 'o', produced by the inner select's cast of
    // proargmodes to INT. Anything else, including the type number used when proargmodes is null,
    // becomes 1.
    q += std::string("CAST(CASE COLUMN_TYPE WHEN 98 THEN ") + "2" + " WHEN 111 THEN " + "4" + " ELSE " + "1" +
         " END AS SMALLINT) AS COLUMN_TYPE, ";
    q += arg.dataType + arg.typeName;
    q += arg.size + ", " + arg.length + ", " + arg.digits + ", " + arg.radix + ", ";
    q += "NULLABLE, " + std::string("REMARKS, ") + "COLUMN_DEF, ";
    q += arg.sqlDataType + arg.datetimeSub + arg.charOctetLength;
    q += "PROARGINDEX AS " + ordpos + ", " + "IS_NULLABLE, " + "PROOID, PROARGINDEX ";
    q += "FROM (SELECT current_database() AS " + cat + ", " + "n.nspname AS " + schem + ", " + ARGUMENT_PIECE_1 + size +
         ARGUMENT_PIECE_2 + length + ", " + ARGUMENT_PIECE_3 + digits + ", " + ARGUMENT_PIECE_3 + radix + ", " +
         ARGUMENT_PIECE_4 + ordpos + ARGUMENT_PIECE_5;
    MarkerCounter argumentMarkers;
    for (const Filter& f : filters)
    {
        if (in_request.IsGiven(f.index))
        {
            // The inner select has no condition yet, so the first given filter opens the WHERE; in
            // the return branch the 'void' test has already done so.
            q += std::string(1 == argumentMarkers.Peek() ? " WHERE" : " AND") + " " + f.condition +
                 std::to_string(argumentMarkers.Peek());
            argumentMarkers.Next();
        }
    }
    // The last WHERE removes rows without a usable type, among them the surplus argument
    // positions; '-' is what format_type writes for type number 0. PROOID in the sort keeps the
    // arguments of overloads with the same name together.
    q += " ) AS INPUT_PARAM_TABLE " + std::string("WHERE ") + ordpos + " IS NOT NULL " +
         ") AS RESULT_SET WHERE (DATA_TYPE IS NOT NULL OR (TYPE_NAME IS NOT NULL AND TYPE_NAME != '-')) " +
         "ORDER BY " + cat + ", " + schem + ", PROCEDURE_NAME, PROOID, PROARGINDEX, COLUMN_TYPE DESC ";
    out_query = std::move(q);
    return true;
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
