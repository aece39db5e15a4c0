// StreamingExecution: the driver's Execute first, then the values it asks for.
#include "ODBC/QueryManager/StreamingExecution.h"

#include "DSI/Exceptions/BadDefaultParamException.h"
#include "DSI/IQueryExecutor.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/abort_helper.h"

#include <exception>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Calls the driver's Execute before the data-at-execution values are there, then lets the driver
// name the value it wants next. BeginExecution notes, per parameter, the first parameter set that
// needs data; LocateNextNeedDataParam matches the driver's requests against these positions, which
// only move forward; DoCompleteExecution tells the driver that the values are finished.
// m_isExecuting is true from a successful Execute until completion or cancellation and decides
// whether the driver still has to be cancelled.
constexpr const char* STREAMING_CLASS = "StreamingQueryExecutor";
}

StreamingExecution::StreamingExecution(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor,
                                       bool in_isAutoIPD)
    : Execution(in_statement, in_executor, in_isAutoIPD), m_isExecuting(false)
{
}

StreamingExecution::~StreamingExecution()
{
    StopExecution();
}

bool StreamingExecution::CancelExecute(bool in_isCancelableFunctionRunning)
{
    // With a cancelable function running nothing is stopped here, and the false result makes
    // QueryExecutor keep this execution. Otherwise true tells it to drop the results and the
    // execution.
    if (!in_isCancelableFunctionRunning)
        StopExecution();
    return !in_isCancelableFunctionRunning;
}

void StreamingExecution::StopExecution() noexcept
{
    // Lets the destructor follow CancelExecute without cancelling the driver a second time.
    if (!m_isExecuting)
        return;
    try
    {
        m_executor.CancelExecute();
    }
    catch (...)
    {
        OVRIN_ODBC_SAFE_LOG("FATAL_LOG", OVRIN_LOG_FATAL(m_statement.GetLog(), Internal::LOG_NAMESPACE, STREAMING_CLASS,
                                                         "CancelExecute",
                                                         "Illegal exception thrown by IQueryExecute::CancelExecute. "
                                                         "Aborting."));
        std::string text = "unknown exception";
        // Rethrowing the current exception is how its text is obtained here; one not derived from
        // std::exception keeps the default text.
        try
        {
            throw;
        }
        catch (const std::exception& e)
        {
            text = e.what();
        }
        catch (...)
        {
        }
        OVRIN_ABORT("Unexpected exception occurred: %s", text.c_str());
    }
    m_isExecuting = false;
}

SQLRETURN StreamingExecution::DoExecute(ExecutionContext& io_context, AutoPtr<DSI::IResults>& out_results)
{
    // LocateNextNeedDataParam may have begun the execution already; the driver's Execute must not
    // run twice.
    if (!m_isExecuting)
        BeginExecution(io_context);
    if (FindNextDataAtExecParam())
        return SQL_NEED_DATA;
    return DoCompleteExecution(io_context, out_results);
}

void StreamingExecution::BeginExecution(ExecutionContext& io_context)
{
    DiagManager& diagnostics = m_statement.GetDiagManager();
    const ParameterSets& sets = m_factory.GetParameterSets();
    diagnostics.RegisterParameterSetMapper(sets);
    try
    {
        // With no parameter sets the two vectors are not filled; LocateNextNeedDataParam then
        // refuses any set number before it would index them.
        if (0 != sets.GetNumParameterSets())
        {
            const std::uint16_t numParams = m_factory.GetNumParams();
            AppDescriptor& apd = *m_statement.GetAPD();
            ImplParamDescriptor& ipd = *m_statement.GetIPD();
            m_isHandledByODBC.assign(numParams, 0);
            m_positions.assign(numParams, std::nullopt);
            // The counter is wider than numParams: a 16-bit one would wrap from 65535 to 0 and the
            // loop would not end.
            for (std::uint32_t param = 1; param <= numParams; ++param)
            {
                OVRIN_ASSERT(apd.DynamicHasRecord(param) && ipd.DynamicHasRecord(param));
                if (m_statement.ShouldQELHandlePushedParamsFor(ipd.GetRecord(param)->GetMetadata(),
                                                               *apd.GetRecord(param)))
                {
                    // Such a parameter gets no position, and a driver request for it is refused
                    // later.
                    m_isHandledByODBC[param - 1] = 1;
                    continue;
                }
                std::optional<ParameterSets::Iterator>& position = m_positions[param - 1];
                position.emplace(sets, false);
                // An empty position means that the parameter has no data-at-execution set left.
                if (!apd.FindNextDataAtExecParam(*position, param))
                    position.reset();
            }
        }
        try
        {
            m_executor.Execute(&diagnostics, &io_context.InputIter, &io_context.OutputIter, &io_context.StatusSet);
        }
        catch (const DSI::BadDefaultParamException& e)
        {
            throw ErrorException(DIAG_INVALID_DFLT_PARAM, e.GetLocalizableDiagnostic(), e.GetRowNumber(),
                                 e.GetColumnNumber());
        }
    }
    catch (...)
    {
        // m_isExecuting is still false on this path, so the destructor does not call the driver's
        // CancelExecute after a failed Execute.
        diagnostics.UnregisterParameterSetMapper(sets);
        ErrorException::LogCurrentException(m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE, STREAMING_CLASS,
                                            "Execute", __LINE__);
        SetParamsProcessedOnExecutionError();
        throw;
    }
    diagnostics.UnregisterParameterSetMapper(sets);
    m_isExecuting = true;
}

