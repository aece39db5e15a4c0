// VUDQueryExecutor: one prepared statement text: how each execution reaches the service (text with parameters,
// a statement prepared on the server, or a declared cursor), and the results it produced.
#pragma once

#include "DSI/IQueryExecutor.h"
#include "PostgreSQLODBC/DataEngine/AutoNotificationProcessor.h"
#include "PostgreSQLODBC/DataEngine/VUDInsertBatcher.h"
#include "PostgreSQLODBC/DataEngine/VUDResultColumns.h"
#include "PostgreSQLODBC/DataEngine/VUDResults.h"
#include "Support/SqlPlainString.h"
#include "Support/ovrin_wstring.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IParameterSource;
class IStatement;
} // namespace DSI
namespace Support
{
class ILogger;
}

namespace PostgreSQLODBC
{
class VUDClient;
class VUDProcedureCall;
class VUDResultSet;

/// What the data engine's prepare decided and hands over.
struct VUDExecutorSetup
{
    Support::ovrin_wstring statement; // as the application gave it
    std::string text;                 // escape-rewritten, UTF-8: what is sent
    bool directExecute = false;       // SQLExecDirect (otherwise SQLPrepare: described at once)
    std::uint16_t paramCount = 0;     // parameter markers, one more for the {?=call} form
    bool returnValueForm = false;
    Support::PlainStringRule plainStrings = Support::PlainStringRule::STANDARD; // how the rewrite read '...' literals
    bool readThroughCursor = false; // UseDeclareFetch is on and the text is one statement beginning with select
    std::string cursorName;         // the statement's cursor name, UTF-8
    std::string rowsPerFetch;       // the Fetch setting as text
    std::string statementName;      // "PGODBCStmt-" and the connection's statement number
    std::int32_t executionNumber = -1;
};

/// Calls come from one statement thread at a time, but CancelExecute, which may come from another. The client's
/// execution lock is held by this executor from a send until nothing of the execution is left on the connection: at
/// the end of the execution when every result was read into memory (whole results, copied rows), else until its
/// results end or its cursor closes (single rows, a server cursor); and for the length of every other call that uses
/// the client. A failure gives it back before it leaves.
class VUDQueryExecutor : public DSI::IQueryExecutor
{
public:
    /// Without direct execution describes the statement on the server at once, its Parse and Describe in one round
    /// trip (a statement that returns rows is from then on sent as text, and the described statement closed with
    /// the connection's next message group; one that returns a count keeps it, and its executions bind it): the
    /// parameter types described then are the ones every execution declares, sent as text, through a cursor or in
    /// batches, whatever the bindings. Ends with the execution released. Errors of the client pass through.
    VUDQueryExecutor(VUDExecutorSetup in_setup, VUDClient& in_client, DSI::IStatement* in_statement,
                     Support::ILogger* in_log);
    /// The statement prepared on the server for the executions is closed there (VUDClient::ReleasePreparedStatement,
    /// at the head of the connection's next message group; nothing is sent here): the executor of a freed statement,
    /// or of one prepared again or executed with another text, leaves none behind.
    ~VUDQueryExecutor() override;

    /// Asks the server to cancel this statement's execution while it holds the connection (it sends, or reads its
    /// results: Execute, a single-row stream's or a server cursor's fetch); otherwise nothing is sent, and another
    /// statement's query on the connection runs on. "VUDCancelError" when the request fails. Outside Execute it also
    /// drops the pieces pushed so far: their sequence ended unsent.
    void CancelExecute() override;
    void ClearCancel() override;

    /// The described parameters of a statement prepared with SQLPrepare; none for a direct one.
    void PopulateParameters(DSI::IParameterManager* in_parameterManager) override;

    /// A default-value parameter throws "DefaultParamNotAllowed"; other pieces are kept by the client for their
    /// parameter set, until its conversion takes them or the sequence or the execution ends (dropped then).
    void PushParamData(std::uint64_t in_parameterSet, DSI::IParameterSource* in_source) override;
    void FinalizePushedParamData() override;

    /// One send per parameter set; statuses set to success; the results in GetResults. The client's row limit is
    /// the statement's SQL_ATTR_MAX_ROWS while it runs and 0 after, also on failure.
    /// Runs under the statement's query time-out (SQL_ATTR_QUERY_TIMEOUT), as the describe of SQLPrepare and a
    /// server cursor's later blocks do: past it, the server is asked to cancel and the call fails with HYT00.
    void Execute(Support::IWarningListener* in_listener, DSI::IParameterSetIter* in_inputParameters,
                 DSI::IParameterSetIter* in_outputParameters, DSI::IParameterSetStatusSet* io_statuses) override;

    DSI::IResults* GetResults() override { return &m_results; }
    using DSI::IQueryExecutor::GetResults;

    /// The text sent to the server: escapes and markers rewritten, UTF-8.
    const std::string& GetText() const { return m_text; }
    std::uint16_t GetNumParams() override { return m_paramCount; }

    /// The statement is done with its results (SQLCloseCursor, SQLFreeStmt with SQL_CLOSE): what the execution
    /// still had pending on the connection is read away and the connection released, so the next statement can
    /// be sent.
    void Reset() override;

