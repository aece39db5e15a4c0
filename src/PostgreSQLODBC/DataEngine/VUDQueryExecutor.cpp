// VUDQueryExecutor: describing at prepare, the three ways of sending an execution, and the filing of its results.
#include "PostgreSQLODBC/DataEngine/VUDQueryExecutor.h"

#include "DSI/DSIMessageKeys.h"
#include "DSI/DSIStmtPropertyKey.h"
#include "DSI/Exceptions/BadDefaultParamException.h"
#include "DSI/IParameterSet.h"
#include "DSI/IParameterSource.h"
#include "DSI/IStatement.h"
#include "DriverSupport/DSLogHelpers.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/DataEngine/AutoResetCopyRows.h"
#include "PostgreSQLODBC/DataEngine/AutoResetMaxRows.h"
#include "PostgreSQLODBC/DataEngine/VUDCursorStatements.h"
#include "PostgreSQLODBC/DataEngine/VUDProcedureCall.h"
#include "PostgreSQLODBC/DataEngine/VUDResultSet.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/ovrin_throw.h"

#include <optional>

namespace Ovrin
{
namespace PostgreSQLODBC
{
namespace
{
const char* const EXECUTOR_CLASS = "VUDQueryExecutor";

Support::IWarningListener* ConnectionListener(VUDClient& in_client)
{
    VUDConnection* connection = in_client.GetParentConnection();
    return connection != nullptr ? connection->GetConnectionIWarningListener() : nullptr;
}

/// The length of an execution for its pushed pieces: while it lives, a cancel leaves them to it; when it ends,
/// normally or by an exception, whatever no conversion took is dropped (the pieces of sets never sent).
class ExecutingScope
{
public:
    ExecutingScope(VUDClient& io_client, std::int32_t in_executionNumber, std::atomic<bool>& io_executing)
        : m_client(io_client), m_executionNumber(in_executionNumber), m_executing(io_executing)
    {
        m_executing.store(true);
    }
    ~ExecutingScope()
    {
        m_client.DiscardPushedParamData(m_executionNumber);
        m_executing.store(false);
    }

    ExecutingScope(const ExecutingScope&) = delete;
    ExecutingScope& operator=(const ExecutingScope&) = delete;

private:
    VUDClient& m_client;
    std::int32_t m_executionNumber;
    std::atomic<bool>& m_executing;
};
} // namespace

VUDQueryExecutor::VUDQueryExecutor(VUDExecutorSetup in_setup, VUDClient& in_client, DSI::IStatement* in_statement,
                                   Support::ILogger* in_log)
    : m_statement(std::move(in_setup.statement)), m_text(std::move(in_setup.text)), m_client(in_client), m_log(in_log),
      m_statementObject(in_statement), m_paramCount(in_setup.paramCount), m_directExecute(in_setup.directExecute),
      m_executesOnce(in_setup.directExecute), m_results(in_setup.executionNumber, in_statement),
      m_notices(in_client, in_setup.executionNumber,
                in_statement != nullptr ? in_statement->GetWarningListener() : nullptr, ConnectionListener(in_client)),
      m_returnValueForm(in_setup.returnValueForm), m_plainStrings(in_setup.plainStrings),
      m_call(std::make_unique<VUDProcedureCall>(in_setup.returnValueForm, in_setup.plainStrings)),
      m_readThroughCursor(in_setup.readThroughCursor), m_cursorName(std::move(in_setup.cursorName)),
      m_rowsPerFetch(std::move(in_setup.rowsPerFetch)), m_statementName(std::move(in_setup.statementName)),
      m_executionNumber(in_setup.executionNumber)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, EXECUTOR_CLASS);
    if (m_returnValueForm)
        ++m_paramCount;
    // A text without parameters for SQLExecDirect needs nothing of the connection before its execution: it gives back
    // what its data engine's admission took. Otherwise the connection is this executor's from here to the end: its
    // procedure lookup, describe and the client state they read are never another statement's, and a failure gives
    // it back before it leaves.
    if (m_paramCount == 0 && m_directExecute)
    {
        m_client.FinishExecution(m_executionNumber);
        return;
    }
    m_client.CheckForValidExecutionNumber(m_executionNumber);
    m_client.ReleaseOnFailure(m_executionNumber,
                              [&]
                              {
                                  if (m_paramCount != 0)
                                      AnalyseProcedureCall();
                                  if (!m_directExecute)
                                      Describe();
                              });
    m_client.FinishExecution(m_executionNumber);
}

