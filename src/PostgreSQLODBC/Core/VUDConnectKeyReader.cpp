// VUDConnectKeyReader: the connection keys in the order they are read, their alternatives, defaults and warnings.
#include "PostgreSQLODBC/Core/VUDConnectKeyReader.h"

#include "DSI/DSIEnvironment.h"
#include "DriverKelmSupport/Core/KelmUtils.h"
#include "DriverSupport/DSCommonSSLUtils.h"
#include "DriverSupport/DSEncryptionUtils.h"
#include "DriverSupport/Product/DSProductHelper.h"
#include "PostgreSQLODBC/Core/VUDAuthProfile.h"
#include "PostgreSQLODBC/Core/VUDConnectionKeys.h"
#include "PostgreSQLODBC/Core/VUDProductUtils.h"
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
#include "Support/qel-tools/ovrin_trace.h"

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
// Turns the key map of a connection request into a filled VUDSettings, in a fixed order of steps.
// Read drives it: the identity login comes first, since it may load the stored profile that later
// lookups fall back on, then the user, TLS mode, credentials and server, proxy, limits, fetch
// modes, minimum TLS and keep-alive. Find sees only the request, while the GetOptional and
// GetRequired methods ask a loaded profile next. Between steps, m_encryptionMethod and
// m_tlsModeFallback carry decisions, and m_resolved holds the profile answers to which returned
// references point.
constexpr const char* KEYS_LOG_CLASS = "VUDConnection";
constexpr const char* KEYS_LOG_FUNCTION = "Connect";

// The order is the precedence: FirstPresent stops at the first key it finds, so a request with
// both UID and a later alternative uses UID.
constexpr const wchar_t* USER_KEYS[] = {VUD_KEY_UID, VUD_KEY_USERNAME, VUD_KEY_USER};
// The enciphered alternative stands last, so a clear password in the same request wins over it.
constexpr const wchar_t* PASSWORD_KEYS[] = {VUD_KEY_PWD, VUD_KEY_PASSWORD, VUD_KEY_EPWD};
constexpr const wchar_t* SERVER_KEYS[] = {VUD_KEY_SERVERNAME, VUD_KEY_SERVER, VUD_KEY_HOST};

constexpr const wchar_t* SSL_MODES[] = {L"disable", L"allow", L"prefer", L"require", L"verify-ca", L"verify-full"};

