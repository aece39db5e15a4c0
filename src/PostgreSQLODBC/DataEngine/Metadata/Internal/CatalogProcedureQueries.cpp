// The text of SQLProcedures over the service's procedure view.
#include "PostgreSQLODBC/DataEngine/Metadata/Internal/CatalogQueryParts.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace Internal
{
namespace
{
constexpr std::size_t PROCEDURES_SCHEMA = 1;
constexpr std::size_t PROCEDURES_NAME = 2;
} // namespace

bool BuildProceduresQuery(const CatalogRequest& in_request, std::string& out_query)
{
    const bool odbc3 = in_request.settings.isODBC3;
    std::string q = std::string("SELECT current_database() AS ") +
                    (odbc3 ? "PROCEDURE_CAT" : "PROCEDURE_QUALIFIER") + ", " + "n.nspname AS " +
                    (odbc3 ? "PROCEDURE_SCHEM" : "PROCEDURE_OWNER") + ",  " +
                    "proname AS PROCEDURE_NAME, CAST('' AS VARCHAR(256)) AS NUM_INPUT_PARAMS, CAST('' AS "
                    "VARCHAR(256)) AS NUM_OUTPUT_PARAMS, CAST('' AS VARCHAR(256)) AS NUM_RESULT_SETS, CAST('' AS "
                    "VARCHAR(256)) AS REMARKS, CASE prokind WHEN 'f' THEN 2 WHEN 'p' THEN 1 ELSE 0 END AS "
                    "PROCEDURE_TYPE FROM pg_catalog.pg_proc_info p LEFT JOIN pg_namespace n ON n.oid = "
                    "p.pronamespace ";
    if (in_request.IsGiven(PROCEDURES_SCHEMA))
    {
        q += "WHERE n.nspname LIKE $1::varchar ";
        if (in_request.IsGiven(PROCEDURES_NAME))
        {
            q += "AND proname LIKE $2::varchar ";
        }
    }
    else if (in_request.IsGiven(PROCEDURES_NAME))
    {
        q += "WHERE proname LIKE $1::varchar ";
    }
    q += "ORDER BY current_database(), n.nspname, proname";
    out_query = std::move(q);
    return true;
}
} // namespace Internal
} // namespace PostgreSQLODBC
} // namespace Ovrin
