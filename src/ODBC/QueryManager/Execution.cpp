// QueryExecutor::Execution: the per-execution checks, the SQLParamData and SQLPutData cores and FinishExecution.
#include "ODBC/QueryManager/Execution.h"

#include "DSI/Client/ExecutedSQLInfo.h"
#include "DSI/Client/IResult.h"
#include "DSI/Client/IResults.h"
#include "DSI/IConnection.h"
#include "DSI/IQueryExecutor.h"
#include "DSI/IStatement.h"
#include "ODBC/DataProcessing/PushParamSource.h"
#include "ODBC/Descriptor/AppDescriptor.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/DescriptorRecords/AppDescriptorRecord.h"
#include "ODBC/DescriptorRecords/ImplParamDescriptorRecord.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/Internal/Upcalls.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/QueryManager/ExecutionContext.h"
#include "ODBC/QueryManager/ExecutionResults.h"
#include "ODBC/QueryManager/IQueryExecutorResultsToIResults.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "ODBC/QueryManager/ParameterSetStatusSet.h"
#include "Support/Assertions.h"
#include "Support/ErrorException.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "TypedDataWrapper/ConversionResult.h"
#include "TypedDataWrapper/SqlCTypeMetadata.h"
#include "TypedDataWrapper/SqlTypeMetadata.h"
#include "TypedDataWrapper/TypeConversionInfo.h"

#include <sqlext.h>

#include <memory>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
// Takes one execution from the descriptor checks in the constructor, through the exchange of
// data-at-execution values, to FinishExecution, which wraps the driver's results.
// GetNextNeedDataPtr chooses the value to ask for and PutData feeds its chunks to the one
// converter, which passes them to a CacheTarget while the factory gives no execution context and
// to a DriverTarget afterwards. A value is closed only when the next one is requested or the
// execution completes. Application rows and the driver's set numbers are separate numberings, and
// ParameterSets translates between them.
constexpr const char* EXECUTION_CLASS = "QueryExecutor::Execution";

/// A converted chunk of a value the driver receives: the parameter's source, then PushParamData.
class DriverTarget : public PushedParamConverter::ConversionTarget
{
public:
    DriverTarget(DSI::IQueryExecutor& in_executor, PushedParamConverter& in_converter)
        : m_executor(in_executor), m_converter(in_converter)
    {
    }

    void Process(SqlData* in_data) override
    {
        const PushedParamCoord& coord = m_converter.GetCoord();
        PushParamSource& source = m_converter.GetParamSource(coord.ParameterNumber);
        // The source is looked up by parameter number alone, so the flag is written both ways; one
        // left true by an earlier default value would mark real data as a default.
        source.SetInputDefaultValue(nullptr == in_data);
        m_executor.PushParamData(coord.ParameterSet, &source);
    }

private:
    DSI::IQueryExecutor& m_executor;
    PushedParamConverter& m_converter;
};

/// A converted value the ODBC layer keeps: the first chunk of a value opens a cached entry, later ones extend it.
class CacheTarget : public PushedParamConverter::ConversionTarget
{
public:
    CacheTarget(PreConvertedPushedParameterData& in_cache, PushedParamConverter& in_converter)
        : m_cache(in_cache), m_converter(in_converter)
    {
    }

    void Process(SqlData* in_data) override
    {
        const std::uint16_t param = m_converter.GetCoord().ParameterNumber;
        const PushedParamConverter::State state = m_converter.GetState();
        // A target lives for a single PutData or FinishPushedParam call, so m_hasAdded knows
        // nothing of chunks cached by earlier calls; the converter's receiving states do. For a
        // value sent in two calls, the first adds an entry and the second, with a fresh target,
        // appends because of the state.
        const bool receiving = PushedParamConverter::COPIER_RECEIVING == state ||
                               PushedParamConverter::STRING_TO_BINARY_RECEIVING == state ||
                               PushedParamConverter::STRING_RECEIVING == state;
        // A null chunk has nothing to append and goes to AddConvertedValue; the pending warning is
        // taken only there, so it is stored with the entry and not once per chunk.
        if ((receiving || m_hasAdded) && in_data)
            m_cache.AppendDataToPreviouslyAddedConvertedValue(param, *in_data);
        else
            m_cache.AddConvertedValue(param, in_data, m_converter.TakePendingWarning());
        m_hasAdded = true;
    }

private:
    PreConvertedPushedParameterData& m_cache;
    PushedParamConverter& m_converter;
    bool m_hasAdded = false;
};

