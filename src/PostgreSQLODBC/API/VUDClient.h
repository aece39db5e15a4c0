// VUDClient: the driver's wrapper of one protocol connection: session set-up, the execution lock, results.
#pragma once

#include "PostgreSQLODBC/API/AutoPQResult.h"
#include "PostgreSQLODBC/API/VUDClientRecords.h"
#include "PostgreSQLODBC/API/VUDClientScopes.h"
#include "PostgreSQLODBC/API/VUDNotices.h"
#include "PostgreSQLODBC/API/VUDResultSetSeam.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/Semaphore.h"
#include "Support/SqlPlainString.h"
#include "Support/ovrin_wstring.h"
#include "libpq/pq_fe.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class DSIColumnMetadata;
class IParameterManager;
class IParameterSetIter;
class IParameterSetStatusSet;
class IParameterSource;
enum DSIParameterType : std::int32_t;
} // namespace DSI
namespace Support
{
class ErrorException;
class ILogger;
} // namespace Support

namespace PostgreSQLODBC
{
class VUDConnection;
class VUDError;
class VUDQueryTimer;
struct VUDSettings;

/// Exists only with an open session: construction ends with the connection up, or throws and leaves no library
/// connection behind. Every failure is an ErrorException of component 101.
///
/// Execution lock: each statement execution passes its number; the first operation of that number waits until no
/// other execution holds the lock and takes it, FinishExecution gives it back. A result set the client makes takes a
/// whole result over (ReleaseCurrentResult); otherwise it borrows the protocol result, and is usable only until the
/// client's next result operation.
///
/// Exchange lock: every operation that talks to the server (a send, a read of results, the notice hook, the wait
/// limit) holds the connection's exchange for its own length, after its admission; the session's commands, which take
/// no execution lock, hold it too, and so does every read of what the exchanges change (the connection's status, its
/// transaction status). A command from any thread therefore waits only for an exchange under way (a fetch reading from
/// the server), never for another thread's execution to be read to its end. Order: the execution lock's semaphore,
/// then the exchange, then the bookkeeping lock, then the cancel lock (Cancel); nothing waits for the semaphore inside
/// the exchange.
class VUDClient
{
public:
    /// Checks the required settings ("VUDEmptyKeyError" naming UID, PWD, Server or Database), opens the session
    /// ("VUDConnectionError" with the library's SQLSTATE), asks for the UTF8 client encoding (a refusal is
    /// ignored; a session lost on the way, as CheckLoginCommand says, throws). The settings and the logger are
    /// borrowed and must outlive the client.
    VUDClient(const VUDSettings& in_settings, Support::ILogger* in_log, VUDConnection* in_parent);

    /// Closes the session.
    ~VUDClient();

    VUDClient(const VUDClient&) = delete;
    VUDClient& operator=(const VUDClient&) = delete;

    // Connection ------------------------------------------------------------------------------------------

    /// The session commands of the connect (the client encoding here, then the connection's application name and
    /// access mode) run within what the start-up left of the login time-out on the address the session opened on
    /// (no bound without a time-out); a server silent past it has the connection given up. Called after each of them:
    /// when the connection is lost (so given up, or closed by the server) it is closed and "VUDConnectionError"
    /// thrown, 08S01 with the library's text ("timeout expired" for the time-out); the client is then only destroyed.
    void CheckLoginCommand();

    /// Ends that bound once the last of them went through (the session's later exchanges wait as long as they need);
    /// first as CheckLoginCommand.
    void EndLoginCommands();

    /// Returns when the library reports the connection up, else throws "VUDConnectionDead" (08S01 when broken). Reads
    /// under the exchange: another statement's read may be losing the connection meanwhile.
    void CheckConnectionStatus() const;

    /// The library's transaction status of the connection, read under the exchange: a transaction command of another
    /// thread may be changing it.
    PGTransactionStatusType GetTransactionStatus() const;

    /// The connection is gone (the library reports it bad) and a transaction of the application's may have gone with
    /// it unanswered: the last status the server reported was inside a transaction block or a failed one, or the
    /// connection went while a command was in flight (sent, its ReadyForQuery not come), which may have begun or ended
    /// one. False for the transaction a server cursor's execution began for itself (SetOwnTransaction), which is that
    /// statement's, and false once ForgetLostTransaction was called. Read under the exchange, as GetTransactionStatus.
    bool IsTransactionLost() const;

    /// The lost transaction was answered (its rollback, which the server made as the session went): from now on the
    /// session answers as one lost while idle.
    void ForgetLostTransaction();

    /// How the session reads a plain '...' literal now: with backslash escapes while the server reports
    /// standard_conforming_strings other than "on" (it reports the setting at the start and at every change, a SET of
    /// the application's too; a server that reports none reads them so), without them while it reports "on". Read
    /// under the exchange.
    Support::PlainStringRule GetPlainStringRule() const;

    /// The connection's status and what polling its socket gives (pqReadReady: -1 when it cannot be polled), both read
    /// under the exchange.
    std::pair<ConnStatusType, int> GetConnectionHealth() const;

    /// "CONNECTION_OK" to "CONNECTION_NEEDED" for 0 to 8, "CONNECTION_STATUS_UNKNOWN" otherwise.
    static Support::ovrin_wstring ConnStatusTypeToString(ConnStatusType in_status);

    bool IsODBC3() const;

    /// The connection's settings record (borrowed at construction).
    const VUDSettings& GetSettings() const { return m_settings; }
    const Support::ovrin_wstring& GetApplicationName() const;

    /// The following check the connection first.
    Support::ovrin_wstring GetDatabase();
    /// major.minor.patch of the server's version number.
    Support::ovrin_wstring GetDatabaseVersion();
    /// The protocol version the server announced, as a number (strict: a text that is no number throws). The
    /// announcement comes once, at the connect: its number is read once.
    std::int32_t GetExtendedProtocolVersion();
    std::int32_t GetDbmsFlavor() const;
    /// The library's host, else the configured server.
    Support::ovrin_wstring GetHost();

