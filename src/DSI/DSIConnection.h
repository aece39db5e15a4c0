// DSIConnection: the base connection a driver's connection derives from: the property table with the SDK's
// defaults, the per-connection type and converter services, the message locale, the lazily made metadata filter
// factory and default bulk converter factory, and the routines drivers check their connection settings with.
#pragma once

#include "DSI/IConnection.h"
#include "Support/PlatformAbstraction/CriticalSection.h"

#include <array>
#include <atomic>

namespace Ovrin
{
namespace DSI
{
/// Statements read the property table, and fetch, without the ODBC connection's lock while the attribute layer sets
/// properties: the table has its own lock and readers hold the values they read (DSIConnPropertyValue), and the
/// two lazily made factories are made once under the connection's lock.
class DSIConnection : public IConnection
{
public:
    /// With in_setDefaults (drivers pass true) the property table receives the SDK defaults, through this class's
    /// SetProperty and IsValidCatalog. A null environment raises the assertion exception "m_environment". The
    /// typed-data services come from the driver's utility factory.
    DSIConnection(IEnvironment* in_environment, bool in_setDefaults);
    ~DSIConnection() override;

    /// The parent environment's message source and the driver's log.
    Support::SharedPtr<Support::IMessageSource> GetMessageSource() override;
    Support::IWarningListener* GetWarningListener() override;
    void RegisterWarningListener(Support::IWarningListener* in_listener) override;

    /// The process-wide {DSI_CONN_STR_LOCALE: "LOCALE"}.
    const DefaultConnStrBehaviourMap& GetDefaultConnStrBehaviour() override;

    /// BeginTransaction, Commit and Rollback throw DSIException "FuncNotSupported".
    void BeginTransaction() override;

    /// UNKNOWN: the base keeps no account of the data source's transactions.
    TransactionStatus GetTransactionStatus() override;
    void ClonePropertyMap(DSIConnPropertyMap& out_properties) override;
    void Commit() override;

    /// Throws DSIException: a driver implements it.
    void Connect(const DSIConnSettingRequestMap& in_connectionSettings) override;

    /// Passes the request's settings to the map form.
    void Connect(const ConnectionSettingsRequest& in_connSettingsRequest) override;

    /// Throw DSIException "CustomPropNotFound" with the key in decimal.
    Support::AttributeData* GetCustomProperty(std::int32_t in_key) override;
    Support::AttributeType GetCustomPropertyType(std::int32_t in_key) override;
    Support::ovrin_wstring GetDataSourceName() override;

    /// The "LOCALE" setting of m_connectionSettings, looked for once (until Reset): a locale asked for before the
    /// driver stores its settings stays the driver locale.
    std::string GetLocale() override;
    Support::ILogger* GetLog() override;

    /// Made once by CreateMetadataFilterFactory; a null one throws DSIException "GenErr1".
    IMetadataFilterFactory* GetMetadataFilterFactory() override;

    /// False: no substitute is offered.
    bool GetNewSimilarValue(DSIConnPropertyKey in_key, Support::AutoPtr<Support::AttributeData>& io_value) override;
    IEnvironment* GetParentEnvironment() override;
    DSIConnPropertyValue GetProperty(DSIConnPropertyKey in_key) const override;

    /// The stored value, or null when the key has none (also for a key outside 0 to 186).
    DSIConnPropertyValue FindProperty(DSIConnPropertyKey in_key) const;

    /// Made once by CreateSqlToCBulkConverterFactory under the connection's lock: threads that ask at the same time
    /// all get the one factory, which lives as long as the connection.
    Support::ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() override;
    Support::SqlConverterFactory* GetSqlConverterFactory() override { return m_sqlConverterFactory.Get(); }
    Support::SqlDataFactory* GetSqlDataFactory() override { return m_sqlDataFactory.Get(); }
    Support::SqlDataTypeUtilities* GetSqlDataTypeUtilities() override { return m_sqlDataTypeUtilities.Get(); }
    Support::SqlTypeMetadataFactory* GetSqlTypeMetadataFactory() override { return m_sqlTypeMetadataFactory.Get(); }
    Support::SqlCDataTypeUtilities* GetSqlCDataTypeUtilities() override { return m_sqlCDataTypeUtilities.Get(); }