/// A key pair of which the first is read when present, else the second with the default.
struct KeyPair
{
    const wchar_t* first;
    const wchar_t* second;
    std::int32_t defaultValue;
    // A pointer to member lets the single loop in Read fill a different field for each row.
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
// Leaves 10000 - 1000 = 9000 bytes for the user name and the database name together, which is the
// sum CheckStartupValues tests.
constexpr std::size_t STARTUP_RESERVE = 1000;

constexpr std::uint32_t MIN_DURATION = 900;  // seconds of temporary credentials, at least
constexpr std::uint32_t MAX_DURATION = 3600; // and at most

// The result is UTF-8, so a size taken from it, as in CheckStartupValues, counts bytes and not
// characters.
std::string Narrow(const Variant& in_value)
{
    return in_value.GetWStringValue().GetAsUTF8();
}

// The bool default of each row selects the bool overload of GetOptionalSettingDefault. Every field
// named in the table is written, with the row's default when neither the request nor the profile
// has an answer.
void ReadFlags(const VUDConnectKeyReader& in_reader, std::span<const FlagKey> in_flags, VUDSettings& io_settings)
{
    for (const FlagKey& flag : in_flags)
        io_settings.*flag.field = in_reader.GetOptionalSettingDefault(ovrin_wstring(flag.key), flag.defaultValue);
}

/// The identity login's text keys in their reading order, each with its field; the runs between are read in code.
struct TextKey
{
    const wchar_t* key;
    std::string VUDSettings::*field;
};
struct WideKey
{
    const wchar_t* key;
    ovrin_wstring VUDSettings::*field;
};

/// ASCII only, whatever the process locale (a Turkish locale must not turn "I" into a dotless i).
std::string AsciiLower(std::string in_text)
{
    for (char& c : in_text)
    {
        // Bytes of multi-byte UTF-8 characters lie outside A to Z and pass unchanged, so the text
        // stays valid UTF-8.
        if ('A' <= c && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return in_text;
}

std::string TrimBlanks(const std::string& in_text)
{
    const std::size_t first = in_text.find_first_not_of(" \t\r\n");
    // A text of blanks only must leave here, because substr throws when its start lies beyond the
    // end of the text.
    if (std::string::npos == first)
        return std::string();
    // For two blanks, "eu" and one more blank, the first kept position is 2 and the last 3, so the
    // length is 3 - 2 + 1 = 2.
    return in_text.substr(first, in_text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

VUDConnectKeyReader::VUDConnectKeyReader(const DSI::DSIConnSettingRequestMap& in_settings, Support::ILogger* in_log,
                                         Support::IWarningListener* in_warnings, const VUDAuthProfile* in_profile,
                                         DSI::DSIConnSettingRequestMap* in_resolved)
    : m_settings(in_settings), m_log(in_log), m_warnings(in_warnings), m_profile(in_profile), m_resolved(in_resolved)
{
    // The index stores pointers to the values inside m_settings, so entries must not be removed
    // from that map while the reader is in use.
    for (const auto& [key, value] : m_settings)
        m_asciiKeys.emplace(AsciiLower(key.GetAsUTF8()), &value);
}

// Tries the key as the request map itself compares it, then by its ASCII lower-case form. The
// second lookup runs only when the first finds no entry, so an empty value found first is not
// replaced by a differently spelled one. A null text counts as absent in both modes, an empty text
// only when in_emptyIsAbsent is set; ReadTlsMode clears that flag to be able to refuse an empty
// mode.
const Variant* VUDConnectKeyReader::Find(const ovrin_wstring& in_key, bool in_emptyIsAbsent) const
{
    const Variant* value = nullptr;
    if (const auto it = m_settings.find(in_key); m_settings.end() != it)
        value = &it->second;
    else if (const auto ascii = m_asciiKeys.find(AsciiLower(in_key.GetAsUTF8())); m_asciiKeys.end() != ascii)
        value = ascii->second;
    if (!value || value->GetWStringValue().IsNull() || (in_emptyIsAbsent && value->GetWStringValue().IsEmpty()))
        return nullptr;
    return value;
}

// Evaluated anew at each lookup, so a profile loaded in the middle of SetKelmSettings answers from
// the next key on. The resolved map is required too, because profile answers are handed out as
// references into it.
bool VUDConnectKeyReader::UsesProfile() const
{
    return m_profile && m_resolved && m_profile->IsLoaded();
}

// Callers must have checked UsesProfile, since both the profile and the resolved map are
// dereferenced here without a test. A member the profile lacks throws when it is required and
// otherwise becomes an empty text, which the callers treat as absent.
const Variant& VUDConnectKeyReader::GetSettingFromAuthProfile(const ovrin_wstring& in_key, bool in_required) const
{
    std::optional<Variant> member = m_profile->Get(in_key.GetAsUTF8());
    if (!member)
    {
        if (in_required)
            DSI::DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(in_key);
        member = Variant(std::string());
    }
    // The answer needs a home that outlives this call, because callers keep a pointer to it.
    // Asking for the same key again assigns to the same entry, and an optional key that the
    // profile lacks leaves an empty entry.
    Variant& stored = (*m_resolved)[in_key];
    stored = std::move(*member);
    return stored;
}

// Both calls in ReadTlsMode pass a text already in ASCII lower case, the form in which SSL_MODES
// is written.
bool VUDConnectKeyReader::IsValidSSLMode(const ovrin_wstring& in_mode)
{
    for (const wchar_t* mode : SSL_MODES)
    {
        if (in_mode == ovrin_wstring(mode))
            return true;
    }
    return false;
}

// The request wins over the profile. out_value is written only when the result is true; on false
// it still holds whatever the caller put there, so a caller that reuses one pointer for several
// keys, as Read does, must go by the result.
bool VUDConnectKeyReader::GetOptionalSetting(const ovrin_wstring& in_key, const Variant*& out_value) const
{
    const Variant* value = Find(in_key);
    // A profile that lacks the key answers an empty text, which counts as absent like an empty value of the map.
    if (!value && UsesProfile())
    {
        const Variant& answer = GetSettingFromAuthProfile(in_key, false);
        if (!answer.GetWStringValue().IsNull() && !answer.GetWStringValue().IsEmpty())
            value = &answer;
    }
    if (!value)
        return false;
    out_value = value;
    return true;
}

// Takes the same path as GetOptionalSetting but ends in an exception instead of false. A member
// missing from the profile throws inside GetSettingFromAuthProfile; one that is present but empty,
// or a key missing when no profile is in use, throws at the end here.
const Variant& VUDConnectKeyReader::GetRequiredSetting(const ovrin_wstring& in_key) const
{
    const Variant* value = Find(in_key);
    if (!value && UsesProfile())
    {
        const Variant& answer = GetSettingFromAuthProfile(in_key, true);
        if (!answer.GetWStringValue().IsNull() && !answer.GetWStringValue().IsEmpty())
            value = &answer;
    }
    if (!value)
        DSI::DSIExceptionUtilities::DSIThrowRequiredSettingNotFoundException(in_key);
    return *value;
}

// An empty value in the request counts as absent and lets the profile or the default answer. The
// profile is asked only for a JSON boolean, so a member holding the text "true" leaves the default
// in place.
bool VUDConnectKeyReader::GetOptionalSettingDefault(const ovrin_wstring& in_key, bool in_default) const
{
    if (const Variant* value = Find(in_key))
        return value->GetBoolValue();
    if (UsesProfile())
    {
        if (const std::optional<bool> member = m_profile->GetBool(AsciiLower(in_key.GetAsUTF8())))
            return *member;
    }
    return in_default;
}

// Tolerates bad numbers: a request value that cannot be converted, or one below 1 for a key in
// POSITIVE_KEYS, is logged and replaced by the default. That check covers the request's values; an
// integer from the profile is returned as it stands. Callers that want a bad number to fail the
// connect call the Variant's own conversion instead.
std::int32_t VUDConnectKeyReader::GetOptionalSettingDefault(const ovrin_wstring& in_key, std::int32_t in_default) const
{
    const Variant* value = Find(in_key);
    if (!value)
    {
        if (UsesProfile())
        {
            if (const std::optional<std::int32_t> member = m_profile->GetInteger(AsciiLower(in_key.GetAsUTF8())))
                return *member;
        }
        return in_default;
    }
    bool inRange = true;
    std::int32_t number = in_default;
    try
    {
        // Only the number conversion's failure turns into the default; an exception of another
        // type passes on to the caller.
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
            // A cache size of 0 therefore gives the default with the warning, while 0 for a
            // keep-alive key, which is not in the list, is returned as 0.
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

// Answers with the key's name instead of its value, because callers also use the name for errors
// and to tell an enciphered password from a clear one. With the profile included, each key is
// tried in both sources before the next key: UID in the profile wins over USER in the request.
// Null means that none of the keys has a value.
const wchar_t* VUDConnectKeyReader::FirstPresent(const wchar_t* const* in_keys, std::size_t in_count,
                                                 bool in_withProfile) const
{
    for (std::size_t i = 0; i < in_count; ++i)
    {
        const Variant* value = nullptr;
        if (in_withProfile ? GetOptionalSetting(ovrin_wstring(in_keys[i]), value)
                           : nullptr != Find(ovrin_wstring(in_keys[i])))
            return in_keys[i];
    }
    return nullptr;
}

void VUDConnectKeyReader::Read(VUDSettings& io_settings, const ConnectionFacts& in_facts,
                               const AuthProfileLoader& in_loadProfile)
{
    // Settled before all other keys, because ReadSecret, ReadCredentials and ReadProxy hand it to
    // DecryptProperty.
    m_encryptionMethod =
        GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_SYSTEM_WIDE_ENCRYPTION), VUD_DEFAULT_SYSTEM_WIDE_ENCRYPTION)
            ? ENCRYPTION_SYSTEM
            : ENCRYPTION_USER;
    // Starting from a fresh object drops what an earlier read left, so a field that no later step
    // writes has its initial value. It has to precede SetKelmSettings, the first step to fill
    // fields.
    io_settings = VUDSettings();
    // Runs before the user is read, because it sets m_kelmAuthentication, on which ReadUser and
    // ReadCredentials branch, and may load the profile they consult.
    SetKelmSettings(io_settings, in_loadProfile);

    // Remembers which alternative gave the user name, so that CheckStartupValues can name that key
    // in its error.
    const wchar_t* userKey = nullptr;
    ReadUser(io_settings, userKey);

    io_settings.m_applicationName = in_facts.applicationName;
    io_settings.m_isODBC3 = in_facts.isODBC3;

    ReadFlags(*this, TYPE_FLAGS, io_settings);
    GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_USE_KERBEROS), VUD_DEFAULT_USE_KERBEROS); // read, without effect
    io_settings.m_useKerberos = false;
    const Variant* value = nullptr;
    if (GetOptionalSetting(ovrin_wstring(VUD_KEY_APPLICATION_NAME), value))
        io_settings.m_sessionApplicationName = Narrow(*value);

    // May leave the mode open; ReadCredentials then settles it once the server is known, so these
    // two steps cannot change places.
    ReadTlsMode(io_settings);
    if (GetOptionalSetting(ovrin_wstring(VUD_KEY_SSL_CERT_PATH), value))
        io_settings.m_sslCertPath = value->GetWStringValue();

    ReadCredentials(io_settings);
    // Compares the user with the database, so it has to follow ReadCredentials, which reads the
    // database.
    CheckStartupValues(io_settings, userKey);
    ReadProxy(io_settings);
    ReadLimits(io_settings, in_facts);
    // Needs all three fetch modes, which ReadLimits has just filled.
    SettleFetchModes(io_settings);

    ReadFlags(*this, SESSION_FLAGS, io_settings);
    io_settings.m_datashareEnabled = false;
    ReadMinTls(io_settings);

    for (const KeyPair& pair : KEEP_ALIVE_KEYS)
    {
        const ovrin_wstring first = ovrin_wstring(pair.first);
        // Presence is tested separately, because a returned default would not tell a missing first
        // key from one that holds the default. A first key with an unreadable number gives the
        // default, and the second key is not consulted.
        io_settings.*pair.field = GetOptionalSetting(first, value)
                                      ? GetOptionalSettingDefault(first, pair.defaultValue)
                                      : GetOptionalSettingDefault(ovrin_wstring(pair.second), pair.defaultValue);
    }
    // Converted directly and not through GetOptionalSettingDefault, so a text that is no number
    // raises its conversion error here instead of turning into the default.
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
        // Without a warning listener the log entry above is the only notice.
        if (m_warnings)
            m_warnings->PostWarning(Support::DIAG_GENERAL_WARNING, VUD_ERROR,
                                    Msg::PostgreSQLODBC::VUDCertRevocationListsOnly, -1, -1);
    }
}

// Fills the user and reports the key it came from. out_userKey is never null on return: with no
// alternative present it becomes UID, so the error for a missing user, or for a start-up message
// that is too long, has a key to name.
void VUDConnectKeyReader::ReadUser(VUDSettings& io_settings, const wchar_t*& out_userKey) const
{
    // The identity login brings its own user (or none): every alternative is optional then, a profile's included.
    if (io_settings.m_kelmAuthentication)
    {
        out_userKey = FirstPresent(USER_KEYS, std::size(USER_KEYS), true);
        const Variant* value = nullptr;
        // FirstPresent gave only the name, so the value takes a second lookup, through the same
        // request-then-profile path.
        if (out_userKey && GetOptionalSetting(ovrin_wstring(out_userKey), value))
            io_settings.m_user = Narrow(*value);
        out_userKey = out_userKey ? out_userKey : VUD_KEY_UID;
        return;
    }
    out_userKey = FirstPresent(USER_KEYS, std::size(USER_KEYS), false);
    out_userKey = out_userKey ? out_userKey : VUD_KEY_UID;
    // With no alternative in the request this asks for UID, which a loaded profile may still
    // answer; otherwise it throws and names UID.
    io_settings.m_user = Narrow(GetRequiredSetting(ovrin_wstring(out_userKey)));
}

// On false the field is untouched and keeps its earlier value, a rule that ReadWide and ReadUInt16
// share. An empty text counts as not given, so a key cannot be used to blank a field.
bool VUDConnectKeyReader::ReadText(const wchar_t* in_key, std::string& out_field) const
{
    const Variant* value = nullptr;
    if (!GetOptionalSetting(ovrin_wstring(in_key), value))
        return false;
    out_field = Narrow(*value);
    return true;
}

bool VUDConnectKeyReader::ReadWide(const wchar_t* in_key, ovrin_wstring& out_field) const
{
    const Variant* value = nullptr;
    if (!GetOptionalSetting(ovrin_wstring(in_key), value))
        return false;
    out_field = value->GetWStringValue();
    return true;
}

bool VUDConnectKeyReader::ReadUInt16(const wchar_t* in_key, std::uint16_t& out_field) const
{
    const Variant* value = nullptr;
    if (!GetOptionalSetting(ovrin_wstring(in_key), value))
        return false;
    // A value that is no number of 16 bits names the key and the value, rather than only the conversion's failure.
    try
    {
        out_field = value->GetUInt16Value();
    }
    catch (const Support::ErrorException&)
    {
        // The message receives the key, the value as given and 65535, the largest number 16 bits
        // can hold (2^16 - 1).
        VUDUtils::ThrowConnectionError(Msg::PostgreSQLODBC::VUDInvalidNumberKey, ovrin_wstring(in_key),
                                       value->GetWStringValue(), ovrin_wstring(L"65535"));
    }
    return true;
}

// The clear key wins, and the enciphered one is not looked up once the clear one has given a
// value. The caller gets no result to test: an empty field can mean that neither key was given or
// that deciphering failed, and only the log tells these apart.
void VUDConnectKeyReader::ReadSecret(const wchar_t* in_clearKey, const wchar_t* in_encipheredKey,
                                     std::string& out_field) const
{
    if (ReadText(in_clearKey, out_field))
        return;
    const Variant* value = nullptr;
    if (!GetOptionalSetting(ovrin_wstring(in_encipheredKey), value))
        return;
    // This platform has no key store: the failure goes to the log, the field stays empty and the connect goes on.
    try
    {
        out_field = VUDPropertyUtils::DecryptProperty(Narrow(*value), m_encryptionMethod);
    }
    catch (...)
    {
        // An assignment that never completes would leave the field's earlier content; clearing it
        // makes the result empty in every failing case.
        out_field.clear();
        try
        {
            // Logging may throw as well, and inside this handler that would end the connect; the
            // inner catch reduces it to a trace line.
            Support::ErrorException::LogCurrentException(m_log, __FILE__, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS,
                                                         "SetKelmSettings", __LINE__);
        }
        catch (...)
        {
            OVRIN_TRACE(1, "Exception thrown during %s", "EXCEPTION_LOG_SWALLOW_EXCEPTIONS.");
        }
    }
}

// Reads the identity login's group of keys, in an order that matters around the profile: what the
// loader may need is read before it runs, and what the profile may answer is read after it. With
// the login switched off the function returns early and the whole group keeps its initial values.
void VUDConnectKeyReader::SetKelmSettings(VUDSettings& io_settings, const AuthProfileLoader& in_loadProfile) const
{
    DS_LOG_FUNCTION_ENTRANCE(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, "SetKelmSettings");
    io_settings.m_kelmAuthentication = GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_KELM), VUD_DEFAULT_KELM);
    if (!io_settings.m_kelmAuthentication)
        return;
    ReadText(VUD_KEY_ACCESS_KEY_ID, io_settings.m_accessKeyId);
    ReadSecret(VUD_KEY_SECRET_ACCESS_KEY, VUD_KEY_SECRET_ACCESS_KEY_ENCRYPTED, io_settings.m_secretAccessKey);
    // The product's default path fills in only when the key gives nothing; it is settled before
    // the profile is loaded.
    if (!ReadText(VUD_KEY_CA_FILE, io_settings.m_caFile))
        io_settings.m_caFile =
            DriverKelmSupport::KelmUtils::GetDefaultCaFile(VUDProductUtils::GetDefaultCaFile()).GetAsUTF8();