void VUDQueryExecutor::Describe()
{
    // Described now, so the columns and parameters are known before the first execution; read whole, never through
    // a cursor or in copied rows, whatever the connection's last execution chose.
    m_client.SetDeclareFetch(false, m_executionNumber);
    m_client.SetCopyRows(false);
    // Read before the Parse: a reset of the session's statements after it (another statement's DISCARD ALL) has the
    // first execution prepare the statement again.
    const std::uint32_t resets = m_client.GetPreparedStatementResets();
    VUDResultSetPtr described;
    m_client.RunWithTimeLimit(QueryTimeout(), [&]
                              { described = m_client.Prepare(m_text, nullptr, m_statementName, m_executionNumber); });
    if (described)
    {
        // The parameters' types as the server fixed them: every execution of the statement declares them.
        const int count = described->GetInputParamNum();
        for (int k = 0; k < count; ++k)
            m_describedTypes.push_back(described->GetParamOid(k));
        if (described->GetResultType() == DSI::DSI_RESULTSET)
            m_directExecute = true;
        File(described.release());
    }
    if (m_directExecute)
    {
        // A statement that returns rows runs as text: its server statement is not needed, and its close goes at the
        // head of the connection's next message group.
        m_client.ClosePreparedStatement(m_statementName, m_executionNumber);
        return;
    }
    // The statement the executions run: its first execution binds it as it stands (no second Parse), and it goes
    // with the executor (VUDClient::ReleasePreparedStatement) or the session.
    m_preparedAtResets = resets;
    if (VUDConnection* connection = m_client.GetParentConnection())
        connection->AddPreparedStatementName(m_statementName);
}

VUDQueryExecutor::~VUDQueryExecutor()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, "~VUDQueryExecutor");
    try
    {
        // A statement freed while it was being given data at execution leaves its pieces behind.
        m_client.DiscardPushedParamData(m_executionNumber);
        // Only what this execution still holds is read away: a free waits for no exchange of another statement's.
        if (m_client.HoldsExecution(m_executionNumber))
        {
            m_client.DiscardPendingResults(m_executionNumber);
            m_client.FinishExecution(m_executionNumber);
        }
    }
    catch (...)
    {
        OVRIN_ERROR_TRACE();
    }
    // The server statement the executions ran is this executor's alone: it goes with it (the statement freed, prepared
    // again or given another text), at the head of the connection's next message group; nothing is sent here.
    if (m_preparedAtResets)
        m_client.ReleasePreparedStatement(m_statementName, m_executionNumber);
}

void VUDQueryExecutor::CancelExecute()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, "CancelExecute");
    // Outside Execute the cancel ends the sequence of pieces being put (SQLCancel, a refused piece): the next
    // execution of the statement, which keeps its execution number, starts with none. A cancel that arrives while
    // Execute runs leaves them to it (the sets not yet sent still read theirs); Execute drops the rest when it ends.
    if (!m_executing.load())
        m_client.DiscardPushedParamData(m_executionNumber);
    // Only this statement's own execution is cancelled, while it holds the connection; whatever else the connection
    // runs (another statement's query) is left alone.
    m_client.Cancel(m_executionNumber);
}

void VUDQueryExecutor::ClearCancel()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, "ClearCancel");
}

void VUDQueryExecutor::PopulateParameters(DSI::IParameterManager* in_parameterManager)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, "PopulateParameters");
    auto* described = dynamic_cast<VUDResultSet*>(m_results.GetCurrentResult());
    if (described == nullptr)
    {
        OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, "PopulateParameters", "%s",
                       "Current result set is null");
        return;
    }
    // Under the connection's lock, as every use of the client: the description is this executor's own copy, but
    // the registration reads the connection.
    VUDClient::AdmittedScope admitted(m_client, m_executionNumber);
    m_client.PopulateParameters(in_parameterManager, described, m_call->GetDirections(), m_call->GetArgumentTypes(),
                                m_call->GetPositions());
}

void VUDQueryExecutor::PushParamData(std::uint64_t in_parameterSet, DSI::IParameterSource* in_source)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, "PushParamData");
    if (in_source->IsInputDefaultValue())
        OVRIN_THROW(DSI::BadDefaultParamException(Msg::DSI::DefaultParamNotAllowed, static_cast<long>(in_parameterSet),
                                                  in_source->GetParameterNumber()));
    m_client.SetPushParamData(m_executionNumber, in_parameterSet, in_source);
}

void VUDQueryExecutor::FinalizePushedParamData()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, "FinalizePushedParamData");
}

std::uint64_t VUDQueryExecutor::QueryTimeout() const
{
    if (m_statementObject == nullptr)
        return 0;
    const Support::AttributeData* seconds = m_statementObject->GetProperty(DSI::DSI_STMT_QUERY_TIMEOUT);
    return seconds != nullptr ? seconds->GetUIntNativeValue() : 0;
}

