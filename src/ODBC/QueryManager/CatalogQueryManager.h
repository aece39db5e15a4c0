// CatalogQueryManager: the query manager of a catalog function, owning the one metadata result the data engine made.
#pragma once

#include "ODBC/QueryManager/QueryManager.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace ODBC
{
class CatalogQueryManager : public QueryManager
{
public:
    /// Takes the result out of io_result (left empty).
    CatalogQueryManager(Support::AutoPtr<DSI::IResult>& io_result, IQueryStatement& in_statement);
    /// Closes the cursor first (a failure there ends the process), then deletes the result.
    ~CatalogQueryManager() override;

    /// HY000 "NoQueryExecutor".
    QueryExecutor& GetQueryExecutor() override;
    DSI::IResult* GetCurrentResult() override { return m_result.Get(); }
    /// Asserts: a catalog result has no prepare metadata.
    const DSI::IColumns* GetPrepareMetadata() override;

protected:
    /// Nothing: the result is not touched by a cancel.
    void DoCancelOperation(bool in_cancelableFunctionRunning) override;

private:
    Support::AutoPtr<DSI::IResult> m_result;
};
} // namespace ODBC
} // namespace Ovrin
