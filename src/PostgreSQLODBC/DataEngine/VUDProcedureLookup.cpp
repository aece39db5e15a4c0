// VUDProcedureLookup: the parameterised catalog query of a procedure's argument modes and types.
#include "PostgreSQLODBC/DataEngine/VUDProcedureLookup.h"

#include "DSI/Client/IColumn.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/ErrorException.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"

#include <string>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
const char* const LOOKUP_CLASS = "VUDProcedureLookup";

/// The whole cell as UTF-8 text, empty for NULL.
std::string Cell(VUDResultSet& in_result, std::uint16_t in_column, Support::SqlDataFactory& in_factory)
{
    Support::AutoPtr<Support::SqlData> value =
        in_factory.CreateNewSqlData(*in_result.GetSelectColumns()->GetColumn(in_column)->GetMetadata());
    (void)in_result.RetrieveData(in_column, value.Get(), 0, -1);
    // NULL and an empty cell look the same to the caller; ApplyProcedureRow takes an empty modes
    // or allTypes cell as a procedure with only input types to read.
    if (value->IsNull() || value->GetBuffer() == nullptr)
        return std::string();
    return std::string(reinterpret_cast<const char*>(value->GetBuffer()), value->GetLength());
}
} // namespace

// NULLIF turns an empty $1 into NULL, so COALESCE falls back to the current schema. The casts give
// the texts VUDProcedureCall splits: arrays in braces with commas, the input types separated by
// spaces. The column order is the field order of VUDProcedureRow.
const char* const VUDProcedureLookup::QUERY =
    "SELECT p.proargmodes::text, p.proallargtypes::text, p.proargtypes::text FROM pg_catalog.pg_proc_info p "
    "LEFT JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace "
    "WHERE n.nspname = COALESCE(NULLIF($1, ''), current_schema()) AND p.proname = $2";

std::vector<VUDProcedureRow> VUDProcedureLookup::Run(VUDClient& io_client, const VUDCallName& in_name,
                                                     std::int32_t in_executionNumber, Support::ILogger* in_log)
{
    DS_LOG_FUNCTION_ENTRANCE(in_log, VUD_LOG_NAMESPACE, LOOKUP_CLASS, "Run");
    std::vector<VUDProcedureRow> rows;
    // Stands outside the try block, so a refused admission reaches the caller instead of passing
    // for an empty lookup.
    io_client.CheckForValidExecutionNumber(in_executionNumber);
    // Read as one whole result whatever fetch mode the connection's last execution chose.
    io_client.SetDeclareFetch(false, in_executionNumber);
    io_client.SetReusePreparedResults(false);
    // The order is that of $1 and $2. The catalog part of the name takes no part in the lookup.
    std::vector<std::string> arguments{VUDProcedureCall::CatalogName(in_name.schema),
                                       VUDProcedureCall::CatalogName(in_name.procedure)};
    try
    {
        // The unnamed statement, prepared and executed in one round trip: nothing stays prepared on the server.
        io_client.PrepareAndExecute(QUERY, arguments, std::string(), in_executionNumber);
        VUDResultSetPtr result = io_client.GetNextResult(in_executionNumber);
        if (result && result->GetResultType() == DSI::DSI_RESULTSET)
        {
            Support::SqlDataFactory factory;
            // One row for each procedure of that name, so more than one row means that the name is
            // overloaded.
            while (result->Move(DSI::DSI_DIR_NEXT, 0))
                rows.push_back({Cell(*result, 0, factory), Cell(*result, 1, factory), Cell(*result, 2, factory)});
        }
        result.reset();
        // Reads until the client has no more results, so that nothing of the lookup is left
        // pending when the execution number is used for the call itself.
        while (io_client.GetNextResult(in_executionNumber))
        {
        }
    }
    catch (const Support::ErrorException&)
    {
        OVRIN_ERROR_TRACE();
        OVRIN_LOG_INFO(in_log, VUD_LOG_NAMESPACE, LOOKUP_CLASS, "Run", "%s",
                       "The procedure lookup failed; the call is sent as written");
        // Rows read before the failure go as well: a partial list could pass for the single match
        // of a name that has several.
        rows.clear();
        io_client.DiscardPendingResults(in_executionNumber);
    }
    return rows;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
