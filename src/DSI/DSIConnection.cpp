// DSIConnection: construction of the typed-data services, the locked property table and its defaults, the lazily
// made factories, the locale, Reset, and the settings-verify routine.
#include "DSI/DSIConnection.h"

#include "DSI/Client/DSIColumnMetadata.h"
#include "DSI/Client/DSIDefaultMetadataFilterFactory.h"
#include "DSI/ConnectionSettingsRequest.h"
#include "DSI/DSIConnProperties.h"
#include "DSI/DSIMessageKeys.h"
#include "DSI/DSIMultiPartDefaultSqlToCBulkConverterFactory.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/Exceptions/DSIException.h"
#include "DSI/Exceptions/InvalidCatalogException.h"
#include "DSI/ICollation.h"
#include "DSI/IDriver.h"
#include "DSI/IEnvironment.h"
#include "DSI/ITransactionStateListener.h"
#include "DSI/Internal/AttributeMakers.h"
#include "Support/ComponentId.h"
#include "Support/IMessageSource.h"
#include "Support/PlatformAbstraction/CriticalSectionLock.h"
#include "Support/PlatformAbstraction/OvrinSettingReader.h"
#include "Support/ovrin_throw.h"
#include "TypedDataWrapper/SqlCDataPool.h"
#include "TypedDataWrapper/SqlCDataTypeUtilities.h"
#include "TypedDataWrapper/SqlCTypeMetadataFactory.h"
#include "TypedDataWrapper/SqlConverterFactory.h"
#include "TypedDataWrapper/SqlDataFactory.h"
#include "TypedDataWrapper/SqlDataTypeUtilities.h"
#include "TypedDataWrapper/SqlTypeMetadataFactory.h"
#include "TypedDataWrapper/TypeConversionInfo.h"
#include "TypedDataWrapper/UtilityFactory.h"

#include <vector>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

namespace
{
// The message keys of the operations a driver must implement are the texts themselves.
const wchar_t* const CONNECT_NOT_IMPLEMENTED =
    L"Connect(const ConnectionSettingsRequest& in_connSettingsRequest) must be implemented";
const wchar_t* const PROMPT_NOT_IMPLEMENTED = L"Ovrin::DSI::IConnection::PromptDialog not implemented";
const wchar_t* const UPDATE_NOT_IMPLEMENTED =
    L"UpdateConnectionSettings(const ConnectionSettingsRequest& in_connectionSettingsHelper, "
    L"DSIConnSettingResponseMap& out_connectionSettings) must be implemented";

/// The credential keys of the connection string; made on first use and kept.
const ovrin_wstring& UidKey()
{
    static const ovrin_wstring* const s_key = new ovrin_wstring(L"UID");
    return *s_key;
}

const ovrin_wstring& PwdKey()
{
    static const ovrin_wstring* const s_key = new ovrin_wstring(L"PWD");
    return *s_key;
}

/// The allowed values of a setting the verify routine reports missing: the single "?".
const std::vector<Variant>& RequiredIndicators()
{
    static const std::vector<Variant>* const s_indicators = new std::vector<Variant>{Variant(L"?")};
    return *s_indicators;
}

[[noreturn]] void ThrowFuncNotSupported()
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::FuncNotSupported)));
}

[[noreturn]] void ThrowCustomPropNotFound(std::int32_t in_key)
{
    OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::CustomPropNotFound, std::to_string(in_key))));
}
} // namespace

IConnection::DataAccessApiContext::~DataAccessApiContext() = default;

IConnection::OdbcContext::~OdbcContext() = default;

IConnection::IConnection() : m_dataAccessApiContext(nullptr) {}

IConnection::~IConnection() = default;

void IConnection::SetDataAccessApiContext(DataAccessApiContext* in_context)
{
    OVRIN_ABORT_ASSERT(!m_dataAccessApiContext);
    m_dataAccessApiContext = in_context;
    OnDataAccessApiContextSet(*in_context);
}

void IConnection::OnDataAccessApiContextSet(DataAccessApiContext&) {}

ConnectionSettingsRequest::~ConnectionSettingsRequest() = default;

ITransactionStateListener::~ITransactionStateListener() = default;

