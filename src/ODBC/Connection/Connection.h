// Connection: the object behind an ODBC connection handle: its DSI connection, diagnostics, state and transaction
// managers, the SQLGetInfo values the ODBC layer answers itself and the connection-level ODBC functions.
#pragma once

#include "ODBC/Catalog/CatalogFunctionId.h"
#include "ODBC/Connection/ConnectionStateManager.h"
#include "ODBC/Connection/ConnectionTransactionManager.h"
#include "ODBC/Connection/OdbcContextImpl.h"
#include "ODBC/Handles/ObjectWithHandle.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "ODBC/Task/ODBCTaskContainer.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace Ovrin
{
namespace DSI
{
class IConnection;
} // namespace DSI
namespace Support
{
class ICredentials;
class ILogger;
class ovrin_wstring;
class Variant;
} // namespace Support
namespace ODBC
{
class AppDescriptor;
class ConnectionAttributes;
class ConnectionSettings;
class Environment;
class Statement;

/// Every connection-level ODBC function runs one frame: the connection lock, a cancel section, the entry line,
/// diagnostics cleared, the current state's operation, the result raised to SQL_SUCCESS_WITH_INFO after a warning of
/// the call's own where the function says so, and every exception posted as one record with SQL_ERROR (NoDataException
/// gives SQL_NO_DATA without a record). The diagnostics are those of the handle the function was called with: a
/// statement's execution or catalog function entered here, or the free of a statement or descriptor, leaves the
/// connection's records as they are.
class Connection : public ODBCTaskContainer, public ObjectWithHandle, private OdbcContextImpl
{
public:
    /// Takes the DSI connection and the credentials (may be empty); the diagnostics take the environment's ODBC
    /// version. The transaction manager becomes the DSI connection's transaction state listener.
    Connection(Environment* in_environment, Support::AutoPtr<DSI::IConnection> in_dsiConnection,
               Support::AutoPtr<Support::ICredentials> in_credentials);
    ~Connection() override;

    Environment* GetParentEnvironment() { return m_parentEnvironment; }
    DSI::IConnection* GetDSIConnection() { return m_dsiConnection.Get(); }
    DiagManager& GetDiagManager() { return m_diagManager; }
    Support::ILogger* GetLog() const override { return m_log; }
    ConnectionAttributes* GetAttributes() { return m_attributes.Get(); }
    Support::CriticalSection& GetCriticalSection() { return m_connectionLock; }
    ConnectionTransactionManager& GetTransactionManager() { return m_transactionManager; }

    /// A copy of the SQLGetInfo value from the first source that knows the type: the driver's properties, the
    /// environment's, the DSI connection's, then the ODBC layer's own values; null when none does.
    /// SQL_MULTIPLE_ACTIVE_TXN is a wide string "Y" or "N".
    Support::AutoPtr<Support::AttributeData> GetInfo(std::uint16_t in_infoType);

    /// SQL_TXN_CAPABLE is not SQL_TC_NONE.
    bool IsTransactionsSupported();

    /// A manual transaction is open.
    bool IsTransactionInProgress() const { return m_transactionManager.GetTransactionInProgress(); }

    // The connection-level ODBC functions (the statement and descriptor functions come with those objects).
    SQLRETURN SQLBrowseConnectW(wchar_t* in_connStr, SQLSMALLINT in_length, wchar_t* out_connStr,
                                SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length);
    /// Takes no connection lock; keeps the diagnostics of the running or previous function.
    SQLRETURN SQLCancelHandle();
    SQLRETURN SQLConnectW(wchar_t* in_serverName, SQLSMALLINT in_serverNameLength, wchar_t* in_userName,
                          SQLSMALLINT in_userNameLength, wchar_t* in_authentication,
                          SQLSMALLINT in_authenticationLength);
    /// An open transaction that is not suspended refuses with 25000 "OutstandingTransDuringDisconn"; a suspended
    /// one is given up (autocommit on).
    SQLRETURN SQLDisconnect();
    SQLRETURN SQLDriverConnectW(void* in_windowHandle, wchar_t* in_connStr, SQLSMALLINT in_length, wchar_t* out_connStr,
                                SQLSMALLINT in_bufferLength, SQLSMALLINT* out_length, SQLUSMALLINT in_driverCompletion);
    /// Ends the open transaction, the driver's or one the data source holds by its own account (the application's
    /// BEGIN in autocommit mode); SQL_SUCCESS without either, nothing sent. in_parentEnvDiagManager is the
    /// environment's diagnostics exactly when in_originHandleType is SQL_HANDLE_ENV (else HY000); the connection's
    /// records are copied there.
    SQLRETURN SQLEndTran(SQLSMALLINT in_originHandleType, SQLSMALLINT in_completionType,
                         DiagManager* in_parentEnvDiagManager);
    /// The statement's execution entered through the connection, so that a manual-commit transaction begins first.
    /// A pending cancel stays pending; only the statement's own execution is interrupted by one.
    SQLRETURN SQLExecute(Statement* in_statement);
    SQLRETURN SQLExecDirectW(Statement* in_statement, wchar_t* in_text, int in_textLength);
    /// The statement's catalog function entered through the connection (HY010 before a statement can exist).
    SQLRETURN ExecuteCatalogFunction(Statement* in_statement, CatalogFunctionId in_function,
                                     const std::vector<Support::Variant>& in_arguments);
    SQLRETURN SQLGetFunctions(SQLUSMALLINT in_functionId, SQLUSMALLINT* out_supported);
    SQLRETURN SQLGetInfoW(SQLUSMALLINT in_infoType, void* out_value, SQLSMALLINT in_bufferLength,
                          SQLSMALLINT* out_length);
    SQLRETURN SQLNativeSqlW(wchar_t* in_text, SQLINTEGER in_length, wchar_t* out_text, SQLINTEGER in_bufferLength,
                            SQLINTEGER* out_length);
    SQLRETURN SQLGetConnectAttr(SQLINTEGER in_attribute, void* out_value, SQLINTEGER in_bufferLength,
                                SQLINTEGER* out_length);
    /// Refused with HY010 "FuncSeqErr" while a child statement runs asynchronously or waits for data.
    SQLRETURN SQLSetConnectAttr(SQLINTEGER in_attribute, void* in_value, SQLINTEGER in_stringLength);

    /// The state manager's view.
    bool IsConnected() const { return m_stateManager.GetIsConnected(); }
    bool HasOpenCursors() const { return m_stateManager.HasOpenCursors(); }
    ConnectionStateManager& GetStateManager() { return m_stateManager; }

    /// Allocates a statement or an explicit application descriptor on the connection (SQLAllocHandle).
    SQLRETURN SQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle, void** out_handle);
    /// Frees a statement or an explicit application descriptor of the connection (SQLFreeHandle).
    SQLRETURN SQLFreeHandle(SQLSMALLINT in_handleType, void* in_handle);

    /// Takes the statement (the state manager counts it); a statement already held is an assertion.
    void AddStatement(Statement* in_statement);
    /// Destroys one child statement and tells the state manager; one the connection does not hold raises HY000
    /// "InvalidStmt". The caller removes its handle from the driver's map. Its cursor counts as closed here only when
    /// it still had one once no end of a transaction can reach it (an end of another thread may close it first).
    void DeleteStatement(Statement* in_statement);
    /// Tests only: called by AddStatement and DeleteStatement before they change the connection's statements; null
    /// (the default) calls nothing.
    static std::atomic<void (*)()> s_statementListHookForTesting;
    /// Whether the connection has child statements; never throws.
    bool HasStatements() const;
    /// Whether a function of one of the child statements runs now (Statement::IsFunctionRunning); never waits for it.
    bool IsStatementFunctionRunning() const;
    /// Destroys every child statement (and forgets its handle) and tells the state manager how many cursors
    /// closed and statements went.
    void DeleteAllStatements();
    /// Takes the explicit descriptor; one already held is an assertion.
    void AddExplicitAppDescriptor(AppDescriptor* in_descriptor);
    /// Destroys the explicit descriptor (its statements go back to their implicit ones); one the connection does
    /// not hold raises HY000 "InvalidExplAppDesc". The caller removes its handle from the driver's map.
    void DeleteExplicitAppDescriptor(AppDescriptor* in_descriptor);
    /// Checks and sets a statement's cursor name: longer than SQL_MAX_CURSOR_NAME_LEN (when not 0) is 34000
    /// "CursorNameTooLong", the name of another statement (case-sensitive) 3C000 "DuplicateCursorName".
    void SetCursorNameForStatement(const Support::ovrin_wstring& in_name, Statement& in_statement);
    /// Closes the cursor of every child statement that has one.
    void CloseOpenCursors();
    /// A child statement opened or closed its cursor: the state manager counts it.
    void NotifyCursorOpened();
    void NotifyCursorClosed();

    /// Transactions through the transaction manager; BeginTransaction posts a failure on the connection's
    /// diagnostics and returns false.
    bool BeginTransaction();
    /// The same with the failure posted on the statement's diagnostics.
    bool BeginTransaction(Statement& in_statement);
    void CommitAllTransactions(bool in_keepStatementsExecuted);
    void RollbackAllTransactions(bool in_keepStatementsExecuted);
    void SetAutocommitEnabled(bool in_enabled);
    /// Tells the statements of an end of transaction they have not heard of (after every execution).
    void CompleteStatementTransactions();
    /// Ends the transaction of every child statement, in list order, under the statements lock.
    void EndStatementTransactions(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted);

    /// Keeps a request to switch autocommit off for the next connect.
    void SetDelayedAutocommitOff(bool in_autocommitSetting);
    /// After a successful connect: a kept autocommit-off request is applied when transactions are supported (and
    /// kept for later connects).
    void ApplyDelayedAutocommitSetting();

    /// Counts of child statements whose asynchronous task runs or that wait for data at execution; an overflow is
    /// std::overflow_error, a decrement at 0 the assertion exception (the count stays).
    void OnChildStatementStartAsync();
    void OnChildStatementFinishAsync();
    void OnChildStatementEnteringNeedData();
    void OnChildStatementExitingNeedData();
    /// Copies both counts out; true when either is not zero. Never throws.
    bool HasStatementsInAsyncOrNeedData(std::uint32_t& out_asyncCount, std::uint32_t& out_needDataCount) const;
    /// SQLEndTran's refusal while a child statement waits for data at execution: HY010 (an ErrorException), with a
    /// log line. A statement enters the sequence only inside an execution, which holds the connection lock: checked
    /// under that lock, the answer holds until the lock is let go.
    void RefuseEndWhileStatementsNeedData() const;

    /// A cancelable function is running (read by SQLCancelHandle's state, under the cancel lock).
    bool IsInCancelableFunction() const { return m_isInCancelableFunction; }
    /// The locale the last SQLConnectW left.
    const std::string& GetLocale() const { return m_locale; }

    using OdbcContextImpl::GetSqlCCharEncoding;

    /// Records SQL_ATTR_ASYNC_ENABLE for the connection's statements.
    void SetStatementExecutionMode(bool in_isAsynchronous);
    bool GetStatementExecutionMode() const;

    /// Adds or replaces SQL_DATA_SOURCE_NAME with the DSI connection's data source name.
    void SetDataSourceName();

    /// The settings of a browse connect in progress, or null.
    ConnectionSettings* GetSettings() { return m_settings.Get(); }
    /// Takes the settings; other held settings are deleted (the held ones themselves stay).
    void SetSettings(Support::AutoPtr<ConnectionSettings> in_settings);
    /// Connects the DSI connection with the merged settings: DSI_CONN_CONNECTION_STRING holds the completed
    /// string (cleared again when the connect throws), then the locale and the default query time-out.
    void CompleteConnection(ConnectionSettings& in_settings);
    /// SQL_ATTR_QUERY_TIMEOUT of statements allocated later (0 unless a connect set it).
    std::size_t GetDefaultQueryTimeout() const { return m_defaultQueryTimeout; }

    /// Enters a cancel section for its scope. Non-cancelable: the cancel lock is held throughout and the flag
    /// is off. Cancelable: the flag is on while the scope runs. Both clear a pending cancel on the DSI
    /// connection first; an exception of that clear leaves the constructor.
    class NonCancelableConnectionSection
    {
    public:
        explicit NonCancelableConnectionSection(Connection& in_connection);
        ~NonCancelableConnectionSection();
        NonCancelableConnectionSection(const NonCancelableConnectionSection&) = delete;
        NonCancelableConnectionSection& operator=(const NonCancelableConnectionSection&) = delete;

    private:
        Connection& m_connection;
    };
    class CancelableConnectionSection
    {
    public:
        explicit CancelableConnectionSection(Connection& in_connection);
        ~CancelableConnectionSection();
        CancelableConnectionSection(const CancelableConnectionSection&) = delete;
        CancelableConnectionSection& operator=(const CancelableConnectionSection&) = delete;

    private:
        Connection& m_connection;
    };

    /// The data source's turn of one execution or catalog call, taken before the connection lock and ended after it
    /// (IConnection::TakeExecutionTurn): an execution that waits for another statement's open cursor waits holding
    /// nothing of the connection, so that the connection's other operations (the end of a transaction, on the
    /// cursor's own thread too) never wait for it; once it runs, it holds the connection lock as before. It never
    /// waits for the statement's own cursor: the statement's state answers (24000), from any thread. A cancel of
    /// the statement while it waits is kept for its execution. None while increased statement concurrency is off
    /// (statement operations then wait for the data source inside the connection lock).
    class ExecutionTurn
    {
    public:
        ExecutionTurn(DSI::IConnection& io_dsiConnection, Statement& io_statement);
        ~ExecutionTurn();
        ExecutionTurn(const ExecutionTurn&) = delete;
        ExecutionTurn& operator=(const ExecutionTurn&) = delete;

    private:
        DSI::IConnection& m_dsiConnection;
        Statement& m_statement;
        bool m_marked; // the statement's cancel mark is this turn's
        bool m_taken;  // a turn was taken, to be ended
    };

private:
    /// The class name of the connection's log lines.
    static constexpr const char* CLASS_NAME = "Connection";

    enum class FrameResult
    {
        PROMOTED,      // the state's code, SQL_SUCCESS raised to SQL_SUCCESS_WITH_INFO after a warning
        WARNINGS_ONLY, // SQL_SUCCESS_WITH_INFO after a warning, else SQL_SUCCESS
        SUCCESS_ONLY   // SQL_SUCCESS whatever was posted (a function ODBC lets answer no warning)
    };
    enum class FrameSection
    {
        NON_CANCELABLE,
        CANCELABLE,
        EXECUTION // the cancelable flag only: a pending cancel is neither cleared nor forgotten
    };
    enum class FrameLock
    {
        ALWAYS,     // the connection lock for the whole function
        CONDITIONAL // only while increased statement concurrency is off
    };
    enum class FrameRecords
    {
        CLEARED, // the records the frame is given are cleared at entry
        KEPT     // they stay, a failure is added to them (the free of a statement or descriptor)
    };

    /// The frame of the connection's own functions, on the connection's records; in_body gets the current state and
    /// returns its code.
    template <typename Body>
    SQLRETURN RunFrame(const char* in_function, FrameLock in_lock, FrameSection in_section, FrameResult in_result,
                       Body&& in_body);
    /// The same frame on the records of the handle the application called the function with: a statement's for its
    /// executions and catalog functions, which leave the connection's records for the connection's next function.
    /// Failures are posted on io_records, and only warnings the call's own thread posted there during the call
    /// promote the result (another thread's call on the connection may post on the same records meanwhile).
    template <typename Body>
    SQLRETURN RunFrameOn(DiagManager& io_records, FrameRecords in_records, const char* in_function, FrameLock in_lock,
                         FrameSection in_section, FrameResult in_result, Body&& in_body);
    static SQLRETURN Promote(SQLRETURN in_code, FrameResult in_result, bool in_warned);
    /// After a connect, driver connect or browse step: autocommit, data source name, encodings.
    void RefreshAfterConnect(bool in_readLocale);
    /// The bookkeeping after a connect, driver connect or browse step: after success the kept autocommit-off
    /// request and the state manager, a browse's need for data, then RefreshAfterConnect. A failure after a
    /// successful connect gives the session up (AbandonSession) and goes on. Returns in_code.
    SQLRETURN FinishConnect(SQLRETURN in_code, bool in_isBrowse, bool in_readLocale);
    /// Disconnects the DSI connection, clears its connection string and tells the state manager. Never throws.
    void AbandonSession() noexcept;
    void ClearPendingCancel();

    ConnectionTransactionManager m_transactionManager;
    ConnectionStateManager m_stateManager;
    Support::AutoPtr<DSI::IConnection> m_dsiConnection;
    DiagManager m_diagManager;
    Environment* m_parentEnvironment; // not owned
    Support::ILogger* m_log;          // the DSI connection's
    Support::CriticalSection m_connectionLock;
    Support::CriticalSection m_infoValuesLock;                                 // over m_infoValues
    Support::AutoValueMap<std::uint16_t, Support::AttributeData> m_infoValues; // answered by the ODBC layer
    Support::AutoPtr<Support::ICredentials> m_credentials;
    Support::CriticalSection m_statementsLock; // over the statements and their execution mode
    std::vector<Statement*> m_statements;      // owned; allocation order until a removal swaps the last in
    // Over changes of m_statements and the cursor-name check: taken inside m_statementsLock, and by SQLSetCursorName
    // inside its statement lock, so that check never waits for m_statementsLock, whose holders take statement locks.
    Support::CriticalSection m_statementListLock;
    Support::CriticalSection m_explicitAppDescriptorsLock; // over the explicit descriptors
    std::vector<AppDescriptor*> m_explicitAppDescriptors;  // owned; never null
    bool m_asyncEnableForNewStatements;                    // SQL_ATTR_ASYNC_ENABLE of statements allocated later
    Support::AutoPtr<ConnectionAttributes> m_attributes;
    Support::CriticalSection m_cancelLock;                         // over the two cancel flags
    bool m_isInCancelableFunction;                                 // a cancelable function is running
    bool m_isCancelPending;                                        // a cancel not yet cleared on the DSI connection
    bool m_delayedAutocommitOff;                                   // switch autocommit off once connected
    std::string m_locale;                                          // set by SQLConnectW
    mutable Support::CriticalSection m_childStatementCountersLock; // over the two counts below
    std::uint32_t m_numChildStatementsInAsync;                     // child statements whose asynchronous task runs
    std::uint32_t m_numChildStatementsInNeedData;                  // child statements waiting for data at execution
    Support::AutoPtr<ConnectionSettings> m_settings;               // a browse connect's settings
    std::size_t m_defaultQueryTimeout;                             // for statements allocated later
};
} // namespace ODBC
} // namespace Ovrin
