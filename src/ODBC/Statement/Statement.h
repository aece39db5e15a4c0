// Statement: the object behind an ODBC statement handle: its DSI statement, its four implicit descriptors, its
// attribute store, diagnostics and cursor name, and the current state of the statement state machine.
#pragma once

#include "ODBC/CInterface/ODBCTaskContainer.h"
#include "ODBC/Descriptor/IDescriptorListener.h"
#include "ODBC/Driver/ObjectWithHandle.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>

#include <memory>

namespace Ovrin
{
namespace DSI
{
class IDataEngine;
class IStatement;
} // namespace DSI
namespace Support
{
class ILogger;
class IMessageSource;
class SqlTypeMetadata;
} // namespace Support
namespace ODBC
{
class AppDescriptor;
class AppDescriptorRecord;
class Connection;
class Descriptor;
class ImplicitAppDescriptor;
class ImplParamDescriptor;
class ImplRowDescriptor;
class QueryManager;
class StatementAttributes;
class StatementState;

/// The statement lock serialises the statement's operations and is lent to the implicit descriptors; the cancel
/// lock guards the current state and the query manager, so that a cancel can read them without the statement lock.
/// Both are recursive; the connection is told of cursor and need-data changes after the cancel lock is released.
class Statement : public IDescriptorListener, public ODBCTaskContainer, public ObjectWithHandle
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
    Connection* GetParentConnection() const { return m_parentConnection; }
    DSI::IStatement* GetDSIStatement() const { return m_dsiStatement.Get(); }
    StatementAttributes* GetAttributes() const { return m_attributes.get(); }
    DiagManager& GetDiagManager() { return m_diagManager; }
    Support::ILogger* GetLog() const override { return m_log; }
    Support::CriticalSection& GetCriticalSection() { return m_statementLock; }
    Support::CriticalSection& GetCancelCriticalSection() { return m_cancelLock; }

    /// The descriptors in use: the current ARD and APD are the implicit ones unless the application set explicit
    /// ones; never null.
    AppDescriptor* GetARD() const { return m_currentARD; }
    AppDescriptor* GetAPD() const { return m_currentAPD; }
    ImplParamDescriptor* GetIPD() const { return m_ipd.get(); }
    ImplRowDescriptor* GetIRD() const { return m_ird.get(); }
    ImplicitAppDescriptor* GetImplicitARD() const { return m_implicitARD.get(); }
    ImplicitAppDescriptor* GetImplicitAPD() const { return m_implicitAPD.get(); }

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
    /// The current state's cursor flag, under the cancel lock.
    bool HasCursor();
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

    /// The cursor name; no lock.
    const Support::ovrin_wstring& GetCursorName() const { return m_cursorName; }
    /// Under the statement lock: a name beginning with "SQL_CUR" or "SQLCUR" (case-sensitive) raises 34000
    /// "CursorNameBeginWithReservedPrefix" and keeps the old name; else the DSI statement hears of the name and it
    /// is kept. Length and uniqueness are the connection's to check.
    void SetCursorName(const Support::ovrin_wstring& in_name);

    /// Tells every statement state of the end of a transaction (commit or rollback).
    void EndTransaction(SQLSMALLINT in_completionType, bool in_keepStatementsExecuted);

    /// The asynchronous task of the statement starts or was collected: the connection counts it.
    void OnTaskStarted() override;
    void OnTaskFinished() override;

    /// The default cursor name "SQL_CUR" followed by the handle in decimal; the DSI statement hears of it.
    void OnHandleSet() override;

    /// The attributes that cannot change once the statement has a query: cursor sensitivity, scrollability, type,
    /// concurrency, simulation and bookmarks.
    static bool IsSpecialAttrToSetOnStmt(int in_attribute);

    /// Whether the ODBC layer gathers and converts the pieces of a data-at-execution value itself: false only when
    /// both the SQL type and the effective C type (SQL_C_DEFAULT taking the SQL type's) are character or binary.
    bool ShouldQELHandlePushedParamsFor(const Support::SqlTypeMetadata& in_sqlType,
                                        AppDescriptorRecord& in_record) const;

private:
    /// Makes the four implicit descriptors and registers each in the driver's maps.
    void InitializeDescriptors(Support::IMessageSource& in_messageSource);
    /// Takes the implicit descriptors out of the driver's maps; never throws.
    void UnregisterDescriptors() noexcept;
    /// The statement's SQL_ATTR_USE_BOOKMARKS is on (read by the IRD).
    bool AreBookmarksOn() const;

    std::unique_ptr<StatementState> m_currentState;
    Support::AutoPtr<DSI::IStatement> m_dsiStatement;
    Connection* m_parentConnection; // not owned
    // The locks come before the objects that borrow them.
    Support::CriticalSection m_statementLock; // the statement's operations; lent to the implicit descriptors
    Support::CriticalSection m_cancelLock;    // the cancel flags, the current state and the query manager
    std::unique_ptr<StatementAttributes> m_attributes;
    DiagManager m_diagManager;
    Support::ILogger* m_log; // the DSI statement's
    std::unique_ptr<ImplParamDescriptor> m_ipd;
    std::unique_ptr<ImplRowDescriptor> m_ird;
    std::unique_ptr<ImplicitAppDescriptor> m_implicitAPD;
    std::unique_ptr<ImplicitAppDescriptor> m_implicitARD;
    AppDescriptor* m_currentARD;   // not owned: the implicit ARD or an explicit descriptor
    AppDescriptor* m_currentAPD;   // not owned: the implicit APD or an explicit descriptor
    bool m_isCancelRequested;      // SQLCancel asked; cleared when the next section starts
    bool m_isInCancelableFunction; // a cancelable section is open
    Support::ovrin_wstring m_cursorName;
    bool m_preparedBySQLPrepare; // the current query came from SQLPrepare
    Support::AutoPtr<DSI::IDataEngine> m_dataEngine;
    std::unique_ptr<QueryManager> m_queryManager;
};
} // namespace ODBC
} // namespace Ovrin