DSIConnection::DSIConnection(IEnvironment* in_environment, bool in_setDefaults)
    : m_environment(in_environment), m_transactionStateListener(nullptr),
      m_locale(OvrinSettingReader::GetDriverLocale()), m_isLocaleResolved(false), m_bulkConverterFactory(nullptr),
      m_isDialogAllowed(false), m_parentWindowHandle(nullptr), m_warningListener(nullptr), m_isBeingReset(false),
      m_isCCharEncodingSet(false)
{
    OVRIN_ASSERT(m_environment);
    if (in_setDefaults)
        SetDefaultPropertyValues();

    AutoPtr<UtilityFactory> utilityFactory = m_environment->GetParentDriver()->CreateUtilityFactory();
    utilityFactory->AssociateConnection(this);
    m_sqlConverterFactory = utilityFactory->CreateSqlConverterFactory();
    m_sqlConverterFactory->AssociateConversionFlagsSource(*this);
    m_sqlDataFactory = utilityFactory->CreateSqlDataFactory();
    m_sqlDataTypeUtilities = utilityFactory->CreateSqlDataTypeUtilities();
    m_sqlTypeMetadataFactory = utilityFactory->CreateSqlTypeMetadataFactory();
    m_sqlTypeMetadataFactory->AssociateConversionFlagsSource(*this);
    m_sqlCDataTypeUtilities = utilityFactory->CreateSqlCDataTypeUtilities();
    m_sqlCTypeMetadataFactory = utilityFactory->CreateSqlCTypeMetadataFactory();
    m_sqlCTypeMetadataFactory->SetCCharEncoding(ovrin_wstring::s_appCharEncoding);
    if (!m_sqlTypeMetadataFactory->GetSqlDataTypeUtilities())
        m_sqlTypeMetadataFactory->SetSqlDataTypeUtilities(m_sqlDataTypeUtilities.Get());
    if (!m_sqlCTypeMetadataFactory->GetSqlCDataTypeUtilities())
        m_sqlCTypeMetadataFactory->SetSqlCDataTypeUtilities(m_sqlCDataTypeUtilities.Get());
    m_typeConversionInfo.Attach(new TypeConversionInfo(m_sqlCDataTypeUtilities.Get(), m_sqlDataTypeUtilities.Get(),
                                                       m_sqlConverterFactory.Get()));
    m_sqlConverterFactory->AssociateTypeConversionInfo(*m_typeConversionInfo);
    m_sqlCDataPool.Attach(new SqlCDataPool(*m_sqlCTypeMetadataFactory));
}

DSIConnection::~DSIConnection()
{
    for (DSIConnPropertyValue& value : m_connProperties)
        value.reset();
    m_metadataFilterFactory.Reset();
    m_typeConversionInfo.Reset();
    m_sqlCDataPool.Reset();
    delete m_bulkConverterFactory.exchange(nullptr);
}

SharedPtr<IMessageSource> DSIConnection::GetMessageSource()
{
    OVRIN_ASSERT(m_environment);
    return m_environment->GetMessageSource();
}

IWarningListener* DSIConnection::GetWarningListener()
{
    return m_warningListener;
}

void DSIConnection::RegisterWarningListener(IWarningListener* in_listener)
{
    m_warningListener = in_listener;
}

const DefaultConnStrBehaviourMap& DSIConnection::GetDefaultConnStrBehaviour()
{
    static const DefaultConnStrBehaviourMap* const s_behaviour =
        new DefaultConnStrBehaviourMap{{DSI_CONN_STR_LOCALE, ovrin_wstring(L"LOCALE")}};
    return *s_behaviour;
}

void DSIConnection::BeginTransaction()
{
    ThrowFuncNotSupported();
}

void DSIConnection::ClonePropertyMap(DSIConnPropertyMap& out_properties)
{
    out_properties.clear();
    for (int key = DSI_CONN_ALL; key < DSI_CONN_PROPERTY_COUNT; ++key)
    {
        const DSIConnPropertyValue value = FindProperty(static_cast<DSIConnPropertyKey>(key));
        if (value)
            out_properties.Insert(static_cast<DSIConnPropertyKey>(key), AutoPtr<AttributeData>(value->Clone()));
    }
}

void DSIConnection::Commit()
{
    ThrowFuncNotSupported();
}

void DSIConnection::Connect(const DSIConnSettingRequestMap&)
{
    OVRIN_THROW(DSIException(ovrin_wstring(CONNECT_NOT_IMPLEMENTED)));
}

