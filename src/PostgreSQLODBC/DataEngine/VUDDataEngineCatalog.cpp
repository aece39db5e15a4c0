// VUDDataEngine's catalog functions: the external-schema check, the prepared catalog statement and its first result,
// and the row sources of the functions answered without the server.
#include "PostgreSQLODBC/DataEngine/VUDDataEngine.h"

#include "DSI/Client/DSIEmptyMetadataSource.h"
#include "DSI/IConnection.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/API/VUDError.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Core/VUDStatement.h"
#include "PostgreSQLODBC/DataEngine/AutoNotificationProcessor.h"
#include "PostgreSQLODBC/DataEngine/AutoResetMaxRows.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogExternalQueries.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQueryBuilder.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogQuerySettings.h"
#include "PostgreSQLODBC/DataEngine/Metadata/CatalogStatementPlan.h"
#include "PostgreSQLODBC/DataEngine/Metadata/VUDTypeInfoMetadataSource.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/SQLState.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"

#include <memory>
#include <utility>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
const char* const CATALOG_CLASS = "VUDDataEngine";

/// The statement's SQL_ATTR_MAX_ROWS, 0 when unset.
std::uint64_t StatementMaxRows(VUDStatement& in_statement)
{
    Support::AttributeData* limit = in_statement.GetProperty(DSI::DSI_STMT_MAX_ROWS);
    return limit != nullptr ? limit->GetUIntNativeValue() : 0;
}

/// The statement's SQL_ATTR_QUERY_TIMEOUT in seconds, 0 (no limit) when unset.
std::uint64_t StatementQueryTimeout(VUDStatement& in_statement)
{
    Support::AttributeData* seconds = in_statement.GetProperty(DSI::DSI_STMT_QUERY_TIMEOUT);
    return seconds != nullptr ? seconds->GetUIntNativeValue() : 0;
}

/// The length of a catalog function's call on the statement, which a cancel from another thread ends.
class RunningCatalogFunction
{
public:
    explicit RunningCatalogFunction(VUDStatement& io_statement) : m_statement(io_statement)
    {
        m_statement.SetRunningCatalogFunction(true);
    }
    ~RunningCatalogFunction() { m_statement.SetRunningCatalogFunction(false); }

    RunningCatalogFunction(const RunningCatalogFunction&) = delete;
    RunningCatalogFunction& operator=(const RunningCatalogFunction&) = delete;

private:
    VUDStatement& m_statement;
};

bool HoldsRows(pg_result* in_result)
{
    const ExecStatusType status = PQresultStatus(in_result);
    return RESULT_TUPLES_OK == status || RESULT_SINGLE_TUPLE == status;
}
} // namespace

std::vector<std::vector<Support::ovrin_wstring>> VUDDataEngine::ReadCheckRows(VUDClient& in_client,
                                                                              VUDResultSetPtr in_first, int in_columns)
{
    std::vector<std::vector<Support::ovrin_wstring>> rows;
    {
        const VUDResultSetPtr first = std::move(in_first);
        pg_result* result = first ? first->GetPGResult() : nullptr;
        if (result != nullptr && HoldsRows(result))
        {
            const int count = PQntuples(result);
            const int columns = std::min(in_columns, PQnfields(result));
            for (int row = 0; row < count; ++row)
            {
                std::vector<Support::ovrin_wstring>& values = rows.emplace_back(in_columns);
                for (int column = 0; column < columns; ++column)
                    if (0 == PQgetisnull(result, row, column))
                        values[column] = Support::ovrin_wstring::CreateFromUTF8(PQgetvalue(result, row, column));
            }
        }
    }
    in_client.DiscardPendingResults(m_executionNumber);
    return rows;
}

VUDResultSetPtr VUDDataEngine::RunCatalogStatement(VUDClient& in_client, const std::string& in_sql,
                                                   CatalogStatementPlan& in_plan)
{
    // A catalog statement of manual-commit mode runs inside the application's transaction, as its queries do.
    in_client.BeginStatement(m_executionNumber);
    if (0 != in_client.GetPreparedStatements().count(in_plan.name))
    {
        in_client.ExecutePrepared(in_plan.parameters, in_plan.name, m_executionNumber);
        return in_client.GetNextResult(m_executionNumber);
    }
    // Prepared before a command of the session removed prepared statements: gone, or (a DEALLOCATE of another name)
    // still there under the name, which is closed first; so is a statement whose first group failed, which may have
    // failed after its Parse was taken.
    if (in_client.IsPreparedBeforeReset(in_plan.name))
        in_client.ClosePreparedStatement(in_plan.name, m_executionNumber);
    // The Parse goes with the first execution, and no Describe with it: the rows' own description is the result's.
    // The prepare counts as taken once the first result has come (a refused text is that result), and until then
    // as one to close before the next.
    in_client.NotePrepareSent(in_plan.name);
    in_client.PrepareAndExecute(in_sql, in_plan.parameters, in_plan.name, m_executionNumber);
    VUDResultSetPtr first = in_client.GetNextResult(m_executionNumber);
    if (first)
        in_client.AddPreparedStatement(in_plan.name);
    return first;
}

