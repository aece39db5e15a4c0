// VUDConnection: the driver's connection: its settings record, protocol client and log, its constant SQLGetInfo
// answers, the connect sequence, transactions, the attributes it answers itself and native SQL.
#pragma once

#include "DriverSupport/Core/DSCommonConnection.h"
#include "PostgreSQLODBC/Core/VUDAuthProfile.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "Support/AutoPtr.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Ovrin
{
namespace DriverSupport
{
class DSLogger;
}

namespace PostgreSQLODBC
{
class VUDClient;
class VUDCredentials;
class VUDKelmClient;

/// One object per ODBC connection handle. Calls come one at a time; statements may run on several threads, and
/// statement numbers are handed out atomically.
class VUDConnection : public DriverSupport::DSCommonConnection
{
public:
    /// The custom attribute that describes the TLS session of the last connect (wide text).
    static constexpr std::int32_t TLS_DESCRIPTION_ATTRIBUTE = 16385;

    explicit VUDConnection(DSI::IEnvironment* in_environment);
    ~VUDConnection() override;

    using DSCommonConnection::Connect;

    /// Runs the connect sequence on the settings as given.
    void Connect(const DSI::DSIConnSettingRequestMap& in_settings) override { HandleConnect(in_settings); }

    /// The session's settings go back to what a new session of the same keys starts with (the server's own isolation
    /// level for the role and database, RESET default_transaction_isolation, and the read-only mode of the ReadOnly
    /// key, sent also when the application changed them in SQL alone), then the base stores the defaults and runs
    /// HandleDoReset: a command the server refuses (HY011 inside a transaction, which the ODBC layer rolled back
    /// before) or a lost session fails the reset with every attribute as it was, so that none reads back what the
    /// session does not run.
    void Reset() override;

    /// Sends nothing (a session is needed): the application's transaction begins with its first statement
    /// (VUDClient::BeginStatement), so a call that sends no statement begins none.
    void BeginTransaction() override;
    /// COMMIT or ROLLBACK while the server holds a transaction, nothing without one; then the session setting that
    /// waited for the end is sent. A transaction the running execution began for its server cursor in autocommit
    /// mode is that cursor's, which commits it at its close: nothing is sent for it.
    void Commit() override;
    void Rollback() override;

    /// The server's account: NONE while the session is idle or lost while idle, OPEN inside a transaction (a failed one
    /// too) or while a statement runs, LOST once the session is gone and the server had last reported a transaction
    /// (open or failed); UNKNOWN without a session.
    TransactionStatus GetTransactionStatus() override;

    /// DSI_CONN_TRANSACTION_ISOLATION takes a level SQL_TXN_ISOLATION_OPTION lists; the base answers the others.
    bool IsValueSupported(DSI::DSIConnPropertyKey in_key, const Support::AttributeData& in_value) override;
    /// An isolation level the option does not list is raised to the nearest stricter one it lists (a transaction may
    /// run stricter than it asked, never looser); false for a value that is no single level, and for other keys.
    bool GetNewSimilarValue(DSI::DSIConnPropertyKey in_key,
                            Support::AutoPtr<Support::AttributeData>& io_value) override;

    Support::AutoPtr<DSI::IStatement> CreateStatement() override;

    /// Closes every recorded prepared statement, then the session; nothing without a session. The names stay.
    void Disconnect() override;

    Support::AttributeData* GetCustomProperty(std::int32_t in_key) override;
    Support::AttributeType GetCustomPropertyType(std::int32_t in_key) override;
    bool IsCustomProperty(std::int32_t in_key) override;

    /// The connection log, made on first use.
    Support::ILogger* GetLog() override;

    /// DSI_CONN_CONNECTION_DEAD from the session's status and socket; every other key from the base.
    DSI::DSIConnPropertyValue GetProperty(DSI::DSIConnPropertyKey in_key) const override;

    /// With a session: DSI_CONN_ACCESS_MODE switches the read-only mode of the session's next transactions (it waits
    /// for the end of an open one) and DSI_CONN_TRANSACTION_ISOLATION its isolation level (HY011 inside an open
    /// transaction), each stored only once the server took it (its refusal throws and keeps the old value; during a
    /// reset both are only stored, Reset having sent them, the access mode as the ReadOnly key has it);
    /// DSI_CONN_CURRENT_CATALOG takes only the session's database (3D000
    /// "VUDCatalogNotSessionDatabase"). Before a connect they are stored, and the connect sends them.
    /// DSI_CONN_AUTOCOMMIT also sets the session's manual-commit mode.
    void SetProperty(DSI::DSIConnPropertyKey in_key, Support::AutoPtr<Support::AttributeData> in_value) override;

    /// The connection keys with secret values, in any letter case.
    bool IsSensitiveAttribute(const Support::ovrin_wstring& in_key) override;

    bool CanPrompt(const DSI::ConnectionSettingsRequest&) override { return false; }

    /// The text with its ODBC escapes and markers rewritten for the server.
    void ToNativeSQL(const Support::ovrin_wstring& in_string, Support::ovrin_wstring& out_string) override;

    /// The session's execution lock, taken for the calling thread as VUDClient::TakeTurn takes it (none without a
    /// session), never waiting for the statement's own execution, and given back.
    bool TakeExecutionTurn(DSI::IStatement& in_statement) override;
    void EndExecutionTurn() override;

    /// 1 for the first call, then 2, ...
    std::uint32_t GetStatementID() { return ++m_statementCounter; }

    Support::IWarningListener* GetConnectionIWarningListener() { return GetWarningListener(); }

    const VUDSettings& GetSettings() const { return m_settings; }
    VUDClient* GetClient() { return m_client.get(); }

    /// The process-wide cache of temporary credentials, shared by every connection under one recursive lock. The
    /// key: the settings' user, password, plug-in, identity-provider host and port and preferred role, written
    /// without separators.
    static std::string GetCacheKey(const VUDSettings& in_settings);
    /// Whether the entry under the settings' key may be served: never for the auth type "Profile", a profile name or
    /// an instance profile; an entry without user, password or expiry, or past its expiry, is removed; the settings
    /// must equal those of the last store anywhere in the process in every field that names the login.
    static bool IsValidKelmCachedSettings(const VUDSettings& in_settings);
    /// Without DisableCache and with a valid entry: the entry copied out, true; otherwise false.
    static bool GetKelmCachedSettings(VUDCredentials& out_credentials, const VUDSettings& in_settings);
    /// Stores the credentials under the settings' key (also with DisableCache) and remembers the settings as the
    /// last stored.
    static void SetKelmCachedSettings(const VUDCredentials& in_credentials, const VUDSettings& in_settings);

    /// The connection's settings through ApplyCredentials.
    void UpdateConnectionSettingsWithCredentials(const VUDCredentials& in_credentials);
    /// The temporary user and password replace the settings'; the server becomes VpcEndpointUrl when set (said in
    /// the log), else the credentials' host when they have one; the port the credentials' port unless 0.
    static void ApplyCredentials(VUDSettings& io_settings, const VUDCredentials& in_credentials,
                                 Support::ILogger* in_log);

    /// Names of the server statements prepared for the executions of this session's statements and not closed
    /// since, in the order they were prepared: the client forgets each once its close went, and those left are
    /// closed at disconnect, which empties the list. From any thread.
    void AddPreparedStatementName(const std::string& in_name);
    void ForgetPreparedStatementName(const std::string& in_name);
    std::vector<std::string> GetPreparedStatementNames() const;

protected:
    DriverSupport::DSLogger* GetDSLogger() override;

    /// The driver's bulk table (never the default tables); the base makes it once per connection.
    Support::AutoPtr<Support::ISqlToCBulkConverterFactory> CreateSqlToCBulkConverterFactory() override;

    /// Reads the keys into a fresh record, opens the session, names it, and records what the server reported. A
    /// failure once the session is open leaves no client (its connection closed).
    void HandleConnect(const DSI::DSIConnSettingRequestMap& in_settings) override;
    /// The session's own answers (its database, user, server, its read-only mode) stored again over the defaults the
    /// reset stored.
    void HandleDoReset() override;
    void HandleUpdateConnectionSettings(const DSI::DSIConnSettingRequestMap& in_settings,
                                        DSI::DSIConnSettingResponseMap& out_settings) override;

private:
    /// The constant SQLGetInfo answers (PostgreSQLODBC/Core/VUDConnectionProperties.def).
    void SetConnectionPropertyValues();

    /// The connect sequence once the client opened the session: its application name, what the server reported, the
    /// access mode, the properties the session reports. The session commands run within the login time-out
    /// (VUDClient::CheckLoginCommand).
    void OpenSession();

    /// The properties that the session reports.
    void SetSessionProperties();

    /// SQL_CURSOR_ROLLBACK_BEHAVIOR of the settings: cursors closed with server cursors (UseDeclareFetch), else
    /// preserved.
    void SetCursorRollbackBehavior();

    /// The session, or the connection-dead error when there is none.
    VUDClient& Client();

    /// The read-only switch of the session and the answers that follow the access mode (the settings' flag,
    /// SQL_DATA_SOURCE_READ_ONLY); a refusal throws when in_refusalThrows, else is only logged.
    void SwitchReadOnly(bool in_readOnly, bool in_refusalThrows);

    /// The isolation level the application set, sent to the session (see VUDSessionCommands::SetIsolation).
    void SendIsolation(const Support::AttributeData& in_level);

    /// Whether SQL_ATTR_AUTOCOMMIT is off.
    bool IsManualCommit() const;

    /// SQL_TXN_ISOLATION_OPTION: the levels the session takes.
    std::uint32_t ListedIsolationLevels() const;

    /// The identity login's last step before the session is opened: nothing without Kelm; otherwise the check that
    /// the session verifies the server, then with the plug-in JWT (any letter case) no cloud call (the token goes to
    /// the server), else cached or new temporary credentials into the settings.
    void EnableKelmAuthentication();

    /// Runs in_login (the keys' reading and the identity login's cloud part) within the login time-out:
    /// ConnectionTimeout, else the application's login time-out (0: none). Each HTTP call of it gets at most the time
    /// left; a failure once the time has run out becomes the time-out's error "VUDKelmLoginTimeout" (HYT00), and after
    /// an identity login the session gets only what is left of the time-out to open.
    void WithinLoginTimeout(const DSI::DSIConnSettingRequestMap& in_settings,
                            std::optional<std::uint32_t> in_loginTimeout, const std::function<void()>& in_login);

    /// The stored authentication profile named by the settings (AuthProfile), fetched with their keys through the
    /// warehouse's management API and kept in m_authProfile. Raises "VUDAuthProfileMissingKeys" without both keys,
    /// "VUDAuthProfileNotFound" when the API names no such profile or fails (the failure goes to the log).
    void LoadAuthProfile(const VUDSettings& in_settings);

    /// The file prefix of the cloud SDK's log: "kiv_sdk_" in the connection's LogPath, else in the driver-wide one;
    /// empty without either (the SDK then writes no log, never into the working directory).
    std::string KivSdkLogPrefix() const;

    VUDSettings m_settings;
    VUDAuthProfile m_authProfile; // a stored authentication profile, kept across connects once loaded
    Support::AutoPtr<DriverSupport::DSLogger> m_log;
    std::unique_ptr<VUDClient> m_client;
    std::unique_ptr<VUDKelmClient> m_kelmClient; // the identity login's client, only during a connect
    std::unique_ptr<Support::IWarningListener> m_warningListener;
    std::vector<std::string> m_sensitiveKeys;
    std::atomic<std::uint32_t> m_statementCounter{0};
    mutable std::mutex m_preparedStatementNamesLock; // the names below; taken innermost
    std::vector<std::string> m_preparedStatementNames;
    bool m_isolationSet = false; // the application set the isolation level: every connect sends it
    bool m_readOnlyKey = false;  // the session's ReadOnly key: the access mode a reset goes back to
    std::map<std::int32_t, std::unique_ptr<Support::AttributeData>> m_customProperties;
    std::map<std::int32_t, Support::AttributeType> m_customPropertyTypes;
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
