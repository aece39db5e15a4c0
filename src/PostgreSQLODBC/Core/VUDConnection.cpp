// VUDConnection: construction and the constant answers, the connect sequence after the keys, the attributes it
// answers itself, transactions, statements, disconnect and native SQL.
#include "PostgreSQLODBC/Core/VUDConnection.h"

#include "DSI/DSIEnvironment.h"
#include "DSI/DSIPropertyUtilities.h"
#include "DSI/IEnvironment.h"
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/DSLogger.h"
#include "DriverSupport/DSLoggerFactory.h"
#include "DriverSupport/Product/DSDirectoryUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "PostgreSQLODBC/API/VUDClient.h"
#include "PostgreSQLODBC/Core/VUDConnectKeyReader.h"
#include "PostgreSQLODBC/Core/VUDConnectionKeys.h"
#include "PostgreSQLODBC/Core/VUDDelegatedWarningListener.h"
#include "PostgreSQLODBC/Core/VUDEnvironment.h"
#include "PostgreSQLODBC/Core/VUDIsolationLevels.h"
#include "PostgreSQLODBC/Core/VUDObjectFactories.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
#include "PostgreSQLODBC/Core/VUDSessionCommands.h"
#include "PostgreSQLODBC/Core/VUDStatement.h"
#include "PostgreSQLODBC/DataEngine/Bulk/VUDSqlToCBulkBuilders.h"
#include "PostgreSQLODBC/DataEngine/VUDReplacer.h"
#include "PostgreSQLODBC/Kelm/VUDKelmClient.h"
#include "PostgreSQLODBC/Utils/VUDUtils.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/AttributeData.h"
#include "Support/ErrorException.h"
#include "Support/IWarningListener.h"
#include "Support/ODBCEscaper.h"
#include "Support/PlatformAbstraction/Platform.h"
#include "Support/ovrin_throw.h"
#include "libpq/pq_fe.h"

#include <sqlext.h>

#include <algorithm>
#include <iterator>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::AttributeData;
using Support::AutoPtr;
using Support::ovrin_wstring;

namespace
{
constexpr const char* CONNECTION_LOG_CLASS = "VUDConnection";

std::atomic<std::uint32_t> s_connectionLogCounter{0};

/// The connection-dead answers, shared by every connection.
const DSI::DSIConnPropertyValue& ConnectionAlive()
{
    static const DSI::DSIConnPropertyValue s_alive(AttributeData::MakeNewUInt32AttributeData(0));
    return s_alive;
}
const DSI::DSIConnPropertyValue& ConnectionDead()
{
    static const DSI::DSIConnPropertyValue s_dead(AttributeData::MakeNewUInt32AttributeData(1));
    return s_dead;
}

AutoPtr<AttributeData> Value(std::uint16_t in_value)
{
    return AutoPtr<AttributeData>(AttributeData::MakeNewUInt16AttributeData(in_value));
}
AutoPtr<AttributeData> Value(std::uint32_t in_value)
{
    return AutoPtr<AttributeData>(AttributeData::MakeNewUInt32AttributeData(in_value));
}
AutoPtr<AttributeData> Value(const ovrin_wstring& in_value)
{
    return AutoPtr<AttributeData>(AttributeData::MakeNewWStringAttributeData(in_value));
}
AutoPtr<AttributeData> UInt16(std::uint16_t in_value)
{
    return Value(in_value);
}
AutoPtr<AttributeData> UInt32(std::uint32_t in_value)
{
    return Value(in_value);
}
AutoPtr<AttributeData> WString(const wchar_t* in_value)
{
    return Value(ovrin_wstring(in_value));
}

/// The conversion masks of the character types: the wide ones with UseUnicode, the narrow ones without.
struct CharacterMask
{
    DSI::DSIConnPropertyKey key;
    std::uint32_t unicode;
    std::uint32_t narrow;
};
constexpr CharacterMask CHARACTER_MASKS[] = {
    {DSI::DSI_CONN_SUPPORTED_SQL_WCHAR_CONVERSIONS, 31708382, 0},
    {DSI::DSI_CONN_SUPPORTED_SQL_WLONGVARCHAR_CONVERSIONS, 31710430, 0},
    {DSI::DSI_CONN_SUPPORTED_SQL_WVARCHAR_CONVERSIONS, 31710430, 0},
    {DSI::DSI_CONN_SUPPORTED_SQL_CHAR_CONVERSIONS, 0, 17029087},
    {DSI::DSI_CONN_SUPPORTED_SQL_VARCHAR_CONVERSIONS, 0, 17031135},
    {DSI::DSI_CONN_SUPPORTED_SQL_LONGVARCHAR_CONVERSIONS, 0, 17031135},
};
} // namespace

