// VUDConnectKeyReader: the connection keys in the order they are read, their alternatives, defaults and warnings.
#include "PostgreSQLODBC/Core/VUDConnectKeyReader.h"

#include "DSI/DSIEnvironment.h"
#include "DriverSupport/DSCommonSSLUtils.h"
#include "DriverSupport/DSEncryptionUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "PostgreSQLODBC/Core/VUDConnectionKeys.h"
#include "PostgreSQLODBC/Core/VUDPropertyUtils.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Utils/VUDUtils.h"
#include "PostgreSQLODBC/VUDLogHelpers.h"
#include "PostgreSQLODBC/VUDMessageKeys.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/NumberConversionException.h"
#include "Support/IWarningListener.h"
#include "Support/LogAndOrTr4ce.h"
#include "Support/Variant.h"
#include "Support/ovrin_throw.h"

#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace Ovrin
{
namespace PostgreSQLODBC
{
using Support::ovrin_wstring;
using Support::Variant;

namespace
{
constexpr const char* KEYS_LOG_CLASS = "VUDConnection";
constexpr const char* KEYS_LOG_FUNCTION = "Connect";

constexpr const wchar_t* USER_KEYS[] = {VUD_KEY_UID, VUD_KEY_USERNAME, VUD_KEY_USER};
constexpr const wchar_t* PASSWORD_KEYS[] = {VUD_KEY_PWD, VUD_KEY_PASSWORD, VUD_KEY_EPWD};
constexpr const wchar_t* SERVER_KEYS[] = {VUD_KEY_SERVERNAME, VUD_KEY_SERVER, VUD_KEY_HOST};

constexpr const wchar_t* SSL_MODES[] = {L"disable", L"allow", L"prefer", L"require", L"verify-ca", L"verify-full"};

/// A key pair of which the first is read when present, else the second with the default.
struct KeyPair
{
    const wchar_t* first;
    const wchar_t* second;
    std::int32_t defaultValue;
    std::int32_t VUDSettings::*field;
};
constexpr KeyPair KEEP_ALIVE_KEYS[] = {
    {VUD_KEY_KEEP_ALIVE, VUD_KEY_KEEP_ALIVES, VUD_DEFAULT_KEEP_ALIVE, &VUDSettings::m_keepAlive},
    {VUD_KEY_KEEP_ALIVE_TIME, VUD_KEY_KEEP_ALIVES_IDLE, VUD_DEFAULT_KEEP_ALIVE_TIME, &VUDSettings::m_keepAliveTime},
    {VUD_KEY_KEEP_ALIVE_INTERVAL, VUD_KEY_KEEP_ALIVES_INTERVAL, VUD_DEFAULT_KEEP_ALIVE_INTERVAL,
     &VUDSettings::m_keepAliveInterval},
    {VUD_KEY_KEEP_ALIVE_COUNT, VUD_KEY_KEEP_ALIVES_COUNT, VUD_DEFAULT_KEEP_ALIVE_COUNT, &VUDSettings::m_keepAliveCount},
};

/// A boolean key, its default and the field it fills.
struct FlagKey
{
    const wchar_t* key;
    bool defaultValue;
    bool VUDSettings::*field;
};
/// How the service's types are described.
constexpr FlagKey TYPE_FLAGS[] = {
    {VUD_KEY_BOOLS_AS_CHAR, VUD_DEFAULT_BOOLS_AS_CHAR, &VUDSettings::m_boolsAsChar},
    {VUD_KEY_TEXT_AS_LONG_VARCHAR, VUD_DEFAULT_TEXT_AS_LONG_VARCHAR, &VUDSettings::m_textAsLongVarchar},
    {VUD_KEY_TIMETZ_AS_VARCHAR, VUD_DEFAULT_TIMETZ_AS_VARCHAR, &VUDSettings::m_timetzAsVarchar},
    {VUD_KEY_USE_UNICODE, VUD_DEFAULT_USE_UNICODE, &VUDSettings::m_useUnicode},
    {VUD_KEY_MONEY_AS_DECIMAL, VUD_DEFAULT_MONEY_AS_DECIMAL, &VUDSettings::m_moneyAsDecimal},
    {VUD_KEY_BYTEA_AS_LONG_VAR_BINARY, VUD_DEFAULT_BYTEA_AS_LONG_VAR_BINARY, &VUDSettings::m_byteaAsLongVarBinary},
};
/// The fetch modes (DeclareFetchMode stands in for a false UseDeclareFetch) and the certificate checks.
constexpr FlagKey FETCH_AND_CERTIFICATE_FLAGS[] = {
    {VUD_KEY_SINGLE_ROW_MODE, VUD_DEFAULT_SINGLE_ROW_MODE, &VUDSettings::m_singleRowMode},
    {VUD_KEY_USE_DECLARE_FETCH, VUD_DEFAULT_USE_DECLARE_FETCH, &VUDSettings::m_useDeclareFetch},
    {VUD_KEY_USE_MULTIPLE_STATEMENTS, VUD_DEFAULT_USE_MULTIPLE_STATEMENTS, &VUDSettings::m_useMultipleStatements},
    {VUD_KEY_USE_SYSTEM_TRUST_STORE, VUD_DEFAULT_USE_SYSTEM_TRUST_STORE, &VUDSettings::m_useSystemTrustStore},
    {VUD_KEY_ALLOW_SELF_SIGNED_SERVER_CERT, VUD_DEFAULT_ALLOW_SELF_SIGNED_SERVER_CERT,
     &VUDSettings::m_allowSelfSignedServerCert},
    {VUD_KEY_CHECK_CERT_REVOCATION, VUD_DEFAULT_CHECK_CERT_REVOCATION, &VUDSettings::m_checkCertRevocation},
};
/// The session and the catalog functions.
constexpr FlagKey SESSION_FLAGS[] = {
    {VUD_KEY_ENFORCE_SINGLE_STATEMENT, VUD_DEFAULT_ENFORCE_SINGLE_STATEMENT, &VUDSettings::m_enforceSingleStatement},
    {VUD_KEY_ENABLE_TABLE_TYPES, VUD_DEFAULT_ENABLE_TABLE_TYPES, &VUDSettings::m_enableTableTypes},
    {VUD_KEY_READ_ONLY, VUD_DEFAULT_READ_ONLY, &VUDSettings::m_readOnly},
    {VUD_KEY_DATABASE_METADATA_CURRENT_DB_ONLY, VUD_DEFAULT_DATABASE_METADATA_CURRENT_DB_ONLY,
     &VUDSettings::m_databaseMetadataCurrentDbOnly},
};

/// The number keys whose values below 1 give the default, with the warning.
constexpr const wchar_t* POSITIVE_KEYS[] = {VUD_KEY_CACHE_SIZE, VUD_KEY_MAX_LONG_VARCHAR, VUD_KEY_MAX_BYTEA,
                                            VUD_KEY_MAX_VARCHAR};

/// The longest start-up message a server accepts, and the part of it kept for the parameters that are not the user
/// name and the database (the driver's versions, options and names, the library's encoding).
constexpr std::size_t MAX_STARTUP_MESSAGE = 10000;
constexpr std::size_t STARTUP_RESERVE = 1000;

constexpr std::uint32_t MIN_DURATION = 900;  // seconds of temporary credentials, at least
constexpr std::uint32_t MAX_DURATION = 3600; // and at most

std::string Narrow(const Variant& in_value)
{
    return in_value.GetWStringValue().GetAsUTF8();
}

void ReadFlags(const VUDConnectKeyReader& in_reader, std::span<const FlagKey> in_flags, VUDSettings& io_settings)
{
    for (const FlagKey& flag : in_flags)
        io_settings.*flag.field = in_reader.GetOptionalSettingDefault(ovrin_wstring(flag.key), flag.defaultValue);
}

} // namespace

VUDConnectKeyReader::VUDConnectKeyReader(const DSI::DSIConnSettingRequestMap& in_settings, Support::ILogger* in_log,
                                         Support::IWarningListener* in_warnings)
    : m_settings(in_settings), m_log(in_log), m_warnings(in_warnings)
{
}

bool VUDConnectKeyReader::IsValidSSLMode(const ovrin_wstring& in_mode)
{
    for (const wchar_t* mode : SSL_MODES)
    {
        if (in_mode == ovrin_wstring(mode))
            return true;
    }
    return false;
}

bool VUDConnectKeyReader::GetOptionalSetting(const ovrin_wstring& in_key, const Variant*& out_value) const
{
    const auto it = m_settings.find(in_key);
    if (m_settings.end() == it || it->second.GetWStringValue().IsNull() || it->second.GetWStringValue().IsEmpty())
        return false;
    out_value = &it->second;
    return true;
}

const Variant& VUDConnectKeyReader::GetRequiredSetting(const ovrin_wstring& in_key) const
{
    const Variant* value = nullptr;
    if (!GetOptionalSetting(in_key, value))
        DSI::DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(in_key);
    return *value;
}

bool VUDConnectKeyReader::GetOptionalSettingDefault(const ovrin_wstring& in_key, bool in_default) const
{
    const Variant* value = nullptr;
    return GetOptionalSetting(in_key, value) ? value->GetBoolValue() : in_default;
}

std::int32_t VUDConnectKeyReader::GetOptionalSettingDefault(const ovrin_wstring& in_key, std::int32_t in_default) const
{
    const Variant* value = nullptr;
    if (!GetOptionalSetting(in_key, value))
        return in_default;
    bool inRange = true;
    std::int32_t number = in_default;
    try
    {
        number = value->GetInt32Value();
    }
    catch (const Support::NumberConversionException&)
    {
        inRange = false;
    }
    if (inRange)
    {
        for (const wchar_t* key : POSITIVE_KEYS)
        {
            if (in_key == ovrin_wstring(key) && number < 1)
                inRange = false;
        }
    }
    if (inRange)
        return number;
    OVRIN_LOG_WARNING(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION,
                      "%s is out of range. Converting to default value: %d", in_key.GetAsUTF8().c_str(), in_default);
    return in_default;
}

const wchar_t* VUDConnectKeyReader::FirstPresent(const wchar_t* const* in_keys, std::size_t in_count) const
{
    for (std::size_t i = 0; i < in_count; ++i)
    {
        const Variant* value = nullptr;
        if (GetOptionalSetting(ovrin_wstring(in_keys[i]), value))
            return in_keys[i];
    }
    return nullptr;
}

void VUDConnectKeyReader::Read(VUDSettings& io_settings, const ConnectionFacts& in_facts)
{
    m_encryptionMethod =
        GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_SYSTEM_WIDE_ENCRYPTION), VUD_DEFAULT_SYSTEM_WIDE_ENCRYPTION)
            ? ENCRYPTION_SYSTEM
            : ENCRYPTION_USER;
    io_settings = VUDSettings();

    // The cloud-identity login comes later; a connect that asks for it must not fall back to a password login.
    io_settings.m_kelmAuthentication = GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_KELM), VUD_DEFAULT_KELM);
    if (io_settings.m_kelmAuthentication)
        OVRIN_THROW(
            Support::ErrorException(Support::DIAG_GENERAL_ERROR, VUD_ERROR, Msg::PostgreSQLODBC::VUDKelmNotAvailable));

    const wchar_t* userKey = FirstPresent(USER_KEYS, std::size(USER_KEYS));
    io_settings.m_user = Narrow(GetRequiredSetting(ovrin_wstring(userKey ? userKey : VUD_KEY_UID)));

    io_settings.m_applicationName = in_facts.applicationName;
    io_settings.m_isODBC3 = in_facts.isODBC3;

    ReadFlags(*this, TYPE_FLAGS, io_settings);
    GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_USE_KERBEROS), VUD_DEFAULT_USE_KERBEROS); // read, without effect
    io_settings.m_useKerberos = false;
    const Variant* value = nullptr;
    if (GetOptionalSetting(ovrin_wstring(VUD_KEY_APPLICATION_NAME), value))
        io_settings.m_sessionApplicationName = Narrow(*value);

    ReadTlsMode(io_settings);
    if (GetOptionalSetting(ovrin_wstring(VUD_KEY_SSL_CERT_PATH), value))
        io_settings.m_sslCertPath = value->GetWStringValue();

    ReadCredentials(io_settings);
    CheckStartupValues(io_settings, userKey ? userKey : L"UID");
    ReadProxy(io_settings);
    ReadLimits(io_settings, in_facts);
    SettleFetchModes(io_settings);

    ReadFlags(*this, SESSION_FLAGS, io_settings);
    io_settings.m_datashareEnabled = false;
    ReadMinTls(io_settings);

    for (const KeyPair& pair : KEEP_ALIVE_KEYS)
    {
        const ovrin_wstring first = ovrin_wstring(pair.first);
        io_settings.*pair.field = GetOptionalSetting(first, value)
                                      ? GetOptionalSettingDefault(first, pair.defaultValue)
                                      : GetOptionalSettingDefault(ovrin_wstring(pair.second), pair.defaultValue);
    }
    io_settings.m_clientProtocolVersion = GetOptionalSetting(ovrin_wstring(VUD_KEY_CLIENT_PROTOCOL_VERSION), value)
                                              ? value->GetInt32Value()
                                              : VUD_DEFAULT_CLIENT_PROTOCOL_VERSION;
    OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION, "client_protocol_version: %d",
                   io_settings.m_clientProtocolVersion);

    // Revocation lists come only from the protocol library's own sources; say so rather than imply more.
    if (io_settings.m_checkCertRevocation)
    {
        OVRIN_LOG_WARNING(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION,
                          "CheckCertRevocation: revocation is checked only against the certificate revocation lists "
                          "named by PGSSLCRL or found in ~/.postgresql/root.crl");
        if (m_warnings)
            m_warnings->PostWarning(Support::DIAG_GENERAL_WARNING, VUD_ERROR,
                                    Msg::PostgreSQLODBC::VUDCertRevocationListsOnly, -1, -1);
    }
}