/// Inside a handler: an ErrorException being handled whose row is a driver's parameter-set number gets the
/// application row instead, as posted diagnostics get it from the mapper.
void MapRowOfCurrentError(const ParameterSets& in_sets)
{
    try
    {
        // Works only while an exception is being handled, since a bare throw otherwise terminates
        // the process. It raises the same object again and the handler takes it by reference, so
        // the caller's own throw carries the changed row.
        throw;
    }
    catch (ErrorException& e)
    {
        // Rows of 0 and below name no parameter set and are left as they are.
        if (0 < e.GetRowNumber())
            e.SetRowNumber(in_sets.MapDSIIParameterSetToApplicationParameterSet(e.GetRowNumber()), true);
    }
    catch (...)
    {
    }
}

} // namespace

QueryExecutor::Execution::Execution(IQueryStatement& in_statement, DSI::IQueryExecutor& in_executor, bool in_isAutoIPD)
    : m_statement(in_statement), m_executor(in_executor), m_converter(in_statement),
      m_factory(in_statement, in_executor, m_converter), m_isOpenValuePushed(false)
{
    AppDescriptor& apd = *m_statement.GetAPD();
    ImplParamDescriptor& ipd = *m_statement.GetIPD();
    apd.CaptureBindOffset();
    // Stored before the checks, so an execution that one of them refuses reports zero processed
    // sets and not a count from an earlier run.
    StoreParamsProcessed(0);
    const std::uint16_t numParams = m_factory.GetNumParams();
    apd.CheckSequentialRecords(numParams);
    ipd.CheckSequentialRecordsAndConsistency(numParams);
    if (!in_isAutoIPD && 0 < numParams)
        ipd.UpdateParameters(m_executor, numParams);
    // Reads the SQL types from the IPD, so it has to follow the step that may update those
    // records.
    CheckForIllegalConversionAndInitEncodings(numParams);
    m_converter.Reset(numParams);
}

QueryExecutor::Execution::~Execution() = default;

void QueryExecutor::Execution::CheckForIllegalConversionAndInitEncodings(std::uint16_t in_numParams)
{
    AppDescriptor& apd = *m_statement.GetAPD();
    ImplParamDescriptor& ipd = *m_statement.GetIPD();
    const TypeConversionInfo& info =
        *Internal::GetDSIConnectionOf(*m_statement.GetParentConnection())->GetTypeConversionInfo();
    // The counter is wider than the limit on purpose: with 65,535 parameters a 16-bit one would
    // wrap to 0 and the loop would not end.
    for (std::uint32_t param = 1; param <= in_numParams; ++param)
    {
        // A gap in the APD is reported as the application's wrong parameter count, while a gap in
        // the IPD is an internal failure with HY000.
        if (!apd.DynamicHasRecord(param))
            throw ErrorException(DIAG_WRONG_COUNT_FIELD, ODBC_ERROR, Msg::ODBC::DescRecNotSeq, -1, -1);
        if (!ipd.DynamicHasRecord(param))
            throw ODBCInternalException(Msg::ODBC::DescRecNotFound);
        AppDescriptorRecord& appRecord = *apd.GetRecord(param);
        const ImplParamDescriptorRecord& implRecord = *ipd.GetRecord(param);
        appRecord.OverrideEncodingIfNeeded(implRecord.GetMetadata());
        const std::int16_t cType = appRecord.GetConciseType();
        const std::int16_t sqlType = implRecord.GetMetadata().GetSqlType();
        bool allowed = true;
        switch (implRecord.GetParameterType())
        {
        // An input/output parameter is tested in the C-to-SQL direction only. A parameter type not
        // listed in this switch keeps allowed at true and passes without a test.
        case SQL_PARAM_INPUT:
        case SQL_PARAM_INPUT_OUTPUT:
            allowed = info.CanConvertCToSql(cType, sqlType);
            break;
        case SQL_PARAM_OUTPUT:
            allowed = info.CanConvertSqlToC(sqlType, cType);
            break;
        default:
            break;
        }
        if (!allowed)
        {
            throw ErrorException(DIAG_RESTRICTED_DATA_TYPE_ATTR_VIOLATION, ODBC_ERROR, Msg::ODBC::DataConvNotSupported,
                                 0, param);
        }
    }
}