VUDConnection::VUDConnection(DSI::IEnvironment* in_environment) : DSCommonConnection(in_environment)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "VUDConnection");
    SetConnectionPropertyValues();
    VUDUtils::MarkSensitiveConnKeys(m_sensitiveKeys);
}

VUDConnection::~VUDConnection()
{
    m_customProperties.clear();
    m_customPropertyTypes.clear();
    m_client.reset();
    m_kelmClient.reset();
}

void VUDConnection::SetConnectionPropertyValues()
{
    DSI::DSIPropertyUtilities::SetTransactionSupport(this, 2);
#define VUD_CONN_PROPERTY(KEY, TYPE, VALUE) DSIConnection::SetProperty(DSI::DSI_CONN_##KEY, TYPE(VALUE));
#include "PostgreSQLODBC/Core/VUDConnectionProperties.def"
    const ovrin_wstring& libraryName = DriverSupport::DSDirectoryUtils::GetDriverLibFileName();
    if (DriverSupport::DSProductHelper::GetUseFileNameForSqlDriverName() && !libraryName.IsNull())
        DSIConnection::SetProperty(DSI::DSI_CONN_DRIVER_NAME, Value(libraryName));
}

Support::ILogger* VUDConnection::GetLog()
{
    if (m_log.IsNull())
        m_log = DriverSupport::DSLoggerFactory::CreateLogger(
            DriverSupport::DSProductHelper::GetStandardizedConnectionLogFileName(s_connectionLogCounter++));
    return m_log.Get();
}

DriverSupport::DSLogger* VUDConnection::GetDSLogger()
{
    GetLog();
    return m_log.Get();
}

VUDClient& VUDConnection::Client()
{
    if (!m_client)
        OVRIN_THROW(Support::ErrorException(
            Support::SQLState("08003"), VUD_ERROR, Msg::PostgreSQLODBC::VUDConnectionDead,
            Support::MakeMessageParams(Msg::PostgreSQLODBC::VUDConnectionDead, "not connected")));
    return *m_client;
}

void VUDConnection::HandleConnect(const DSI::DSIConnSettingRequestMap& in_settings)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "Connect");
    DriverSupport::DSConnectionUtils::LogConnectionSettings(GetLog(), in_settings, &m_sensitiveKeys,
                                                            ovrin_wstring::DEFAULT_CASE_FOLDING, true);
    m_connectionSettings = in_settings;

    VUDConnectKeyReader::ConnectionFacts facts;
    if (Support::Platform* platform = Support::Platform::GetInstance())
        facts.applicationName = platform->GetApplicationName();
    if (Support::AttributeData* version = GetParentEnvironment()->GetProperty(DSI::DSI_ENV_ODBC_VERSION))
        facts.isODBC3 = 2 != version->GetInt32Value();
    if (const DSI::DSIConnPropertyValue timeout = DSIConnection::GetProperty(DSI::DSI_CONN_LOGIN_TIMEOUT))
        facts.loginTimeout = timeout->GetUInt32Value();
    // The identity login's client (and with it the cloud SDK) lives until the session is open, also when the
    // connect fails on the way.
    struct KelmClientScope
    {
        std::unique_ptr<VUDKelmClient>& client;
        ~KelmClientScope() { client.reset(); }
    } kelmClientScope{m_kelmClient};
    WithinLoginTimeout(
        in_settings, facts.loginTimeout,
        [&]
        {
            VUDConnectKeyReader(in_settings, GetLog(), GetWarningListener(), &m_authProfile, &m_connectionSettings)
                .Read(m_settings, facts, [this](const VUDSettings& in_soFar) { LoadAuthProfile(in_soFar); });
            EnableKelmAuthentication();
        });

    m_client.reset();
    m_client = std::make_unique<VUDClient>(m_settings, GetLog(), this);
    try
    {
        OpenSession();
    }
    catch (...)
    {
        // A connect that fails after the session opened leaves no client: its connection is closed and freed.
        m_client.reset();
        throw;
    }
}