    /// Gives the factory the application encoding of DSI_CONN_APP_CHAR_ENCODING once (again after Reset).
    Support::SqlCTypeMetadataFactory* GetSqlCTypeMetadataFactory() override;
    Support::TypeConversionInfo* GetTypeConversionInfo() override { return m_typeConversionInfo.Get(); }
    Support::SqlCDataPool* GetSqlCDataPool() override { return m_sqlCDataPool.Get(); }
    bool IsCustomProperty(std::int32_t in_key) override;

    /// "UID" and "PWD" in any case.
    bool IsSensitiveAttribute(const Support::ovrin_wstring& in_key) override;
    bool IsCredentialAttribute(const Support::ovrin_wstring& in_key) const override;

    /// DSI_CONN_ACCESS_MODE and DSI_CONN_AUTOCOMMIT take 0 and 1 (read as an unsigned native integer; another
    /// type raises the getter's InvalidOperationException); every other key takes any value.
    bool IsValueSupported(DSIConnPropertyKey in_key, const Support::AttributeData& in_value) override;
    bool CanPrompt(const ConnectionSettingsRequest& in_connSettingsRequest) override;

    /// Throws DSIException: a driver with a dialogue implements it.
    bool PromptDialog(DSIConnSettingResponseMap& in_connResponseMap, DSIConnSettingRequestMap& io_connectionSettings,
                      void* in_parentWindow, PromptType in_promptType) override;

    /// Runs the map form on a copy of the request's settings and, when it returns true, writes the copy back.
    bool PromptDialog(DSIConnSettingResponseMap& in_connResponseMap, ConnectionSettingsRequest& io_connSettingsRequest,
                      void* in_parentWindow, PromptType in_promptType) override;
    void RegisterTransactionStateListener(ITransactionStateListener* in_listener) override;

    /// Stores the defaults again (DSI_CONN_CURRENT_CATALOG without catalog validation), then runs DoReset; the
    /// locale and the application encoding are looked for again afterwards. Calling it from inside DoReset raises
    /// the assertion exception "!m_isBeingReset".
    void Reset() override;
    void Rollback() override;

    /// Deletes the value, then throws DSIException "CustomPropNotFound" with the key in decimal.
    void SetCustomProperty(std::int32_t in_key, Support::AutoPtr<Support::AttributeData> in_value) override;

    /// Takes the value at once. A null value raises the assertion exception "in_value". A current catalog that
    /// IsValidCatalog refuses (outside Reset) throws InvalidCatalogException (3D000) "InvalidCurrentCatalog" and
    /// keeps the stored value. A replaced value is freed once no reader holds it.
    void SetProperty(DSIConnPropertyKey in_key, Support::AutoPtr<Support::AttributeData> in_value) override;

    /// Copies the text unchanged.
    void ToNativeSQL(const Support::ovrin_wstring& in_string, Support::ovrin_wstring& out_string) override;

    /// Throws DSIException: a driver implements it.
    void UpdateConnectionSettings(const DSIConnSettingRequestMap& in_connectionSettings,
                                  DSIConnSettingResponseMap& out_connectionSettings) override;

    /// Passes the request's settings to the map form.
    void UpdateConnectionSettings(const ConnectionSettingsRequest& in_connSettingsRequest,
                                  DSIConnSettingResponseMap& out_connectionSettings) override;
    void UpdateResultConnectionString(DSIConnSettingRequestMap& io_connectionSettings) override;
    void OnCancel() override;
    void ClearCancel() override;
    const ConnectionSettingInfoMap& GetConnectionSettingInfo() override { return m_connSettingInfo; }
    void SetAppDialogInfo(bool in_isDialogAllowed, void* in_parentWindow) override;

    /// A data source without turns: false, and nothing to end.
    bool TakeExecutionTurn(IStatement& in_statement) override;
    void EndExecutionTurn() override;

    /// Whether the property of the same name holds 1 (unsigned 32-bit).
    bool ShouldNumericToStringKeepLeadingZero() const override;
    bool ShouldNumericToStringTruncateZero() const override;
    bool IsPaddingIntervalLeadingField() const override;
    bool IsKeepTimestampZeroFraction() const override;
    bool IsKeepTimeZeroFraction() const override;

    /// The database's wide encoding name, "_" and the default collation's name ("UTF-16LE_BINARY"); the collation
    /// name alone when the encoding has no name.
    static void FindDefaultCollationSeq(Support::ovrin_wstring& out_collationSeq);

    /// Takes the locale from the settings' "LOCALE" entry unless the locale was resolved already.
    void SetLocaleIfNeeded(const DSIConnSettingRequestMap& in_connectionSettings);