    pg_conn* GetPGConn() { return m_conn; }
    VUDConnection* GetParentConnection() { return m_parentConnection; }

    /// The connection's log (may be null).
    Support::ILogger* GetLog() const { return m_log; }

    // Execution lock ----------------------------------------------------------------------------------------

    /// A new execution number of the connection: one more than the last (atomic; never shared by two engines).
    std::int32_t NextExecutionNumber() { return ++m_executionCounter; }

    /// Admits the number: returns at once when it holds the lock; "VUDConcurrentStatementError" (HY014) when
    /// EnforceSingleStatement is on and another execution holds it, or when the calling thread holds the lock for
    /// another execution; otherwise waits for the lock. An admission either holds the semaphore and the owner record
    /// (the calling thread) or does not run, whatever ends on other threads meanwhile.
    void CheckForValidExecutionNumber(std::int32_t in_executionNumber);

    /// For tests: when set, called by every admission in the window between its reading of the owner record and its
    /// taking of the lock (after its wait for the semaphore, if it waited), holding no lock of the client.
    static std::atomic<void (*)()> s_admissionWindowHookForTesting;

    /// The execution semaphore's count at this moment (for checks of the exclusion: 0 while an execution or a turn
    /// holds the lock, 1 while it is free).
    int GetExecutionSemaphoreCount() const { return m_executionSemaphore.GetCount(); }

    /// Gives the lock back when the number holds it; otherwise nothing (also for -1, the number of no execution). The
    /// row limit and the copying of rows, which belong to the execution, end with it.
    void FinishExecution(std::int32_t in_executionNumber);

    /// Whether the number holds the lock now.
    bool HoldsExecution(std::int32_t in_executionNumber) const;

    /// Before an execution of the connection enters the ODBC layer's connection lock: takes the lock for the calling
    /// thread, waiting as admission waits but while the thread holds nothing of the ODBC layer, and keeps it for the
    /// thread until EndTurn: the thread's admissions meanwhile take it without waiting, and an execution that
    /// finishes inside the turn (on any thread) leaves it with the turn. When the thread's own execution holds the
    /// lock already, or in_executionNumber's (the calling statement's own, whichever thread ran it: its cursor open),
    /// the turn keeps it from there without waiting: a statement never waits for itself, its state answers (the new
    /// execution's admission refuses while another of the thread's holds the lock). False, with nothing taken, under
    /// EnforceSingleStatement (an execution is refused rather than waits), inside a turn of the thread, and when the
    /// statement's own execution holds the lock during another thread's turn. in_executionNumber -1: a statement
    /// that has no execution yet.
    bool TakeTurn(std::int32_t in_executionNumber = -1);

    /// Ends the calling thread's turn: gives the lock back unless an execution holds it (a result still open keeps it
    /// for its execution, which gives it back as usual). Nothing for another thread.
    void EndTurn();

    /// What a failure of the execution leaves: its pending results read away and the lock given back when it holds
    /// it, so the other statements of the connection can run. Never throws.
    void AbandonExecution(std::int32_t in_executionNumber) noexcept;

    /// Runs in_body; when it ends with an exception the execution is abandoned before the exception goes on: a failed
    /// execution, describe, block fetch or catalog call never keeps the connection from the other statements.
    template <typename Body> void ReleaseOnFailure(std::int32_t in_executionNumber, Body&& in_body)
    {
        try
        {
            in_body();
        }
        catch (...)
        {
            AbandonExecution(in_executionNumber);
            throw;
        }
    }

    /// The lock for one operation of an execution (see VUDAdmittedScope).
    using AdmittedScope = VUDAdmittedScope;

    /// The server's notices during the executions of the number go to in_processor with in_statementArgument, those
    /// of a command of the session sent while the number runs to in_processor with in_connectionArgument (which
    /// stands for the connection's own notices), and when the executions end to the connection's own hook; in_owner
    /// names the registration (a later one of the same number replaces it). The route's hook is set only while the
    /// number holds the lock.
    void RouteNotices(std::int32_t in_executionNumber, const void* in_owner, PQnoticeProcessor in_processor,
                      void* in_statementArgument, void* in_connectionArgument);

    /// Removes the registration of the number when in_owner made it.
    void StopRoutingNotices(std::int32_t in_executionNumber, const void* in_owner);

    /// Reads and releases every pending result when the number holds the lock or no number does.
    void DiscardPendingResults(std::int32_t in_executionNumber);

    // Execution ---------------------------------------------------------------------------------------------

    /// Runs a statement without parameters and returns its first result set (null for none). Errors are
    /// swallowed: a failed statement gives null, with pending results drained (the lock is free after an error
    /// result). With in_discardResults everything is read and null returned. Never finishes the execution.
    VUDResultSetPtr ExecuteDirect(const std::string& in_sql, std::int32_t in_executionNumber, bool in_discardResults);

    /// Sends a statement, with its parameters when there are any; results are read afterwards with GetNextResult
    /// or MoveToNextRow. "VUDExecuteError" when the send or the single-row request fails; the execution keeps the
    /// lock. in_typeHints: the types this statement itself has at the parameter positions (0 or absent: none);
    /// only they, and procedure argument types set for this execution, change the declared types.
    /// in_describedTypes: for a statement the application prepared, the types the server described for its
    /// parameters, one per source: they are declared as they are, whatever the bindings (empty: a direct
    /// execution, declared by the SQL types). in_parameterSet: the number (from 1) of the parameter set the sources
    /// belong to, whose pushed pieces they take.
    void ExecuteDirect(const std::string& in_sql, std::vector<DSI::IParameterSource*>& in_params,
                       std::int32_t in_executionNumber, const std::vector<Oid>& in_typeHints = {},
                       const std::vector<Oid>& in_describedTypes = {}, std::uint64_t in_parameterSet = 1);