void VUDConnection::OpenSession()
{
    m_readOnlyKey = m_settings.m_readOnly;
    VUDSessionCommands::SetDriverVersion(*m_client, m_settings, GetLog());
    m_client->CheckLoginCommand();
    m_kelmClient.reset();

    const char* datashare = PQparameterStatus(m_client->GetPGConn(), "datashare_enabled");
    m_settings.m_datashareEnabled = datashare && std::string("on") == datashare;
    m_settings.m_externalTablesEnabled = true;
    OVRIN_LOG_INFO(GetLog(), VUD_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "Connect", "server_protocol_version: %d",
                   m_client->GetExtendedProtocolVersion());

    m_customProperties[TLS_DESCRIPTION_ATTRIBUTE].reset(
        AttributeData::MakeNewWStringAttributeData(VUDSessionCommands::DescribeTls(*m_client, m_settings.m_sslMode)));
    m_customPropertyTypes[TLS_DESCRIPTION_ATTRIBUTE] = Support::ATTR_WSTRING;

    const DSI::DSIConnPropertyValue mode = DSIConnection::GetProperty(DSI::DSI_CONN_ACCESS_MODE);
    const bool readOnly = m_settings.m_readOnly || (mode && 1 == mode->GetUInt32Value());
    SwitchReadOnly(readOnly, false);
    DSIConnection::SetProperty(DSI::DSI_CONN_ACCESS_MODE, UInt32(readOnly ? 1 : 0));
    m_client->SetManualCommit(IsManualCommit());
    // A level the application set before connecting is the session's from its first transaction; the server's
    // refusal fails the connect.
    if (m_isolationSet)
        SendIsolation(*DSIConnection::GetProperty(DSI::DSI_CONN_TRANSACTION_ISOLATION));
    m_client->EndLoginCommands();
    SetSessionProperties();
}

void VUDConnection::SetSessionProperties()
{
    SetProperty(DSI::DSI_CONN_CURRENT_CATALOG, Value(ovrin_wstring::CreateFromUTF8(m_settings.m_database)));
    SetProperty(DSI::DSI_CONN_USER_NAME, Value(ovrin_wstring::CreateFromUTF8(m_settings.m_user)));
    SetProperty(
        DSI::DSI_CONN_DBMS_NAME,
        Value(1 == m_client->GetDbmsFlavor() ? ovrin_wstring(L"Zelvane") : VUDProductUtils::GetDataSourceName(false)));
    SetProperty(DSI::DSI_CONN_DBMS_VER, Value(m_client->GetDatabaseVersion()));
    SetProperty(DSI::DSI_CONN_SERVER_NAME, Value(m_client->GetHost()));
    // A result keeps the connection only while its rows are still on it (single rows, a server cursor's blocks); a
    // whole result or copied rows leave it free for the next statement at once.
    const bool pending = m_settings.m_singleRowMode || m_settings.m_useDeclareFetch;
    SetProperty(DSI::DSI_CONN_MAX_CONCURRENT_ACTIVITIES, UInt16(pending ? 1 : 0));
    const bool multiple = m_settings.m_useMultipleStatements;
    SetProperty(DSI::DSI_CONN_MAX_ASYNC_CONCURRENT_STATEMENTS, UInt32(multiple ? 0 : 1));
    SetCursorRollbackBehavior();
    for (const CharacterMask& mask : CHARACTER_MASKS)
        SetProperty(mask.key, UInt32(m_settings.m_useUnicode ? mask.unicode : mask.narrow));
}

void VUDConnection::SetCursorRollbackBehavior()
{
    // Every result survives a commit: the client keeps what a cursor reads, and a server cursor is declared with
    // hold. A rollback removes a server cursor declared in the transaction it ends: with server cursors, cursors
    // are closed at a rollback.
    SetProperty(DSI::DSI_CONN_CURSOR_ROLLBACK_BEHAVIOR,
                UInt16(m_settings.m_useDeclareFetch ? SQL_CB_CLOSE : SQL_CB_PRESERVE));
}