void VUDQueryExecutor::File(VUDResultSet* in_result)
{
    in_result->SetStatementHandle(reinterpret_cast<std::uintptr_t>(m_statementObject));
    in_result->SetQueryTimeout(QueryTimeout());
    if (in_result->GetResultType() == DSI::DSI_RESULTSET)
    {
        in_result->SetOwningResults(&m_results);
        if (m_statementObject != nullptr)
            in_result->SetWarningListener(m_statementObject->GetWarningListener());
    }
    m_results.AddResult(Support::AutoPtr<DSI::IResult>(in_result));
}

void VUDQueryExecutor::Execute(Support::IWarningListener*, DSI::IParameterSetIter* in_inputParameters,
                               DSI::IParameterSetIter* in_outputParameters, DSI::IParameterSetStatusSet* io_statuses)
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, "Execute");
    const ExecutingScope executing(m_client, m_executionNumber, m_executing);
    // Admitted before anything of the client is touched (its row limit, fetch mode, time limit, results): they are
    // the connection's, and from here to the end of the execution they are this one's. Every failure gives the
    // connection back before it reaches the application.
    m_client.CheckForValidExecutionNumber(m_executionNumber);
    bool resultsNeedExecution = false;
    try
    {
        m_client.ReleaseOnFailure(
            m_executionNumber,
            [&]
            {
                // In manual-commit mode the statement runs inside the application's transaction, begun here when
                // the server holds none.
                m_client.BeginStatement(m_executionNumber);
                m_client.RunWithTimeLimit(
                    QueryTimeout(),
                    [&] { resultsNeedExecution = ExecuteSets(in_inputParameters, in_outputParameters, io_statuses); });
            });
    }
    catch (const Support::ErrorException& in_error)
    {
        // The server no longer has the statement, removed by nothing the session showed (a DEALLOCATE inside a
        // function): the server's error names it, and the next execution prepares it again (every other one too).
        if (!m_directExecute && VUDClient::IsMissingPreparedStatement(in_error))
            m_client.NotePreparedStatementsLost();
        throw;
    }
    // Given back once the time limit has ended: the limit is the connection's, and the next execution sets its own.
    if (!resultsNeedExecution)
        m_client.FinishExecution(m_executionNumber);
}

bool VUDQueryExecutor::ExecuteSets(DSI::IParameterSetIter* in_inputParameters,
                                   DSI::IParameterSetIter* in_outputParameters,
                                   DSI::IParameterSetStatusSet* io_statuses)
{
    if (VUDInsertBatcher::IsBatchableSetCount(in_inputParameters->GetParameterSetCount()) &&
        ExecuteWithMultipleParamSetInsert(in_inputParameters, io_statuses))
        return false;
    m_results.SetClient(&m_client);
    m_results.Clear();
    m_client.SetReusePreparedResults(false);
    std::uint64_t maxRows = 0;
    if (m_statementObject != nullptr)
        if (Support::AttributeData* limit = m_statementObject->GetProperty(DSI::DSI_STMT_MAX_ROWS))
            maxRows = limit->GetUIntNativeValue();
    AutoResetMaxRows resetMaxRows(m_client, m_executionNumber);
    m_client.SetMaxRows(maxRows);
    // Several sets: each set's results are read whole and their rows copied before the next set is sent, since the
    // next send releases what the connection still holds (and one cursor name cannot be declared twice).
    const bool severalSets = in_inputParameters->GetParameterSetCount() > 1;
    AutoResetCopyRows copyRows(m_client, m_executionNumber, severalSets);
    // The fetch mode belongs to this execution: the cursor only for a direct text that prepare found fit for one.
    const bool throughCursor = m_directExecute && m_readThroughCursor && !severalSets;
    if (throughCursor)
    {
        m_client.SetCursorName(m_cursorName, m_executionNumber);
        m_client.SetCacheSize(m_rowsPerFetch);
    }
    m_client.SetDeclareFetch(throughCursor, m_executionNumber);

    std::uint64_t setNumber = 0;
    // The lock is kept from one set to the next (their results are read whole in between): the row limit and the
    // copying of rows set above stay this execution's for every set.
    bool resultsNeedExecution = false;
    const bool writesOutputs = StartOutputParameters(in_outputParameters);
    while (in_inputParameters->Next())
    {
        ++setNumber;
        // Each set has its own answer: an error ends the execution there (the sets after it stay unused, those
        // before it applied, their outputs written), and a set whose execution raised a notice, or whose outputs'
        // conversion warned, succeeded with information.
        const std::uint64_t noticesBefore = m_notices.GetStatementNoticeCount();
        const std::uint64_t setResults = m_results.GetResultsCount();
        bool outputsWarned = false;
        try
        {
            resultsNeedExecution = ExecuteSet(in_inputParameters, throughCursor, severalSets);
            // Each set's outputs into its own elements before the next set is sent; the first set's row stays the
            // statement's result, as a single set's does, the others' are no results of their own.
            if (writesOutputs)
                outputsWarned = WriteOutputParameters(in_outputParameters, setResults, setNumber == 1);
        }
        catch (...)
        {
            if (io_statuses != nullptr)
                io_statuses->SetStatus(setNumber, DSI::DSI_PARAMSET_ERROR);
            m_paramSources.clear();
            throw;
        }
        if (io_statuses != nullptr)
            io_statuses->SetStatus(setNumber, !outputsWarned && m_notices.GetStatementNoticeCount() == noticesBefore
                                                  ? DSI::DSI_PARAMSET_SUCCESS
                                                  : DSI::DSI_PARAMSET_SUCCESS_WITH_INFO);
    }
    m_paramSources.clear(); // the sources are the execution's; the room stays
    return resultsNeedExecution;
}

