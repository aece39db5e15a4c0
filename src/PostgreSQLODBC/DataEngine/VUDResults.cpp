// VUDResults: moving on through the results of an execution.
#include "PostgreSQLODBC/DataEngine/VUDResults.h"

#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"

namespace Ovrin
{
namespace PostgreSQLODBC
{
VUDResults::VUDResults(std::int32_t in_executionNumber, DSI::IStatement* in_statement)
    : m_executionNumber(in_executionNumber), m_statement(in_statement)
{
}

VUDResults::~VUDResults() = default;

bool VUDResults::Next()
{
    DSI::IResult* current = GetCurrentResult();
    if (DSIResults::Next())
        return true;
    // Once everything was read, asking again would take the connection for an execution that has ended.
    if (m_client == nullptr || m_allRead)
        return false;
    auto* resultSet = dynamic_cast<VUDResultSet*>(current);
    if (resultSet != nullptr && resultSet->GetResultType() == DSI::DSI_RESULTSET)
    {
        // The list ends with a result set: its close (the ODBC layer's before it moves on, else this one) reads the
        // later results into the list, up to and including the next result set; a server cursor's SELECT has none.
        // When it filed none, none is left, and the connection is not asked again: that would take it back for an
        // execution that has ended, waiting for (or refused by) another statement that holds it meanwhile.
        const std::uint64_t filed = GetResultsCount();
        resultSet->CloseCursor();
        if (GetResultsCount() > filed)
            return true;
        m_allRead = true;
        return false;
    }
    VUDResultSetPtr next = m_client->GetNextResult(m_executionNumber);
    if (!next)
    {
        m_allRead = true;
        m_client->FinishExecution(m_executionNumber);
        m_client->ReportClientEncodingChange(m_executionNumber);
        return false;
    }
    const bool isResultSet = next->GetResultType() == DSI::DSI_RESULTSET;
    next->SetStatementHandle(reinterpret_cast<std::uintptr_t>(m_statement));
    next->SetOwningResults(this);
    AddResult(Support::AutoPtr<DSI::IResult>(next.release()));
    if (!isResultSet)
        m_client->FinishExecution(m_executionNumber);
    return true;
}

void VUDResults::Clear()
{
    const bool heldResults = GetResultsCount() != 0;
    DSIResults::Clear();
    m_allRead = false;
    if (m_client != nullptr && heldResults)
        m_client->DiscardPendingResults(m_executionNumber);
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
