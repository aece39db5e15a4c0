// Connection: the object behind an ODBC connection handle: its DSI connection, diagnostics, transaction manager and
// the SQLGetInfo values the ODBC layer answers itself.
#pragma once

#include "ODBC/CInterface/ODBCTaskContainer.h"
#include "ODBC/Connection/ConnectionTransactionManager.h"
#include "ODBC/Driver/ObjectWithHandle.h"
#include "ODBC/ODBCDiagnostics/DiagManager.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <sql.h>

#include <cstdint>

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
} // namespace Support
namespace ODBC
{
class ConnectionAttributes;
class Environment;

class Connection : public ODBCTaskContainer, public ObjectWithHandle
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

    /// Ends the open transaction for SQLEndTran on the environment: failures are posted on in_diagnostics and give
    /// SQL_ERROR; never throws.
    SQLRETURN SQLEndTran(SQLSMALLINT in_handleType, SQLSMALLINT in_completionType, DiagManager* in_diagnostics);

    /// Whether the connection has child statements (none before the statement layer allocates any).
    bool HasStatements() const { return false; }

    /// Records SQL_ATTR_ASYNC_ENABLE for the connection's statements.
    void SetStatementExecutionMode(bool in_isAsynchronous);
    bool GetStatementExecutionMode() const;

    /// Adds or replaces SQL_DATA_SOURCE_NAME.
    void SetDataSourceName(const Support::ovrin_wstring& in_name);

private:
    ConnectionTransactionManager m_transactionManager;
    Support::AutoPtr<DSI::IConnection> m_dsiConnection;
    DiagManager m_diagManager;
    Environment* m_parentEnvironment; // not owned
    Support::ILogger* m_log;          // the DSI connection's
    Support::CriticalSection m_connectionLock;
    Support::CriticalSection m_infoValuesLock;                                 // over m_infoValues
    Support::AutoValueMap<std::uint16_t, Support::AttributeData> m_infoValues; // answered by the ODBC layer
    Support::AutoPtr<Support::ICredentials> m_credentials;
    Support::CriticalSection m_statementsLock; // over the statements and their execution mode
    bool m_asyncEnableForNewStatements;        // SQL_ATTR_ASYNC_ENABLE of statements allocated later
    Support::AutoPtr<ConnectionAttributes> m_attributes;
};
} // namespace ODBC
} // namespace Ovrin