    /// Sends one statement carrying the parameters of in_setCount consecutive sets (the next ones of in_sets),
    /// in_totalParams in all, then reads its first result and gives the sets in_firstSetIndex + 1 to
    /// in_firstSetIndex + in_setCount the status it earned: success when the server completed the command, error
    /// otherwise. Returns that result wrapped (null when the server sent none); the later results stay pending. A
    /// failed send throws "VUDExecuteError" with no status set; an error result throws it after the statuses
    /// (pending results drained, lock freed). Sets that carry more parameters than in_totalParams raise the
    /// assertion exception before anything is sent. in_describedTypes: as for a single set, one per parameter of
    /// a set, declared for each set's parameters. Each set's sources take the pieces pushed for its own number (the
    /// iterator's set index).
    VUDResultSetPtr ExecuteDirect(const std::string& in_sql, std::uint16_t in_totalParams, std::uint16_t in_setCount,
                                  std::uint64_t in_firstSetIndex, DSI::IParameterSetIter* in_sets,
                                  DSI::IParameterSetStatusSet* in_statuses, std::int32_t in_executionNumber,
                                  const std::vector<Oid>& in_describedTypes = {});

    /// How a command of the session ends the transaction.
    enum class TransactionEnd
    {
        NONE,     // it ends none (BEGIN, the read-only switch)
        COMMIT,   // COMMIT: one that fails, or that ends a failed transaction, rolls back
        ROLLBACK, // ROLLBACK
    };

    /// Whose warnings the server's notices of a command of the session are.
    enum class CommandNotices
    {
        CONNECTION,       // the connection's (a function of the connection: SQLEndTran, SQLSetConnectAttr)
        RUNNING_EXECUTION // the running execution's, which sends the command for itself (its BEGIN)
    };

    /// Sends a command of the session (a transaction command, the read-only switch) and reads its results, from any
    /// thread and outside the execution lock: it waits only for an exchange under way on the connection, never for the
    /// execution that holds the lock, whichever thread ran it (its result may stay open until the application's next
    /// call). The running execution's open result set stays usable: its current result is kept, and what the
    /// connection still carried for it is read before the command and served by its next reads, in order; its notice
    /// route, its settings and its time limit stay its own: the command runs under neither that limit's wait limit
    /// nor its cancel (a limit that passes meanwhile cancels once the command has its answer), and a Cancel of the
    /// running execution meanwhile sends nothing (the command would meet it). A failed command throws
    /// "VUDExecuteError" and leaves the execution, its lock and its results as they were. Returns the transaction
    /// status the connection had when the command was sent (after the pending results were read). in_end says
    /// whether the command ends the transaction, and how: what it did to the running execution's server cursor is
    /// noted before the exchange is given back (see GetServerCursorStanding). A command that ends the transaction is
    /// sent only while the server holds one: without, nothing is sent (the rollback is still noted) and TRANS_IDLE
    /// returned. The command's own notices go where in_notices says, whatever execution runs (the notices of the
    /// running execution's results read before it stay with those results, see HoldPendingResults).
    PGTransactionStatusType ExecuteTransaction(const std::string& in_sql, TransactionEnd in_end = TransactionEnd::NONE,
                                               CommandNotices in_notices = CommandNotices::CONNECTION);

    // The application's transactions --------------------------------------------------------------------------

    /// Manual-commit mode (SQL_ATTR_AUTOCOMMIT off): every statement of the application runs inside a transaction.
    void SetManualCommit(bool in_manualCommit) { m_manualCommit.store(in_manualCommit); }

    /// Before a statement of the application is sent for the admitted execution (a query, a catalog function's
    /// statement): while the server holds no transaction, the settings SendWaitingSetting sends go, and in
    /// manual-commit mode BEGIN. The server's own status decides, whoever ended its last transaction (the
    /// driver, a COMMIT the server refused, the application's own COMMIT); a call that sends no statement begins
    /// none. A failed BEGIN throws as ExecuteTransaction does, the execution keeping the lock.
    void BeginStatement(std::int32_t in_executionNumber);

    /// The session's settings the application's attributes make.
    enum class SessionSetting
    {
        ISOLATION, // SQL_ATTR_TXN_ISOLATION
        READ_ONLY, // SQL_ATTR_ACCESS_MODE
        LAST_SETTING = READ_ONLY
    };

    /// A setting of the session for its next transactions, from any thread as ExecuteTransaction: sent at once while
    /// the server holds no transaction (once what a running execution's results still carry is read), its refusal
    /// thrown as ExecuteTransaction throws it, and true. Inside a transaction nothing is sent and false returned;
    /// with in_mayWait the setting waits instead (in place of one waiting already) and goes once the transaction has
    /// ended: after the driver's COMMIT or ROLLBACK (SendWaitingSetting) or before the next statement, where a
    /// refusal is only logged. The last one of each kind the server took is kept for SendWaitingSetting.
    bool SetSessionDefault(SessionSetting in_setting, const std::string& in_sql, bool in_mayWait);

    /// While the server holds no transaction: after a command that put the session's settings back to their
    /// defaults (DISCARD ALL, RESET, the application's or a pool's), the kept settings again, then the waiting one;
    /// a refusal is only logged. Never throws ErrorException.
    void SendWaitingSetting();

    /// Reads every result still on the connection into the held results (after those held already), which the
    /// running execution's next reads are served first: a command of the session can then be sent without dropping
    /// what an open result set still reads. The server's notices read meanwhile are held with the results they came
    /// with, and reach the notice hook of the read that is served those results (the execution's own). Holds the
    /// exchange while it reads.
    void HoldPendingResults();