void QueryExecutor::Execution::StoreParamsProcessed(std::uint64_t in_value)
{
    // Stays null when the application has bound no counter, and then nothing is stored.
    SQLULEN* processed = nullptr;
    m_statement.GetIPD()->GetHeaderField(SQL_DESC_ROWS_PROCESSED_PTR, &processed, nullptr);
    if (processed)
        *processed = static_cast<SQLULEN>(in_value);
}

void* QueryExecutor::Execution::GetDataPtrOf(std::uint16_t in_param)
{
    void* data = nullptr;
    // The pointer is returned as stored and never dereferenced: for a data-at-execution parameter
    // it is a token chosen by the application, which SQLParamData gives back to say which value is
    // wanted.
    m_statement.GetAPD()->GetField(nullptr, in_param, SQL_DESC_DATA_PTR, &data, sizeof(data), nullptr, false);
    return data;
}

void* QueryExecutor::Execution::GetNextNeedDataPtr(bool& out_needMore)
{
    try
    {
        return DoGetNextNeedDataPtr(out_needMore);
    }
    catch (...)
    {
        // Uses the converter's open value, not the exception, so it works whatever was thrown. It
        // cannot throw itself, which keeps the original error alive for the row mapping and the
        // rethrow.
        MarkOpenValueSetFailed();
        // The failure may come before the parameter sets exist, and then there is nothing to map
        // the row with.
        if (m_factory.HasParameterSets())
            MapRowOfCurrentError(m_factory.GetParameterSets());
        throw;
    }
}

// Records the set of the open value as failed and refreshes the processed count. It is called from
// handlers, where a second exception would hide the first, so a failure in here is only logged.
void QueryExecutor::Execution::MarkOpenValueSetFailed() noexcept
{
    try
    {
        if (!m_converter.HasOpenValue() || !m_factory.HasParameterSets())
            return;
        const std::uint64_t set = m_converter.GetCoord().ParameterSet;
        if (ExecutionContext* context = m_factory.GetBuiltExecutionContext())
        {
            context->StatusSet.SetStatus(set, DSI::DSI_PARAMSET_ERROR);
            StoreParamsProcessed(context->StatusSet.GetParamsProcessed());
            return;
        }
        // With no execution context built so far, a temporary status set over the same statement
        // records the error, so that a failure while values are still being cached is reported
        // too.
        ParameterSetStatusSet statuses(m_statement, m_executor, m_factory.GetParameterSets());
        statuses.SetStatus(set, DSI::DSI_PARAMSET_ERROR);
        StoreParamsProcessed(statuses.GetParamsProcessed());
    }
    catch (...)
    {
        ErrorException::LogCurrentException(m_statement.GetLog(), __FILE__, Internal::LOG_NAMESPACE, EXECUTION_CLASS,
                                            "MarkOpenValueSetFailed", __LINE__);
    }
}

void* QueryExecutor::Execution::DoGetNextNeedDataPtr(bool& out_needMore)
{
    // While there is no context, the values that the ODBC layer converts itself are gathered
    // first; driver-bound values are searched for only when none of those is left.
    if (!m_factory.GetExecutionContext())
    {
        // A value the ODBC layer converts itself: the same one until it received data, then the next one.
        bool pending = true;
        if (m_converter.HasOpenValue() && m_converter.HasReceivedData())
        {
            CacheTarget target(*m_factory.GetCache(), m_converter);
            // The value must be closed before the factory moves on, because the target takes the
            // parameter number from the converter's current coordinate.
            m_converter.FinishPushedParam(target);
            pending = m_factory.MoveToNextPushedParamToCache(true);
        }
        if (pending)
        {
            // Shows the application the row whose value it is being asked for, not a count of
            // finished rows.
            StoreParamsProcessed(m_factory.GetCurrentApplicationRow());
            out_needMore = true;
            return GetDataPtrOf(m_factory.GetCurrentParam());
        }
    }
    if (FindNextDataAtExecParam())
    {
        out_needMore = true;
        const PushedParamCoord& coord = m_converter.GetCoord();
        // The converter's coordinate holds the driver's set number, while the application's
        // counter speaks of its own rows, hence the mapping.
        StoreParamsProcessed(
            m_factory.GetParameterSets().MapDSIIParameterSetToApplicationParameterSetStrict(coord.ParameterSet));
        return GetDataPtrOf(coord.ParameterNumber);
    }
    out_needMore = false;
    return nullptr;
}