ExternalFindings VUDDataEngine::CheckExternalSchema(VUDClient& in_client, DSI::DSIMetadataTableID in_tableID,
                                                    const std::vector<Support::Variant>& in_filters)
{
    const bool applies = (DSI::DSI_METADATA_TABLES == in_tableID || DSI::DSI_METADATA_COLUMNS == in_tableID) &&
                         in_filters.size() >= 2 && in_client.GetSettings().m_externalTablesEnabled;
    if (!applies)
        return ExternalFindings();
    // A NULL schema counts as external: the request may reach every schema, the external ones too.
    if (!in_filters[1].GetWStringValue().IsNull())
    {
        CatalogStatementPlan schemaPlan;
        schemaPlan.name = CatalogExternalQueries::SCHEMA_STATEMENT;
        schemaPlan.parameters.push_back(in_filters[1].GetWStringValue().GetAsUTF8());
        VUDResultSetPtr named = RunCatalogStatement(in_client, CatalogExternalQueries::SCHEMA_QUERY, schemaPlan);
        if (ReadCheckRows(in_client, std::move(named), 1).empty())
            return ExternalFindings();
    }
    CatalogStatementPlan tablesPlan;
    const std::string tablesQuery = CatalogExternalQueries::ExternalTables(in_filters, tablesPlan);
    VUDResultSetPtr found = RunCatalogStatement(in_client, tablesQuery, tablesPlan);
    std::vector<SvvExternalTablesInfo> tables;
    for (std::vector<Support::ovrin_wstring>& row : ReadCheckRows(in_client, std::move(found), 5))
        tables.push_back(SvvExternalTablesInfo{std::move(row[0]), std::move(row[1]), std::move(row[2]),
                                               std::move(row[3]), std::move(row[4])});
    return CatalogExternalQueries::FromExternalTables(tables);
}

Support::AutoPtr<DSI::IResult>
VUDDataEngine::MakeNewMetadataResult(DSI::DSIMetadataTableID in_tableID,
                                     const std::vector<Support::Variant>& in_filters,
                                     const Support::ovrin_wstring& in_escapeChar,
                                     const Support::ovrin_wstring& in_identifierQuoteChar, bool in_isMetadataID)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, CATALOG_CLASS, "MakeNewMetadataResult");
    const RunningCatalogFunction running(m_statement);
    VUDClient& client = Client();
    // The server's notices while the call's statements run (and while its result reads on) are the statement's
    // warnings, never the connection's: an earlier call's routing ends first, so the route is this call's alone.
    m_catalogNotices.reset();
    VUDConnection* connection = client.GetParentConnection();
    m_catalogNotices = std::make_unique<AutoNotificationProcessor>(
        client, m_executionNumber, m_statement.GetWarningListener(),
        connection != nullptr ? connection->GetConnectionIWarningListener() : nullptr);
    Support::AutoPtr<DSI::IResult> result;
    const auto run = [&]
    {
        // Admitted first: the fetch mode and the row limit below are the connection's, and this call's until it
        // ends. Every failure gives the connection back before it reaches the application.
        client.CheckForValidExecutionNumber(m_executionNumber);
        // The call's statements are bounded by the statement's query time-out as a query's are (the server's
        // answer to the limit's cancel is HYT00); the limit ends before a failure gives the connection back.
        client.ReleaseOnFailure(m_executionNumber,
                                [&]
                                {
                                    client.RunWithTimeLimit(StatementQueryTimeout(m_statement),
                                                            [&]
                                                            {
                                                                result = MakeCatalogResult(
                                                                    client, in_tableID, in_filters, in_escapeChar,
                                                                    in_identifierQuoteChar, in_isMetadataID);
                                                            });
                                });
    };
    try
    {
        run();
    }
    catch (const Support::ErrorException& in_error)
    {
        // The server no longer has a statement prepared here, removed by nothing the session showed (a DEALLOCATE
        // inside a function): every statement is prepared again, and outside a transaction block, which the failure
        // left alone, the call runs once more.
        if (!VUDClient::IsMissingPreparedStatement(in_error))
            throw;
        client.NotePreparedStatementsLost();
        if (client.GetTransactionStatus() != TRANS_IDLE)
            throw;
        run();
    }
    return result;
}