    // Results -----------------------------------------------------------------------------------------------

    /// The next result of the execution, wrapped; null when none is left. An error result throws (and frees the
    /// lock, see CheckForErrorResult). A prepared statement's executor passes its column cache.
    VUDResultSetPtr GetNextResult(std::int32_t in_executionNumber, VUDResultColumnCache* in_columns = nullptr);

    /// When the current result is an error: drains the pending results, finishes the holding execution (unless it
    /// runs inside a transaction of its own, which it must end first) and throws "VUDExecuteError"; when it is a copy
    /// (ended as it was read), or an error or none after the command's copy was ended, the same with
    /// "VUDCopyNotSupported" (HYC00), or "VUDConnectionDead" (08S01) when the connection was lost or given up;
    /// otherwise nothing.
    void CheckForErrorResult();

    /// The execution of the number began a transaction of its own on the connection (a server cursor's): until it
    /// finishes, an error result leaves it the lock, so that the transaction the error aborted is ended before
    /// another statement runs (it would run inside it). Nothing unless the number holds the lock.
    void SetOwnTransaction(std::int32_t in_executionNumber);
    /// The transaction open on the server is the one the holding execution began for itself (SetOwnTransaction).
    bool HoldsCursorTransaction() const;

    /// Single-row reading: true with in_row set to a one-row result; false with in_row null at the terminating
    /// result; false without touching in_row when no result is left. A copy fails as in CheckForErrorResult; any
    /// other status throws "VUDExecuteError" and keeps the lock.
    bool MoveToNextRow(pg_result*& out_row, std::int32_t in_executionNumber);

    /// The driver exchanges text in UTF8 only. Where the library has no result left for an exchange and the server
    /// reports another client encoding (a statement of the application's changed it: a SET, a set_config, a RESET),
    /// it is set back to UTF8 at once and the change noted for the execution holding the lock. This throws
    /// "VUDClientEncodingChanged" (HYC00, naming the encoding) once for a change noted for in_executionNumber, and
    /// does nothing otherwise: the execution's readers call it once they have read past its last result. Text the
    /// server sent before its report (which comes at the end of the query) was in the other encoding.
    void ReportClientEncodingChange(std::int32_t in_executionNumber)
    {
        // Almost every execution changes nothing: one read of the note.
        if (in_executionNumber >= 0 && m_encodingChangedBy.load() == in_executionNumber)
            ThrowClientEncodingChange(in_executionNumber);
    }

    /// Hands the current result over to the caller, who frees it (PQclear), when it is in_result; the client then
    /// holds none, so the result outlives the next send and the next read of the execution. False (nothing
    /// changed) when the current result is another one.
    bool ReleaseCurrentResult(pg_result* in_result);

    /// Adds the row count of the next result (if any) to in_target.
    void AddNextResultRowCount(VUDResultSet* in_target, std::int32_t in_executionNumber);

    // Prepared statements and parameters --------------------------------------------------------------------

    /// Prepares the text on the server under the name with as many untyped parameters as sources (none for null).
    /// With sources returns null; without, describes the statement in the same message group (Parse, Describe, one
    /// Sync: one round trip) and returns the description (borrowed by the result set). With reused prepared results
    /// nothing is sent and the held description is returned. "VUDPrepareError" when the library gives no result or
    /// the description fails; "VUDExecuteError" (lock freed) when the server refuses the text.
    VUDResultSetPtr Prepare(const std::string& in_sql, std::vector<DSI::IParameterSource*>* in_params,
                            const std::string& in_name, std::int32_t in_executionNumber);

    /// Sends the execution of a prepared statement (types fixed at prepare time); results are read as after
    /// ExecuteDirect. in_typeHints: the statement's described types (a 3000 or 3001 there sends binary as hex).
    /// in_parameterSet: as for ExecuteDirect.
    void ExecutePrepared(std::vector<DSI::IParameterSource*>& in_params, const std::string& in_name,
                         std::int32_t in_executionNumber, const std::vector<Oid>& in_typeHints = {},
                         std::uint64_t in_parameterSet = 1);

    /// The catalog form: every argument as text; an argument of exactly one backslash is sent as two.
    void ExecutePrepared(std::vector<std::string>& in_textParams, const std::string& in_name,
                         std::int32_t in_executionNumber);

    /// The catalog form's first execution of a text: prepared under the name ("" the unnamed statement) with untyped
    /// parameters and executed with the arguments as the form above sends them, in one message group (Parse, Bind,
    /// Describe of the portal, Execute, one Sync: one round trip), no description of the statement asked for. Results
    /// are read as after ExecutePrepared; the server's refusal of the text is the first. "VUDExecuteError" when the
    /// send or the single-row request fails; the execution keeps the lock.
    void PrepareAndExecute(const std::string& in_sql, std::vector<std::string>& in_textParams,
                           const std::string& in_name, std::int32_t in_executionNumber);

    /// The statement of the name is to be closed on the server before it is prepared again (or, described for an
    /// execution as text, is not needed): the close goes at the head of the connection's next message group (the
    /// prepare that follows, or any other), in the same round trip; nothing is sent now. Its name stays registered.
    void ClosePreparedStatement(const std::string& in_name, std::int32_t in_executionNumber);

