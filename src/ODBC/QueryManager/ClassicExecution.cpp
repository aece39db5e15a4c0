// ClassicExecution: data-at-execution values gathered parameter-major, then the driver's Execute.
#include "ODBC/QueryManager/ClassicExecution.h"

#include "DSI/Exceptions/BadDefaultParamException.h"
#include "DSI/IQueryExecutor.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "Support/ErrorException.h"

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Collects the data-at-execution values one at a time and then calls the driver's Execute once for
// all parameter sets. DoExecute asks FindNextDataAtExecParam of the base class for a missing
// value, and that in turn calls LocateNextNeedDataParam, whose place is kept in m_currentParam and
// m_position between calls. DoCompleteExecution closes the last value, runs the driver and leaves
// the results to FinishExecution.
constexpr const char* CLASSIC_CLASS = "ClassicQueryExecutor";
}

ClassicExecution::ClassicExecution(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor, bool in_isAutoIPD)
    : Execution(in_statement, in_executor, in_isAutoIPD), m_currentParam(1)
{
}

ClassicExecution::~ClassicExecution() = default;

bool ClassicExecution::CancelExecute(bool in_isCancelableFunctionRunning)
{
    m_executor.CancelExecute();
    return !in_isCancelableFunctionRunning;
}

SQLRETURN ClassicExecution::DoExecute(ExecutionContext& io_context, AutoPtr<DSI::IResults>& out_results)
{
    if (FindNextDataAtExecParam())
        return SQL_NEED_DATA;
    return DoCompleteExecution(io_context, out_results);
}

SQLRETURN ClassicExecution::DoCompleteExecution(ExecutionContext& io_context, AutoPtr<DSI::IResults>& out_results)
{
    // The last value may still be open, since a value is closed only when the next step begins;
    // its end must reach the driver before FinalizePushedParamData.
    FinishOpenPushedValue();
    DiagManager& diagnostics = m_statement.GetDiagManager();
    diagnostics.RegisterParameterSetMapper(m_factory.GetParameterSets());
    try
    {
        try
        {
            m_executor.FinalizePushedParamData();
            m_executor.Execute(&diagnostics, &io_context.InputIter, &io_context.OutputIter, &io_context.StatusSet);
        }
        catch (const DSI::BadDefaultParamException& e)
        {
            // Thrown from the inner handler so that the outer one treats it like any other
            // failure: mapper removed, error logged, processed count stored.
            throw ErrorException(DIAG_INVALID_DFLT_PARAM, e.GetLocalizableDiagnostic(), e.GetRowNumber(),
                                 e.GetColumnNumber());
        }
    }
    catch (...)
    {
        diagnostics.UnregisterParameterSetMapper(m_factory.GetParameterSets());
        ErrorException::LogCurrentException(m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE, CLASSIC_CLASS,
                                            "DoCompleteExecution", __LINE__);
        SetParamsProcessedOnExecutionError();
        throw;
    }
    diagnostics.UnregisterParameterSetMapper(m_factory.GetParameterSets());
    return FinishExecution(io_context, out_results);
}

ClassicExecution::LocateResult ClassicExecution::LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord)
{
    const ParameterSets& sets = m_factory.GetParameterSets();
    // A position left from the previous call marks the value already delivered, so the search
    // resumes one set further on. With parameters 1 and 2 both sent at execution for two sets, the
    // order is parameter 1 for sets 1 and 2, then parameter 2 for sets 1 and 2.
    if (m_position)
    {
        std::uint64_t index = 0;
        if (!m_position->GetNextParameterSet(index))
        {
            m_position.reset();
            ++m_currentParam;
        }
    }
    AppDescriptor& apd = *m_statement.GetAPD();
    PreConvertedPushedParameterData* cache = m_factory.GetCache();
    const std::uint16_t numParams = m_factory.GetNumParams();
    while (m_currentParam <= numParams)
    {
        if (!cache || !cache->IsPreConvertedPushedParam(m_currentParam))
        {
            if (!m_position)
                m_position.emplace(sets, false);
            if (apd.FindNextDataAtExecParam(*m_position, m_currentParam))
            {
                PushedParamCoord coord;
                coord.ParameterSet = m_position->GetCurrentRow();
                coord.ParameterNumber = m_currentParam;
                out_coord = coord;
                return LOCATE_PUSHED;
            }
        }
        // The next parameter has to be searched from the first set again, so the iterator is
        // dropped and built anew.
        m_position.reset();
        ++m_currentParam;
    }
    return LOCATE_NONE;
}
} // namespace ODBC
} // namespace Ovrin
