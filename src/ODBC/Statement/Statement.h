// Statement: the object behind an ODBC statement handle: its DSI statement, its four implicit descriptors, its
// attribute store, diagnostics and cursor name, and the current state of the statement state machine.
#pragma once

#include "ODBC/Catalog/CatalogFunctionId.h"
#include "ODBC/Descriptor/IDescriptorListener.h"
#include "ODBC/Descriptor/ImplParamDescriptor.h"
#include "ODBC/Descriptor/ImplRowDescriptor.h"
#include "ODBC/Descriptor/ImplicitAppDescriptor.h"
#include "ODBC/Handles/ObjectWithHandle.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/QueryManager/IQueryStatement.h"
#include "ODBC/Statement/StatementAttributes.h"
#include "ODBC/Task/ODBCTaskContainer.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/PlatformAbstraction/TryableCriticalSection.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IDataEngine;
class IStatement;
} // namespace DSI
namespace Support
{
class AttributeData;
class ErrorException;
class ILogger;
class IMessageSource;
class SqlTypeMetadata;
class Variant;
} // namespace Support
namespace ODBC
{
class AppDescriptor;
class AppDescriptorRecord;
class Connection;
class Descriptor;
class QueryManager;
class StatementState;

/// The statement lock serialises the statement's operations and is lent to the implicit descriptors; the cancel
/// lock guards the current state and the query manager, so that a cancel can read them without the statement lock.
/// Both are recursive; the connection is told of cursor and need-data changes after the cancel lock is released.
class Statement final : public IDescriptorListener,
                        public IQueryStatement,
                        public ODBCTaskContainer,
                        public ObjectWithHandle
{
public:
    /// Makes the DSI statement, the attribute store and the four implicit descriptors (registered in the driver's
    /// maps), then the allocated state. A failure after the DSI statement was made unregisters the descriptors
    /// already registered and is rethrown.
    explicit Statement(Connection* in_connection);
    /// Unregisters the implicit descriptors and stops listening to explicit ones; never throws.
    ~Statement() override;

    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Accessors; no lock.
    Connection* GetParentConnection() const override { return m_parentConnection; }
    DSI::IStatement* GetDSIStatement() const override { return m_dsiStatement.Get(); }
    StatementAttributes* GetAttributes() const { return Pointer(m_attributes); }
    /// The attribute store's value of the attribute (StatementAttributes::GetAttribute).
    Support::AttributeData* GetStatementAttribute(int in_attribute) override;
    DiagManager& GetDiagManager() override { return m_diagManager; }
    Support::ILogger* GetLog() const override { return m_log; }
    Support::CriticalSection& GetCriticalSection() { return m_statementLock; }
    Support::CriticalSection& GetCancelCriticalSection() override { return m_cancelLock; }

    /// The descriptors in use: the current ARD and APD are the implicit ones unless the application set explicit
    /// ones; never null.
    AppDescriptor* GetARD() const override { return m_currentARD; }
    AppDescriptor* GetAPD() const override { return m_currentAPD; }
    ImplParamDescriptor* GetIPD() const override { return Pointer(m_ipd); }
    ImplRowDescriptor* GetIRD() const override { return Pointer(m_ird); }
    ImplicitAppDescriptor* GetImplicitARD() const { return Pointer(m_implicitARD); }
    ImplicitAppDescriptor* GetImplicitAPD() const { return Pointer(m_implicitAPD); }

    /// Makes the descriptor the current ARD (APD): the statement stops listening to an explicit one it replaces and
    /// listens to a new explicit one. The caller checked that the descriptor may be used.
    void SetARDExplicitDescriptor(AppDescriptor* in_descriptor);
    void SetAPDExplicitDescriptor(AppDescriptor* in_descriptor);
    bool IsOriginalImplicitARD(const AppDescriptor* in_descriptor) const;
    bool IsOriginalImplicitAPD(const AppDescriptor* in_descriptor) const;

    /// An explicit descriptor in use is being freed: the implicit one takes its place (as ARD, APD or both). An
    /// implicit descriptor raises HY000 "DropImplicitAppDesc", one not in use HY000 "ExplAppDescNotFound".
    void DropDescriptor(Descriptor* in_descriptor) override;

    /// Installs the next state (null: the current one stays) and tells the connection when a cursor opened or
    /// closed and when a need-data sequence began or ended.
    void TransitionState(StatementState* in_nextState);
    /// The failure of the result's close in the application's SQLCloseCursor or SQLFreeStmt(SQL_CLOSE): that frame
    /// raises it, as the call's error, once the state it closed to is installed.
    void KeepCloseFailure(std::exception_ptr in_failure) { m_closeFailure = std::move(in_failure); }
    /// The current state's cursor flag, under the cancel lock (false while the statement is being made).
    bool HasCursor();
    /// Whether one of the statement's functions runs now on another thread (dispatched and not yet returned, or inside
    /// its frame) or as an asynchronous task whose result is not collected yet; never waits for it.
    bool IsFunctionRunning();
    /// The current state; never null after construction. The caller holds the statement or the cancel lock.
    StatementState* GetCurrentState() const { return m_currentState.get(); }

    /// Replaces (and deletes) the query manager under the cancel lock; null also deletes the data engine.
    void ReplaceQueryManager(QueryManager* in_queryManager);
    QueryManager* GetQueryManager() const { return m_queryManager.get(); }
    /// The data engine of the current query, or null; it is made on first use.
    DSI::IDataEngine* GetDataEngine() const { return m_dataEngine.Get(); }
    DSI::IDataEngine* GetOrCreateDataEngine();

    void SetPreparedBySQLPrepare(bool in_prepared) { m_preparedBySQLPrepare = in_prepared; }
    bool GetPreparedBySQLPrepare() const { return m_preparedBySQLPrepare; }

    /// The cursor behaviour (SQL_CB_DELETE, SQL_CB_CLOSE or SQL_CB_PRESERVE) the statement applies when a transaction
    /// ends with in_completionType: the connection's SQL_CURSOR_COMMIT_BEHAVIOR or SQL_CURSOR_ROLLBACK_BEHAVIOR
    /// (SQL_CB_PRESERVE when it has none). Under iODBC, whose driver manager applies the stricter of the two answers to
    /// its own record of the statements at every end, the stricter one, so that the driver and the manager agree.
    std::uint16_t GetCursorBehaviorAtEnd(short in_completionType) const;

    /// The cursor name; no lock.
    /// The name SQLSetCursorName gave, else the default name of the handle.
    Support::ovrin_wstring GetCursorName() const;
    /// Under the statement lock: a name beginning with "SQL_CUR" or "SQLCUR" (case-sensitive) raises 34000
    /// "CursorNameBeginWithReservedPrefix" and keeps the old name; else the DSI statement hears of the name and it
    /// is kept. Length and uniqueness are the connection's to check.
    void SetCursorName(const Support::ovrin_wstring& in_name);

    // The statement operations: each takes the locks, enters its section, clears the diagnostics (not
    // EndTransaction), asks the current state and installs the state it returns; every exception becomes one record
    // and SQL_ERROR. "Warnings only" operations answer SQL_SUCCESS or, after a warning, SQL_SUCCESS_WITH_INFO.
    SQLRETURN SQLBindCol(unsigned short in_column, short in_cType, void* in_target, long in_bufferLength,
                         long* in_indicator);
    SQLRETURN SQLBindParameter(unsigned short in_parameter, short in_ioType, short in_cType, short in_sqlType,
                               unsigned long in_columnSize, short in_decimalDigits, void* in_value,
                               long in_bufferLength, long* in_indicator);
    /// Takes only the cancel lock: sets the cancel request and lets the state act; a state it returns is installed
    /// only when no cancelable function runs. The diagnostics are cleared only where an idle statement has processing
    /// to end (data at execution awaited, an ODBC 2 cursor); otherwise the records of the call before stay, and the
    /// result tells only of the cancel's own warnings.
    SQLRETURN SQLCancel();
    SQLRETURN SQLCloseCursor();
    SQLRETURN SQLColAttributeW(unsigned short in_column, unsigned short in_field, void* out_character,
                               short in_bufferLength, short* out_stringLength, long* out_numeric);
    SQLRETURN SQLDescribeColW(unsigned short in_column, wchar_t* out_name, short in_bufferLength, short* out_nameLength,
                              short* out_dataType, unsigned long* out_columnSize, short* out_decimalDigits,
                              short* out_nullable);
    SQLRETURN SQLDescribeParam(unsigned short in_parameter, short* out_dataType, unsigned long* out_size,
                               short* out_decimalDigits, short* out_nullable);
    /// The end of a transaction of the connection (commit or rollback); the statement's records are kept. The
    /// statement lock is only tried, never waited for: a statement inside an operation on another thread (waiting for
    /// the connection to execute, or reading its cursor) keeps the end, and that operation applies it as soon as it
    /// ends, or the statement's next operation before anything else. An end kept while the operation made a new
    /// result (an execution, a preparation, a catalog function) is that result's past and is dropped. SQL_SUCCESS
    /// for a kept end.
    SQLRETURN EndTransaction(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted);
    /// A length neither positive nor SQL_NTS is HY090 before the state is asked.
    SQLRETURN SQLExecDirectW(wchar_t* in_text, int in_length);
    SQLRETURN SQLExecute();
    SQLRETURN SQLExtendedFetch(unsigned short in_orientation, long in_offset, unsigned long* out_rowCount,
                               unsigned short* out_rowStatus);
    SQLRETURN SQLFetch();
    SQLRETURN SQLFetchScroll(short in_orientation, long in_offset);
    SQLRETURN SQLFreeStmt(unsigned short in_option);
    SQLRETURN SQLGetCursorNameW(wchar_t* out_name, short in_bufferLength, short* out_nameLength);
    /// No entry record; a cancelable section only when the driver lets SQLGetData be cancelled.
    SQLRETURN SQLGetData(unsigned short in_column, short in_cType, void* out_target, long in_bufferLength,
                         long* out_indicator);
    SQLRETURN SQLGetStmtAttrW(int in_attribute, void* out_value, int in_bufferLength, int* out_stringLength);
    SQLRETURN SQLMoreResults();
    SQLRETURN SQLNumParams(short* out_count);
    SQLRETURN SQLNumResultCols(short* out_count);
    SQLRETURN SQLParamData(void** out_value);
    SQLRETURN SQLPrepareW(wchar_t* in_text, int in_length);
    SQLRETURN SQLPutData(void* in_data, long in_length);
    SQLRETURN SQLRowCount(long* out_count);
    SQLRETURN SQLSetCursorNameW(wchar_t* in_name, short in_length);
    SQLRETURN SQLSetPos(unsigned long in_row, unsigned short in_operation, unsigned short in_lockType);
    SQLRETURN SQLSetStmtAttrW(int in_attribute, void* in_value, int in_length);
    /// A catalog function (SQLTables and the others) with its arguments in the function's order.
    SQLRETURN ExecuteCatalogFunction(CatalogFunctionId in_function, const std::vector<Support::Variant>& in_arguments);
    /// A call of in_function (SQLPrepareW, SQLExecDirectW, a catalog function) whose text the driver refused before
    /// anything of it ran: the statement is left as a failed call of the function leaves it (ODBC's statement
    /// transitions: allocated, no prepared statement, no cursor) and in_refusal is the call's record. A state in which
    /// the function cannot be called answers as it answers the call (HY010 while data at execution is awaited, 24000
    /// beside a cursor that may not be abandoned) and stays. SQL_ERROR.
    SQLRETURN RefuseText(const char* in_function, const Support::ErrorException& in_refusal);

    /// An execution, a preparation or a catalog function put its result in place: an end of a transaction that the
    /// statement kept before now was the result's past (EndTransaction).
    void NoteResultMade() { m_resultsMade.fetch_add(1); }

    /// Called inside every operation's frame, with the statement lock held, before the state is asked; null: none.
    /// For tests, which use it to run another thread's call in that window.
    static std::atomic<void (*)()> s_frameBodyHookForTesting;

    /// A cancelable function runs (read without the lock by code that holds the cancel lock).
    bool IsInCancelableFunction() const { return m_isInCancelableFunction; }
    /// Under the cancel lock: HY008 "OperationCanceled" when a cancel arrived during the running cancelable
    /// function; the flags are left as they are.
    void CheckAndThrowCanceledOperation();
    /// The sections' steps: a pending cancel request is cleared on the DSI statement first (its exception leaves
    /// with the request kept). EnterNonCancelableSection expects the caller to hold the cancel lock.
    void EnterCancelableSection();
    void LeaveCancelableSection();
    void EnterNonCancelableSection();

    /// The asynchronous task of the statement starts or was collected: the connection counts it. From the start
    /// until the task enters its first cancelable section, a cancel is kept for that section (SQLCancel).
    void OnTaskStarted() override;
    void OnTaskFinished() override;

    /// An execution of the statement waits for the connection's turn before it enters its frame: until its cancelable
    /// section begins, a cancel is kept for that section, as one for a posted task is. False when a posted task is
    /// waiting already (its mark serves); otherwise EndTurnWait, once the execution's call ends, drops a mark that no
    /// section took.
    bool BeginTurnWait();
    void EndTurnWait();

    /// The default cursor name "SQL_CUR" followed by the handle in decimal; the DSI statement hears of it.
    void OnHandleSet() override;

    /// The attributes that cannot change once the statement has a query: cursor sensitivity, scrollability, type,
    /// concurrency, simulation and bookmarks.
    static bool IsSpecialAttrToSetOnStmt(int in_attribute);

    /// Whether the ODBC layer gathers and converts the pieces of a data-at-execution value itself: false for
    /// character C data (SQL_C_CHAR, SQL_C_WCHAR) whatever the SQL type, and when both the SQL type and the effective
    /// C type (SQL_C_DEFAULT taking the SQL type's) are character or binary.
    bool ShouldQELHandlePushedParamsFor(const Support::SqlTypeMetadata& in_sqlType,
                                        AppDescriptorRecord& in_record) const override;

private:
    /// The class name of the statement's log lines.
    static constexpr const char* CLASS_NAME = "Statement";

    enum class FrameLock
    {
        NONE,       // the connection lock is not taken
        CONDITIONAL // taken unless the driver allows increased statement concurrency
    };
    enum class FrameSection
    {
        CANCELABLE,
        NON_CANCELABLE,
        NONE // SQLGetData with the driver's switch off
    };
    enum class FrameResult
    {
        PROMOTED,     // the state's SQLRETURN, SQL_SUCCESS raised after a warning
        WARNINGS_ONLY // SQL_SUCCESS, or SQL_SUCCESS_WITH_INFO after a warning
    };

    /// The one frame of the statement operations; in_body asks the state and returns its SQLRETURN. The step
    /// messages (null: none) are sent after the connection lock (or the section) and before the section is left.
    template <typename Body>
    SQLRETURN RunFrame(const char* in_function, FrameLock in_lock, FrameSection in_section, FrameResult in_result,
                       const char* in_stepBefore, const char* in_stepAfter, bool in_clearDiagnostics, Body&& in_body);
    /// Inside a catch block: posts the current exception on the statement's diagnostics, traces and logs it.
    void PostCurrentException(const char* in_function);
    /// Keeps an end of a transaction for the operation that holds the statement lock (m_pendingEnds).
    void KeepEnd(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted);
    /// With the statement lock held: the kept ends applied to the current state (dropped when a result was made
    /// since they were kept), a failure posted as the end's record; never throws.
    void ApplyKeptEnds();
    /// After the outermost frame let the statement lock go, and after an end was kept: kept ends are applied when
    /// the lock is free (an operation that holds it applies them itself).
    void ApplyEndsKeptAtTheFrameEnd();
    /// Installs a state pair's next state and gives its SQLRETURN.
    SQLRETURN Install(const std::pair<StatementState*, SQLRETURN>& in_result);
    /// Raises the failure KeepCloseFailure kept (and forgets it); nothing without one.
    void RaiseCloseFailure();

    /// Makes the four implicit descriptors and registers each in the driver's maps.
    void InitializeDescriptors(Support::IMessageSource& in_messageSource);
    /// The object a member holds in place, null while it is empty.
    template <typename Kind> static Kind* Pointer(std::optional<Kind>& in_member)
    {
        return in_member ? &*in_member : nullptr;
    }
    /// Takes the implicit descriptors out of the driver's maps; never throws.
    void UnregisterDescriptors() noexcept;
    /// The statement's SQL_ATTR_USE_BOOKMARKS is on (read by the IRD).
    bool AreBookmarksOn() const;

    std::unique_ptr<StatementState> m_currentState;
    Support::AutoPtr<DSI::IStatement> m_dsiStatement;
    Connection* m_parentConnection; // not owned
    // The locks come before the objects that borrow them.
    Support::TryableCriticalSection m_statementLock; // the statement's operations; lent to the implicit descriptors
    Support::CriticalSection m_cancelLock;           // the cancel flags, the current state and the query manager
    mutable std::optional<StatementAttributes> m_attributes; // made in the constructor, mutable as the descriptors
    DiagManager m_diagManager;
    Support::ILogger* m_log; // the DSI statement's
    // The implicit descriptors live in the statement: made in the constructor (empty only when it failed), handed
    // out as non-const objects also by the const getters, as owning pointers would.
    mutable std::optional<ImplParamDescriptor> m_ipd;
    mutable std::optional<ImplRowDescriptor> m_ird;
    mutable std::optional<ImplicitAppDescriptor> m_implicitAPD;
    mutable std::optional<ImplicitAppDescriptor> m_implicitARD;
    AppDescriptor* m_currentARD;   // not owned: the implicit ARD or an explicit descriptor
    AppDescriptor* m_currentAPD;   // not owned: the implicit APD or an explicit descriptor
    bool m_isCancelRequested;      // SQLCancel asked; cleared when the next section starts
    bool m_isInCancelableFunction; // a cancelable section is open
    /// A posted task that has not yet entered a cancelable section, and whether a cancel came meanwhile. Atomic: the
    /// dispatcher sets it under the task container's lock, which must not take the cancel lock.
    enum class PostedTask : std::uint8_t
    {
        NONE,
        WAITING,
        WAITING_CANCELED
    };
    std::atomic<PostedTask> m_postedTask;
    Support::ovrin_wstring m_cursorName; // set by SQLSetCursorName; empty until then
    bool m_isCursorNameSet;
    bool m_preparedBySQLPrepare; // the current query came from SQLPrepare
    Support::AutoPtr<DSI::IDataEngine> m_dataEngine;
    std::unique_ptr<QueryManager> m_queryManager;
    /// Ends of transactions that found the statement inside an operation: KEPT_COMMIT, KEPT_ROLLBACK and
    /// KEPT_KEEP_EXECUTED in the low bits, m_resultsMade when they were kept in the high 32 bits; 0 for none.
    std::atomic<std::uint64_t> m_pendingEnds;
    std::atomic<std::uint32_t> m_resultsMade; // NoteResultMade's count
    unsigned m_frameDepth;                    // frames open on the thread that holds the statement lock
    std::exception_ptr m_closeFailure;        // KeepCloseFailure's, until its frame raises it
};
} // namespace ODBC
} // namespace Ovrin