    /// The executor of the number is done with the statement it prepared under the name for its executions (its
    /// statement freed, prepared again, or given another text): from any thread, it sends nothing, waits for no
    /// exchange and no other execution, and never throws. The close goes at the head of the next message group the
    /// connection sends, whichever execution or command of the session sends it (a query, a prepare, an execution, a
    /// catalog call, the end of a transaction, a cursor's next block), once the connection is idle (never into
    /// another execution's results, which stream on), with a Sync of its own: the group's own statement fails or
    /// succeeds as it would alone. The parent connection's list of names forgets the name at once, so that a
    /// disconnect sends nothing for it: the session ends, and its statements with it. On a connection known to be
    /// lost the close is forgotten, and so are those that waited when the loss was found.
    void ReleasePreparedStatement(const std::string& in_name, std::int32_t in_executionNumber) noexcept;

    /// The closes that wait for the connection's next message group.
    std::size_t GetWaitingCloseCount() const;

    /// How many commands the session has completed that remove prepared statements (DEALLOCATE, DEALLOCATE ALL,
    /// DISCARD ALL: the application's own SQL, or a pool's that cleans the session): a statement prepared while the
    /// count was lower may be gone from the server, and is closed (which never fails) and prepared again before its
    /// next execution. Read under the exchange.
    std::uint32_t GetPreparedStatementResets() const;

    /// For a reset the session does not show (a DEALLOCATE run inside a function): a failure of the server's for a
    /// statement it does not have (IsMissingPreparedStatement) counts as one more, so that every statement is
    /// prepared again before its next execution.
    void NotePreparedStatementsLost() { ++m_lostPreparedStatements; }
    static bool IsMissingPreparedStatement(const Support::ErrorException& in_error);

    /// The catalog layer's registry of prepared names, each with the count above at its prepare; names are only
    /// added. AddPreparedStatement records a prepare the server took; NotePrepareSent one whose outcome is read only
    /// with its execution's first result (PrepareAndExecute), which counts as prepared before a reset until it is
    /// recorded as taken: a failed group may have left the statement on the server or not. GetPreparedStatements gives
    /// the names the server still has (taken since the count last grew); IsPreparedBeforeReset whether the name was
    /// prepared before that or never recorded as taken (to be closed before it is prepared again).
    void AddPreparedStatement(const std::string& in_name);
    void NotePrepareSent(const std::string& in_name);
    std::set<std::string> GetPreparedStatements() const;
    bool IsPreparedBeforeReset(const std::string& in_name) const;

    /// Every execution clears it again.
    void SetReusePreparedResults(bool in_reuse) { m_reusePreparedResults = in_reuse; }

    /// The procedure argument types of the next execution, in the order of its parameter markers: for each index
    /// the entry of in_oids there (an index outside in_oids raises the assertion exception). The next execution
    /// uses and forgets them.
    void SetParamTypeVector(const std::vector<Oid>& in_oids, const std::vector<std::uint16_t>& in_indices);

    /// Registers the parameters of a prepared statement with the manager, described by their OIDs: the
    /// description's own, or with directions (a procedure call) the entries of in_oids and in_directions at each
    /// of in_indices (an OID without a row of its own is character data).
    void PopulateParameters(DSI::IParameterManager* in_manager, VUDResultSet* in_description,
                            std::vector<DSI::DSIParameterType> in_directions, std::vector<Oid> in_oids,
                            std::vector<std::uint16_t> in_indices);

    /// Keeps one pushed piece of a parameter's data for the execution's next conversion, by execution number,
    /// parameter set (from 1) and parameter number, so statements pushing at the same time keep their pieces apart
    /// and each row of a parameter array keeps its own; a NULL piece makes the value SQL NULL. "VUDUnknownType" for a
    /// type that cannot be sent.
    void SetPushParamData(std::int32_t in_executionNumber, std::uint64_t in_parameterSet,
                          DSI::IParameterSource* in_source);

    /// Drops every piece the execution pushed and no conversion took: its sequence of pieces ended without being sent
    /// (cancelled, refused, or its execution over), and the execution's next one starts with none.
    void DiscardPushedParamData(std::int32_t in_executionNumber);

    /// Renders the sources of parameter set in_parameterSet into positions in_start onwards of the parameter arrays
    /// (values, formats, lengths), which the send path has sized for its statement (a position past them raises the
    /// assertion exception), consuming the pieces the execution pushed for that set. "VUDExecuteError" (HY000) for a
    /// default value, "VUDUnknownType" for a type that cannot be sent; the arrays may then be partly written.
    void ConvertParamSourcesToPostgreSQLParams(std::vector<DSI::IParameterSource*>& in_params, std::uint16_t in_start,
                                               const std::vector<Oid>& in_typeHints, std::int32_t in_executionNumber,
                                               std::uint64_t in_parameterSet);

    /// The client keeps no column metadata: leaves it unchanged.
    void UpdateColumnMetadata(std::uint32_t in_tableOid, std::int32_t in_column, DSI::DSIColumnMetadata& io_metadata);

    /// The arrays of the last conversion (for the multi-row path and tests): value pointers (null = SQL NULL),
    /// formats (0 text, 1 binary), binary lengths and the declared types of the last direct execution.
    const std::vector<const char*>& GetParamValues() const { return m_paramValues; }
    const std::vector<int>& GetParamFormats() const { return m_paramFormats; }
    const std::vector<int>& GetParamLengths() const { return m_paramLengths; }
    const std::vector<Oid>& GetParamTypes() const { return m_paramTypes; }

    // Cancel and declare/fetch state --------------------------------------------------------------------------

    /// Asks the server to cancel the execution of the number, from any thread, while that execution holds the lock
    /// (it sends, or reads its results); otherwise nothing is sent, since whatever the connection runs then is not
    /// that execution's: another statement's query, a command of the session, or nothing (an idle statement, a result
    /// read into memory, a sequence of pieces not sent yet, a statement that waits for the connection; also -1).
    /// While a request is under way, the execution neither ends nor does another start: a cancel never reaches what
    /// runs after. Touches only the cancel request made when the session opened, never the connection the executing
    /// thread uses, and waits for no exchange. "VUDCancelError" (HY000) when the request could not be sent.
    void Cancel(std::int32_t in_executionNumber);