void QueryExecutor::Execution::FinishOpenPushedValue()
{
    // The flag is first set when a driver-bound value is opened, which keeps a value meant for the
    // cache from being finished into the driver.
    if (m_isOpenValuePushed && m_converter.HasOpenValue())
    {
        DriverTarget target(m_executor, m_converter);
        m_converter.FinishPushedParam(target);
    }
}

bool QueryExecutor::Execution::FindNextDataAtExecParam()
{
    // Without parameters or without sets there is nothing to locate, and the caller can go
    // straight on to the driver's Execute.
    if (0 == m_factory.GetNumParams() || 0 == m_factory.GetParameterSets().GetNumParameterSets())
        return false;
    // A request repeated before any data has arrived gets the same value again; moving on here
    // would skip it.
    if (m_isOpenValuePushed && m_converter.HasOpenValue() && !m_converter.HasReceivedData())
        return true;
    // Has to come before OnNewPushedParam, which changes the coordinate that DriverTarget reads to
    // address the chunk.
    FinishOpenPushedValue();
    std::optional<PushedParamCoord> coord;
    const LocateResult located = LocateNextNeedDataParam(coord);
    if (LOCATE_NONE == located)
        return false;
    // Relies on LOCATE_DISCARDED being the highest valid result; an enumerator added after it
    // throws here until it is handled.
    if (LOCATE_DISCARDED < located)
        OVRIN_THROW_INVALID_ENUM(located);
    const std::uint64_t applicationRow = coord->ParameterSet;
    PushedParamCoord dsiCoord;
    // Located rows count from 1 but the mapper takes an index from 0, so row 3 goes in as 2. The
    // driver's number that comes back is what the converter keeps.
    dsiCoord.ParameterSet =
        m_factory.GetParameterSets().MapApplicationParameterSetToDSIIParameterSet(applicationRow - 1);
    dsiCoord.ParameterNumber = coord->ParameterNumber;
    m_isOpenValuePushed = true;
    // A discarded value is still requested from the application; the difference lies only in the
    // flag given to the converter.
    m_converter.OnNewPushedParam(dsiCoord, m_factory.GetParameterSets(), LOCATE_DISCARDED == located);
    return true;
}

void QueryExecutor::Execution::PutData(void* in_data, SQLLEN in_length)
{
    // The APD is locked before the IPD and both are held until the method is left; a path that
    // took them in the opposite order could deadlock with this one.
    CriticalSectionLock apdLock(m_statement.GetAPD()->GetCriticalSection());
    CriticalSectionLock ipdLock(m_statement.GetIPD()->GetCriticalSection());
    // Warnings posted while converting name application rows; so do the errors thrown.
    const ParameterSets& sets = m_factory.GetParameterSets();
    DiagManager& diagnostics = m_statement.GetDiagManager();
    diagnostics.RegisterParameterSetMapper(sets);
    try
    {
        if (m_factory.GetExecutionContext())
        {
            DriverTarget target(m_executor, m_converter);
            m_converter.PutData(in_data, in_length, target);
        }
        else
        {
            CacheTarget target(*m_factory.GetCache(), m_converter);
            m_converter.PutData(in_data, in_length, target);
        }
    }
    catch (...)
    {
        // Both exits remove the mapper. Left registered, it would go on translating the rows of
        // later diagnostics through this execution's sets.
        diagnostics.UnregisterParameterSetMapper(sets);
        MarkOpenValueSetFailed();
        MapRowOfCurrentError(sets);
        throw;
    }
    diagnostics.UnregisterParameterSetMapper(sets);
}