void VUDConnection::Reset()
{
    // The session goes back to what a new connection of the same string starts with, before any default is stored: a
    // refusal leaves the attributes reading what the session still runs. A new connection sends no isolation level
    // (it runs the server's default for its role and database, which RESET brings back) and sends the read-only mode
    // of the connection's keys. Both go whatever the driver itself last set: the application may have changed the
    // session's defaults in SQL (SET SESSION CHARACTERISTICS, default_transaction_isolation,
    // default_transaction_read_only).
    if (m_client)
        VUDSessionCommands::ResetIsolation(*m_client);
    m_isolationSet = false;
    if (m_client || m_settings.m_readOnly != m_readOnlyKey)
        SwitchReadOnly(m_readOnlyKey, true);
    DSCommonConnection::Reset();
}

void VUDConnection::HandleDoReset()
{
    SetConnectionPropertyValues();
    SetCursorRollbackBehavior();
    DSIConnection::SetProperty(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY, WString(m_settings.m_readOnly ? L"Y" : L"N"));
    if (!m_client)
        return;
    // The session stays: its database, user and server are still its answers.
    SetSessionProperties();
}

void VUDConnection::HandleUpdateConnectionSettings(const DSI::DSIConnSettingRequestMap& in_settings,
                                                   DSI::DSIConnSettingResponseMap& out_settings)
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "UpdateConnectionSettings");
    // Only a connection the ODBC layer gave no listener gets one of its own (which keeps nothing): the ODBC
    // connection's diagnostics stay the listener, so the warnings of the connect reach the application.
    if (!GetWarningListener())
    {
        m_warningListener = std::make_unique<VUDDelegatedWarningListener>("en-US");
        RegisterWarningListener(m_warningListener.get());
    }
    std::string locale;
    DriverSupport::DSConnectionUtils::UpdateConnectionLocale(in_settings, GetWarningListener(), GetLog(), locale);

    VerifyOptionalSetting(ovrin_wstring(VUD_KEY_PORT), in_settings, out_settings);
    VerifyRequiredSetting(ovrin_wstring(VUD_KEY_DATABASE), in_settings, out_settings);
    for (const wchar_t* key : {VUD_KEY_SSLMODE,
                               VUD_KEY_SINGLE_ROW_MODE,
                               VUD_KEY_USE_DECLARE_FETCH,
                               VUD_KEY_FETCH,
                               VUD_KEY_KEEP_ALIVE,
                               VUD_KEY_KEEP_ALIVE_TIME,
                               VUD_KEY_KEEP_ALIVE_INTERVAL,
                               VUD_KEY_KEEP_ALIVE_COUNT,
                               VUD_KEY_USE_UNICODE,
                               VUD_KEY_BOOLS_AS_CHAR,
                               VUD_KEY_MONEY_AS_DECIMAL,
                               VUD_KEY_TEXT_AS_LONG_VARCHAR,
                               VUD_KEY_BYTEA_AS_LONG_VAR_BINARY,
                               VUD_KEY_MAX_VARCHAR,
                               VUD_KEY_MAX_LONG_VARCHAR,
                               VUD_KEY_MAX_BYTEA,
                               VUD_KEY_USE_MULTIPLE_STATEMENTS,
                               VUD_KEY_PROXY_HOST,
                               VUD_KEY_PROXY_PORT,
                               VUD_KEY_PROXY_UID,
                               VUD_KEY_PROXY_PWD,
                               VUD_KEY_USE_KERBEROS,
                               VUD_KEY_KERBEROS_SERVICE_NAME})
        VerifyOptionalSetting(ovrin_wstring(key), in_settings, out_settings);

    const VUDConnectKeyReader reader(in_settings, GetLog(), GetWarningListener());
    const bool kelm = reader.GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_KELM), VUD_DEFAULT_KELM);
    const bool kerberos =
        reader.GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_USE_KERBEROS), VUD_DEFAULT_USE_KERBEROS);
    const auto firstPresent = [&](std::initializer_list<const wchar_t*> in_keys)
    {
        for (const wchar_t* key : in_keys)
        {
            const Support::Variant* value = nullptr;
            if (reader.GetOptionalSetting(ovrin_wstring(key), value))
                return ovrin_wstring(key);
        }
        return ovrin_wstring(*in_keys.begin());
    };
    const ovrin_wstring user = firstPresent({VUD_KEY_UID, VUD_KEY_USERNAME, VUD_KEY_USER});
    const ovrin_wstring password = firstPresent({VUD_KEY_PWD, VUD_KEY_PASSWORD, VUD_KEY_EPWD});
    if (kelm)
        VerifyOptionalSetting(user, in_settings, out_settings);
    else
        VerifyRequiredSetting(user, in_settings, out_settings);
    if (kelm || kerberos)
        VerifyOptionalSetting(password, in_settings, out_settings);
    else
        VerifyRequiredSetting(password, in_settings, out_settings);
    if (!kelm)
        VerifyRequiredSetting(firstPresent({VUD_KEY_SERVERNAME, VUD_KEY_SERVER, VUD_KEY_HOST}), in_settings,
                              out_settings);
}