    /// True with the address of the map's value when the key is present (the map's own comparison); false with
    /// out_value untouched otherwise.
    static bool GetOptionalSetting(const Support::ovrin_wstring& in_key,
                                   const DSIConnSettingRequestMap& in_connectionSettings,
                                   const Support::Variant*& out_value);

    /// True when the key is present (and, without in_allowEmpty, not empty). Otherwise puts into the response map
    /// a required (optional) setting labelled with the key whose only allowed value is "?", replacing one stored
    /// there, and returns false.
    static bool VerifyRequiredSetting(const Support::ovrin_wstring& in_key,
                                      const DSIConnSettingRequestMap& in_connectionSettings,
                                      DSIConnSettingResponseMap& out_connectionSettings, bool in_allowEmpty = false);
    static bool VerifyOptionalSetting(const Support::ovrin_wstring& in_key,
                                      const DSIConnSettingRequestMap& in_connectionSettings,
                                      DSIConnSettingResponseMap& out_connectionSettings, bool in_allowEmpty = false);

protected:
    /// Reset is storing the defaults or running DoReset.
    bool IsBeingReset() const { return m_isBeingReset; }

    /// The SDK defaults of keys 1 to 186 (DSIConnProperties.def), stored through SetProperty.
    void SetDefaultPropertyValues();

    /// A new DSIDefaultMetadataFilterFactory on this connection.
    Support::AutoPtr<IMetadataFilterFactory> CreateMetadataFilterFactory() override;

    /// The default multi-part factory on this connection; a driver with bulk converters of its own makes its own.
    virtual Support::AutoPtr<Support::ISqlToCBulkConverterFactory> CreateSqlToCBulkConverterFactory();

    /// True: every catalog is accepted.
    bool IsValidCatalog(const Support::ovrin_wstring& in_catalog) override;
    bool IsDialogAllowed() override { return m_isDialogAllowed; }
    void* GetParentWindowHandle() override { return m_parentWindowHandle; }

    /// The settings of the last connect; the deriving connection assigns the whole map when it connects (before
    /// anything asks for the locale).
    DSIConnSettingRequestMap m_connectionSettings;

private:
    /// Whether the property holds 1 as an unsigned 32-bit value.
    bool IsPropertyOne(DSIConnPropertyKey in_key) const;

    static bool VerifySetting(const Support::ovrin_wstring& in_key,
                              const DSIConnSettingRequestMap& in_connectionSettings,
                              DSIConnSettingResponseMap& out_connectionSettings,
                              Support::ConnectionSettingStatus in_status, bool in_allowEmpty);

    mutable Support::CriticalSection m_propertyLock; // guards m_connProperties only; nothing is called under it
    std::array<DSIConnPropertyValue, DSI_CONN_PROPERTY_COUNT> m_connProperties;
    IEnvironment* m_environment;
    ITransactionStateListener* m_transactionStateListener;
    std::string m_locale;
    bool m_isLocaleResolved;
    ConnectionSettingInfoMap m_connSettingInfo;
    std::atomic<Support::ISqlToCBulkConverterFactory*> m_bulkConverterFactory; // owned
    bool m_isDialogAllowed;
    void* m_parentWindowHandle;
    Support::IWarningListener* m_warningListener;
    Support::CriticalSection m_criticalSection; // the lazily made members, the locale and the C encoding flag
    Support::AutoPtr<Support::SqlConverterFactory> m_sqlConverterFactory;
    Support::AutoPtr<Support::SqlDataFactory> m_sqlDataFactory;
    Support::AutoPtr<Support::SqlDataTypeUtilities> m_sqlDataTypeUtilities;
    Support::AutoPtr<Support::SqlTypeMetadataFactory> m_sqlTypeMetadataFactory;
    Support::AutoPtr<Support::SqlCDataTypeUtilities> m_sqlCDataTypeUtilities;
    Support::AutoPtr<Support::SqlCTypeMetadataFactory> m_sqlCTypeMetadataFactory;
    Support::AutoPtr<Support::SqlCDataPool> m_sqlCDataPool;
    Support::AutoPtr<Support::TypeConversionInfo> m_typeConversionInfo;
    Support::AutoPtr<IMetadataFilterFactory> m_metadataFilterFactory;
    bool m_isBeingReset;
    bool m_isCCharEncodingSet;
};
} // namespace DSI
} // namespace Ovrin