void DSIConnection::Connect(const ConnectionSettingsRequest& in_connSettingsRequest)
{
    Connect(in_connSettingsRequest.GetSettings());
}

AttributeData* DSIConnection::GetCustomProperty(std::int32_t in_key)
{
    ThrowCustomPropNotFound(in_key);
}

AttributeType DSIConnection::GetCustomPropertyType(std::int32_t in_key)
{
    return GetCustomProperty(in_key)->GetType();
}

ovrin_wstring DSIConnection::GetDataSourceName()
{
    static const ovrin_wstring* const s_dsnKey = new ovrin_wstring(L"DSN");
    const auto found = m_connectionSettings.find(*s_dsnKey);
    if (m_connectionSettings.end() == found)
        return ovrin_wstring::Empty();
    return found->second.GetWStringValue();
}

std::string DSIConnection::GetLocale()
{
    CriticalSectionLock lock(m_criticalSection);
    SetLocaleIfNeeded(m_connectionSettings);
    return m_locale;
}

ILogger* DSIConnection::GetLog()
{
    return m_environment->GetParentDriver()->GetDriverLog();
}

IMetadataFilterFactory* DSIConnection::GetMetadataFilterFactory()
{
    CriticalSectionLock lock(m_criticalSection);
    if (m_metadataFilterFactory.IsNull())
        m_metadataFilterFactory = CreateMetadataFilterFactory();
    if (m_metadataFilterFactory.IsNull())
    {
        OVRIN_THROW(DSIException(
            DIAG_GENERAL_ERROR,
            MakeDiagnostic(Msg::DSI::GenErr1, "Ovrin::DSI::DSIConnection::GetMetadataFilterFactory returned NULL")));
    }
    return m_metadataFilterFactory.Get();
}

bool DSIConnection::GetNewSimilarValue(DSIConnPropertyKey, AutoPtr<AttributeData>&)
{
    return false;
}

IEnvironment* DSIConnection::GetParentEnvironment()
{
    OVRIN_ASSERT(m_environment);
    return m_environment;
}

DSIConnPropertyValue DSIConnection::GetProperty(DSIConnPropertyKey in_key) const
{
    DSIConnPropertyValue value = FindProperty(in_key);
    if (!value)
    {
        OVRIN_THROW(DSIException(DIAG_GENERAL_ERROR, MakeDiagnostic(Msg::DSI::DSIConnPropNotFound,
                                                                    DSIConnProperties::GetPropertyName(in_key))));
    }
    return value;
}

DSIConnPropertyValue DSIConnection::FindProperty(DSIConnPropertyKey in_key) const
{
    if (in_key < DSI_CONN_ALL || in_key > DSI_CONN_PROPERTY_LAST)
        return DSIConnPropertyValue();
    CriticalSectionLock lock(m_propertyLock);
    return m_connProperties[in_key];
}

ISqlToCBulkConverterFactory* DSIConnection::GetSqlToCBulkConverterFactory()
{
    if (ISqlToCBulkConverterFactory* factory = m_bulkConverterFactory.load(std::memory_order_acquire))
        return factory;
    CriticalSectionLock lock(m_criticalSection);
    ISqlToCBulkConverterFactory* factory = m_bulkConverterFactory.load(std::memory_order_acquire);
    if (!factory)
    {
        factory = CreateSqlToCBulkConverterFactory().Detach();
        m_bulkConverterFactory.store(factory, std::memory_order_release);
    }
    return factory;
}

AutoPtr<ISqlToCBulkConverterFactory> DSIConnection::CreateSqlToCBulkConverterFactory()
{
    return AutoPtr<ISqlToCBulkConverterFactory>(new DSIMultiPartDefaultSqlToCBulkConverterFactory<>(*this));
}

SqlCTypeMetadataFactory* DSIConnection::GetSqlCTypeMetadataFactory()
{
    CriticalSectionLock lock(m_criticalSection);
    if (!m_isCCharEncodingSet)
    {
        m_sqlCTypeMetadataFactory->SetCCharEncoding(
            static_cast<EncodingType>(GetProperty(DSI_CONN_APP_CHAR_ENCODING)->GetInt16Value()));
        m_isCCharEncodingSet = true;
    }
    return m_sqlCTypeMetadataFactory.Get();
}

bool DSIConnection::IsCustomProperty(std::int32_t)
{
    return false;
}