    /// For tests: when set, called by a cancel that goes out, between its decision and its request, holding only the
    /// cancel lock.
    static std::atomic<void (*)()> s_cancelWindowHookForTesting;

    /// For tests: when set, called by the end of an execution that finds a cancel deciding or under way, before it
    /// waits for it (holding the exchange and the bookkeeping lock).
    static std::atomic<void (*)()> s_cancelWaitHookForTesting;

    /// A query time-out on the exchanges made while it lives, of the execution that holds the lock (see VUDTimeLimit).
    using TimeLimit = VUDTimeLimit;

    /// Runs the exchanges of in_body under a query time-out of in_seconds: a failure it ends with after the limit
    /// passed (the server's answer to the cancel) becomes HYT00 "VUDQueryTimeout"; other failures pass unchanged.
    template <typename Body> void RunWithTimeLimit(std::uint64_t in_seconds, Body&& in_body)
    {
        TimeLimit limit(*this, in_seconds);
        try
        {
            in_body();
        }
        catch (...)
        {
            limit.ThrowIfExpired();
            throw;
        }
    }

    void SetCursorName(const std::string& in_name, std::int32_t in_executionNumber);
    const std::string& GetCursorName() const { return m_cursorName; }
    void SetCacheSize(const std::string& in_rows) { m_cacheSize = in_rows; }
    const std::string& GetCacheSize() const { return m_cacheSize; }
    void SetDeclareFetch(bool in_on, std::int32_t in_executionNumber);
    bool GetDeclareFetch() const { return m_declareFetch; }
    /// The row limit of the running execution; set under its admission, ended by FinishExecution.
    void SetMaxRows(std::uint64_t in_rows) { m_maxRows = in_rows; }
    std::uint64_t GetMaxRows() const { return m_maxRows; }
    /// Ends the row limit and the copying of rows while the number still holds the lock; once its execution finished
    /// they are the next execution's, and nothing changes.
    void ResetExecutionSettings(std::int32_t in_executionNumber);

    /// While on, results are made with their rows copied and single-row mode is not used, so that a result set
    /// outlives the next send of the same execution (several parameter sets of a statement that returns rows).
    void SetCopyRows(bool in_on) { m_copyRows = in_on; }
    bool GetCopyRows() const { return m_copyRows; }

    // Server cursors ------------------------------------------------------------------------------------------------

    /// What the session's commands did to the server cursor of an execution since its declaration.
    enum class CursorStanding
    {
        OPEN,    // no rollback came: its rows read on (a commit keeps a cursor declared with hold)
        DROPPED, // a rollback ended the transaction it was declared in: the server removed it with that transaction
        CLOSED,  // a rollback came after a commit had kept it: closed to the application, still on the server
    };

    /// The connection's exchange held across several exchanges of an execution (see VUDExchangeScope).
    using ExchangeScope = VUDExchangeScope;

    /// Under an ExchangeScope that holds the cursor's declaration too: from now on the ends of transactions that the
    /// session's commands bring are noted against the cursor of the number (the one server cursor of the execution
    /// that holds the lock; a record of an earlier cursor ends).
    void OpenServerCursor(std::int32_t in_executionNumber);

    /// The standing of the number's cursor and, in out_transactionEnded, whether a command of the session ended the
    /// transaction it was declared in (a transaction its execution began is then over). OPEN, and false, for a
    /// number whose cursor was never recorded or whose record ended.
    CursorStanding GetServerCursorStanding(std::int32_t in_executionNumber, bool* out_transactionEnded = nullptr) const;

    /// Whether a rollback closed the number's cursor (it stands DROPPED or CLOSED): without a lock, for every move of
    /// its rows; a later OpenServerCursor of the same number clears it.
    bool IsServerCursorClosed(std::int32_t in_executionNumber) const
    {
        return in_executionNumber != -1 &&
               m_closedCursorExecution.load(std::memory_order_acquire) == in_executionNumber;
    }

    /// The number's cursor was closed on the server or given up: its record ends (nothing for another number).
    void ForgetServerCursor(std::int32_t in_executionNumber);

private:
    // The scopes and limits work on the exchange, the bookkeeping and the cancel of the client.
    friend class VUDTimeLimit;
    friend class VUDExchangeScope;
    friend class VUDOutsideRunningLimit;

    /// Under the exchange, once a command of the session has its answer: what in_end did to the recorded cursor,
    /// read from the transaction status before (in_before) and after the command and whether it failed.
    void NoteTransactionEnd(TransactionEnd in_end, PGTransactionStatusType in_before, bool in_failed);

    /// Throws "VUDExecuteError" built from the connection's error.
    [[noreturn]] void ThrowExecuteError() const;

    /// Single-row mode when the settings ask for it.
    void ApplySingleRowMode();

    /// A command of the session outside the running execution's time limit (see VUDOutsideRunningLimit).
    using OutsideRunningLimit = VUDOutsideRunningLimit;

    /// An error result's status (the server's error, or the library's bad response).
    static bool IsErrorStatus(ExecStatusType in_status);

    /// The status of a copy the server began (in, out or both).
    static bool IsCopyStatus(ExecStatusType in_status);

    /// Ends the copy the connection is in (the library's result of in_status said so): a COPY FROM STDIN fails, a
    /// COPY TO STDOUT's data is read away with the next results, a two-way copy is ended from the client's side. Sets
    /// m_unendedCopy when it could not be ended (the connection is then given up).
    void EndCopy(ExecStatusType in_status);

    /// The failure of an execution whose current result is a copy (see CheckForErrorResult).
    [[noreturn]] void FailCopy();