    /// Several parameter sets of a single-row INSERT as multi-row INSERTs, one exchange per batch: true when it
    /// executed every set (one row-count result with the total filed; each set's status from its batch's
    /// answer); false when the statement or the set count does not qualify and nothing was sent. A failed send or
    /// a rejected batch throws "VUDExecuteError"; sets of earlier batches keep their statuses. Runs under Execute's
    /// admission, which gives the connection back afterwards.
    bool ExecuteWithMultipleParamSetInsert(DSI::IParameterSetIter* in_inputParameters,
                                           DSI::IParameterSetStatusSet* io_statuses);

private:
    /// The statement's SQL_ATTR_QUERY_TIMEOUT in seconds, 0 for none.
    std::uint64_t QueryTimeout() const;

    /// SQLPrepare's describe of the text on the server, filed as the first result; under the admitted number.
    void Describe();

    /// Sends every parameter set and files the results; true when a filed result set still needs the execution. Each
    /// set's status: success, success with information when its execution raised a notice, error for the set whose
    /// failure ends the execution (thrown on).
    bool ExecuteSets(DSI::IParameterSetIter* in_inputParameters, DSI::IParameterSetIter* in_outputParameters,
                     DSI::IParameterSetStatusSet* io_statuses);

    /// Sends the iterator's current set (directly, through a cursor or as the prepared statement) and files its
    /// results; true when a filed result set still needs the execution. The server's refusal throws.
    bool ExecuteSet(DSI::IParameterSetIter* in_inputParameters, bool in_throughCursor, bool in_severalSets);

    /// Sends one parameter set (its number in_parameterSet) through a declared cursor; returns the first block's
    /// result (may be null).
    VUDResultSet* ExecuteThroughCursor(std::vector<DSI::IParameterSource*>& in_sources, std::uint64_t in_parameterSet);

    /// Files the execution's results, from in_first on: every result while the result sets hold all their rows in
    /// memory (a whole result, copied rows), else up to the first result set (every result under
    /// UseMultipleStatements or in_readAll). A failure after a whole result is filed as the result where it happened;
    /// before it, and under UseMultipleStatements, it is raised. True when a filed result set still needs the
    /// execution (false when none was filed, or when every result was read and every result set is in memory).
    bool CollectResults(VUDResultSet* in_first, bool in_readAll = false);

    /// Tags a result with the statement and files it.
    void File(VUDResultSet* in_result);

    // Procedure calls (VUDQueryExecutorCalls.cpp) ---------------------------------------------------------------

    /// With parameters: a call of a procedure the catalog knows is checked, typed and rewritten ("VUDPrepareError"
    /// for a call that does not fit; a lookup the server refuses leaves the text as it is).
    void AnalyseProcedureCall();

    /// Hands the client the argument types of the markers the next send carries (none when not a known call).
    void SetProcedureTypes();

    /// Moves the output iterator to the first set; true when the execution has output values to write back (a call
    /// with output arguments whose application bound output parameters): otherwise the call's row stays the
    /// application's to fetch.
    bool StartOutputParameters(DSI::IParameterSetIter* io_outputParameters);

    /// After one set's execution: converts the columns of the call's result row (the first result set filed from
    /// in_setResults on) into the output parameters' declared types and moves the output iterator on, which writes
    /// them into that set's elements of the application's buffers. Unless in_keepRow, the row is then taken out of
    /// the results: the outputs of a set come back in its parameters, never as a result set of their own. Returns
    /// whether a conversion posted a warning for the set (a timestamp's time of day cut for DATE).
    bool WriteOutputParameters(DSI::IParameterSetIter* io_outputParameters, std::uint64_t in_setResults,
                               bool in_keepRow);

    Support::ovrin_wstring m_statement;
    std::string m_text;
    VUDClient& m_client;
    Support::ILogger* m_log;
    DSI::IStatement* m_statementObject;
    std::uint16_t m_paramCount;
    bool m_directExecute;
    const bool m_executesOnce; // a text of SQLExecDirect: its results make their own columns
    // A prepared statement's result columns, made at its first execution and shared by the results of the later ones
    // while the server describes them alike.
    VUDResultColumnCache m_columnCache;
    VUDResults m_results;
    AutoNotificationProcessor m_notices;
    bool m_returnValueForm;
    Support::PlainStringRule m_plainStrings;  // the session's rule when the text was rewritten
    std::unique_ptr<VUDProcedureCall> m_call; // the procedure call's analysis (always made)
    std::vector<std::uint32_t> m_sentMarkerTypes;
    bool m_readThroughCursor;
    std::string m_cursorName;
    std::string m_rowsPerFetch;
    std::optional<std::uint32_t> m_preparedAtResets; // prepared on the server, at the client's resets count then
    std::vector<std::uint32_t> m_describedTypes; // SQLPrepare: the parameter types the server described, by marker
    std::vector<DSI::IParameterSource*> m_paramSources; // the current set's sources while ExecuteSets runs
    std::string m_statementName;
    std::int32_t m_executionNumber;
    std::atomic<bool> m_executing{false}; // Execute runs (CancelExecute may come from another thread meanwhile)
    VUDInsertBatcher m_batcher; // the statement scanner and the batches of a multi-row INSERT
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
