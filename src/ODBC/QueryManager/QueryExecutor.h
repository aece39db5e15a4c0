// QueryExecutor: runs one prepared or directly executed SQL statement of a statement handle through the driver's
// query executor: the current execution, its data-at-execution values and the results of the last execution.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace Ovrin
{
namespace DSI
{
class IDataEngine;
class IQueryExecutor;
class IResult;
class IResults;
} // namespace DSI

namespace ODBC
{
class IQueryStatement;

/// Used under the statement's lock; CancelExecute may come from the cancel path under the cancel lock.
class QueryExecutor
{
public:
    /// One execution (one SQLExecute or SQLExecDirect call); its kinds differ in when the driver's Execute runs.
    class Execution;

    enum Mode : std::int32_t
    {
        MODE_PREPARE = 0,          // SQLPrepare: the IRD is populated from the prepare metadata
        MODE_PREPARE_AUTO_IPD = 1, // SQLPrepare with SQL_ATTR_ENABLE_AUTO_IPD: the driver describes the IPD too
        MODE_EXECUTE_DIRECT = 2    // SQLExecDirect: direct execution; IPD and IRD untouched
    };

    /// Prepares the text through the data engine (switched to direct execution first in mode 2); a null executor
    /// is ODBCInternalException "InvalidExecResults".
    QueryExecutor(Mode in_mode, DSI::IDataEngine& in_dataEngine, const Support::ovrin_wstring& in_sql,
                  IQueryStatement& in_statement);

    /// Deletes the results, then the execution, then the driver's executor; never throws.
    ~QueryExecutor();

    QueryExecutor(const QueryExecutor&) = delete;
    QueryExecutor& operator=(const QueryExecutor&) = delete;

    /// Starts an execution: SQL_NEED_DATA while a data-at-execution value is missing, else the execution's outcome.
    SQLRETURN Execute();

    /// Finishes an execution after its last data-at-execution value.
    SQLRETURN CompleteExecution();

    /// SQLParamData: the SQL_DESC_DATA_PTR of the next parameter that needs data; io_needMore false when none.
    void* GetNextNeedDataPtr(bool& out_needMore);

    /// SQLPutData: one piece of the current data-at-execution value.
    void PutData(void* in_data, SQLLEN in_length);

    /// in_isCancelableFunctionRunning: SQLCancel arrived while a cancelable function runs; otherwise the execution
    /// is abandoned and dropped.
    void CancelExecute(bool in_isCancelableFunctionRunning);

    /// Before every execute: the results are dropped and a fresh execution is made, whose per-execution checks
    /// (07002, 07006) surface here.
    void ResetAndCheckExecuteErrors();

    DSI::IResult* GetCurrentResult();
    bool MoveToNextResult();

    /// 0 row count, 1 result set: the first result's type once an execution completed, else whether the prepare
    /// metadata described a result set when the query was prepared (a direct execution: whether it describes one).
    std::uint32_t GetFirstResultType();

    DSI::IQueryExecutor& GetDSIQueryExecutor() { return *m_dsiExecutor; }

    /// The current execution, made on first use by the driver's pushed-parameter mode.
    Execution& GetExecution();

    /// The results of the last successful execution; null without.
    DSI::IResults* GetResults() { return m_results.Get(); }

private:
    /// Keeps the results of an outcome, checking the execution's contract.
    SQLRETURN TakeResults(SQLRETURN in_rc, Support::AutoPtr<DSI::IResults>& io_results);

    IQueryStatement& m_statement;
    Support::AutoPtr<DSI::IQueryExecutor> m_dsiExecutor;
    std::unique_ptr<Execution> m_execution;
    Support::AutoPtr<DSI::IResults> m_results;
    bool m_isAutoIPD;
    bool m_isFirstResultTypeKnown;
    std::uint32_t m_firstResultType;
    std::optional<bool> m_isPreparedResultSet; // the prepare metadata described a result set; none: direct
};
} // namespace ODBC
} // namespace Ovrin