bool DSIConnection::IsSensitiveAttribute(const ovrin_wstring& in_key)
{
    return IsCredentialAttribute(in_key);
}

bool DSIConnection::IsCredentialAttribute(const ovrin_wstring& in_key) const
{
    return in_key.IsEqual(UidKey(), false) || in_key.IsEqual(PwdKey(), false);
}

bool DSIConnection::IsValueSupported(DSIConnPropertyKey in_key, const AttributeData& in_value)
{
    if (DSI_CONN_ACCESS_MODE == in_key || DSI_CONN_AUTOCOMMIT == in_key)
        return in_value.GetUIntNativeValue() <= 1;
    return true;
}

bool DSIConnection::CanPrompt(const ConnectionSettingsRequest&)
{
    return true;
}

bool DSIConnection::PromptDialog(DSIConnSettingResponseMap&, DSIConnSettingRequestMap&, void*, PromptType)
{
    OVRIN_THROW(DSIException(ovrin_wstring(PROMPT_NOT_IMPLEMENTED)));
}

bool DSIConnection::PromptDialog(DSIConnSettingResponseMap& in_connResponseMap,
                                 ConnectionSettingsRequest& io_connSettingsRequest, void* in_parentWindow,
                                 PromptType in_promptType)
{
    OVRIN_TRACE(4, "%s", "Default Impl.");
    DSIConnSettingRequestMap settings(io_connSettingsRequest.GetSettings());
    const bool accepted = PromptDialog(in_connResponseMap, settings, in_parentWindow, in_promptType);
    OVRIN_TRACE(4, "Old PromptDialog() returned %s", accepted ? "True" : "False");
    if (accepted)
    {
        for (const auto& setting : settings)
            io_connSettingsRequest.AddOrUpdateConnectionSetting(setting.first, setting.second);
    }
    return accepted;
}

void DSIConnection::RegisterTransactionStateListener(ITransactionStateListener* in_listener)
{
    m_transactionStateListener = in_listener;
}

void DSIConnection::Reset()
{
    OVRIN_ASSERT(!m_isBeingReset);
    m_isBeingReset = true;
    {
        CriticalSectionLock lock(m_criticalSection);
        m_isCCharEncodingSet = false;
        m_isLocaleResolved = false;
    }
    try
    {
        SetDefaultPropertyValues();
        DoReset();
    }
    catch (...)
    {
        m_isBeingReset = false;
        throw;
    }
    m_isBeingReset = false;
}

IConnection::TransactionStatus DSIConnection::GetTransactionStatus()
{
    return TransactionStatus::UNKNOWN;
}

void DSIConnection::Rollback()
{
    ThrowFuncNotSupported();
}

void DSIConnection::SetCustomProperty(std::int32_t in_key, AutoPtr<AttributeData> in_value)
{
    in_value.Reset();
    ThrowCustomPropNotFound(in_key);
}

void DSIConnection::SetProperty(DSIConnPropertyKey in_key, AutoPtr<AttributeData> in_value)
{
    OVRIN_ASSERT(!in_value.IsNull());
    OVRIN_ASSERT(in_key >= DSI_CONN_ALL && in_key <= DSI_CONN_PROPERTY_LAST);
    DSIConnPropertyValue value(in_value.Detach());
    if (DSI_CONN_CURRENT_CATALOG == in_key && !m_isBeingReset)
    {
        const ovrin_wstring* catalog = value->GetWStringValue();
        const ovrin_wstring name = catalog ? *catalog : ovrin_wstring();
        if (!IsValidCatalog(name))
        {
            OVRIN_THROW(InvalidCatalogException(DSI_ERROR, Msg::DSI::InvalidCurrentCatalog,
                                                MakeMessageParams(Msg::DSI::InvalidCurrentCatalog, name)));
        }
    }
    {
        CriticalSectionLock lock(m_propertyLock);
        m_connProperties[in_key].swap(value);
    }
    // The replaced value (now in value) goes once the last reader lets it go, outside the lock.
}

void DSIConnection::ToNativeSQL(const ovrin_wstring& in_string, ovrin_wstring& out_string)
{
    out_string = in_string;
}

void DSIConnection::UpdateConnectionSettings(const DSIConnSettingRequestMap&, DSIConnSettingResponseMap&)
{
    OVRIN_THROW(DSIException(ovrin_wstring(UPDATE_NOT_IMPLEMENTED)));
}