// Stores how many sets were processed before the driver's Execute failed. The statuses live in the
// execution context, so it must exist by then.
void QueryExecutor::Execution::SetParamsProcessedOnExecutionError()
{
    ExecutionContext* context = m_factory.GetExecutionContext();
    OVRIN_ASSERT(context);
    StoreParamsProcessed(context->StatusSet.GetParamsProcessed());
}

bool QueryExecutor::Execution::CheckExecutionFailed(ExecutionContext& io_context)
{
    ParameterSetStatusSet& statuses = io_context.StatusSet;
    // In ODBC 2.x mode one failed set fails the whole call. With five sets and one failure the
    // result is SQL_ERROR, whereas in 3.x mode the four successes end the check below and
    // FinishExecution returns SQL_SUCCESS_WITH_INFO.
    if (SQL_OV_ODBC2 == m_statement.GetDiagManager().GetODBCVersion() && statuses.AnyFailed())
    {
        OVRIN_LOG_ERROR(m_statement.GetLog(), Internal::LOG_NAMESPACE, EXECUTION_CLASS, "CheckExecutionFailed",
                        "One or more parameter sets failed in ODBC 2.x mode, considering an error...");
        return true;
    }
    if (0 == statuses.GetStatusSetCount() || statuses.AnySucceeded())
        return false;

    const DSI::DSIConnPropertyValue flagsValue =
        Internal::GetDSIConnectionOf(*m_statement.GetParentConnection())
            ->GetProperty(DSI::DSI_CONN_ODBC_PARAMSET_EXECUTION_ERROR_BEHAVIOUR);
    // A driver that does not supply the property gets flags 0, under which an execution without
    // any successful set is an error.
    const std::uint32_t flags = flagsValue ? flagsValue->GetUInt32Value() : 0;
    // Bit 1 decides what counts as a single set. One status out of three sets in total is a
    // single-set execution with flags 0, but a multi-set one with bit 1 on, because then only the
    // total is looked at.
    const bool isSingleSet = (0 == (flags & 1) && statuses.GetStatusSetCount() < 2) ||
                             m_factory.GetParameterSets().GetTotalNumParameterSets() <= 1;
    if (isSingleSet)
    {
        // Bit 4 excuses a single-set execution and bit 2, below, a multi-set one. Excused means
        // not SQL_ERROR: FinishExecution still returns SQL_SUCCESS_WITH_INFO when a set has
        // failed.
        if (flags & 4)
            return false;
        OVRIN_LOG_ERROR(m_statement.GetLog(), Internal::LOG_NAMESPACE, EXECUTION_CLASS, "CheckExecutionFailed",
                        "No parameter sets succeeded for non-multi-parameter-set execution, considering an error...");
    }
    else
    {
        if (flags & 2)
            return false;
        OVRIN_LOG_ERROR(m_statement.GetLog(), Internal::LOG_NAMESPACE, EXECUTION_CLASS, "CheckExecutionFailed",
                        "No parameter sets succeeded for multi-parameter-set execution, considering an error...");
    }
    DiagManager& diagnostics = m_statement.GetDiagManager();
    // An application told of an error expects a record to read, so a general one is posted when
    // neither an error nor a warning is present.
    if (!diagnostics.HasError() && !diagnostics.HasWarning())
    {
        diagnostics.PostError(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::NoParamSetSuccessInCurrExec, -1, -1);
    }
    return true;
}