void VUDConnectKeyReader::ReadTlsMode(VUDSettings& io_settings)
{
    // A mode the key names is taken; a value that names none (a typo, an empty value) refuses the connect rather
    // than quietly taking another mode.
    const auto given = m_settings.find(ovrin_wstring(VUD_KEY_SSLMODE));
    const Variant* value =
        m_settings.end() == given || given->second.GetWStringValue().IsNull() ? nullptr : &given->second;
    if (value)
    {
        ovrin_wstring mode = value->GetWStringValue();
        mode.ToLower();
        if (!IsValidSSLMode(mode))
            OVRIN_THROW(Support::ErrorException(Support::DIAG_CLIENT_CANT_CONNECT, VUD_ERROR,
                                                Msg::PostgreSQLODBC::VUDInvalidSSLMode,
                                                std::vector<ovrin_wstring>{value->GetWStringValue()}, -1, -1));
        io_settings.m_sslMode = mode.GetAsUTF8();
        return;
    }
    ovrin_wstring productMode = DriverSupport::DSProductHelper::GetDriverIDValue(ovrin_wstring(L"default-ssl"));
    if (!productMode.IsNull() && !productMode.IsEmpty())
    {
        productMode.ToLower();
        if (IsValidSSLMode(productMode))
        {
            io_settings.m_sslMode = productMode.GetAsUTF8();
            OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION,
                           "No SSL mode given, using the product's default: %s", io_settings.m_sslMode.c_str());
            return;
        }
        OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION,
                       "Invalid default SSL mode, using verify-full (verify-ca for an IP address).");
    }
    m_tlsModeFallback = true;
}