void DSIConnection::UpdateConnectionSettings(const ConnectionSettingsRequest& in_connSettingsRequest,
                                             DSIConnSettingResponseMap& out_connectionSettings)
{
    UpdateConnectionSettings(in_connSettingsRequest.GetSettings(), out_connectionSettings);
}

void DSIConnection::UpdateResultConnectionString(DSIConnSettingRequestMap&) {}

void DSIConnection::OnCancel() {}

void DSIConnection::ClearCancel() {}

bool DSIConnection::TakeExecutionTurn(IStatement&)
{
    return false;
}

void DSIConnection::EndExecutionTurn() {}

void DSIConnection::SetAppDialogInfo(bool in_isDialogAllowed, void* in_parentWindow)
{
    m_isDialogAllowed = in_isDialogAllowed;
    m_parentWindowHandle = in_parentWindow;
}

bool DSIConnection::ShouldNumericToStringKeepLeadingZero() const
{
    return IsPropertyOne(DSI_CONN_KEEP_NUMSTRING_LEADING_ZERO);
}

bool DSIConnection::ShouldNumericToStringTruncateZero() const
{
    return IsPropertyOne(DSI_CONN_TRUNCATE_NUMSTRING_ZERO);
}

bool DSIConnection::IsPaddingIntervalLeadingField() const
{
    return IsPropertyOne(DSI_CONN_PAD_LEADING_INTERVAL_FIELD);
}

bool DSIConnection::IsKeepTimestampZeroFraction() const
{
    return IsPropertyOne(DSI_CONN_KEEP_TIMESTAMPSTRING_FRACTION_ZERO);
}

bool DSIConnection::IsKeepTimeZeroFraction() const
{
    return IsPropertyOne(DSI_CONN_KEEP_TIMESTRING_FRACTION_ZERO);
}

void DSIConnection::FindDefaultCollationSeq(ovrin_wstring& out_collationSeq)
{
    const char* encodingName = ovrin_wstring::GetEncodingName(ovrin_wstring::s_databaseWCharEncoding);
    ovrin_wstring result = ovrin_wstring::Empty();
    if (encodingName && *encodingName)
        result = ovrin_wstring::CreateFromUTF8(std::string(encodingName) + "_");
    result += DSIColumnMetadata::GetDefaultCollation()->GetCollationName();
    out_collationSeq = result;
}

void DSIConnection::SetLocaleIfNeeded(const DSIConnSettingRequestMap& in_connectionSettings)
{
    CriticalSectionLock lock(m_criticalSection);
    if (m_isLocaleResolved)
        return;
    const DefaultConnStrBehaviourMap& behaviour = GetDefaultConnStrBehaviour();
    const auto localeKey = behaviour.find(DSI_CONN_STR_LOCALE);
    if (behaviour.end() != localeKey)
    {
        const auto found = in_connectionSettings.find(localeKey->second);
        if (in_connectionSettings.end() != found)
            m_locale = found->second.GetStringValue();
    }
    m_isLocaleResolved = true;
}

bool DSIConnection::GetOptionalSetting(const ovrin_wstring& in_key,
                                       const DSIConnSettingRequestMap& in_connectionSettings, const Variant*& out_value)
{
    const auto found = in_connectionSettings.find(in_key);
    if (in_connectionSettings.end() == found)
        return false;
    out_value = &found->second;
    return true;
}

bool DSIConnection::VerifyRequiredSetting(const ovrin_wstring& in_key,
                                          const DSIConnSettingRequestMap& in_connectionSettings,
                                          DSIConnSettingResponseMap& out_connectionSettings, bool in_allowEmpty)
{
    return VerifySetting(in_key, in_connectionSettings, out_connectionSettings, SETTING_REQUIRED, in_allowEmpty);
}

bool DSIConnection::VerifyOptionalSetting(const ovrin_wstring& in_key,
                                          const DSIConnSettingRequestMap& in_connectionSettings,
                                          DSIConnSettingResponseMap& out_connectionSettings, bool in_allowEmpty)
{
    return VerifySetting(in_key, in_connectionSettings, out_connectionSettings, SETTING_OPTIONAL, in_allowEmpty);
}

