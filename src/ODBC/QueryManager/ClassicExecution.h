// ClassicExecution: an execution whose data-at-execution values are all gathered, parameter-major, before the
// driver's Execute runs.
#pragma once

#include "ODBC/Descriptor/ParameterSets.h"
#include "ODBC/QueryManager/Execution.h"

#include <cstdint>
#include <optional>

namespace Ovrin
{
namespace ODBC
{
/// Chosen when the driver reports pushed-parameter mode 0.
class ClassicExecution : public QueryExecutor::Execution
{
public:
    ClassicExecution(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor, bool in_isAutoIPD);
    ~ClassicExecution() override;

    /// Calls the driver's CancelExecute; the execution is dropped unless a cancelable function runs.
    bool CancelExecute(bool in_isCancelableFunctionRunning) override;
    bool UseClearCancel() const override { return true; }

    /// SQL_NEED_DATA while a value is missing, else the completed execution.
    SQLRETURN DoExecute(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) override;

    /// Finalizes the pushed data and runs the driver's Execute with the parameter-set mapper registered; a
    /// BadDefaultParamException becomes 07S01.
    SQLRETURN DoCompleteExecution(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) override;

    /// The next driver-bound value, parameter-major in application order, skipping the parameters the ODBC layer
    /// converts itself.
    LocateResult LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord) override;

private:
    std::optional<ParameterSets::Iterator> m_position;
    std::uint32_t m_currentParam; // one past the last parameter (65,536 at most) once all are done
};
} // namespace ODBC
} // namespace Ovrin
