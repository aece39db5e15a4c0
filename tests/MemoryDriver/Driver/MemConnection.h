// MemConnection: the in-memory test driver's connection: the settings a connect needs and the switches it reads, the
// transactions it keeps in memory, the scripted prompt, and the bulk converter factory of its result sets.
#pragma once

#include "DSI/DSIConnection.h"
#include "MemSettings.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Ovrin
{
namespace Support
{
class SqlTypeMetadata;
}

namespace DSI
{
class IColumns;
}

namespace MemoryDriver
{
class MemBulkConverterFactory;

/// What the TRANSACTION command shows.
struct MemTransactionState
{
    bool isOpen = false;
    std::uint32_t begins = 0;
    std::uint32_t commits = 0;
    std::uint32_t rollbacks = 0;
};

class MemConnection : public DSI::DSIConnection
{
public:
    /// The required setting of a connect: the catalog that becomes the current one.
    static constexpr const wchar_t* DATABASE_KEY = L"Database";

    /// Transactions of every kind (DSI_TC_ALL); catalogs and schemas supported until a connect says otherwise.
    explicit MemConnection(DSI::IEnvironment* in_environment);
    ~MemConnection() override;

    /// Puts "Database" (required, "?" as its value) and "UID", "PWD" (optional) into the response map when the
    /// settings lack them.
    void UpdateConnectionSettings(const DSI::DSIConnSettingRequestMap& in_connectionSettings,
                                  DSI::DSIConnSettingResponseMap& out_connectionSettings) override;
    using DSIConnection::UpdateConnectionSettings;

    /// Keeps the settings, reads the switches (MemSwitches.def) and makes "Database" the current catalog. A missing
    /// "Database" throws "DSIReqSettingNotFound" (28000), an unknown one ErrorException (08001) "MemUnknownDatabase".
    void Connect(const DSI::DSIConnSettingRequestMap& in_connectionSettings) override;
    using DSIConnection::Connect;

    /// An open transaction is rolled back.
    void Disconnect() override;
    Support::AutoPtr<DSI::IStatement> CreateStatement() override;

    /// In memory; each tells the registered transaction-state listener.
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;
    void RegisterTransactionStateListener(DSI::ITransactionStateListener* in_listener) override;
    MemTransactionState GetTransactionState() const;

    /// True only when the request's (or the ini section's) "PromptScript" is set.
    bool CanPrompt(const DSI::ConnectionSettingsRequest& in_connSettingsRequest) override;

    /// Runs the prompt script of the settings: "CANCEL" answers false; otherwise each key=value of the script is
    /// stored in the settings and the answer is true.
    bool PromptDialog(DSI::DSIConnSettingResponseMap& in_connResponseMap,
                      DSI::DSIConnSettingRequestMap& io_connectionSettings, void* in_parentWindow,
                      DSI::PromptType in_promptType) override;
    using DSIConnection::PromptDialog;

    /// The text without its leading "NATIVE " (any letter case), so a test sees that a text went through here.
    void ToNativeSQL(const Support::ovrin_wstring& in_string, Support::ovrin_wstring& out_string) override;

    /// The driver's own bulk converters (MemBulkConverterFactory), or with "DefaultBulkTables" the SDK's default
    /// tables (made once per connection).
    Support::ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() override;

    /// The switches of the last connect (the defaults before one).
    const MemSettings& GetSettings() const { return m_settings; }

    /// Arms the one-time bulk failure (the "BulkFailure" switch does it at connect); an empty text disarms it.
    void SetBulkFailure(const std::string& in_switch);

    /// A new result set's columns: while a failure is armed, the one of its column becomes the failing one.
    void NoteBulkFailureColumns(const DSI::IColumns& in_columns);

    /// A result set going away: its columns are forgotten.
    void ForgetBulkFailureColumns(const DSI::IColumns& in_columns);

    /// The armed failure when it concerns this column description.
    bool FindBulkFailure(const Support::SqlTypeMetadata& in_column, MemBulkFailure& out_failure);

    /// The failure happened: disarmed for good (until armed again).
    void DisarmBulkFailure();

    /// A result set of the connection was asked whether it takes a bulk fetch (tests see how often the ODBC layer
    /// asks); how many times.
    void NoteBulkFetchQuestion() { ++m_bulkFetchQuestions; }
    std::uint64_t GetBulkFetchQuestions() const { return m_bulkFetchQuestions.load(); }

protected:
    void DoReset() override;

    /// An empty name or a catalog of the driver.
    bool IsValidCatalog(const Support::ovrin_wstring& in_catalog) override;

private:
    /// Opens or closes the transaction, counts it and tells the listener.
    void ChangeTransaction(bool in_isOpen, std::uint32_t MemTransactionState::*in_counter,
                           void (DSI::ITransactionStateListener::*in_notify)());

    MemSettings m_settings;
    bool m_isConnected;
    DSI::ITransactionStateListener* m_transactionListener;
    mutable std::mutex m_transactionLock; // statements read the state while the connection changes it
    MemTransactionState m_transaction;
    std::unique_ptr<MemBulkConverterFactory> m_bulkFactory;
    std::mutex m_bulkFailureLock;
    bool m_bulkFailureArmed;
    MemBulkFailure m_bulkFailure;
    const Support::SqlTypeMetadata* m_bulkFailureColumn; // the description the failing converter is made for
    std::atomic<std::uint64_t> m_bulkFetchQuestions;
};
} // namespace MemoryDriver
} // namespace Ovrin
