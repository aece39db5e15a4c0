// Environment: the object behind an ODBC environment handle: its DSI environment, connections, attributes,
// diagnostics and the count of open transactions.
#pragma once

#include "ODBC/Handles/ObjectWithHandle.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/AutoPtr.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <vector>

namespace Ovrin
{
namespace DSI
{
class IEnvironment;
} // namespace DSI
namespace Support
{
class ILogger;
} // namespace Support
namespace ODBC
{
class Connection;
class EnvironmentAttributes;
class EnvironmentState;

/// The five ODBC functions of an environment handle run in one frame: function entry, diagnostics cleared, the
/// environment lock, the current state, exceptions turned into one record and SQL_ERROR.
class Environment : public ObjectWithHandle
{
public:
    /// Takes the DSI environment; a failure destroys it.
    explicit Environment(Support::AutoPtr<DSI::IEnvironment> in_dsiEnvironment);
    ~Environment() override;

    /// Allocates a connection (every failure is posted as HY000 "GenErr1" with the failure's text).
    SQLRETURN SQLAllocHandle(SQLSMALLINT in_handleType, void* in_inputHandle, void** out_outputHandle);
    /// Frees a connection of this environment.
    SQLRETURN SQLFreeHandle(SQLSMALLINT in_handleType, void* in_handle);
    /// Commits (0) or rolls back (1) every open transaction of the connections.
    SQLRETURN SQLEndTran(SQLSMALLINT in_completionType);
    /// SQL_NO_DATA without a record for an attribute without a value.
    SQLRETURN SQLGetEnvAttr(SQLINTEGER in_attribute, void* out_value, SQLINTEGER in_bufferLength,
                            SQLINTEGER* out_stringLength);
    SQLRETURN SQLSetEnvAttr(SQLINTEGER in_attribute, void* in_value, SQLINTEGER in_stringLength);

    EnvironmentAttributes* GetAttributes() { return m_attributes.Get(); }
    DSI::IEnvironment* GetDSIEnvironment() { return m_dsiEnvironment.Get(); }
    Support::ILogger* GetLog() { return m_log; }
    DiagManager& GetDiagManager() { return m_diagManager; }

    /// Called with the environment lock held.
    std::size_t NumAssociatedConnections() const { return m_connections.size(); }
    /// Takes ownership.
    void AddConnection(Connection* in_connection);
    /// Removes the first occurrence and destroys it; an unlisted connection is ignored.
    void DeleteConnection(Connection* in_connection);
    /// The connections in allocation order.
    const std::vector<Connection*>& GetConnections() const { return m_connections; }

    /// End the open transaction of every connection; SQL_ERROR when one failed (its records are posted here).
    SQLRETURN CommitAllTransactions();
    SQLRETURN RollbackAllTransactions();

    /// Counts a manual transaction of the connection: HY000 "MultipleTransNotSupported" when another is open and
    /// the connection's SQL_MULTIPLE_ACTIVE_TXN is not "Y", HYC00 "TransNotSupported" without transaction support.
    void BeginTransaction(Connection* in_connection);
    /// Counts an ended transaction; the count never goes below 0.
    void FinishTransaction() noexcept;
    /// The number of open transactions.
    int GetTransactionCount() const;

    /// The name of an environment attribute for log lines ("Unknown Attribute" when it has none).
    static const char* GetAttributeName(SQLINTEGER in_attribute);

private:
    enum class FrameResult
    {
        STATE_CODE,    // the state's code, raised to SQL_SUCCESS_WITH_INFO after a warning
        WARNING_ONLY,  // SQL_SUCCESS_WITH_INFO after a warning, else SQL_SUCCESS
        ALWAYS_SUCCESS // SQL_SUCCESS
    };

    /// The frame every environment function runs in; in_body returns the state's code.
    template <typename Body>
    SQLRETURN RunFrame(const char* in_function, FrameResult in_result, bool in_wrapEveryError, Body&& in_body);

    /// Installs a following state when there is one.
    void Transition(Support::AutoPtr<EnvironmentState> in_next);

    SQLRETURN CompleteAllTransactions(SQLSMALLINT in_completionType);

    Support::AutoPtr<DSI::IEnvironment> m_dsiEnvironment;
    int m_transactionCount;                     // connections in a manual transaction
    Support::CriticalSection m_transactionLock; // over m_transactionCount
    Support::AutoPtr<EnvironmentState> m_state; // E1 or E2
    Support::ILogger* m_log;                    // the DSI environment's
    DiagManager m_diagManager;                  // the DSI environment's warning listener
    Support::AutoPtr<EnvironmentAttributes> m_attributes;
    Support::CriticalSection m_environmentLock; // held by the five functions
    std::vector<Connection*> m_connections;     // owned, in allocation order
};
} // namespace ODBC
} // namespace Ovrin
