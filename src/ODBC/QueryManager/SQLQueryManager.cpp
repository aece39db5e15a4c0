// SQLQueryManager: results, parameters and cancellation of an SQL query through its query executor.
#include "ODBC/QueryManager/SQLQueryManager.h"

#include "DSI/IQueryExecutor.h"
#include "Support/abort_helper.h"

#include <exception>

namespace Ovrin
{
namespace ODBC
{
// Forwards results, parameter count, prepare metadata and cancellation to the QueryExecutor it
// holds, and ties the inherited cursor to them: the cursor is closed before the results move on or
// the executor is destroyed.
SQLQueryManager::SQLQueryManager(QueryExecutor::Mode in_mode, DSI::IDataEngine& in_dataEngine,
                                 const Support::ovrin_wstring& in_sql, IQueryStatement& in_statement)
    : QueryManager(in_statement), m_queryExecutor(in_mode, in_dataEngine, in_sql, in_statement)
{
}

SQLQueryManager::~SQLQueryManager()
{
    try
    {
        // m_queryExecutor, with its results, is destroyed before the base class's m_cursor, so
        // leaving the cursor to the base destructor would let it outlive the result it was opened
        // on.
        CloseCursor();
    }
    catch (const std::exception& e)
    {
        OVRIN_ABORT("Closing the cursor of a query manager failed: %s", e.what());
    }
}

void SQLQueryManager::NotifyDoneWithResults()
{
    m_queryExecutor.GetDSIQueryExecutor().Reset();
}

DSI::IResult* SQLQueryManager::GetCurrentResult()
{
    return m_queryExecutor.GetCurrentResult();
}

bool SQLQueryManager::MoveToNextResult()
{
    // Without an open cursor CloseCursor is skipped, which leaves the IRD as it is.
    if (m_cursor)
        CloseCursor();
    return m_queryExecutor.MoveToNextResult();
}

std::uint16_t SQLQueryManager::GetNumParams()
{
    return m_queryExecutor.GetDSIQueryExecutor().GetNumParams();
}

const DSI::IColumns* SQLQueryManager::GetPrepareMetadata()
{
    return m_queryExecutor.GetDSIQueryExecutor().GetPrepareMetadata();
}

void SQLQueryManager::DoCancelOperation(bool in_cancelableFunctionRunning)
{
    m_queryExecutor.CancelExecute(in_cancelableFunctionRunning);
}
} // namespace ODBC
} // namespace Ovrin
