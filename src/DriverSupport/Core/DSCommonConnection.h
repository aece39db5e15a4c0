// DSCommonConnection: the connection base of drivers built on the driver-support library: the fixed connect, update
// and reset sequences around the driver's hooks, with file DSNs, identifier length limits, ignored transactions and
// a test hook for the keys a connection receives.
#pragma once

#include "DSI/DSIConnection.h"
#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace DriverSupport
{
class DSLogger;
struct DSConnectionSettingProperties;

/// Calls on one connection are serialised by the caller; the class takes no lock. The length fields hold NULL or a
/// text that is a valid unsigned 16-bit number.
class DSCommonConnection : public DSI::DSIConnection
{
public:
    explicit DSCommonConnection(DSI::IEnvironment* in_environment);
    ~DSCommonConnection() override;

    /// Without "IgnoreTransactions" the SDK's answer ("FuncNotSupported"); with it, nothing happens.
    void BeginTransaction() override;
    void Commit() override;
    void Rollback() override;

    /// The connection log takes the request's logging keys first, and a log asked for whose file cannot be opened
    /// becomes a warning of the connection (01000: the file and the system's error); then the file DSN is merged,
    /// the test hook runs, the length limits and "IgnoreTransactions" are read, HandleConnect logs in, and the length
    /// limits become properties. An exception stops the sequence where it happens.
    void Connect(const DSI::ConnectionSettingsRequest& in_connSettingsRequest) override;
    using DSIConnection::Connect;

    /// Reports the library's keys as optional to a browse-connect request, then HandleUpdateConnectionSettings.
    void UpdateConnectionSettings(const DSI::ConnectionSettingsRequest& in_connSettingsRequest,
                                  DSI::DSIConnSettingResponseMap& out_connectionSettings) override;
    using DSIConnection::UpdateConnectionSettings;

    /// The library's masked names (GetSettingsToBlur, any case), every name the support runtime's rule calls a
    /// secret (passwords, tokens, secret keys), and the SDK's "UID" and "PWD".
    bool IsSensitiveAttribute(const Support::ovrin_wstring& in_key) override;

    virtual bool IsTransactionIgnored() const { return m_isTransactionIgnored; }

    /// The options of every read of this class's keys, owned by the caller: the library's default record.
    virtual Support::AutoPtr<DSConnectionSettingProperties>
    GetConnectionSettingProperties(const DSI::DSIConnSettingRequestMap* in_settings);

    /// The connection's log; none in the library.
    virtual DSLogger* GetDSLogger();

protected:
    virtual void HandleConnect(const DSI::DSIConnSettingRequestMap& in_settings) = 0;
    virtual void HandleDoReset() = 0;
    virtual void HandleUpdateConnectionSettings(const DSI::DSIConnSettingRequestMap& in_settings,
                                                DSI::DSIConnSettingResponseMap& out_connectionSettings) = 0;

    /// "IgnoreTransactions": true for "1" or "true" in any case, false for any other value; absent: unchanged.
    virtual void ReadIgnoreTransactions(const DSI::DSIConnSettingRequestMap& in_settings,
                                        const DSConnectionSettingProperties& in_properties);

    /// "MaxCatalogNameLen" and its three siblings: a text that is an unsigned 16-bit number is kept; any other text
    /// is logged as a warning and the earlier value stays.
    virtual void ReadMaxCatalogNameLen(const DSI::DSIConnSettingRequestMap& in_settings,
                                       const DSConnectionSettingProperties& in_properties);
    virtual void ReadMaxColumnNameLen(const DSI::DSIConnSettingRequestMap& in_settings,
                                      const DSConnectionSettingProperties& in_properties);
    virtual void ReadMaxSchemaNameLen(const DSI::DSIConnSettingRequestMap& in_settings,
                                      const DSConnectionSettingProperties& in_properties);
    virtual void ReadMaxTableNameLen(const DSI::DSIConnSettingRequestMap& in_settings,
                                     const DSConnectionSettingProperties& in_properties);

    /// The keys "ConfigsFromFileDSN" lists, taken from the section "ODBC" of the file "FILEDSN" (else
    /// "FILEDSNPATH") names, over the connection's: io_merged (a copy of the settings with them) when at least one
    /// was found, otherwise the settings. A file that is not configured or does not open changes nothing; a parse
    /// error of an opened file passes on.
    virtual const DSI::DSIConnSettingRequestMap&
    ReadSettingsValuesFromFileDSN(const DSI::DSIConnSettingRequestMap& in_settings,
                                  const DSConnectionSettingProperties& in_properties,
                                  DSI::DSIConnSettingRequestMap& io_merged);

    /// The length limits read at connect as properties (catalog, schema, table, column); NULL fields leave the
    /// defaults.
    virtual void SetIdentiferMaxNameLenProperies();

    virtual void VerifyIgnoreTransactions(const DSI::DSIConnSettingRequestMap& in_settings,
                                          DSI::DSIConnSettingResponseMap& out_connectionSettings);
    virtual void VerifyMaxCatalogNameLen(const DSI::DSIConnSettingRequestMap& in_settings,
                                         DSI::DSIConnSettingResponseMap& out_connectionSettings);
    virtual void VerifyMaxColumnNameLen(const DSI::DSIConnSettingRequestMap& in_settings,
                                        DSI::DSIConnSettingResponseMap& out_connectionSettings);
    virtual void VerifyMaxSchemaNameLen(const DSI::DSIConnSettingRequestMap& in_settings,
                                        DSI::DSIConnSettingResponseMap& out_connectionSettings);
    virtual void VerifyMaxTableNameLen(const DSI::DSIConnSettingRequestMap& in_settings,
                                       DSI::DSIConnSettingResponseMap& out_connectionSettings);

    /// HandleDoReset, then the length limits of the last connect again over the defaults the reset restored.
    void DoReset() override;

    /// "ConfigValToTest" names a key: the connect fails with a report of that key (general error, component 110):
    /// "DSSensitiveConfigUsedInTestError" for a key IsSensitiveAttribute reports (its value is never read),
    /// "DSConfigValTest" with the key and its value, or "DSTestConfigNotPassedInError". Blanks only, or no
    /// "ConfigValToTest": nothing happens.
    void TestConfigValue(const DSI::DSIConnSettingRequestMap& in_settings,
                         const DSConnectionSettingProperties& in_properties);

private:
    /// Posts the warning when the log asks for a file that cannot be opened (a level of 0 asks for none).
    void WarnOfUnwritableLog(DSLogger& io_logger);
    void ReadMaxNameLen(const DSI::DSIConnSettingRequestMap& in_settings,
                        const DSConnectionSettingProperties& in_properties, const wchar_t* in_key,
                        const char* in_nameKind, Support::ovrin_wstring& io_field);
    void ApplyMaxNameLen(DSI::DSIConnPropertyKey in_key, const Support::ovrin_wstring& in_field);

    Support::ovrin_wstring m_maxCatalogNameLen;
    Support::ovrin_wstring m_maxSchemaNameLen;
    Support::ovrin_wstring m_maxTableNameLen;
    Support::ovrin_wstring m_maxColumnNameLen;
    bool m_isTransactionIgnored;
};
} // namespace DriverSupport
} // namespace Ovrin