void VUDConnection::BeginTransaction()
{
    (void)Client();
}

void VUDConnection::Commit()
{
    VUDClient& client = Client();
    if (client.HoldsCursorTransaction())
        return;
    try
    {
        VUDSessionCommands::Commit(client);
    }
    catch (...)
    {
        // A COMMIT that failed may still have ended the transaction (the server rolled it back).
        client.SendWaitingSetting();
        throw;
    }
    client.SendWaitingSetting();
}

void VUDConnection::Rollback()
{
    VUDClient& client = Client();
    if (client.HoldsCursorTransaction())
        return;
    if (!client.IsTransactionLost())
    {
        try
        {
            VUDSessionCommands::Rollback(client);
            client.SendWaitingSetting();
            return;
        }
        catch (const Support::ErrorException&)
        {
            // The ROLLBACK itself found the session gone (the server had ended it while the application was idle in
            // its transaction: an administrator, a time limit on idle transactions): what it held went as well.
            if (!client.IsTransactionLost())
                throw;
        }
    }
    // A session that ends takes what it had not committed with it: the rollback has happened, and is answered with a
    // warning that says so. From here on the session answers as one lost while idle.
    client.ForgetLostTransaction();
    if (Support::IWarningListener* warnings = GetWarningListener())
        warnings->PostWarning(Support::DIAG_GENERAL_WARNING, VUD_ERROR,
                              Msg::PostgreSQLODBC::VUDLostTransactionRolledBack, -1, -1);
}

DSI::IConnection::TransactionStatus VUDConnection::GetTransactionStatus()
{
    if (!m_client)
        return TransactionStatus::UNKNOWN;
    switch (m_client->GetTransactionStatus())
    {
    case TRANS_IDLE:
        return TransactionStatus::NONE;
    case TRANS_UNKNOWN:
        // A lost session holds nothing any more; one lost inside a transaction took it along unanswered.
        return m_client->IsTransactionLost() ? TransactionStatus::LOST : TransactionStatus::NONE;
    default:
        return TransactionStatus::OPEN;
    }
}

bool VUDConnection::IsValueSupported(DSI::DSIConnPropertyKey in_key, const AttributeData& in_value)
{
    if (DSI::DSI_CONN_TRANSACTION_ISOLATION != in_key)
        return DSCommonConnection::IsValueSupported(in_key, in_value);
    const std::uint32_t level = in_value.GetUInt32Value();
    return FindIsolationLevel(level) != nullptr && 0 != (level & ListedIsolationLevels());
}

bool VUDConnection::GetNewSimilarValue(DSI::DSIConnPropertyKey in_key, AutoPtr<AttributeData>& io_value)
{
    if (DSI::DSI_CONN_TRANSACTION_ISOLATION != in_key || io_value.IsNull())
        return DSCommonConnection::GetNewSimilarValue(in_key, io_value);
    const std::uint32_t asked = io_value->GetUInt32Value();
    if (FindIsolationLevel(asked) == nullptr)
        return false;
    // The levels grow stricter (each prevents what the one before allows): the first stricter one listed keeps every
    // guarantee the application asked for.
    for (const VUDIsolationLevel& row : VUD_ISOLATION_LEVELS)
    {
        if (row.level > asked && 0 != (row.level & ListedIsolationLevels()))
        {
            io_value = UInt32(row.level);
            return true;
        }
    }
    return false;
}