    /// Takes the next result into the current one and returns it: the first held result, else PQgetResult; a copy
    /// read off the connection is ended at once (EndCopy). Where the library has none left, KeepClientEncoding. The
    /// notices held with a held result (and those held after the last one, before the library's next) go to the
    /// installed notice hook first.
    pg_result* TakeNextResult();

    /// Moves the held notices that came with the held results up to the one at in_position (m_heldCount: all of them)
    /// into out_texts, in order. Under m_lock.
    void TakeHeldNotices(std::uint64_t in_position, std::vector<std::string>& out_texts);

    /// Gives the notices to the installed notice hook, in order. Under the exchange.
    void PostNotices(const std::vector<std::string>& in_texts);

    /// Takes the held notices up to in_position (TakeHeldNotices, under m_lock) and posts them (PostNotices), for a
    /// read that found notices held. Under the exchange.
    void PostHeldNotices(std::uint64_t in_position);

    /// After the library's last result of an exchange (the connection idle): the driver exchanges text in UTF8 only,
    /// so a client encoding the server now reports otherwise (a statement of the application's changed it: a SET, a
    /// set_config, a RESET) is set back to UTF8 at once, and the change is noted for the execution that holds the
    /// lock, for ReportClientEncodingChange. A refused setting back is left to the next exchange's end, which tries
    /// again. Under the exchange.
    void KeepClientEncoding()
    {
        // Only a report since the last check can have changed it.
        const unsigned int changes = PQparameterStatusChanges(m_conn);
        if (changes != m_encodingCheckedAt || changes == 0)
            CheckClientEncoding(changes);
    }
    /// KeepClientEncoding's look at the reported encoding, in_changes the library's count of parameter changes now.
    void CheckClientEncoding(unsigned int in_changes);
    /// ReportClientEncodingChange's throw, when a change may be noted for in_executionNumber: checks again under
    /// m_lock.
    void ThrowClientEncodingChange(std::int32_t in_executionNumber);

    /// CheckConnectionStatus for a caller that holds the exchange already.
    void CheckConnectionStatusInExchange() const;

    /// Whether SendWaitingSetting has a setting to send while the server holds no transaction: one waits, or the
    /// session was reset since the kept ones last went. Under the exchange.
    bool HasSettingToSend() const;

    /// Releases the current and the held results: a new command is sent, and its results follow, with the closes
    /// that wait at its head (DeferWaitingCloses).
    void ForgetResults();

    /// Under the exchange, before a send: the closes that wait go to the protocol client, which sends them at the
    /// head of the next message group, in the order they were released. On a connection that is not up they are
    /// forgotten instead (ForgetWaitingCloses).
    void DeferWaitingCloses();

    /// The session is gone, and its statements with it: the closes that wait are forgotten, and later ones are not
    /// kept. Under the exchange.
    void ForgetWaitingCloses() const;

    /// Makes the procedure argument types set for this execution its own; the next execution starts without.
    void TakeProcedureTypes();

    /// The catalog form's send: the execution of the prepared statement of the name with every argument as text,
    /// after the Parse of in_sql in the same message group when it is given (null: prepared before).
    void SendTextArguments(const char* in_sql, std::vector<std::string>& in_textParams, const std::string& in_name,
                           std::int32_t in_executionNumber);

    /// Before a send path writes any position: the five parameter arrays exactly in_count long, every position as
    /// no execution left it (storage empty, value in_value, type in_type, text format, length 0), so that a statement
    /// never sends or writes a position of a longer or shorter statement before it.
    void ResetParamArrays(std::size_t in_count, const char* in_value, Oid in_type);

    /// The declared types of a direct execution into m_paramTypes: by SQL type and the hints at each position,
    /// 0 for a NULL value; or, when in_describedTypes holds one per source, those types (a prepared statement).
    void ConvertSQLTypesToOIDs(std::vector<DSI::IParameterSource*>& in_params, std::uint16_t in_start,
                               const std::vector<Oid>& in_typeHints, const std::vector<Oid>& in_describedTypes);

    /// The notice hook of the number (under m_lock, with the lock taken for it): its statement's, or the
    /// connection's own when in_ended.
    void InstallNoticeRoute(std::int32_t in_executionNumber, bool in_ended);

    // The client's records (VUDClientRecords.h).
    using NoticeRoute = VUDNoticeRoute;
    using PushedParamData = VUDPushedParamData;
    using PushedParamKey = VUDPushedParamKey;
    using HeldRow = VUDHeldRow;
    using HeldResult = VUDHeldResult;
    using HeldNotice = VUDHeldNotice;

