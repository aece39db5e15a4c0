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
    if (DSIResults::Next())
        return true;
    // Once everything was read, asking again would take the connection for an execution that has ended.
    if (m_client == nullptr || m_allRead)
        return false;
    VUDResultSetPtr next = m_client->GetNextResult(m_executionNumber);
    if (!next)
    {
        m_allRead = true;
        m_client->FinishExecution(m_executionNumber);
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