void VUDConnectKeyReader::ReadCredentials(VUDSettings& io_settings) const
{
    const wchar_t* passwordKey = FirstPresent(PASSWORD_KEYS, std::size(PASSWORD_KEYS));
    const ovrin_wstring key(passwordKey ? passwordKey : VUD_KEY_PWD);
    const Variant& password = GetRequiredSetting(key);
    if (key.IsEqual(ovrin_wstring(VUD_KEY_EPWD), false))
    {
        try
        {
            io_settings.m_password = VUDPropertyUtils::DecryptProperty(Narrow(password), m_encryptionMethod);
        }
        catch (const Support::ErrorException& e)
        {
            if (m_log)
                m_log->LogError(VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION, e);
            io_settings.m_password.clear();
        }
    }
    else
    {
        io_settings.m_password = Narrow(password);
    }
    if (io_settings.m_secretAccessKey.empty())
        io_settings.m_secretAccessKey = io_settings.m_password;

    const wchar_t* serverKey = FirstPresent(SERVER_KEYS, std::size(SERVER_KEYS));
    io_settings.m_server = Narrow(GetRequiredSetting(ovrin_wstring(serverKey ? serverKey : VUD_KEY_SERVERNAME)));

    // Without a mode from the key or the product, the server's name is checked against its certificate; an IP
    // address cannot be (the protocol library does not read address entries of certificates), so only its chain is.
    if (m_tlsModeFallback)
    {
        if (VUDUtils::IsIpAddress(io_settings.m_server))
        {
            io_settings.m_sslMode = "verify-ca";
            OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION,
                           "Server %s is an IP address: verify-ca checks its certificate chain, not its host name.",
                           io_settings.m_server.c_str());
        }
        else
        {
            io_settings.m_sslMode = VUD_DEFAULT_SSLMODE;
        }
    }

    io_settings.m_database = Narrow(GetRequiredSetting(ovrin_wstring(VUD_KEY_DATABASE)));
    const Variant* value = nullptr;
    io_settings.m_port =
        GetOptionalSetting(ovrin_wstring(VUD_KEY_PORT), value) ? value->GetInt32Value() : VUD_DEFAULT_PORT;
}

