// ExecutionResults: the results of one execution as the statement sees them: first the leading results that were row
// counts of 0 (each with its statement kind and text), then the driver's remaining results; and the step that makes
// the parameter-set statuses final.
#pragma once

#include "DSI/Client/DSIRowCountResult.h"
#include "DSI/Client/ExecutedSQLInfo.h"
#include "DSI/Client/IResults.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
class IQueryExecutorResultsToIResults;
class ParameterSetStatusSet;
class IQueryStatement;

/// Itself the row-count result of 0 rows that stands for each cached row count in turn.
class ExecutionResults : public DSI::IResults, public DSI::DSISimpleRowCountResult
{
public:
    enum State : std::int32_t
    {
        STATE_ONLY_CACHED_ROW_COUNTS = 1, // no driver result follows the cached row counts
        STATE_DSI_RESULT_FOLLOWS = 2      // the view's current result follows them
    };

    /// A leading result whose row count was 0.
    struct RowCountResult
    {
        const Support::ovrin_wstring* text; // interned in the results' text set
        std::int16_t type;                  // the statement kind (SQL_DIAG_DYNAMIC_FUNCTION_CODE)
    };

    /// in_totalParameterSets: the application's parameter-set count of the execution. No cached row counts, state
    /// 1, processed count 1, statuses not pending.
    ExecutionResults(IQueryStatement& in_statement, std::uint64_t in_totalParameterSets);
    ~ExecutionResults() override;

    /// While cached row counts remain, this object; then the view's current result in state 2; else null.
    DSI::IResult* GetCurrentResult() override;
    /// Forwarded to the view (false without one).
    bool GetSourceParameterSet(std::uint64_t& out_parameterSet) override;
    /// Forwarded to the view (1 without one).
    std::uint64_t GetResultsCount() override;
    /// The next cached row count; after the last, the view's current result (state 2); then the view's steps. When
    /// the view ends with statuses pending, the processed count reaches SQL_ATTR_PARAMS_PROCESSED_PTR.
    bool Next() override;
    /// Not supported: InvalidOperationException "InvalidOperation".
    void Reset() override;

    /// The statement kind and text of the current cached row count.
    const DSI::ExecutedSQLInfo& GetExecutedSQLInfo() const override { return m_currentInfo; }

    // The building steps of the end of an execution.
    /// Records one more leading row count of 0 (in the driver's order); its text is kept once.
    void AddRowCountResult(const Support::ovrin_wstring& in_text, std::int16_t in_type);
    /// Takes the view of the driver's results and puts the recorded row counts in presentation order, the first
    /// recorded being current.
    void SetResultsView(std::unique_ptr<IQueryExecutorResultsToIResults> in_view);
    bool HasCachedRowCounts() const { return !m_cachedRowCounts.empty(); }
    void SetState(State in_state) { m_state = in_state; }
    State GetState() const { return m_state; }
    void SetStatusesPending(bool in_pending) { m_statusesPending = in_pending; }
    bool AreStatusesPending() const { return m_statusesPending; }
    /// Where the view stores the processed count when the driver's results end.
    std::uint64_t* GetProcessedCount() { return &m_processedCount; }
    std::uint64_t GetTotalParameterSets() const { return m_totalParameterSets; }

private:
    /// The back of the cached row counts becomes the current statement kind and text.
    void MakeBackCurrent();

    IQueryStatement& m_statement;
    std::set<Support::ovrin_wstring> m_sqlTexts;             // interned texts of the cached row counts
    std::vector<RowCountResult> m_cachedRowCounts;           // a stack: the back is current
    DSI::ExecutedSQLInfo m_currentInfo;                      // what GetExecutedSQLInfo returns
    std::unique_ptr<IQueryExecutorResultsToIResults> m_view; // the driver's results
    std::uint64_t m_totalParameterSets;
    std::uint64_t m_processedCount;
    State m_state;
    bool m_statusesPending; // the statuses become final only when the driver's results end
};

/// Makes the statuses final: a single set the driver left unused counts as a success; the processed count reaches
/// SQL_ATTR_PARAMS_PROCESSED_PTR when that is set.
void SetParamsProcessedImpl(ParameterSetStatusSet& io_statuses, const IQueryStatement& in_statement);
} // namespace ODBC
} // namespace Ovrin
