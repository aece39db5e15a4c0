// QueryExecutor::Execution: what both execution kinds share: the per-execution checks, the SQLParamData and
// SQLPutData cores and the step that turns the driver's results into the execution's SQLRETURN.
#pragma once

#include "ODBC/QueryManager/ExecutionContextFactory.h"
#include "ODBC/QueryManager/PushedParamConverter.h"
#include "ODBC/QueryManager/PushedParamCoord.h"
#include "ODBC/QueryManager/QueryExecutor.h"
#include "Support/AutoPtr.h"

#include <sql.h>

#include <cstdint>
#include <optional>

namespace Ovrin
{
namespace DSI
{
class IQueryExecutor;
class IResults;
} // namespace DSI

namespace ODBC
{
class IQueryStatement;

/// Serves one execute call; the QueryExecutor drops it on reset or cancel.
class QueryExecutor::Execution
{
public:
    /// What LocateNextNeedDataParam found.
    enum LocateResult : std::int32_t
    {
        LOCATE_PUSHED = 0,    // a value whose data goes to the driver
        LOCATE_DISCARDED = 1, // a value whose data is converted and checked, then dropped
        LOCATE_NONE = 2       // no data-at-execution value is left
    };

    /// Captures the APD's bind offset, zeroes SQL_ATTR_PARAMS_PROCESSED_PTR and runs the per-execution checks: 07002
    /// "DescRecNotSeq" for a missing APD record, 07006 "DataConvNotSupported" (row 0, column p) for the first
    /// parameter whose types cannot be converted in its direction. in_isAutoIPD: the driver described the IPD.
    Execution(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor, bool in_isAutoIPD);
    virtual ~Execution();

    Execution(const Execution&) = delete;
    Execution& operator=(const Execution&) = delete;

    /// True when the QueryExecutor must drop the execution.
    virtual bool CancelExecute(bool in_isCancelableFunctionRunning) = 0;
    /// Whether the driver's cancel flag is cleared before the next execution.
    virtual bool UseClearCancel() const = 0;
    virtual SQLRETURN DoExecute(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results) = 0;
    virtual SQLRETURN DoCompleteExecution(ExecutionContext& io_context,
                                          Support::AutoPtr<DSI::IResults>& out_results) = 0;
    /// The next value the driver receives, as (application parameter-set number from 1, parameter).
    virtual LocateResult LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord) = 0;

    /// SQLParamData core: the SQL_DESC_DATA_PTR of the parameter asked for next; out_needMore false when none is
    /// left. Asking again without a piece returns the same parameter. SQL_ATTR_PARAMS_PROCESSED_PTR gets the
    /// application row of the value asked for; an error's row is an application row.
    void* GetNextNeedDataPtr(bool& out_needMore);

    /// SQLPutData core, under the APD's and then the IPD's descriptor lock; the rows of its diagnostics, posted or
    /// thrown, are application rows.
    void PutData(void* in_data, SQLLEN in_length);

    /// Moves to the next value the driver receives: false when none is left.
    bool FindNextDataAtExecParam();

    /// After a failed execution: SQL_ATTR_PARAMS_PROCESSED_PTR gets the status set's processed count.
    void SetParamsProcessedOnExecutionError();

    /// Turns the driver's results into the execution's SQLRETURN and results (null on SQL_ERROR).
    SQLRETURN FinishExecution(ExecutionContext& io_context, Support::AutoPtr<DSI::IResults>& out_results);

    ExecutionContextFactory& GetFactory() { return m_factory; }
    PushedParamConverter& GetConverter() { return m_converter; }

protected:
    /// Ends the open driver-bound value (a re-encoded text flushed) before the walk moves on.
    void FinishOpenPushedValue();

    /// Writes a value through the IPD's SQL_DESC_ROWS_PROCESSED_PTR when the application set one.
    void StoreParamsProcessed(std::uint64_t in_value);

    IQueryStatement& m_statement;
    DSI::IQueryExecutor& m_executor;
    PushedParamConverter m_converter;
    ExecutionContextFactory m_factory;

private:
    /// The per-parameter checks of the constructor, for parameters 1 to n.
    void CheckForIllegalConversionAndInitEncodings(std::uint16_t in_numParams);

    /// Whether the failure rules make an execution whose statuses are final an error.
    bool CheckExecutionFailed(ExecutionContext& io_context);

    /// Inside a handler of a failure that ends the execution while a value at execution is open (its pieces or
    /// their conversion refused): that value's set is in error and SQL_ATTR_PARAMS_PROCESSED_PTR counts up to it.
    /// Before the status set of the execution exists (a value the ODBC layer converts itself) the status array is
    /// written as an execution starts it, every row unused. A failure to record it is logged; the original stands.
    void MarkOpenValueSetFailed() noexcept;

    /// GetNextNeedDataPtr without the mapping of an error's row.
    void* DoGetNextNeedDataPtr(bool& out_needMore);

    /// The SQL_DESC_DATA_PTR of the APD record.
    void* GetDataPtrOf(std::uint16_t in_param);

    bool m_isOpenValuePushed; // the converter's open value goes to the driver
};
} // namespace ODBC
} // namespace Ovrin