    // From here on a stored profile, once loaded, answers every key the request lacks.
    ReadText(VUD_KEY_AUTH_PROFILE, io_settings.m_authProfile);
    // The loader receives the settings as filled so far, so the access keys and the CA file above
    // have to be read before this call for it to see them. An empty profile name or an empty
    // loader skips the step, and the keys below are then answered as before.
    if (!io_settings.m_authProfile.empty() && in_loadProfile)
        in_loadProfile(io_settings);

    constexpr FlagKey earlyFlags[] = {
        {VUD_KEY_DISABLE_CACHE, VUD_DEFAULT_DISABLE_CACHE, &VUDSettings::m_disableCache},
        {VUD_KEY_ENABLE_KIV_SDK_LOGS, VUD_DEFAULT_ENABLE_KIV_SDK_LOGS, &VUDSettings::m_enableKivSdkLogs},
        {VUD_KEY_GROUP_FEDERATION, VUD_DEFAULT_GROUP_FEDERATION, &VUDSettings::m_groupFederation},
    };
    // Read after the profile is loaded, so its JSON booleans count for these keys too.
    ReadFlags(*this, earlyFlags, io_settings);

    ReadText(VUD_KEY_SESSION_TOKEN, io_settings.m_sessionToken);
    std::string region;
    // Trimmed, then lower-cased: " EU-West-1 " becomes "eu-west-1". A value of blanks only counts
    // as given and ends as an empty region.
    if (ReadText(VUD_KEY_REGION, region))
        io_settings.m_region = AsciiLower(TrimBlanks(region));
    ReadText(VUD_KEY_CLUSTER_ID, io_settings.m_clusterId);
    ReadText(VUD_KEY_DB_USER, io_settings.m_dbUser);
    ReadWide(VUD_KEY_DB_GROUPS, io_settings.m_dbGroups);
    io_settings.m_forceLowercase =
        GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_FORCE_LOWERCASE), VUD_DEFAULT_FORCE_LOWERCASE);
    ReadText(VUD_KEY_PROFILE, io_settings.m_profile);
    constexpr WideKey endpoints[] = {{VUD_KEY_ENDPOINT_URL, &VUDSettings::m_endpointUrl},
                                     {VUD_KEY_VREL_ENDPOINT_URL, &VUDSettings::m_vrelEndpointUrl},
                                     {VUD_KEY_VPC_ENDPOINT_URL, &VUDSettings::m_vpcEndpointUrl}};
    // ReadWide leaves a field alone when its key is absent, so an endpoint that is not given keeps
    // its initial value.
    for (const WideKey& key : endpoints)
        ReadWide(key.key, io_settings.*key.field);
    ReadText(VUD_KEY_AUTH_TYPE, io_settings.m_authType);
    io_settings.m_autoCreate = GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_AUTO_CREATE), VUD_DEFAULT_AUTO_CREATE);
    constexpr TextKey plugin[] = {{VUD_KEY_CA_PATH, &VUDSettings::m_caPath},
                                  {VUD_KEY_APP_NAME, &VUDSettings::m_appName},
                                  {VUD_KEY_PARTNER_SPID, &VUDSettings::m_partnerSpId},
                                  {VUD_KEY_LOGIN_TO_RP, &VUDSettings::m_loginToRp},
                                  {VUD_KEY_PLUGIN_NAME, &VUDSettings::m_pluginName}};
    for (const TextKey& key : plugin)
        ReadText(key.key, io_settings.*key.field);
    ReadWide(VUD_KEY_IDP_HOST, io_settings.m_idpHost);
    ReadUInt16(VUD_KEY_IDP_PORT, io_settings.m_idpPort);
    ReadText(VUD_KEY_IDP_TENANT, io_settings.m_idpTenant);
    ReadText(VUD_KEY_SCOPE, io_settings.m_scope);

    ReadSecret(VUD_KEY_CLIENT_SECRET, VUD_KEY_CLIENT_SECRET_ENCRYPTED, io_settings.m_clientSecret);

    ReadText(VUD_KEY_CLIENT_ID, io_settings.m_clientId);
    ReadUInt16(VUD_KEY_IDP_RESPONSE_TIMEOUT, io_settings.m_idpResponseTimeout);
    constexpr TextKey provider[] = {{VUD_KEY_LOGIN_URL, &VUDSettings::m_loginUrl},
                                    {VUD_KEY_WEB_IDENTITY_TOKEN, &VUDSettings::m_webIdentityToken},
                                    {VUD_KEY_PROVIDER_NAME, &VUDSettings::m_providerName},
                                    {VUD_KEY_ROLE_QOX, &VUDSettings::m_roleQox}};
    for (const TextKey& key : provider)
        ReadText(key.key, io_settings.*key.field);
    // The credentials' lifetime comes from VrelConnectionTimeout alone; the key is read (a bad number still fails)
    // and dropped.
    std::uint16_t duration = 0;
    ReadUInt16(VUD_KEY_DURATION, duration);
    ReadText(VUD_KEY_ROLE_SESSION_NAME, io_settings.m_roleSessionName);
    ReadText(VUD_KEY_DB_GROUPS_FILTER, io_settings.m_dbGroupsFilter);
    ReadUInt16(VUD_KEY_LISTEN_PORT, io_settings.m_listenPort);
    ReadWide(VUD_KEY_APP_ID, io_settings.m_appId);
    ReadWide(VUD_KEY_PREFERRED_ROLE, io_settings.m_preferredRole);
    io_settings.m_sslInsecure =
        GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_SSL_INSECURE), VUD_DEFAULT_SSL_INSECURE);
    io_settings.m_instanceProfile =
        GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_INSTANCE_PROFILE), VUD_DEFAULT_INSTANCE_PROFILE);

    ReadHttpsProxy(io_settings);
    // Read even without a proxy host, because ReadHttpsProxy returns early in that case without
    // touching this flag.
    io_settings.m_idpUseHttpsProxy =
        GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_IDP_USE_HTTPS_PROXY), VUD_DEFAULT_IDP_USE_HTTPS_PROXY);
}