void VUDConnectKeyReader::CheckStartupValues(const VUDSettings& in_settings, const wchar_t* in_userKey)
{
    const std::size_t user = in_settings.m_user.size();
    const std::size_t database = in_settings.m_database.size();
    if (user + database <= MAX_STARTUP_MESSAGE - STARTUP_RESERVE)
        return;
    const bool userLonger = user >= database;
    OVRIN_THROW(Support::ErrorException(
        Support::DIAG_CLIENT_CANT_CONNECT, VUD_ERROR, Msg::PostgreSQLODBC::VUDStartupMessageTooLong,
        std::vector<ovrin_wstring>{ovrin_wstring(userLonger ? in_userKey : VUD_KEY_DATABASE),
                                   ovrin_wstring(std::to_wstring(userLonger ? user : database).c_str()),
                                   ovrin_wstring(std::to_wstring(MAX_STARTUP_MESSAGE).c_str())},
        -1, -1));
}

void VUDConnectKeyReader::ReadProxy(VUDSettings& io_settings) const
{
    const Variant* value = nullptr;
    if (!GetOptionalSetting(ovrin_wstring(VUD_KEY_PROXY_HOST), value))
        return;
    io_settings.m_proxyHost = Narrow(*value);
    io_settings.m_proxyPort = GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_PROXY_PORT), VUD_DEFAULT_PROXY_PORT);
    if (!GetOptionalSetting(ovrin_wstring(VUD_KEY_PROXY_UID), value))
        return;
    std::string credentials = Narrow(*value) + ":";
    if (GetOptionalSetting(ovrin_wstring(VUD_KEY_PROXY_PWD), value))
    {
        credentials += Narrow(*value);
    }
    else if (GetOptionalSetting(ovrin_wstring(VUD_KEY_EPROXYPWD), value))
    {
        try
        {
            credentials += VUDPropertyUtils::DecryptProperty(Narrow(*value), m_encryptionMethod);
        }
        catch (const Support::ErrorException& e)
        {
            if (m_log)
                m_log->LogError(VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION, e);
        }
    }
    io_settings.m_proxyCredentials = DriverSupport::DSEncryptionUtils::BinaryToBase64String(credentials);
}