Support::AutoPtr<DSI::IResult> VUDDataEngine::MakeCatalogResult(VUDClient& io_client,
                                                                DSI::DSIMetadataTableID in_tableID,
                                                                const std::vector<Support::Variant>& in_filters,
                                                                const Support::ovrin_wstring& in_escapeChar,
                                                                const Support::ovrin_wstring& in_identifierQuoteChar,
                                                                bool in_isMetadataID)
{
    AutoResetMaxRows resetMaxRows(io_client, m_executionNumber);
    // Catalog statements are read whole, never through a cursor, whatever an earlier statement of the connection
    // left set. An earlier catalog result of this statement that was closed before its end leaves its execution's
    // last results unread: they are read away before anything is sent.
    io_client.SetDeclareFetch(false, m_executionNumber);
    io_client.DiscardPendingResults(m_executionNumber);
    io_client.SetMaxRows(StatementMaxRows(m_statement));

    const ExternalFindings found = CheckExternalSchema(io_client, in_tableID, in_filters);
    Support::ovrin_wstring query;
    if (!CatalogQueryBuilder::BuildCatalogQuery(in_tableID, in_filters, in_escapeChar, in_identifierQuoteChar,
                                                in_isMetadataID, m_statement.GetParentConnection(),
                                                found.isExternalSchema, found.isLocalExternalTable,
                                                found.isNativeFormatExternalTable, query, &io_client))
    {
        Support::AutoPtr<DSI::IResult> rows = DSIDataEngine::MakeNewMetadataResult(
            in_tableID, in_filters, in_escapeChar, in_identifierQuoteChar, in_isMetadataID);
        // Nothing ran on the server: the connection is free for the other statements at once.
        io_client.FinishExecution(m_executionNumber);
        return rows;
    }
    try
    {
        const std::string sql = query.GetAsUTF8();
        OVRIN_LOG_INFO(GetLog(), VUD_LOG_NAMESPACE, CATALOG_CLASS, "MakeNewMetadataResult",
                       "Executing query for catalog function: %s", sql.c_str());
        CatalogStatementPlan plan =
            CatalogStatementPlan::Make(in_tableID, in_filters, found.isExternalSchema, found.isLocalExternalTable,
                                       found.isNativeFormatExternalTable, CatalogQuerySettings::From(io_client));
        VUDResultSetPtr first = RunCatalogStatement(io_client, sql, plan);
        if (!first)
        {
            pg_conn* connection = io_client.GetPGConn();
            const char* state = PQsqlState(connection);
            const VUDError error(Support::ovrin_wstring(L"Catalog query execution error."),
                                 state != nullptr ? state : "", PQstatus(connection), "", false);
            OVRIN_THROW(Support::ErrorException(
                Support::SQLState(error.GetSqlState()), VUD_ERROR, Msg::PostgreSQLODBC::VUDExecuteError,
                Support::MakeMessageParams(Msg::PostgreSQLODBC::VUDExecuteError, error.GetDetailedErrorMessage()), -1,
                -1));
        }
        first->ConvertColumnNamesToUpperCase();
        first->SetStatementHandle(reinterpret_cast<std::uintptr_t>(&m_statement));
        // Rows that still stream from the server are waited for at most the same time-out, as a query's.
        first->SetQueryTimeout(StatementQueryTimeout(m_statement));
        if (first->HoldsAllRows())
        {
            // The catalog statement's rows have all arrived (a whole result, copied rows): nothing of it stays on the
            // connection, which goes back to the other statements while the application reads them. Single rows
            // keep it until they are read to their end or closed.
            io_client.DiscardPendingResults(m_executionNumber);
            first->MarkEndOfResults();
            io_client.FinishExecution(m_executionNumber);
        }
        return Support::AutoPtr<DSI::IResult>(first.release());
    }
    catch (const Support::ErrorException& in_error)
    {
        if (Support::ILogger* log = GetLog())
            log->LogError(VUD_LOG_NAMESPACE, CATALOG_CLASS, "MakeNewMetadataResult", in_error);
        throw;
    }
}

Support::AutoPtr<DSI::DSIMetadataSource>
VUDDataEngine::MakeNewMetadataTable(DSI::DSIMetadataTableID in_tableID,
                                    const DSI::DSIMetadataRestrictions& in_restrictions,
                                    const std::vector<DSI::DSIMetadataFilter*>& in_filters,
                                    const Support::ovrin_wstring&, const Support::ovrin_wstring&, bool)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, CATALOG_CLASS, "MakeNewMetadataTable");
    if (DSI::DSI_METADATA_TYPE_INFO == in_tableID)
    {
        DSI::DSIMetadataRestrictions columns(in_restrictions);
        if (in_filters.empty())
            return Support::AutoPtr<DSI::DSIMetadataSource>(
                new VUDTypeInfoMetadataSource(columns, IsODBCVersion3(), &Client()));
        // One type asked for: the SDK keeps its rows after the source has passed them, so a cap counted over the
        // whole list would cut rows before the filter sees them (SQL_VARCHAR under a limit of 5 would find none).
        // The cursor applies SQL_ATTR_MAX_ROWS to the rows the filter lets through.
        return Support::AutoPtr<DSI::DSIMetadataSource>(
            new VUDTypeInfoMetadataSource(columns, IsODBCVersion3(), CatalogQuerySettings::From(Client()), 0));
    }
    return Support::AutoPtr<DSI::DSIMetadataSource>(new DSI::DSIEmptyMetadataSource(in_restrictions));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