std::uint32_t VUDConnection::ListedIsolationLevels() const
{
    const DSI::DSIConnPropertyValue listed = DSIConnection::GetProperty(DSI::DSI_CONN_TXN_ISOLATION_OPTION);
    return listed ? listed->GetUInt32Value() : 0;
}

bool VUDConnection::IsManualCommit() const
{
    const DSI::DSIConnPropertyValue autoCommit = DSIConnection::FindProperty(DSI::DSI_CONN_AUTOCOMMIT);
    return autoCommit && SQL_AUTOCOMMIT_OFF == autoCommit->GetUInt32Value();
}

void VUDConnection::SwitchReadOnly(bool in_readOnly, bool in_refusalThrows)
{
    try
    {
        VUDSessionCommands::SetReadOnly(m_client.get(), in_readOnly, GetLog());
    }
    catch (const Support::ErrorException& in_error)
    {
        if (in_refusalThrows)
            throw;
        OVRIN_LOG_DEBUG(GetLog(), VUD_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "SetReadOnly", "Failed to execute query: %s",
                        in_error.what());
    }
    m_settings.m_readOnly = in_readOnly;
    DSIConnection::SetProperty(DSI::DSI_CONN_DATA_SOURCE_READ_ONLY, WString(in_readOnly ? L"Y" : L"N"));
}

void VUDConnection::SendIsolation(const AttributeData& in_level)
{
    VUDSessionCommands::SetIsolation(Client(), in_level.GetUInt32Value());
}

AutoPtr<Support::ISqlToCBulkConverterFactory> VUDConnection::CreateSqlToCBulkConverterFactory()
{
    return AutoPtr<Support::ISqlToCBulkConverterFactory>(
        new DSI::DSISqlToCBulkConverterFactory(*this, VUD_SQL_TO_C_BULK_BUILDERS));
}

AutoPtr<DSI::IStatement> VUDConnection::CreateStatement()
{
    return AutoPtr<DSI::IStatement>(new VUDStatement(this));
}

void VUDConnection::Disconnect()
{
    DS_LOG_FUNCTION_ENTRANCE(GetLog(), VUD_LOG_NAMESPACE, CONNECTION_LOG_CLASS, "Disconnect");
    if (!m_client)
        return;
    // The statements still prepared go with the session; the next session starts without names.
    std::vector<std::string> names;
    {
        const std::lock_guard<std::mutex> lock(m_preparedStatementNamesLock);
        names.swap(m_preparedStatementNames);
    }
    VUDSessionCommands::ClosePreparedStatements(*m_client, names);
    m_client.reset();
    m_readOnlyKey = false;
}

void VUDConnection::AddPreparedStatementName(const std::string& in_name)
{
    const std::lock_guard<std::mutex> lock(m_preparedStatementNamesLock);
    m_preparedStatementNames.push_back(in_name);
}

void VUDConnection::ForgetPreparedStatementName(const std::string& in_name)
{
    const std::lock_guard<std::mutex> lock(m_preparedStatementNamesLock);
    // The live statements of a session are few next to its prepares: the latest come last, and most go first.
    const auto found = std::find(m_preparedStatementNames.rbegin(), m_preparedStatementNames.rend(), in_name);
    if (found != m_preparedStatementNames.rend())
        m_preparedStatementNames.erase(std::next(found).base());
}

std::vector<std::string> VUDConnection::GetPreparedStatementNames() const
{
    const std::lock_guard<std::mutex> lock(m_preparedStatementNamesLock);
    return m_preparedStatementNames;
}

Support::AttributeData* VUDConnection::GetCustomProperty(std::int32_t in_key)
{
    const auto it = m_customProperties.find(in_key);
    return m_customProperties.end() == it ? DSIConnection::GetCustomProperty(in_key) : it->second.get();
}

Support::AttributeType VUDConnection::GetCustomPropertyType(std::int32_t in_key)
{
    const auto it = m_customPropertyTypes.find(in_key);
    return m_customPropertyTypes.end() == it ? DSIConnection::GetCustomPropertyType(in_key) : it->second;
}