    std::string m_cursorName;
    std::string m_cacheSize;
    const VUDSettings& m_settings;
    Support::ILogger* m_log;
    /// The notices of the start-up and of the time between executions: the connection's diagnostics and log.
    VUDNoticeSink m_connectionNotices;
    VUDConnection* m_parentConnection;
    pg_conn* m_conn = nullptr;
    AutoPQResult m_currentResult;
    std::deque<HeldResult> m_heldResults; // read off the connection before a command of the session; under m_lock
    std::deque<HeldNotice> m_heldNotices; // in the order they came; under m_lock
    std::uint64_t m_heldCount = 0;        // the results held so far (the position of the next one); under m_lock
    std::uint64_t m_heldServed = 0;       // the held results served or released so far; under m_lock
    std::unique_ptr<HeldRow> m_servedRow; // the held row the current result's cells point at
    AutoPQResult m_describedResult;
    std::vector<const char*> m_paramValues;
    std::vector<std::string> m_paramValueStorage;
    std::vector<int> m_paramFormats;
    std::vector<int> m_paramLengths;
    std::vector<Oid> m_paramTypes;
    std::uint64_t m_maxRows = 0;
    std::int32_t m_dbmsFlavor = 0;
    // The announced protocol version once read (UNREAD before); any thread may read it first, all read alike.
    static constexpr std::int32_t UNREAD_PROTOCOL_VERSION = std::numeric_limits<std::int32_t>::min();
    std::atomic<std::int32_t> m_extendedProtocolVersion{UNREAD_PROTOCOL_VERSION};
    bool m_declareFetch = false;
    bool m_copyRows = false;
    bool m_reusePreparedResults = false;
    bool m_ownTransaction = false;           // the holding execution began a transaction it has not ended yet
    std::atomic<bool> m_manualCommit{false}; // SQL_ATTR_AUTOCOMMIT is off
    bool m_lostTransactionAnswered = false;  // ForgetLostTransaction was called; under m_lock
    // The transaction the server holds, or held when the connection went, is the one a server cursor's execution began
    // (set with m_ownTransaction, ended with it while the connection is up); under m_lock.
    bool m_cursorTransactionOpen = false;
    // For the transaction's end; written under the exchange and m_lock.
    std::optional<std::pair<SessionSetting, std::string>> m_waitingSetting;
    std::array<std::string, static_cast<std::size_t>(SessionSetting::LAST_SETTING) + 1> m_keptSettings; // by m_lock
    // The library's count of setting resets when they last went; written under the exchange and m_lock.
    unsigned int m_settingResetsSent = 0;
    bool m_unendedCopy = false;           // the result read last is a copy that could not be ended
    bool m_metCopy = false;               // the command sent last began a copy, which was ended
    // Name, resets count at its prepare (none: sent, not yet taken); under m_lock.
    std::map<std::string, std::optional<std::uint32_t>> m_preparedStatements;
    // The names whose close waits for the next message group, oldest first, and whether the session was found lost
    // (nothing more waits then); under m_closesLock, which is taken innermost and held only to change them. Whether
    // any waits is read without it first by every send (set under it after a name was added).
    mutable std::vector<std::string> m_waitingCloses;
    mutable bool m_closesForgotten = false;
    mutable std::mutex m_closesLock;
    mutable std::atomic<bool> m_closesWait{false};
    std::atomic<std::uint32_t> m_lostPreparedStatements{0};    // the resets NotePreparedStatementsLost counted
    // The execution whose statements changed the client encoding (written under m_lock; read without it first, as
    // almost every execution changes none).
    std::atomic<std::int32_t> m_encodingChangedBy{-1};
    std::string m_changedEncoding; // the encoding they changed it to; under m_lock
    // The library's count of parameter changes (PQparameterStatusChanges) at the last check of the client encoding,
    // and at the last reading of the plain-string rule with that rule: a parameter is looked up only after a report.
    // Under the exchange.
    unsigned int m_encodingCheckedAt = 0;
    mutable unsigned int m_plainRuleReadAt = 0;
    mutable Support::PlainStringRule m_plainRule = Support::PlainStringRule::BACKSLASH_ESCAPES;
    std::vector<Oid> m_paramTypeVector;
    std::vector<Oid> m_executionProcTypes;                    // the procedure argument types of the running execution
    std::map<PushedParamKey, PushedParamData> m_pushedParams; // under m_lock
    // The number that holds the lock; changed under m_lock and m_cancelLock, read without them only where one reading
    // answers: the holder's own check of its admission (CheckForValidExecutionNumber) and HoldsExecution.
    std::atomic<std::int32_t> m_executionNumber{-1};
    std::atomic<std::int32_t> m_executionCounter{0};
    Support::CriticalSection m_lock;
    /// The connection's exchange with the server (see the class comment): the library connection, the current and
    /// the held results' reading and the served row, the notice hook and the wait limit change only under it.
    Support::CriticalSection m_exchangeLock;
    Support::Semaphore m_executionSemaphore{1};
    std::thread::id m_executionOwner;
    std::thread::id m_turnThread; // the thread whose turn keeps the lock (TakeTurn to EndTurn); under m_lock
    std::map<std::int32_t, NoticeRoute> m_noticeRoutes; // under m_lock
    bool m_noticeRouteInstalled = false;                // a statement's hook is set, for the number holding the lock
    const void* m_installedNoticeArgument = nullptr;    // the argument the connection's notice hook was given last
    // The cancel request of Cancel and of the time limits' watcher, made on the connecting thread and only read after
    // (each cancel sends it on a socket of its own).
    pg_cancel* m_cancel = nullptr;
    // Held by Cancel from its decision to the end of its request, and taken (innermost) by every change of
    // m_executionNumber and by the commands of the session: a cancel is decided and sent while the same execution
    // holds the lock, and no command is under way.
    std::mutex m_cancelLock;
    bool m_commandUnderWay = false;      // a command of the session exchanges with the server; under m_cancelLock
    TimeLimit* m_runningLimit = nullptr; // the time limit of the execution that holds the lock; under m_lock
    bool m_timedOut = false; // a limit of the execution that holds the lock passed (its cancel sent); under m_lock
    std::unique_ptr<VUDQueryTimer> m_timer; // watches the time limits; its thread starts with the first one
    // When the running limit's wait limit ends (it is the connection's from the limit's start); under the exchange.
    std::chrono::steady_clock::time_point m_waitLimitEnd{};
    /// The server cursor of the execution that holds the lock, and what the ends of transactions did to it.
    struct ServerCursorRecord
    {
        std::int32_t execution = -1;   // -1: no cursor recorded
        bool kept = false;             // a commit ended the transaction it was declared in
        bool transactionEnded = false; // a command of the session ended that transaction
        CursorStanding standing = CursorStanding::OPEN;
    };
    ServerCursorRecord m_serverCursor; // under m_lock, changed under the exchange
    // The execution whose cursor a rollback closed (-1: none): read at every move of a cursor's rows.
    std::atomic<std::int32_t> m_closedCursorExecution{-1};
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
