// ExecutionResults: the cached leading row counts, the hand-over to the driver's results and the final statuses.
#include "ODBC/QueryManager/ExecutionResults.h"

#include "DSI/IParameterSet.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/QueryManager/IQueryExecutorResultsToIResults.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"
#include "Support/Exceptions/InvalidOperationException.h"
#include "Support/Exceptions/SupportError.h"
#include "Support/ovrin_throw.h"

#include <sqlext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Ovrin
{
namespace ODBC
{
namespace
{
// Presents an execution's results as one sequence: first the cached row counts, for which the
// object itself serves as a result with row count 0, then the results of the driver's view. Row
// counts are added first, SetResultsView then puts them in reading order, and Next consumes them
// before it steps the view. The state decides whether the view is consulted once the cache is
// empty. When the view runs out, a processed count still pending is written to the application.
constexpr const char* EXECUTION_RESULTS_CLASS = "ExecutionResults";

/// Stores the count through the IPD's SQL_DESC_ROWS_PROCESSED_PTR (SQL_ATTR_PARAMS_PROCESSED_PTR) when it is set.
void StoreParamsProcessed(const IQueryStatement& in_statement, std::uint64_t in_count)
{
    std::uint64_t* processed = nullptr;
    in_statement.GetIPD()->GetHeaderField(SQL_DESC_ROWS_PROCESSED_PTR, &processed, nullptr);
    if (processed)
        *processed = in_count;
}
} // namespace

// Starts in the state that ignores the view, so setting a view alone does not expose its results
// after the cached counts.
ExecutionResults::ExecutionResults(IQueryStatement& in_statement, std::uint64_t in_totalParameterSets)
    : DSI::DSISimpleRowCountResult(0), m_statement(in_statement),
      m_currentInfo(DSI::ExecutedSQLInfo::UNKNOWN_STATEMENT), m_totalParameterSets(in_totalParameterSets),
      m_processedCount(1), m_state(STATE_ONLY_CACHED_ROW_COUNTS), m_statusesPending(false)
{
}

ExecutionResults::~ExecutionResults() = default;

DSI::IResult* ExecutionResults::GetCurrentResult()
{
    // Cached counts come before the view's results; m_currentInfo describes the one at the back of
    // the list.
    if (!m_cachedRowCounts.empty())
        return this;
    if (STATE_DSI_RESULT_FOLLOWS == m_state && m_view)
        return m_view->GetCurrentResult();
    return nullptr;
}

bool ExecutionResults::GetSourceParameterSet(std::uint64_t& out_parameterSet)
{
    return m_view ? m_view->GetSourceParameterSet(out_parameterSet) : false;
}

std::uint64_t ExecutionResults::GetResultsCount()
{
    return m_view ? m_view->GetResultsCount() : 1;
}

bool ExecutionResults::Next()
{
    if (!m_cachedRowCounts.empty())
    {
        // With two cached counts, the first call makes the second one current and returns true;
        // the next call empties the list and reports whether the view's result follows.
        m_cachedRowCounts.pop_back();
        if (!m_cachedRowCounts.empty())
        {
            MakeBackCurrent();
            return true;
        }
        // The view's current result, the first that was no row count of 0, follows without a step.
        return STATE_DSI_RESULT_FOLLOWS == m_state;
    }
    if (STATE_DSI_RESULT_FOLLOWS != m_state || !m_view)
        return false;
    if (m_view->Next())
        return true;
    // Leaving this state makes later calls return false without touching the view again, and
    // GetCurrentResult returns null.
    m_state = STATE_ONLY_CACHED_ROW_COUNTS;
    // The flag is cleared after the write, so the count is stored at most once for each time it is
    // set.
    if (m_statusesPending)
    {
        StoreParamsProcessed(m_statement, m_processedCount);
        m_statusesPending = false;
    }
    return false;
}

void ExecutionResults::Reset()
{
    OVRIN_THROW(
        Support::InvalidOperationException(Support::SupportError(Support::SI_ERR_INVALID_OPR),
                                           std::vector<Support::ovrin_wstring>{Support::ovrin_wstring(L"Reset")}));
}

void ExecutionResults::AddRowCountResult(const Support::ovrin_wstring& in_text, std::int16_t in_type)
{
    // Equal texts share one stored copy; the entry holds only a pointer to it, so the text must
    // stay in the set while the entry is in use.
    const Support::ovrin_wstring& interned = *m_sqlTexts.insert(in_text).first;
    m_cachedRowCounts.push_back({&interned, in_type});
}

void ExecutionResults::SetResultsView(std::unique_ptr<IQueryExecutorResultsToIResults> in_view)
{
    m_view = std::move(in_view);
    if (m_cachedRowCounts.empty())
        return;
    // Entries are consumed from the back, so A, B, C becomes C, B, A and A is read first. All row
    // counts must therefore be added before this call, and a second call would reverse those still
    // left.
    std::reverse(m_cachedRowCounts.begin(), m_cachedRowCounts.end());
    MakeBackCurrent();
}

void ExecutionResults::MakeBackCurrent()
{
    // Requires a non-empty list; both callers check that first.
    const RowCountResult& back = m_cachedRowCounts.back();
    // A null text is passed on as a null pointer, which keeps it distinct from an empty statement
    // text.
    m_currentInfo = back.text->IsNull() ? DSI::ExecutedSQLInfo(back.type, nullptr)
                                        : DSI::ExecutedSQLInfo(back.type, back.text->GetAsPlatformWString().c_str());
}

void SetParamsProcessedImpl(ParameterSetStatusSet& io_statuses, const IQueryStatement& in_statement)
{
    // Only a single set is assumed to have succeeded when its status was left unused; with two or
    // more sets, unused statuses stay as they are.
    if (1 == io_statuses.GetStatusSetCount() && DSI::DSI_PARAMSET_UNUSED == io_statuses.GetStatus(1))
    {
        OVRIN_ODBC_SAFE_LOG("DEBUG_LOG", OVRIN_LOG_DEBUG(in_statement.GetLog(), Internal::LOG_NAMESPACE,
                                                         EXECUTION_RESULTS_CLASS, "CheckAndSetSingleParamSetStatus",
                                                         "SingleParameterSet status not set. Assuming "
                                                         "DSI_PARAMSET_SUCCESS."));
        io_statuses.SetStatus(1, DSI::DSI_PARAMSET_SUCCESS);
    }
    // Read after the status above is settled, so the count is taken from the final statuses.
    StoreParamsProcessed(in_statement, io_statuses.GetParamsProcessed());
}
} // namespace ODBC
} // namespace Ovrin