SQLRETURN QueryExecutor::Execution::FinishExecution(ExecutionContext& io_context, AutoPtr<DSI::IResults>& out_results)
{
    ParameterSetStatusSet& statuses = io_context.StatusSet;
    auto executionResults =
        std::make_unique<ExecutionResults>(m_statement, m_factory.GetParameterSets().GetTotalNumParameterSets());
    DSI::IQueryExecutor::Result kind = DSI::IQueryExecutor::RESULT_STATUSES_FINAL;
    AutoPtr<DSI::IQueryExecutor::Results> dsiResults = m_executor.GetResults(kind);
    SQLRETURN rc = SQL_SUCCESS;
    // Only RESULT_STATUSES_FINAL allows the failure check now. In the other two cases statuses may
    // still change while results are read, so the processed count is put off and the pending mark
    // says so.
    switch (kind)
    {
    case DSI::IQueryExecutor::RESULT_STATUSES_FINAL_AFTER_RESULTS_INFO:
        rc = SQL_SUCCESS_WITH_INFO;
        executionResults->SetStatusesPending(true);
        break;
    case DSI::IQueryExecutor::RESULT_STATUSES_FINAL_AFTER_RESULTS:
        executionResults->SetStatusesPending(true);
        break;
    case DSI::IQueryExecutor::RESULT_STATUSES_FINAL:
        SetParamsProcessedImpl(statuses, m_statement);
        if (CheckExecutionFailed(io_context))
            rc = SQL_ERROR;
        else if (statuses.AnyFailed())
            // A set's error stands beside the sets that succeeded: SQL_SUCCESS_WITH_INFO, so that the application
            // reads its record (after SQL_SUCCESS it never does).
            rc = SQL_SUCCESS_WITH_INFO;
        break;
    default:
        OVRIN_THROW_INVALID_ENUM(kind);
    }

    if (SQL_ERROR != rc)
    {
        OVRIN_ASSERT(!dsiResults.IsNull());
        // The leading results that are row counts of 0 are kept apart; the first other result stops the walk.
        IWarningListener* listener = m_statement.GetDSIStatement()->GetWarningListener();
        OVRIN_ASSERT(listener);
        DSI::IResult* result = dsiResults->Next(*listener, io_context.OutputIter, statuses);
        while (result)
        {
            const DSI::DSIResultType type = result->GetResultType();
            if (DSI::DSI_ROWCOUNT != type)
            {
                OVRIN_ASSERT(DSI::DSI_RESULTSET == type);
                break;
            }
            std::uint64_t count = 0;
            // An unknown count stops the walk just as a non-zero one does. For counts 0, 0 and 5,
            // two are cached and the result with 5 becomes the first one the application sees.
            if (!result->GetRowCount(count) || 0 != count)
                break;
            const DSI::ExecutedSQLInfo& info = result->GetExecutedSQLInfo();
            executionResults->AddRowCountResult(info.GetText(), info.GetCode());
            result = dsiResults->Next(*listener, io_context.OutputIter, statuses);
        }
        if (!result)
        {
            OVRIN_ASSERT_MSG(!dsiResults->Next(*listener, io_context.OutputIter, statuses),
                             "Should have no more results once Next() returns NULL.");
        }
        const bool hasCachedRowCounts = executionResults->HasCachedRowCounts();
        // The result that stopped the walk is passed along because Next has already moved past it;
        // the view takes ownership of the driver's results, so dsiResults is not used again.
        executionResults->SetResultsView(std::make_unique<IQueryExecutorResultsToIResults>(
            std::move(dsiResults), *listener, statuses, io_context.OutputIter, m_statement, result,
            executionResults->GetProcessedCount()));
        if (!result)
        {
            executionResults->SetState(ExecutionResults::STATE_ONLY_CACHED_ROW_COUNTS);
            if (executionResults->AreStatusesPending())
            {
                // The driver has no further results, so statuses that were pending are final now
                // and can be counted.
                SetParamsProcessedImpl(statuses, m_statement);
                executionResults->SetStatusesPending(false);
            }
            const bool isODBC2 = SQL_OV_ODBC2 == m_statement.GetDiagManager().GetODBCVersion();
            // An UPDATE that touches no row leaves just a cached count of 0: SQL_NO_DATA in 3.x
            // mode, but success in 2.x mode. With no results at all both modes return SQL_NO_DATA.
            // A failed set prevents it, so its record is not hidden.
            if (!statuses.AnyFailed() && !(isODBC2 && hasCachedRowCounts))
                rc = SQL_NO_DATA;
        }
        else
        {
            executionResults->SetState(ExecutionResults::STATE_DSI_RESULT_FOLLOWS);
        }
    }

    io_context.OutputIter.UpdateAPD(nullptr);
    // After an error the caller gets an empty pointer and the unique_ptr deletes the object;
    // otherwise release passes ownership on, so it is freed exactly once.
    if (SQL_ERROR == rc)
        out_results.Reset();
    else
        out_results.Reset(executionResults.release());
    return rc;
}
} // namespace ODBC
} // namespace Ovrin