// Each part depends on the one before it: without a host the port, user and password are not read,
// and without a user the password is not read. A password given alone therefore has no effect and
// is not deciphered.
void VUDConnectKeyReader::ReadHttpsProxy(VUDSettings& io_settings) const
{
    if (!ReadText(VUD_KEY_HTTPS_PROXY_HOST, io_settings.m_httpsProxyHost))
        return;
    io_settings.m_httpsProxyPort =
        GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_HTTPS_PROXY_PORT), VUD_DEFAULT_HTTPS_PROXY_PORT);
    if (!ReadText(VUD_KEY_HTTPS_PROXY_USERNAME, io_settings.m_httpsProxyUser))
        return;
    ReadSecret(VUD_KEY_HTTPS_PROXY_PASSWORD, VUD_KEY_HTTPS_PROXY_ENCRYPTED_PASSWORD, io_settings.m_httpsProxyPassword);
}

// Takes the mode from the first source that has one: the key, in the request or the profile, then
// the product's default-ssl value. An unknown mode from the key throws, while an unknown product
// value is logged and passed over. With neither source, the mode is left for ReadCredentials to
// choose.
void VUDConnectKeyReader::ReadTlsMode(VUDSettings& io_settings)
{
    // A mode the key names is taken; a value that names none (a typo, an empty value) refuses the connect rather
    // than quietly taking another mode.
    const Variant* value = Find(ovrin_wstring(VUD_KEY_SSLMODE), false);
    // An empty value in the request gives a non-null pointer, so the profile is not asked to
    // replace it and the check below refuses it.
    if (!value && UsesProfile())
        GetOptionalSetting(ovrin_wstring(VUD_KEY_SSLMODE), value);
    if (value)
    {
        // ASCII lower case, whatever the locale: a Turkish one would make "VERIFY-FULL" no mode.
        const ovrin_wstring mode = ovrin_wstring::CreateFromUTF8(AsciiLower(value->GetWStringValue().GetAsUTF8()));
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
        productMode = ovrin_wstring::CreateFromUTF8(AsciiLower(productMode.GetAsUTF8()));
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
    // The choice depends on whether the server is an IP address, and the server has not been read
    // yet; ReadCredentials looks at this flag after reading it.
    m_tlsModeFallback = true;
}

// Settles the password, the server, the deferred TLS mode, the database and the port, in that
// order. The mode has to follow the server, and the secret access key's fallback has to follow the
// password.
void VUDConnectKeyReader::ReadCredentials(VUDSettings& io_settings) const
{
    // With the identity login the password and the server are optional (a profile may give them; the cloud may
    // give the server); without it the first alternative the map holds is required.
    const bool kelm = io_settings.m_kelmAuthentication;
    const wchar_t* passwordKey = FirstPresent(PASSWORD_KEYS, std::size(PASSWORD_KEYS), kelm);
    // When no password key is present, PWD is the name under which the required lookup asks and
    // reports the failure.
    const ovrin_wstring key(passwordKey ? passwordKey : VUD_KEY_PWD);
    const Variant* password = nullptr;
    if (!kelm)
        password = &GetRequiredSetting(key);
    else if (passwordKey)
        GetOptionalSetting(key, password);
    // The name of the key found decides the treatment: a value from the enciphered alternative
    // goes through DecryptProperty, one from the others is taken as it is.
    if (password && key.IsEqual(ovrin_wstring(VUD_KEY_EPWD), false))
    {
        try
        {
            io_settings.m_password = VUDPropertyUtils::DecryptProperty(Narrow(*password), m_encryptionMethod);
        }
        catch (const Support::ErrorException& e)
        {
            if (m_log)
                m_log->LogError(VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION, e);
            // The connect goes on with an empty password after the failure is logged; an exception
            // that is not an ErrorException still ends it.
            io_settings.m_password.clear();
        }
    }
    else if (password)
    {
        io_settings.m_password = Narrow(*password);
    }
    // Applies with and without the identity login: a secret access key that is still empty takes
    // the password, so this has to come after the password is settled.
    if (io_settings.m_secretAccessKey.empty())
        io_settings.m_secretAccessKey = io_settings.m_password;

    const wchar_t* serverKey = FirstPresent(SERVER_KEYS, std::size(SERVER_KEYS), kelm);
    const Variant* server = nullptr;
    if (!kelm)
        server = &GetRequiredSetting(ovrin_wstring(serverKey ? serverKey : VUD_KEY_SERVERNAME));
    else if (serverKey)
        GetOptionalSetting(ovrin_wstring(serverKey), server);
    // With the identity login and no server key the field stays empty, for the cloud to supply the
    // server later.
    if (server)
        io_settings.m_server = Narrow(*server);

    // Without a mode from the key or the product, the server's name is checked against its certificate; for an IP
    // address only the chain is (many certificates name no address). An explicit verify-full checks the address
    // against the certificate's IP addresses.
    if (m_tlsModeFallback)
    {
        // Reached only when ReadTlsMode found no mode; one given by the key or the product is
        // kept, whatever the form of the server's name.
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

    // Required with both kinds of login, unlike the password and the server.
    io_settings.m_database = Narrow(GetRequiredSetting(ovrin_wstring(VUD_KEY_DATABASE)));
    const Variant* value = nullptr;
    // A port that is not a number raises its conversion error; the default stands in only for a
    // missing or empty key.
    io_settings.m_port =
        GetOptionalSetting(ovrin_wstring(VUD_KEY_PORT), value) ? value->GetInt32Value() : VUD_DEFAULT_PORT;
}

// Refuses names that would not fit the start-up message before a connection is tried, with an
// error that points at the key to shorten.
void VUDConnectKeyReader::CheckStartupValues(const VUDSettings& in_settings, const wchar_t* in_userKey)
{
    const std::size_t user = in_settings.m_user.size();
    const std::size_t database = in_settings.m_database.size();
    // A user of 5000 bytes with a database of 4000 makes 9000 and passes; one byte more in either
    // is refused.
    if (user + database <= MAX_STARTUP_MESSAGE - STARTUP_RESERVE)
        return;
    // The longer of the two is reported with its own length, and equal lengths name the user's
    // key. The limit shown in the message is the full 10000, while the test above uses 9000 for
    // the two together.
    const bool userLonger = user >= database;
    OVRIN_THROW(Support::ErrorException(
        Support::DIAG_CLIENT_CANT_CONNECT, VUD_ERROR, Msg::PostgreSQLODBC::VUDStartupMessageTooLong,
        std::vector<ovrin_wstring>{ovrin_wstring(userLonger ? in_userKey : VUD_KEY_DATABASE),
                                   ovrin_wstring(std::to_wstring(userLonger ? user : database).c_str()),
                                   ovrin_wstring(std::to_wstring(MAX_STARTUP_MESSAGE).c_str())},
        -1, -1));
}

// Without a host nothing else is read, and without a proxy user the port is set but the
// credentials stay empty.
void VUDConnectKeyReader::ReadProxy(VUDSettings& io_settings) const
{
    const Variant* value = nullptr;
    if (!GetOptionalSetting(ovrin_wstring(VUD_KEY_PROXY_HOST), value))
        return;
    io_settings.m_proxyHost = Narrow(*value);
    io_settings.m_proxyPort = GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_PROXY_PORT), VUD_DEFAULT_PROXY_PORT);
    if (!GetOptionalSetting(ovrin_wstring(VUD_KEY_PROXY_UID), value))
        return;
    // The colon is added even if no password follows: user "u" with password "p" gives "u:p",
    // which is "dTpw" in Base64, while the user alone gives "u:".
    std::string credentials = Narrow(*value) + ":";
    if (GetOptionalSetting(ovrin_wstring(VUD_KEY_PROXY_PWD), value))
    {
        credentials += Narrow(*value);
    }
    else if (GetOptionalSetting(ovrin_wstring(VUD_KEY_EPROXYPWD), value))
    {
        try
        {
            // If deciphering throws, nothing has been appended yet, so the credentials are still
            // the user and the colon and are encoded that way below.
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

// Fills the fetch modes, sizes and time-outs. The modes are stored as given, conflicts included;
// SettleFetchModes resolves these afterwards.
void VUDConnectKeyReader::ReadLimits(VUDSettings& io_settings, const ConnectionFacts& in_facts) const
{
    ReadFlags(*this, FETCH_AND_CERTIFICATE_FLAGS, io_settings);
    // The second key is asked only when the first gave false, so it can switch the mode on but
    // cannot switch it off.
    if (!io_settings.m_useDeclareFetch)
        io_settings.m_useDeclareFetch =
            GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_DECLARE_FETCH_MODE), VUD_DEFAULT_USE_DECLARE_FETCH);

    const Variant* value = nullptr;
    const ovrin_wstring fetch(VUD_KEY_FETCH);
    // A Fetch value that is present but unreadable gives the default; CacheSize is consulted only
    // when Fetch is absent or empty.
    io_settings.m_fetchSize = GetOptionalSetting(fetch, value)
                                  ? GetOptionalSettingDefault(fetch, VUD_DEFAULT_FETCH)
                                  : GetOptionalSettingDefault(ovrin_wstring(VUD_KEY_CACHE_SIZE), VUD_DEFAULT_FETCH);
    // Fetch is not among the POSITIVE_KEYS, and a profile's integer skips that check, so a size of
    // 0 or less from either is replaced here, without the warning.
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
        // Clamps to the range 900 to 3600: 600 gives 900, 1800 stays 1800 and 5000 gives 3600;
        // zero and negative values give 900. The time-out field above keeps the number as it was
        // given.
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

// Leaves at most one of the three modes on. Declare/fetch wins over the other two, and single-row
// mode wins over multiple statements. With all three on, the first test switches single-row mode
// off, the second then finds no conflict, and the third switches multiple statements off, so two
// warnings are given and declare/fetch remains. Moving the second test to the front would add no
// mode but could warn about a winner that is itself switched off next.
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

// Reports the change once: to the warning listener if there is one, else to the log.
void VUDConnectKeyReader::WarnFetchModeConflict(const wchar_t* in_loser, const wchar_t* in_winner) const
{
    // Kept in local strings, because the c_str pointers passed on below must stay valid until the
    // call ends.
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

// Unrestricted serves as the mark for "no usable version yet", whether the key is missing or its
// value was not understood. Both cases go on to the product's default and, if that is unrestricted
// too, to TLS 1.2, so the field never ends as unrestricted.
void VUDConnectKeyReader::ReadMinTls(VUDSettings& io_settings) const
{
    io_settings.m_minTls = DriverSupport::DS_TLS_UNRESTRICTED;
    const Variant* value = nullptr;
    const bool given = GetOptionalSetting(ovrin_wstring(VUD_KEY_MIN_TLS), value);
    if (given)
        io_settings.m_minTls = VUDUtils::ParseTLSVersion(value->GetWStringValue());
    if (DriverSupport::DS_TLS_UNRESTRICTED != io_settings.m_minTls)
        return;
    // Starts as unrestricted, so that a product without a default leads to TLS 1.2 below.
    DriverSupport::DSMinTLSVersion version = DriverSupport::DS_TLS_UNRESTRICTED;
    DriverSupport::DSCommonSSLUtils::GetDefaultMinTlsFromDID(version);
    io_settings.m_minTls = DriverSupport::DS_TLS_UNRESTRICTED == version ? DriverSupport::DS_TLS_1_2 : version;
    // Only a value given and not understood is invalid; without the key the default is simply the default.
    if (given)
    {
        OVRIN_LOG_INFO(m_log, VUD_LOG_NAMESPACE, KEYS_LOG_CLASS, KEYS_LOG_FUNCTION,
                       "Invalid minimum TLS Version, using default: 1.%d", static_cast<int>(io_settings.m_minTls));
    }
}
} // namespace PostgreSQLODBC
} // namespace Ovrin