bool VUDConnection::IsCustomProperty(std::int32_t in_key)
{
    return 0 != m_customPropertyTypes.count(in_key) || DSIConnection::IsCustomProperty(in_key);
}

DSI::DSIConnPropertyValue VUDConnection::GetProperty(DSI::DSIConnPropertyKey in_key) const
{
    if (DSI::DSI_CONN_CONNECTION_DEAD != in_key)
        return DSIConnection::GetProperty(in_key);
    Support::ILogger* log = m_log.Get();
    const bool dead = !m_client || VUDSessionCommands::IsConnectionDead(*m_client, log);
    return dead ? ConnectionDead() : ConnectionAlive();
}

void VUDConnection::SetProperty(DSI::DSIConnPropertyKey in_key, AutoPtr<AttributeData> in_value)
{
    if (in_value.IsNull())
    {
        DSIConnection::SetProperty(in_key, std::move(in_value));
        return;
    }
    switch (in_key)
    {
    case DSI::DSI_CONN_ACCESS_MODE:
    {
        // The reset's access mode is the ReadOnly key's, which the session runs already (Reset).
        if (IsBeingReset())
        {
            in_value = UInt32(m_readOnlyKey ? 1 : 0);
            break;
        }
        const std::uint32_t mode = in_value->GetUInt32Value();
        SwitchReadOnly(1 == mode || 0 == mode ? 1 == mode : m_settings.m_readOnly, true);
        break;
    }
    case DSI::DSI_CONN_TRANSACTION_ISOLATION:
        // The reset's defaults are not the application's: it puts the session back itself (HandleDoReset).
        if (IsBeingReset())
            break;
        if (m_client)
            SendIsolation(*in_value);
        m_isolationSet = true;
        break;
    case DSI::DSI_CONN_AUTOCOMMIT:
        if (m_client)
            m_client->SetManualCommit(SQL_AUTOCOMMIT_OFF == in_value->GetUInt32Value());
        break;
    case DSI::DSI_CONN_CURRENT_CATALOG:
    {
        // A session cannot change its database: the application is told so, never that it did.
        const ovrin_wstring* asked = in_value->GetWStringValue();
        const std::string name = asked != nullptr ? asked->GetAsUTF8() : std::string();
        if (m_client && !IsBeingReset() && name != m_settings.m_database)
            OVRIN_THROW(Support::ErrorException(
                Support::DIAG_INVALID_CATALOG_NAME, VUD_ERROR, Msg::PostgreSQLODBC::VUDCatalogNotSessionDatabase,
                Support::MakeMessageParams(Msg::PostgreSQLODBC::VUDCatalogNotSessionDatabase, name,
                                           m_settings.m_database)));
        break;
    }
    default:
        break;
    }
    DSIConnection::SetProperty(in_key, std::move(in_value));
}

bool VUDConnection::IsSensitiveAttribute(const ovrin_wstring& in_key)
{
    for (const std::string& name : m_sensitiveKeys)
    {
        if (ovrin_wstring::CreateFromUTF8(name).IsEqual(in_key, false))
            return true;
    }
    return false;
}

void VUDConnection::ToNativeSQL(const ovrin_wstring& in_string, ovrin_wstring& out_string)
{
    // The literals are read as the session reads them now; without a session, as the service's dialect has it.
    const Support::PlainStringRule rule =
        m_client ? m_client->GetPlainStringRule() : Support::PlainStringRule::BACKSLASH_ESCAPES;
    Support::ODBCEscaper escaper;
    VUDReplacer replacer;
    out_string = escaper.Apply(replacer, in_string, rule);
}

bool VUDConnection::TakeExecutionTurn(DSI::IStatement& in_statement)
{
    const auto* statement = dynamic_cast<const VUDStatement*>(&in_statement);
    return m_client && m_client->TakeTurn(statement != nullptr ? statement->GetExecutionNumber() : -1);
}

void VUDConnection::EndExecutionTurn()
{
    if (m_client)
        m_client->EndTurn();
}

AutoPtr<DSI::IConnection> MakeVUDConnection(VUDEnvironment& in_environment)
{
    return AutoPtr<DSI::IConnection>(new VUDConnection(&in_environment));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
