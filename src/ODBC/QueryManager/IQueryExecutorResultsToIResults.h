// IQueryExecutorResultsToIResults: the driver's results of one execution seen as the ODBC layer's results sequence;
// every step writes the output parameters and parameter statuses of the sets behind the next result.
#pragma once

#include "DSI/Client/IResults.h"
#include "DSI/IQueryExecutor.h"
#include "Support/AutoPtr.h"

#include <cstdint>

namespace Ovrin
{
namespace Support
{
class IWarningListener;
}

namespace ODBC
{
class OutputParamSetIter;
class ParameterSetStatusSet;
class IQueryStatement;

class IQueryExecutorResultsToIResults : public DSI::IResults
{
public:
    /// Owns the driver's results; in_current is the result the caller already stepped to (null: none left). When
    /// the results end, the status set's processed count is stored in *io_processedCount.
    IQueryExecutorResultsToIResults(Support::AutoPtr<DSI::IQueryExecutor::Results> in_results,
                                    Support::IWarningListener& in_listener, ParameterSetStatusSet& in_statuses,
                                    OutputParamSetIter& in_output, IQueryStatement& in_statement,
                                    DSI::IResult* in_current, std::uint64_t* io_processedCount);
    ~IQueryExecutorResultsToIResults() override;

    /// Not owned by the caller; null past the end.
    DSI::IResult* GetCurrentResult() override { return m_current; }

    /// The parameter set (from 1) that produced the current result, as the driver tells.
    bool GetSourceParameterSet(std::uint64_t& out_parameterSet) override;

    /// The driver's count, 1 when it cannot tell.
    std::uint64_t GetResultsCount() override;

    /// Steps the driver's results with the output iterator bound to the statement's current APD and the status set
    /// on the IPD's current status array, both descriptors locked (APD, then IPD). At the end the processed count is
    /// stored. The driver's exceptions propagate after the locks are released.
    bool Next() override;

    /// Not supported: InvalidOperationException "InvalidOperation".
    void Reset() override;

    IQueryExecutorResultsToIResults(const IQueryExecutorResultsToIResults&) = delete;
    IQueryExecutorResultsToIResults& operator=(const IQueryExecutorResultsToIResults&) = delete;

private:
    Support::AutoPtr<DSI::IQueryExecutor::Results> m_results;
    Support::IWarningListener& m_listener;
    ParameterSetStatusSet& m_statuses;
    OutputParamSetIter& m_output;
    IQueryStatement& m_statement;
    DSI::IResult* m_current;         // not owned; may be null
    std::uint64_t* m_processedCount; // the execution results' processed count
};
} // namespace ODBC
} // namespace Ovrin