void StreamingExecution::StepPosition(std::uint16_t in_param)
{
    std::optional<ParameterSets::Iterator>& position = m_positions[in_param - 1];
    std::uint64_t index = 0;
    // Steps off the set just handed out before searching on. The position must not be empty on
    // entry.
    if (!position->GetNextParameterSet(index) || !m_statement.GetAPD()->FindNextDataAtExecParam(*position, in_param))
        position.reset();
}

StreamingExecution::LocateResult StreamingExecution::LocateNextNeedDataParam(std::optional<PushedParamCoord>& out_coord)
{
    if (!m_isExecuting)
    {
        ExecutionContext* context = m_factory.GetExecutionContext();
        OVRIN_ASSERT(context);
        BeginExecution(*context);
    }
    // An earlier request is still open because the application had values for sets before the
    // asked one. With data at sets 2 and 5 and set 5 asked, the first call yields 2 as discarded
    // and this branch then yields 5 as pushed. With data at 2 and 7, it finds 7 beyond 5 and
    // throws.
    if (m_deferred)
    {
        const auto [target, param] = *m_deferred;
        // The asked set lies behind the parameter's last data-at-execution set, or is none of them.
        if (!m_positions[param - 1] || m_positions[param - 1]->GetCurrentRow() > target)
        {
            // Cleared before the throw, so a later call asks the driver anew.
            m_deferred.reset();
            OVRIN_LOG_ERROR(m_statement.GetLog(), Internal::LOG_NAMESPACE, STREAMING_CLASS, "LocateNextNeedDataParam",
                            "DSII requested a param set out of order for parameter %u", static_cast<unsigned>(param));
            throw ODBCInternalException(Msg::ODBC::NoDataAtExecParameter);
        }
        const std::uint64_t current = m_positions[param - 1]->GetCurrentRow();
        PushedParamCoord coord;
        coord.ParameterSet = current;
        coord.ParameterNumber = param;
        out_coord = coord;
        // The position may be emptied here, which is why its row was copied first.
        StepPosition(param);
        if (current != target)
            return LOCATE_DISCARDED;
        m_deferred.reset();
        return LOCATE_PUSHED;
    }

    std::uint64_t set = 0;
    std::uint16_t param = 0;
    DiagManager& diagnostics = m_statement.GetDiagManager();
    const ParameterSets& sets = m_factory.GetParameterSets();
    diagnostics.RegisterParameterSetMapper(sets);
    bool requested = false;
    try
    {
        requested = m_executor.GetNextPushedParamRequested(set, param);
    }
    catch (...)
    {
        diagnostics.UnregisterParameterSetMapper(sets);
        throw;
    }
    diagnostics.UnregisterParameterSetMapper(sets);
    if (!requested)
        return LOCATE_NONE;

    if (0 == set || set > sets.GetNumParameterSets())
    {
        OVRIN_LOG_ERROR(m_statement.GetLog(), Internal::LOG_NAMESPACE, STREAMING_CLASS, "LocateNextNeedDataParam",
                        "An invalid parameter set number (%zu) was returned from "
                        "IQueryExecutor::GetNextPushedParamRequested.",
                        static_cast<std::size_t>(set));
        throw ODBCInternalException(Msg::ODBC::NoDataAtExecParameter);
    }
    // The range tests come first, as they guard the index param - 1.
    if (0 == param || param > m_factory.GetNumParams() || m_isHandledByODBC[param - 1])
    {
        OVRIN_LOG_ERROR(m_statement.GetLog(), Internal::LOG_NAMESPACE, STREAMING_CLASS, "LocateNextNeedDataParam",
                        "An invalid parameter number (%u) was returned from "
                        "IQueryExecutor::GetNextPushedParamRequested.",
                        static_cast<unsigned>(param));
        throw ODBCInternalException(Msg::ODBC::NoDataAtExecParameter);
    }

    // The driver counts only the sets not ignored: if application set 2 of 3 is ignored, its set 2
    // is application set 3.
    const std::uint64_t asked = sets.MapDSIIParameterSetToApplicationParameterSetStrict(set);
    std::optional<ParameterSets::Iterator>& position = m_positions[param - 1];
    const std::uint64_t current = position ? position->GetCurrentRow() : 0;
    // A position beyond the asked set cannot go back: at 4 with 3 asked, set 3 was passed already
    // or had no data-at-execution value.
    if (!position || current > asked)
    {
        OVRIN_LOG_ERROR(m_statement.GetLog(), Internal::LOG_NAMESPACE, STREAMING_CLASS, "LocateNextNeedDataParam",
                        "DSII requested a param set out of order for parameter %u", static_cast<unsigned>(param));
        throw ODBCInternalException(Msg::ODBC::NoDataAtExecParameter);
    }
    PushedParamCoord coord;
    coord.ParameterSet = current;
    coord.ParameterNumber = param;
    out_coord = coord;
    StepPosition(param);
    if (current == asked)
        return LOCATE_PUSHED;
    // The driver is not asked again until this target is reached or found unreachable.
    m_deferred.emplace(asked, param);
    return LOCATE_DISCARDED;
}

SQLRETURN StreamingExecution::DoCompleteExecution(ExecutionContext& io_context, AutoPtr<DSI::IResults>& out_results)
{
    FinishOpenPushedValue();
    m_executor.FinalizePushedParamData();
    // Cleared only after the driver accepted the end of the data: if an earlier step throws, the
    // destructor still cancels the driver, while a failure in FinishExecution no longer does.
    m_isExecuting = false;
    return FinishExecution(io_context, out_results);
}
} // namespace ODBC
} // namespace Ovrin
