// VUDQueryExecutor: procedure calls: the catalog analysis at construction, the argument types of each send, and the
// output parameters written back from the call's result row.
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"

#include "DSI/Client/IColumn.h"
#include "DSI/IConnection.h"
#include "DSI/IParameterSet.h"
#include "DSI/IParameterSource.h"
#include "DSI/IStatement.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDProcedureLookup.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/ISqlToSqlConverter.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlData.h"
#include "TypedDataWrapper/SqlDataFactory.h"

#include <algorithm>
#include <memory>
#include <numeric>

namespace Ovrin
{
namespace PostgreSQLODBC
{
// Runs a procedure call from catalog lookup to output values. At construction the call text is
// parsed and its one catalog row applied, which leaves the types of the sent markers in
// m_sentMarkerTypes; SetProcedureTypes hands these to the client. After execution,
// StartOutputParameters must come first: it moves the iterator to its first set and tells whether
// there is anything to write. WriteOutputParameters then serves the current set and moves the
// iterator on, so one call belongs to one set.
void VUDQueryExecutor::AnalyseProcedureCall()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, "VUDQueryExecutor", "AnalyseProcedureCall");
    VUDCallName name;
    std::string arguments;
    // Text that is no procedure call, or names no procedure, ends here before any lookup, and
    // m_sentMarkerTypes stays as it was.
    if (!VUDProcedureCall::ParseProcedureCall(m_text, name, arguments) || name.procedure.empty())
        return;
    const std::vector<VUDProcedureRow> rows = VUDProcedureLookup::Run(m_client, name, m_executionNumber, m_log);
    try
    {
        // Two or more rows leave no single signature to apply. The check stands inside the try so
        // that an exception from it also passes through FinishExecution.
        if (rows.size() >= 2)
            VUDProcedureCall::ThrowOverloaded();
        if (rows.empty())
            return;
        m_call->ApplyProcedureRow(rows.front(), arguments, name, m_text);
        m_sentMarkerTypes = m_call->SentMarkerTypes();
    }
    catch (...)
    {
        // The executor is never made, so nothing else would give the connection back.
        m_client.FinishExecution(m_executionNumber);
        throw;
    }
}

void VUDQueryExecutor::SetProcedureTypes()
{
    // With no types known, the client's type vector is left untouched.
    if (m_sentMarkerTypes.empty())
        return;
    std::vector<std::uint16_t> order(m_sentMarkerTypes.size());
    // Types are given in marker order, so the order vector is the identity: three types give 0, 1,
    // 2.
    std::iota(order.begin(), order.end(), std::uint16_t(0));
    m_client.SetParamTypeVector(m_sentMarkerTypes, order);
}

bool VUDQueryExecutor::StartOutputParameters(DSI::IParameterSetIter* io_outputParameters)
{
    if (io_outputParameters == nullptr)
        return false;
    (void)io_outputParameters->Next();
    // Tested after Next, so the iterator has already moved even when the answer is false.
    if (m_call->GetOutputCount() == 0)
        return false;
    std::vector<DSI::IParameterSource*> sources;
    if (DSI::IParameterSet* set = io_outputParameters->GetParameterSet())
        set->GetParamSources(sources);
    return !sources.empty();
}

// Returns true when at least one conversion gave a warning.
bool VUDQueryExecutor::WriteOutputParameters(DSI::IParameterSetIter* io_outputParameters, std::uint64_t in_setResults,
                                             bool in_keepRow)
{
    bool warned = false;
    std::vector<DSI::IParameterSource*> sources;
    if (DSI::IParameterSet* set = io_outputParameters->GetParameterSet())
        set->GetParamSources(sources);
    // Results before in_setResults are passed over. With in_setResults 2, a row count at 2 and a
    // row set at 3, the search ends with rowAt 3.
    std::uint64_t rowAt = in_setResults;
    VUDResultSet* result = nullptr;
    for (; rowAt < m_results.GetResultsCount(); ++rowAt)
    {
        result = dynamic_cast<VUDResultSet*>(m_results.GetResult(rowAt));
        if (result != nullptr && result->GetResultType() == DSI::DSI_RESULTSET)
            break;
        // Cleared so that a search that runs off the end leaves null, not the last result that
        // held no rows.
        result = nullptr;
    }
    DSI::IConnection* connection = m_statementObject != nullptr ? m_statementObject->GetParentConnection() : nullptr;
    // Without a row set or a connection no value is written, but the iterator still moves on
    // below.
    if (result != nullptr && connection != nullptr)
    {
        Support::SqlDataFactory& dataFactory = *connection->GetSqlDataFactory();
        Support::SqlConverterFactory& converterFactory = *connection->GetSqlConverterFactory();
        Support::IWarningListener* listener = m_statementObject->GetWarningListener();
        const DSI::IColumns* columns = result->GetSelectColumns();
        // Columns and parameters pair by position, and the shorter list sets the limit: three
        // parameters and two columns write the first two.
        const std::size_t count = std::min<std::size_t>(sources.size(), columns->GetColumnCount());
        const long setIndex = static_cast<long>(io_outputParameters->GetParameterSetIndex());
        // The values of the last row stay; a call gives one row.
        while (result->Move(DSI::DSI_DIR_NEXT, 0))
        {
            for (std::size_t i = 0; i < count; ++i)
            {
                const auto column = static_cast<std::uint16_t>(i);
                // The value is read in the column's own type first; the converter then brings it
                // to the type of the parameter's target.
                Support::AutoPtr<Support::SqlData> value =
                    dataFactory.CreateNewSqlData(*columns->GetColumn(column)->GetMetadata());
                (void)result->RetrieveData(column, value.Get(), 0, -1);
                Support::SqlData* target = sources[i]->GetSqlDataForOutput();
                Support::AutoPtr<Support::ISqlToSqlConverter> converter =
                    converterFactory.CreateNewSqlToSqlConverter(*value, *target, listener);
                std::unique_ptr<Support::ConversionResult> outcome(converter->Convert(*value, *target));
                if (outcome)
                {
                    (void)outcome->Check(*listener, sources[i]->GetParameterNumber(), setIndex, true);
                    warned = warned || outcome->IsWarning();
                }
            }
        }
        // Whole in memory (the rows of every set but a single one are copied): nothing of it is left to read.
        if (!in_keepRow)
            m_results.RemoveResult(rowAt);
    }
    (void)io_outputParameters->Next();
    return warned;
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