bool VUDQueryExecutor::ExecuteSet(DSI::IParameterSetIter* in_inputParameters, bool in_throughCursor,
                                  bool in_severalSets)
{
    // The executor's own list, whose room stays from one execution to the next.
    std::vector<DSI::IParameterSource*>& sources = m_paramSources;
    sources.clear();
    if (DSI::IParameterSet* set = in_inputParameters->GetParameterSet())
        set->GetParamSources(sources);
    VUDResultSet* first = nullptr;
    SetProcedureTypes();
    if (!m_directExecute)
    {
        // The statement SQLPrepare parsed and described is the one every execution binds, whatever the application
        // bound: its parameters were left untyped at that Parse, so the types the server gave them then are the
        // ones it reads each execution's values by, and no binding asks for a Parse of its own. The one case that
        // parses again: a command of the session removed prepared statements since (DEALLOCATE, DEALLOCATE ALL,
        // DISCARD ALL, an earlier set's too, or a failure that named the statement missing), and the statement may
        // be gone; it is closed first, in the same message group as the Parse, since a DEALLOCATE of another name
        // left it there.
        const std::uint32_t resets = m_client.GetPreparedStatementResets();
        if (m_preparedAtResets != resets)
        {
            if (m_preparedAtResets)
                m_client.ClosePreparedStatement(m_statementName, m_executionNumber);
            (void)m_client.Prepare(m_text, &sources, m_statementName, m_executionNumber);
            VUDConnection* connection = m_client.GetParentConnection();
            if (connection != nullptr && !m_preparedAtResets)
                connection->AddPreparedStatementName(m_statementName);
            m_preparedAtResets = resets;
        }
        m_client.ExecutePrepared(sources, m_statementName, m_executionNumber, {},
                                 in_inputParameters->GetParameterSetIndex());
    }
    else if (in_throughCursor)
        first = ExecuteThroughCursor(sources, in_inputParameters->GetParameterSetIndex());
    else
        m_client.ExecuteDirect(m_text, sources, m_executionNumber, {}, m_describedTypes,
                               in_inputParameters->GetParameterSetIndex());
    return CollectResults(first, in_severalSets);
}