void VUDConnectKeyReader::ReadLimits(VUDSettings& io_settings, const ConnectionFacts& in_facts) const
{
    ReadFlags(*this, FETCH_AND_CERTIFICATE_FLAGS, io_settings);
    if (!io_settings.m_useDeclareFetch)
        io_settings.m_useDeclareFetch =
            GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_DECLARE_FETCH_MODE), VUD_DEFAULT_USE_DECLARE_FETCH);

    const Variant* value = nullptr;
    const ovrin_wstring fetch(VUD_KEY_FETCH);
    io_settings.m_fetchSize = GetOptionalSetting(fetch, value)
                                  ? GetOptionalSettingDefault(fetch, VUD_DEFAULT_FETCH)
                                  : GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_CACHE_SIZE), VUD_DEFAULT_FETCH);
    if (io_settings.m_fetchSize < 1)
        io_settings.m_fetchSize = VUD_DEFAULT_FETCH;
    io_settings.m_maxLongVarchar =
        GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_MAX_LONG_VARCHAR), VUD_DEFAULT_MAX_LONG_VARCHAR);
    io_settings.m_maxVarchar = GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_MAX_VARCHAR), VUD_DEFAULT_MAX_VARCHAR);
    io_settings.m_maxBytea = GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_MAX_BYTEA), VUD_DEFAULT_MAX_BYTEA);

    if (GetOptionalSetting(ovrin_wstring(VUD_KEY_CONNECTION_TIMEOUT), value))
        io_settings.m_connectionTimeout = value->GetUInt32Value();
    else
        io_settings.m_connectionTimeout = in_facts.loginTimeout.value_or(VUD_DEFAULT_CONNECTION_TIMEOUT);

    if (GetOptionalSetting(ovrin_wstring(VUD_KEY_VREL_CONNECTION_TIMEOUT), value))
    {
        io_settings.m_vrelConnectionTimeout = value->GetInt64Value();
        const std::int64_t seconds = io_settings.m_vrelConnectionTimeout;
        io_settings.m_duration = seconds <= MIN_DURATION  ? MIN_DURATION
                                 : seconds > MAX_DURATION ? MAX_DURATION
                                                          : static_cast<std::uint32_t>(seconds);
    }
    else
    {
        io_settings.m_vrelConnectionTimeout = 0;
        io_settings.m_duration = MIN_DURATION;
    }
}

