// IConnection: the driver's object behind one ODBC connection handle: connecting, the connection properties, the
// transactions, the statements and the per-connection type and converter services; and the types its operations
// exchange with the ODBC layer.
#pragma once

#include "DSI/DSIConnPropertyKey.h"
#include "DSI/IWarningSource.h"
#include "Support/AttributeData.h"
#include "Support/AutoPtr.h"
#include "Support/AutoValueMap.h"
#include "Support/ConnectionSetting.h"
#include "Support/EncodingType.h"
#include "Support/VariantMap.h"
#include "TypedDataWrapper/IConversionFlagsSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Ovrin
{
namespace Support
{
class ILogger;
class ISqlToCBulkConverterFactory;
class SqlCDataPool;
class SqlCDataTypeUtilities;
class SqlCTypeMetadataFactory;
class SqlConverterFactory;
class SqlDataFactory;
class SqlDataTypeUtilities;
class SqlTypeMetadataFactory;
class TypeConversionInfo;
} // namespace Support

namespace DSI
{
class ConnectionSettingsRequest;
class IEnvironment;
class IMetadataFilterFactory;
class IStatement;
class ITransactionStateListener;

/// The settings of one connect or update request; keys compare case-insensitively.
typedef Support::VariantMap DSIConnSettingRequestMap;

/// The settings that are still needed (the answer of a browse-connect request); the map owns the settings.
typedef Support::AutoValueMap<Support::ovrin_wstring, Support::ConnectionSetting,
                              Support::ovrin_wstring::CaseInsensitiveComparator>
    DSIConnSettingResponseMap;

/// A copy of a property table; the map owns the values.
typedef Support::AutoValueMap<DSIConnPropertyKey, Support::AttributeData> DSIConnPropertyMap;

/// A property value as a reader holds it: the value stays alive while the reader keeps the pointer, also when the
/// connection replaces it meanwhile.
typedef std::shared_ptr<const Support::AttributeData> DSIConnPropertyValue;

/// The roles of connection-string keys that the SDK handles itself.
enum DefaultConnStrBehaviour : std::int32_t
{
    DSI_CONN_STR_LOCALE = 0 // the setting that carries the connection's message locale
};
typedef std::map<DefaultConnStrBehaviour, Support::ovrin_wstring> DefaultConnStrBehaviourMap;

/// How a settings dialogue is to be shown; the SDK only passes the value on.
enum PromptType : std::int32_t
{
    PROMPT_COMPLETE = 0, // ask only for what is missing
    PROMPT_REQUIRED = 1, // ask only for what is missing, offering required settings only
    PROMPT_ALWAYS = 2    // ask for everything
};

/// Information about a connection setting; the SDK keeps the map empty.
struct ConnectionSettingInfo
{
};
typedef std::map<std::uint32_t, ConnectionSettingInfo> ConnectionSettingInfoMap;

/// Objects the Create operations return belong to the caller; getters lend objects the connection keeps.
class IConnection : public IWarningSource, public Support::IConversionFlagsSource
{
public:
    /// What the data-access layer above tells its connections.
    class DataAccessApiContext
    {
    public:
        virtual ~DataAccessApiContext();
    };

    /// The ODBC layer's context: the encodings of the application's narrow and wide character data.
    class OdbcContext : public DataAccessApiContext
    {
    public:
        ~OdbcContext() override;
        virtual Support::EncodingType GetSqlCCharEncoding() const = 0;
        virtual Support::EncodingType GetSqlCWCharEncoding() const = 0;
    };

    IConnection();
    ~IConnection() override;

    /// Stores the context (not owned), then tells OnDataAccessApiContextSet. A second call ends the process.
    void SetDataAccessApiContext(DataAccessApiContext* in_context);
    DataAccessApiContext* GetDataAccessApiContext() const { return m_dataAccessApiContext; }

    virtual const DefaultConnStrBehaviourMap& GetDefaultConnStrBehaviour() = 0;
    virtual void BeginTransaction() = 0;

    /// Whether the data source holds a transaction open at this moment, by its own account.
    enum class TransactionStatus
    {
        UNKNOWN, // the data source cannot tell: the ODBC layer's record of its begins and ends stands
        NONE,    // no transaction is open (none began, or it ended without the ODBC layer)
        OPEN,    // a transaction is open, or a statement of one is still under way
        LOST     // the session ended while a transaction was open on it: nothing is open, but its end is unanswered
    };
    virtual TransactionStatus GetTransactionStatus() = 0;

    /// Empties the out map (deleting its values), then fills it with copies of every stored property.
    virtual void ClonePropertyMap(DSIConnPropertyMap& out_properties) = 0;
    virtual void Commit() = 0;
    virtual void Connect(const DSIConnSettingRequestMap& in_connectionSettings) = 0;

    /// The form the ODBC layer calls.
    virtual void Connect(const ConnectionSettingsRequest& in_connSettingsRequest) = 0;
    virtual Support::AutoPtr<IStatement> CreateStatement() = 0;
    virtual void Disconnect() = 0;
    virtual Support::AttributeData* GetCustomProperty(std::int32_t in_key) = 0;
    virtual Support::AttributeType GetCustomPropertyType(std::int32_t in_key) = 0;

    /// The "DSN" setting of the last connect, empty when there was none.
    virtual Support::ovrin_wstring GetDataSourceName() = 0;

    /// The locale of the connection's messages.
    virtual std::string GetLocale() = 0;
    virtual Support::ILogger* GetLog() = 0;

    /// Made on first use; still the connection's.
    virtual IMetadataFilterFactory* GetMetadataFilterFactory() = 0;

    /// After IsValueSupported said no: true when io_value was replaced by a supported value to use instead.
    virtual bool GetNewSimilarValue(DSIConnPropertyKey in_key, Support::AutoPtr<Support::AttributeData>& io_value) = 0;
    virtual IEnvironment* GetParentEnvironment() = 0;

    /// The stored value; any thread may read while another sets the property. A key without a value throws
    /// DSIException "DSIConnPropNotFound" naming the key.
    virtual DSIConnPropertyValue GetProperty(DSIConnPropertyKey in_key) const = 0;

    /// Made on first use; still the connection's.
    virtual Support::ISqlToCBulkConverterFactory* GetSqlToCBulkConverterFactory() = 0;
    virtual Support::SqlConverterFactory* GetSqlConverterFactory() = 0;
    virtual Support::SqlDataFactory* GetSqlDataFactory() = 0;
    virtual Support::SqlDataTypeUtilities* GetSqlDataTypeUtilities() = 0;
    virtual Support::SqlTypeMetadataFactory* GetSqlTypeMetadataFactory() = 0;
    virtual Support::SqlCDataTypeUtilities* GetSqlCDataTypeUtilities() = 0;
    virtual Support::SqlCTypeMetadataFactory* GetSqlCTypeMetadataFactory() = 0;
    virtual Support::TypeConversionInfo* GetTypeConversionInfo() = 0;
    virtual Support::SqlCDataPool* GetSqlCDataPool() = 0;
    virtual bool IsCustomProperty(std::int32_t in_key) = 0;

    /// Whether the connection-string key is masked in logs.
    virtual bool IsSensitiveAttribute(const Support::ovrin_wstring& in_key) = 0;
    virtual bool IsCredentialAttribute(const Support::ovrin_wstring& in_key) const = 0;
    virtual bool IsValueSupported(DSIConnPropertyKey in_key, const Support::AttributeData& in_value) = 0;
    virtual bool CanPrompt(const ConnectionSettingsRequest& in_connSettingsRequest) = 0;
    virtual bool PromptDialog(DSIConnSettingResponseMap& in_connResponseMap,
                              DSIConnSettingRequestMap& io_connectionSettings, void* in_parentWindow,
                              PromptType in_promptType) = 0;
    virtual bool PromptDialog(DSIConnSettingResponseMap& in_connResponseMap,
                              ConnectionSettingsRequest& io_connSettingsRequest, void* in_parentWindow,
                              PromptType in_promptType) = 0;

    /// Not owned.
    virtual void RegisterTransactionStateListener(ITransactionStateListener* in_listener) = 0;

    /// Back to the defaults, then the driver's DoReset.
    virtual void Reset() = 0;
    virtual void Rollback() = 0;

    /// Take the value, also when they fail.
    virtual void SetCustomProperty(std::int32_t in_key, Support::AutoPtr<Support::AttributeData> in_value) = 0;
    virtual void SetProperty(DSIConnPropertyKey in_key, Support::AutoPtr<Support::AttributeData> in_value) = 0;
    virtual void ToNativeSQL(const Support::ovrin_wstring& in_string, Support::ovrin_wstring& out_string) = 0;
    virtual void UpdateConnectionSettings(const DSIConnSettingRequestMap& in_connectionSettings,
                                          DSIConnSettingResponseMap& out_connectionSettings) = 0;

    /// The form the ODBC layer calls.
    virtual void UpdateConnectionSettings(const ConnectionSettingsRequest& in_connSettingsRequest,
                                          DSIConnSettingResponseMap& out_connectionSettings) = 0;
    virtual void UpdateResultConnectionString(DSIConnSettingRequestMap& io_connectionSettings) = 0;
    virtual void OnCancel() = 0;
    virtual void ClearCancel() = 0;
    virtual const ConnectionSettingInfoMap& GetConnectionSettingInfo() = 0;
    virtual void SetAppDialogInfo(bool in_isDialogAllowed, void* in_parentWindow) = 0;

    /// Before an execution of in_statement takes the ODBC layer's connection lock: waits, holding no lock of the
    /// caller, until the data source lets the calling thread execute (another statement's execution that keeps the data
    /// source, such as an open cursor, has ended), and keeps that turn for the thread until EndExecutionTurn; it never
    /// waits for an execution of in_statement itself (whose state answers the call). True when a turn was taken; false
    /// when the execution is to wait or be refused by itself.
    virtual bool TakeExecutionTurn(IStatement& in_statement) = 0;

    /// Ends the calling thread's turn; an execution whose result keeps the data source (an open cursor) keeps it as its
    /// own.
    virtual void EndExecutionTurn() = 0;

protected:
    virtual void OnDataAccessApiContextSet(DataAccessApiContext& in_context);

    /// A new filter factory owned by the caller.
    virtual Support::AutoPtr<IMetadataFilterFactory> CreateMetadataFilterFactory() = 0;

    /// The driver's part of Reset.
    virtual void DoReset() = 0;
    virtual bool IsValidCatalog(const Support::ovrin_wstring& in_catalog) = 0;
    virtual bool IsDialogAllowed() = 0;
    virtual void* GetParentWindowHandle() = 0;

private:
    DataAccessApiContext* m_dataAccessApiContext;
};
} // namespace DSI
} // namespace Ovrin