VUDResultSet* VUDQueryExecutor::ExecuteThroughCursor(std::vector<DSI::IParameterSource*>& in_sources,
                                                     std::uint64_t in_parameterSet)
{
    const std::string cursorName = m_client.GetCursorName();
    m_client.CheckForValidExecutionNumber(m_executionNumber);
    // From the transaction status read here to the first block, no commit or rollback of another thread falls
    // between the steps: the cursor is declared in the transaction that status names, and the record of it (what
    // those commands then do to it) starts with the declaration.
    std::optional<VUDClient::ExchangeScope> exchange(std::in_place, m_client, m_executionNumber);
    m_client.CheckConnectionStatus();
    const bool beganTransaction = m_client.GetTransactionStatus() == TRANS_IDLE;
    if (beganTransaction)
    {
        // The cursor's transaction is the driver's: the connection stays this execution's until it is ended, also
        // after an error aborted it.
        m_client.SetOwnTransaction(m_executionNumber);
        (void)m_client.ExecuteDirect("begin;", m_executionNumber, true);
    }
    VUDResultSetPtr fetched;
    try
    {
        m_client.ExecuteDirect(VUDCursorStatements::Declare(cursorName, m_text), in_sources, m_executionNumber, {},
                               m_describedTypes, in_parameterSet);
        while (m_client.GetNextResult(m_executionNumber))
        {
        }
        m_client.OpenServerCursor(m_executionNumber);
        fetched = m_client.ExecuteDirect(VUDCursorStatements::FirstFetch(m_client.GetCacheSize(), cursorName),
                                         m_executionNumber, false);
        if (!fetched)
            m_client.CheckForErrorResult();
    }
    catch (const Support::ErrorException&)
    {
        OVRIN_ERROR_TRACE();
        fetched.reset();
        // An error result gave the lock back: the exchange is left before the close and the commit wait for it.
        exchange.reset();
        // The connection may be gone (no commit can be sent then): the execution is given up all the same. A failure
        // that left the transaction usable (a fetch the server answered with a COPY) left the cursor declared too,
        // and a cursor with hold outlives the commit: it is closed, or the statement's next cursor of the same name
        // could not be declared.
        try
        {
            if (m_client.GetTransactionStatus() == TRANS_INTRANS)
                (void)m_client.ExecuteDirect(VUDCursorStatements::Close(cursorName, false), m_executionNumber, true);
            if (beganTransaction)
                (void)m_client.ExecuteDirect("commit;", m_executionNumber, true);
        }
        catch (const Support::ErrorException&)
        {
            OVRIN_ERROR_TRACE();
        }
        m_client.ForgetServerCursor(m_executionNumber);
        m_client.AbandonExecution(m_executionNumber);
        throw;
    }
    if (fetched)
        fetched->SetCloseRequiresCommit(beganTransaction);
    return fetched.release();
}

bool VUDQueryExecutor::CollectResults(VUDResultSet* in_first, bool in_readAll)
{
    const bool allStatements = in_readAll || m_client.GetSettings().m_useMultipleStatements;
    bool sawResultSet = false;
    // Result sets whose rows are all in memory (a whole result, its protocol result taken over from the client, or
    // copied rows): once every result is read, they need the connection no more. A cursor's first block does not.
    bool allInMemory = in_first == nullptr;
    std::vector<VUDResultSet*> inMemory;
    // The results of a prepared statement take their columns from its cache; a direct text makes its own.
    VUDResultColumnCache* const columns = m_executesOnce ? nullptr : &m_columnCache;
    VUDResultSetPtr next(in_first);
    if (!next)
        next = m_client.GetNextResult(m_executionNumber, columns);
    while (next)
    {
        const bool isResultSet = next->GetResultType() == DSI::DSI_RESULTSET;
        if (isResultSet)
        {
            allInMemory = allInMemory && next->HoldsAllRows();
            // Only read while every result set so far is in memory.
            if (allInMemory)
                inMemory.push_back(next.get());
        }
        File(next.release());
        if (isResultSet)
        {
            sawResultSet = true;
            if (!allStatements && !allInMemory)
                return true;
        }
        if (!sawResultSet || allStatements)
        {
            next = m_client.GetNextResult(m_executionNumber, columns);
            continue;
        }
        // The later statements of a text after a whole result are read now, so that nothing of the execution stays on
        // the connection. What SQLMoreResults shows stays as when they were read after the rows: a failure among them
        // (a time-out as HYT00) is filed as the result where it happened, and ends the text.
        try
        {
            m_client.RunWithTimeLimit(QueryTimeout(),
                                      [&] { next = m_client.GetNextResult(m_executionNumber, columns); });
        }
        catch (const Support::ErrorException& in_error)
        {
            OVRIN_ERROR_TRACE();
            VUDResultSet::FileFailure(m_results, in_error, m_log);
            m_client.AbandonExecution(m_executionNumber);
            break;
        }
    }
    // Every result is read: a change of the client encoding among them fails the whole execution, whose results may
    // have been sent in that encoding.
    m_client.ReportClientEncodingChange(m_executionNumber);
    m_results.MarkAllRead();
    if (!sawResultSet || !allInMemory)
        return sawResultSet;
    // Nothing of the execution is left on the connection: the caller finishes it, so that another statement can
    // run while these rows are read (SQL_MAX_CONCURRENT_ACTIVITIES is 0 in these modes), and the result sets no
    // longer walk on to later results of their own.
    for (VUDResultSet* resultSet : inMemory)
        resultSet->MarkEndOfResults();
    return false;
}

void VUDQueryExecutor::Reset()
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, EXECUTOR_CLASS, "Reset");
    // The results stay filed (their columns still describe a prepared statement); only the connection is freed.
    m_client.DiscardPendingResults(m_executionNumber);
    m_client.FinishExecution(m_executionNumber);
    m_results.MarkAllRead();
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