void VUDConnectKeyReader::SettleFetchModes(VUDSettings& io_settings) const
{
    if (io_settings.m_useDeclareFetch && io_settings.m_singleRowMode)
    {
        WarnFetchModeConflict(VUD_KEY_SINGLE_ROW_MODE, VUD_KEY_USE_DECLARE_FETCH);
        io_settings.m_singleRowMode = false;
    }
    if (io_settings.m_useMultipleStatements && io_settings.m_singleRowMode)
    {
        WarnFetchModeConflict(VUD_KEY_USE_MULTIPLE_STATEMENTS, VUD_KEY_SINGLE_ROW_MODE);
        io_settings.m_useMultipleStatements = false;
    }
    if (io_settings.m_useDeclareFetch && io_settings.m_useMultipleStatements)
    {
        WarnFetchModeConflict(VUD_KEY_USE_MULTIPLE_STATEMENTS, VUD_KEY_USE_DECLARE_FETCH);
        io_settings.m_useMultipleStatements = false;
    }
}

void VUDConnectKeyReader::WarnFetchModeConflict(const wchar_t* in_loser, const wchar_t* in_winner) const
{
    const std::string loser = ovrin_wstring(in_loser).GetAsUTF8();
    const std::string winner = ovrin_wstring(in_winner).GetAsUTF8();
    if (!m_warnings)
    {
        OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION,
                       "%s is switched off: it cannot be "
                       "combined with %s.",
                       loser.c_str(), winner.c_str());
        return;
    }
    m_warnings->PostWarning(
        Support::DIAG_OPT_VAL_CHANGED, VUD_ERROR, Msg::PostgreSQLODBC::VUDOptionsGetResultSetsWarning,
        Support::MakeMessageParams(Msg::PostgreSQLODBC::VUDOptionsGetResultSetsWarning, loser.c_str(), winner.c_str()),
        -1, -1);
}

void VUDConnectKeyReader::ReadMinTls(VUDSettings& io_settings) const
{
    io_settings.m_minTls = DriverSupport::DS_TLS_UNRESTRICTED;
    const Variant* value = nullptr;
    if (GetOptionalSetting(ovrin_wstring(VUD_KEY_MIN_TLS), value))
        io_settings.m_minTls = VUDUtils::ParseTLSVersion(value->GetWStringValue());
    if (DriverSupport::DS_TLS_UNRESTRICTED != io_settings.m_minTls)
        return;
    DriverSupport::DSMinTLSVersion version = DriverSupport::DS_TLS_UNRESTRICTED;
    DriverSupport::DSCommonSSLUtils::GetDefaultMinTlsFromDID(version);
    io_settings.m_minTls = DriverSupport::DS_TLS_UNRESTRICTED == version ? DriverSupport::DS_TLS_1_2 : version;
    OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION,
                   "Invalid minimum TLS Version, using default: 1.%d", static_cast<int>(io_settings.m_minTls));
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
