// SQLQueryManager: the query manager of SQL text prepared by SQLPrepare or SQLExecDirect.
#pragma once

#include "ODBC/QueryManager/QueryExecutor.h"
#include "ODBC/QueryManager/QueryManager.h"

namespace Ovrin
{
namespace DSI
{
class IDataEngine;
}

namespace ODBC
{
class SQLQueryManager : public QueryManager
{
public:
    /// Prepares the text through the data engine in the given mode (the executor's errors propagate).
    SQLQueryManager(QueryExecutor::Mode in_mode, DSI::IDataEngine& in_dataEngine, const Support::ovrin_wstring& in_sql,
                    IQueryStatement& in_statement);
    /// Closes the cursor first; a failure there ends the process.
    ~SQLQueryManager() override;

    QueryExecutor& GetQueryExecutor() override { return m_queryExecutor; }
    /// The driver's executor forgets the results.
    void NotifyDoneWithResults() override;
    DSI::IResult* GetCurrentResult() override;
    /// Closes an open cursor (resetting the IRD), then moves the executor to its next result.
    bool MoveToNextResult() override;
    std::uint16_t GetNumParams() override;
    const DSI::IColumns* GetPrepareMetadata() override;

protected:
    void DoCancelOperation(bool in_cancelableFunctionRunning) override;

private:
    QueryExecutor m_queryExecutor;
};
} // namespace ODBC
} // namespace Ovrin