void DSIConnection::SetDefaultPropertyValues()
{
    DSIPropertyUtilities::SetCatalogSupport(this, true);
    DSIPropertyUtilities::SetReadOnly(this, true);
    DSIPropertyUtilities::SetSchemaSupport(this, true);
    DSIPropertyUtilities::SetStoredProcedureSupport(this, false);

    IDriver* const driver = m_environment->GetParentDriver();
    ovrin_wstring collationSeq;
    FindDefaultCollationSeq(collationSeq);
    const auto store = [this](DSIConnPropertyKey in_key, AttributeData* in_value)
    { SetProperty(in_key, AutoPtr<AttributeData>(in_value)); };
    // The expansion of each TYPE; Utility rows were stored by the calls above, DSI_CONN_ALL has no value.
#define DSI_CONN_DEFAULT_None(NAME, DEFAULT)
#define DSI_CONN_DEFAULT_Utility(NAME, DEFAULT)
#define DSI_CONN_DEFAULT_Driver(NAME, DEFAULT) store(NAME, driver->GetProperty(DEFAULT)->Clone());
#define DSI_CONN_DEFAULT_Collation(NAME, DEFAULT) store(NAME, AttributeData::MakeNewWStringAttributeData(collationSeq));
#define DSI_CONN_DEFAULT_AppEncoding(NAME, DEFAULT)                                                                    \
    store(NAME, Internal::MakeInt16(static_cast<short>(ovrin_wstring::s_appCharEncoding)));
#define DSI_CONN_DEFAULT_WString(NAME, DEFAULT) store(NAME, Internal::MakeWString(DEFAULT));
#define DSI_CONN_DEFAULT_UInt16(NAME, DEFAULT) store(NAME, Internal::MakeUInt16(DEFAULT));
#define DSI_CONN_DEFAULT_Int16(NAME, DEFAULT) store(NAME, Internal::MakeInt16(DEFAULT));
#define DSI_CONN_DEFAULT_UInt32(NAME, DEFAULT) store(NAME, Internal::MakeUInt32(DEFAULT));
#define DSI_CONN_DEFAULT_Int32(NAME, DEFAULT) store(NAME, Internal::MakeInt32(DEFAULT));
#define DSI_CONN_DEFAULT_UIntNative(NAME, DEFAULT) store(NAME, Internal::MakeUIntNative(DEFAULT));
#define DSI_CONN_PROPERTY(NAME, TYPE, DEFAULT, INFO_TYPE, ATTRIBUTE) DSI_CONN_DEFAULT_##TYPE(NAME, DEFAULT)
#include "DSI/DSIConnProperties.def"
#undef DSI_CONN_DEFAULT_None
#undef DSI_CONN_DEFAULT_Utility
#undef DSI_CONN_DEFAULT_Driver
#undef DSI_CONN_DEFAULT_Collation
#undef DSI_CONN_DEFAULT_AppEncoding
#undef DSI_CONN_DEFAULT_WString
#undef DSI_CONN_DEFAULT_UInt16
#undef DSI_CONN_DEFAULT_Int16
#undef DSI_CONN_DEFAULT_UInt32
#undef DSI_CONN_DEFAULT_Int32
#undef DSI_CONN_DEFAULT_UIntNative
}

AutoPtr<IMetadataFilterFactory> DSIConnection::CreateMetadataFilterFactory()
{
    return AutoPtr<IMetadataFilterFactory>(new DSIDefaultMetadataFilterFactory(this));
}

bool DSIConnection::IsValidCatalog(const ovrin_wstring&)
{
    return true;
}

bool DSIConnection::IsPropertyOne(DSIConnPropertyKey in_key) const
{
    return 1 == GetProperty(in_key)->GetUInt32Value();
}

bool DSIConnection::VerifySetting(const ovrin_wstring& in_key, const DSIConnSettingRequestMap& in_connectionSettings,
                                  DSIConnSettingResponseMap& out_connectionSettings, ConnectionSettingStatus in_status,
                                  bool in_allowEmpty)
{
    const auto found = in_connectionSettings.find(in_key);
    if (in_connectionSettings.end() != found && (in_allowEmpty || !found->second.GetStringValue().empty()))
        return true;
    AutoPtr<ConnectionSetting> setting(new ConnectionSetting(in_status));
    setting->SetLabel(in_key);
    setting->SetAllowEmpty(in_allowEmpty);
    for (const Variant& indicator : RequiredIndicators())
        setting->InsertValue(indicator);
    out_connectionSettings.Insert(in_key, std::move(setting));
    return false;
}
} // namespace DSI
} // namespace Ovrin
