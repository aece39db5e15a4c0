// StreamingExecution: an execution whose driver runs first and then asks for the data-at-execution values it wants,
// one coordinate at a time, receiving their pieces while it runs.
#pragma once

#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/QueryManager/Execution.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
/// Chosen when the driver reports pushed-parameter mode 1.
class StreamingExecution : public QueryExecutor::Execution
{
public:
    StreamingExecution(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor, bool in_isAutoIPD);
    /// Stops a running driver execution; never throws.
    ~StreamingExecution() override;

    /// Stops the execution unless a cancelable function runs; dropped exactly then.
    bool CancelExecute(bool in_isCancelableFunctionRunning) override;
    bool UseClearCancel() const override { return false; }

    /// Starts the driver's execution when it has not started, then SQL_NEED_DATA while the driver wants a value.
    SQLRETURN DoExecute(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) override;

    /// Finalizes the pushed data and collects the results.
    SQLRETURN DoCompleteExecution(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) override;

    /// The value the driver asks for; a request ahead of the parameter's next data-at-execution set first walks
    /// (and discards) the sets before it. A set or parameter the driver may not ask for, or a set behind the ones
    /// already delivered, is ODBCInternalException "NoDataAtExecParameter".
    LocateResult LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord) override;

    /// Registers the sets' mapper, marks the parameters the ODBC layer converts itself, finds each other
    /// parameter's first data-at-execution set and starts the driver's Execute (07S01 for a bad default value).
    void BeginExecution(ExecutionContext& io_context);

    /// Cancels a running driver execution. An exception from the driver's CancelExecute ends the process.
    void StopExecution() noexcept;

    bool IsExecuting() const { return m_isExecuting; }

private:
    /// Moves the parameter's position to its next data-at-execution set, or drops it.
    void StepPosition(std::uint16_t in_param);

    std::vector<std::uint8_t> m_isHandledByODBC;                       // by parameter - 1
    std::vector<std::optional<ParameterSets::Iterator>> m_positions;   // by parameter - 1
    std::optional<std::pair<std::uint64_t, std::uint16_t>> m_deferred; // (application set, parameter) asked for
    bool m_isExecuting;
};
} // namespace ODBC
} // namespace Ovrin
