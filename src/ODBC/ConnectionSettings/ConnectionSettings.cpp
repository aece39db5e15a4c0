// ConnectionSettings: loading, merging, checking browse steps, the dialog loop and the output strings.
#include "ODBC/ConnectionSettings/ConnectionSettings.h"

#include "DSI/ODBCSemantics.h"
#include "ODBC/Connection/Connection.h"
#include "ODBC/Connection/ODBCIniReader.h"
#include "ODBC/Driver/Driver.h"
#include "ODBC/Internal/ODBCLog.h"
#include "ODBC/ODBCDiagnostics/Exceptions/ODBCInternalException.h"
#include "ODBC/ODBCDiagnostics/ODBCMessageKeys.h"
#include "ODBC/ODBCDiagnostics/OvrinWStringHelper.h"
#include "Support/Assertions.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/Exceptions/InvalidArgumentException.h"
#include "Support/Exceptions/SupportError.h"
#include "Support/SensitiveSettings.h"

#include <sqlext.h>

#include <vector>

namespace Ovrin
{
namespace ODBC
{
using namespace Support;

namespace
{
constexpr const char* SETTINGS_CLASS = "ConnectionSettings";
/// A value list of this single value accepts any value.
const wchar_t* const REQ_INDICATOR = L"?";

// The key is a function-local static, built on first call, so it does not depend on the
// initialisation order of other globals, and callers may hold the reference.
const ovrin_wstring& DsnKey()
{
    static const ovrin_wstring key(L"DSN");
    return key;
}

const ovrin_wstring& DriverKey()
{
    static const ovrin_wstring key(L"DRIVER");
    return key;
}

const ovrin_wstring& OdbcSection()
{
    static const ovrin_wstring section(L"ODBC");
    return section;
}

// The size test comes first because front() on an empty vector is undefined. An empty list
// therefore gives false here, and callers test for it separately; "?" next to other values is an
// ordinary value.
bool AcceptsAnyValue(const ConnectionSetting& in_setting)
{
    const std::vector<Variant>& values = in_setting.GetValues();
    return 1 == values.size() && REQ_INDICATOR == values.front().GetWStringValue().GetAsPlatformWString();
}

/// The first allowed value equal to the text (case-sensitive).
bool MatchesAllowedValue(const ConnectionSetting& in_setting, const ovrin_wstring& in_text)
{
    for (const Variant& value : in_setting.GetValues())
    {
        if (value.GetWStringValue() == in_text)
            return true;
    }
    return false;
}

/// "{[A] [B]}" over the keys the filter admits; empty (no braces) when it admits none.
template <typename Filter> ovrin_wstring KeyList(const ConnectionSettingMap& in_settings, Filter&& in_filter)
{
    std::wstring list;
    for (const auto& entry : in_settings)
    {
        if (!in_filter(entry.first))
            continue;
        if (!list.empty())
            list += L" ";
        list += L"[" + entry.first.GetAsPlatformWString() + L"]";
    }
    return list.empty() ? ovrin_wstring(L"") : ovrin_wstring(L"{" + list + L"}");
}
} // namespace

// Settings from a connection string. Each map gets a comparator built from the driver's case rule
// before anything is loaded, because a std::map orders its keys by the comparator it holds and
// must not change it while filled. ClearMaps inside LoadSettings empties the maps but keeps these
// comparators.
ConnectionSettings::ConnectionSettings(const ovrin_wstring& in_connStr, Connection& in_connection)
    : m_connection(in_connection), m_isSettingClear(true), m_isDriverConnect(true)
{
    const ovrin_wstring::CaseInsensitiveComparator compare(Behaviour());
    m_masterSettings = VariantMap(compare);
    m_requiredUnknownSettings = ConnectionSettingMap(compare);
    m_optionalUnknownSettings = ConnectionSettingMap(compare);
    m_userInputSettings = VariantMap(compare);
    m_odbcSectionSettings = VariantMap(compare);
    LoadSettings(in_connStr);
    m_isSettingClear = false;
}

// Settings from separate DSN, user and password arguments. They go into m_masterSettings before
// the data source's section is read; LoadDSNSettings inserts without replacing, so an argument
// wins over an entry of the same key in the section. Reversing that order would let the stored
// entry win.
ConnectionSettings::ConnectionSettings(const ovrin_wstring& in_dsn, const ovrin_wstring& in_uid,
                                       const ovrin_wstring& in_pwd, Connection& in_connection)
    : m_connection(in_connection), m_isSettingClear(true), m_isDriverConnect(false)
{
    m_masterSettings[DsnKey()] = Variant(in_dsn);
    m_userInputSettings[DsnKey()] = Variant(in_dsn);
    ILogger* log = m_connection.GetLog();
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "ConnectionSettings",
                                                   "DSN = \"%s\"", in_dsn.GetAsUTF8().c_str()));
    // These flags say whether an empty argument counts as not given. With pwdEmptyIsNull true, an
    // empty in_pwd is skipped and a PWD entry of the data source is used; with false, the empty
    // text is stored and blocks that entry. A null argument is skipped either way.
    bool uidEmptyIsNull = false;
    bool pwdEmptyIsNull = false;
    Driver::GetDriverUnchecked()->GetSemantics()->SQLConnectEmptyStringAsNull(uidEmptyIsNull, pwdEmptyIsNull);
    const ovrin_wstring uidKey(L"UID");
    if (!in_uid.IsNull() && !(uidEmptyIsNull && 0 == in_uid.GetLength()))
    {
        m_masterSettings[uidKey] = Variant(in_uid);
        m_userInputSettings[uidKey] = Variant(in_uid);
        // The user name is logged in the clear unless IsSensitive covers the key, whereas for the
        // password below just the fact that it was given is logged.
        const bool sensitive = IsSensitive(uidKey);
        OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                            OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "ConnectionSettings",
                                           "UID = \"%s\"", sensitive ? "*****" : in_uid.GetAsUTF8().c_str()));
    }
    const ovrin_wstring pwdKey(L"PWD");
    if (!in_pwd.IsNull() && !(pwdEmptyIsNull && 0 == in_pwd.GetLength()))
    {
        m_masterSettings[pwdKey] = Variant(in_pwd);
        m_userInputSettings[pwdKey] = Variant(in_pwd);
        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS,
                                                       "ConnectionSettings", "%s", "PWD specified."));
    }
    InitializeFromDSN(in_dsn);
    LoadFromOdbcIni(OdbcSection(), m_odbcSectionSettings);
    m_isSettingClear = false;
}

// Copies the comparators and flags but no entries; Clone fills the maps through CopyFrom
// afterwards. Used alone, it gives an object whose maps are empty although m_isSettingClear may be
// false.
ConnectionSettings::ConnectionSettings(const ConnectionSettings& in_other, Connection& in_connection)
    : m_connection(in_connection), m_masterSettings(in_other.m_masterSettings.key_comp()),
      m_requiredUnknownSettings(in_other.m_requiredUnknownSettings.key_comp()),
      m_optionalUnknownSettings(in_other.m_optionalUnknownSettings.key_comp()),
      m_userInputSettings(in_other.m_userInputSettings.key_comp()),
      m_odbcSectionSettings(in_other.m_odbcSectionSettings.key_comp()), m_isSettingClear(in_other.m_isSettingClear),
      m_isDriverConnect(in_other.m_isDriverConnect)
{
}

ConnectionSettings::~ConnectionSettings()
{
    ClearMaps();
}

// Leaves the maps' comparators in place, so a reload compares keys as before. The flag set here
// makes RemoveExceptDSNOrDriver return early until settings are loaded again.
void ConnectionSettings::ClearMaps()
{
    m_masterSettings.clear();
    m_requiredUnknownSettings.clear();
    m_optionalUnknownSettings.clear();
    m_userInputSettings.clear();
    m_odbcSectionSettings.clear();
    m_isSettingClear = true;
}

// The copy refers to the same Connection as this object, so that connection must outlive both.
AutoPtr<ConnectionSettings> ConnectionSettings::Clone() const
{
    AutoPtr<ConnectionSettings> copy(new ConnectionSettings(*this, m_connection));
    copy->CopyFrom(*this);
    return copy;
}

// m_connection is a reference and stays bound to this object's own connection; just the maps and
// flags are taken over. The self-assignment test is needed because ClearMaps would otherwise empty
// the source before it is copied.
ConnectionSettings& ConnectionSettings::operator=(const ConnectionSettings& in_other)
{
    if (this != &in_other)
    {
        ClearMaps();
        CopyFrom(in_other);
    }
    return *this;
}

void ConnectionSettings::CopyFrom(const ConnectionSettings& in_other)
{
    // Assigning a std::map copies its comparison object too.
    m_masterSettings = in_other.m_masterSettings;
    m_requiredUnknownSettings = in_other.m_requiredUnknownSettings;
    m_optionalUnknownSettings = in_other.m_optionalUnknownSettings;
    m_userInputSettings = in_other.m_userInputSettings;
    m_odbcSectionSettings = in_other.m_odbcSectionSettings;
    m_isSettingClear = in_other.m_isSettingClear;
    m_isDriverConnect = in_other.m_isDriverConnect;
}

// Asks the driver for its case rule with the DSI connection as context, so m_connection must
// already have its DSI connection when a constructor or method calls this.
ovrin_wstring::CaseInsensitiveBehaviour ConnectionSettings::Behaviour()
{
    return static_cast<ovrin_wstring::CaseInsensitiveBehaviour>(
        Driver::GetDriverUnchecked()->GetSemantics()->GetCaseInsensitiveBehaviourForConnSettings(
            *m_connection.GetDSIConnection()));
}

bool ConnectionSettings::IsSensitive(const ovrin_wstring& in_key)
{
    // Besides what the DSI connection calls sensitive, every name the support runtime treats as secret is masked:
    // a password or token under another key must not reach the log in the clear.
    return m_connection.GetDSIConnection()->IsSensitiveAttribute(in_key) || IsSensitiveSettingName(in_key.GetAsUTF8());
}

// The key decides on the masking, not the value. A sensitive PWD gives "***" whatever its length,
// so the log does not reveal the length either. Log new setting values through here.
std::string ConnectionSettings::LogValue(const ovrin_wstring& in_key, const Variant& in_value)
{
    return IsSensitive(in_key) ? std::string("***") : in_value.GetWStringValue().GetAsUTF8();
}

// in_format must hold exactly two %s, the key first and the value second. The level test up front
// spares converting and masking every entry when nothing would be written.
void ConnectionSettings::LogSettings(const char* in_function, const char* in_format, const VariantMap& in_settings)
{
    ILogger* log = m_connection.GetLog();
    if (!Impl::WillLogOrTr4ce(log, LOG_INFO))
        return;
    for (const auto& entry : in_settings)
    {
        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, in_function,
                                                       in_format, entry.first.GetAsUTF8().c_str(),
                                                       LogValue(entry.first, entry.second).c_str()));
    }
}

// Replaces everything held with what the string gives. The parser fills both maps and tells
// whether this is a DRIVER connection. "DRIVER=X;UID=bob" reads no data source section, while
// "DSN=Sales;UID=bob" also takes the entries of section Sales. The section ODBC is read in both
// cases, into its own map, so its entries do not mix with the connection's settings.
void ConnectionSettings::LoadSettings(const ovrin_wstring& in_connStr)
{
    ClearMaps();
    m_isDriverConnect =
        ConnectionSettingParser::ParseConnectionString(in_connStr, m_masterSettings, m_userInputSettings);
    LogSettings("LoadSettings", "ConnString setting: \"%s\" = \"%s\"", m_masterSettings);
    if (m_isDriverConnect)
    {
        // The parser's answer and the map must agree: a driver connection without a DRIVER entry
        // is an internal error and raises the assertion, while a string with neither is the
        // application's error and gives InvalidConnStr below.
        OVRIN_ASSERT_MSG(m_masterSettings.end() != m_masterSettings.find(DriverKey()), "%s",
                         "driverEntry != m_masterSettings.end()");
    }
    else
    {
        const auto dsn = m_masterSettings.find(DsnKey());
        if (m_masterSettings.end() == dsn)
            throw ODBCInternalException(Msg::ODBC::InvalidConnStr);
        // Runs after parsing so that the string's own values are already in m_masterSettings and
        // keep precedence over the data source's.
        InitializeFromDSN(dsn->second.GetWStringValue());
    }
    LoadFromOdbcIni(OdbcSection(), m_odbcSectionSettings);
    m_isSettingClear = false;
}

void ConnectionSettings::InitializeFromDSN(const ovrin_wstring& in_dsn)
{
    LoadDSNSettings(in_dsn);
    LogSettings("InitializeFromDSN", "Master setting: \"%s\" = \"%s\"", m_masterSettings);
}

// Reads the section into a separate map first, so that sensitive values are resolved before the
// merge and entries already present are not touched. insert() does nothing for an existing key:
// with UID=bob in m_masterSettings and UID=guest in the section, bob stays, while a PORT found
// just in the section is added. m_userInputSettings is left alone, as these values were not typed
// by the user.
void ConnectionSettings::LoadDSNSettings(const ovrin_wstring& in_dsn)
{
    VariantMap entries{ovrin_wstring::CaseInsensitiveComparator(Behaviour())};
    LoadFromOdbcIni(in_dsn, entries);
    for (const auto& entry : entries)
        m_masterSettings.insert(entry);
}

// Adds the section's entries to out_settings, then walks the whole map, logging each entry and
// letting the driver's semantics replace sensitive values. The walk covers entries the caller
// already had in the map, so pass an empty one, as both callers do.
void ConnectionSettings::LoadFromOdbcIni(const ovrin_wstring& in_section, VariantMap& out_settings)
{
    ILogger* log = m_connection.GetLog();
    ODBCIniReader::GetKeyValuePairs(ODBCIniReader::DATA_SOURCES, in_section, out_settings, log);
    // The section name is compared without regard to case, so "odbc" counts as the [ODBC] section
    // too and its values stay as read.
    const bool isOdbcSection = 0 == in_section.Compare(OdbcSection(), ovrin_wstring::DEFAULT_CASE_FOLDING);
    for (auto& entry : out_settings)
    {
        // Every section's secrets are masked in the log, the [ODBC] section's too; only a data source's own
        // secrets are handed to the semantics for their values.
        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "LoadFromOdbcIni",
                                                       "%s setting: \"%s\" = \"%s\"", in_section.GetAsUTF8().c_str(),
                                                       entry.first.GetAsUTF8().c_str(),
                                                       LogValue(entry.first, entry.second).c_str()));
        if (isOdbcSection || !IsSensitive(entry.first))
            continue;
        try
        {
            // The semantics work on a copy of the text, stored back after the call returns. They
            // also receive the map being walked: entries may be added to it, since insertion keeps
            // std::map iterators valid, but the current entry must not be erased, as it is written
            // right afterwards.
            ovrin_wstring text = entry.second.GetWStringValue();
            Driver::GetDriverUnchecked()->GetSemantics()->GetSensitiveKeyValue(*m_connection.GetDSIConnection(),
                                                                               entry.first, text, out_settings);
            entry.second = Variant(text);
        }
        catch (const ErrorException&)
        {
            // The key is logged but not the value, and the exception goes on to the caller, so one
            // secret that cannot be resolved stops the loading instead of connecting with the
            // unresolved text.
            OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                                OVRIN_LOG_ERROR(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "LoadFromOdbcIni",
                                                "Sensitive key handling failed for key \"%s\".",
                                                entry.first.GetAsUTF8().c_str()));
            throw;
        }
    }
}

// Packs the known settings, the [ODBC] section and the names of the user's own keys for the DSI
// connection. The names let MergeMapContents tell later which settings belong in the result
// string. This key set uses the default case folding rather than the driver's rule from
// Behaviour().
ODBCConnectionSettingsRequest ConnectionSettings::GetConnectionSettingRequest()
{
    UserInputKeys keys{ovrin_wstring::CaseInsensitiveComparator(ovrin_wstring::DEFAULT_CASE_FOLDING)};
    for (const auto& entry : m_userInputSettings)
        keys.insert(entry.first);
    return ODBCConnectionSettingsRequest(m_masterSettings, m_odbcSectionSettings, std::move(keys));
}

// One round with the DSI connection: it receives the known settings and answers which ones it has
// processed and which it still wants. Afterwards the two unknown maps hold what is outstanding,
// which GetResultConnectionString and the dialog build on. A setting that was supplied but is
// still asked for ends the attempt with DIAG_CLIENT_CANT_CONNECT.
void ConnectionSettings::UpdateSettings(Connection* in_connection)
{
    ILogger* log = m_connection.GetLog();
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "UpdateSettings", "%s",
                                                   "+++++ enter +++++"));
    DSI::DSIConnSettingResponseMap response{ovrin_wstring::CaseInsensitiveComparator(Behaviour())};
    LogSettings("UpdateSettings", "masterSettingsMap setting: \"%s\" = \"%s\"", m_masterSettings);
    {
        ODBCConnectionSettingsRequest request = GetConnectionSettingRequest();
        in_connection->GetDSIConnection()->UpdateConnectionSettings(request, response);
    }
    ovrin_wstring missing;
    // The comparison precedes the merge so that a failed round leaves m_masterSettings and the
    // unknown maps as they were.
    if (!CompareRequestResponseMaps(m_masterSettings, response, missing))
    {
        throw ErrorException(DIAG_CLIENT_CANT_CONNECT, ODBC_ERROR, Msg::ODBC::UnableToEstConn,
                             MakeMessageParams(Msg::ODBC::UnableToEstConn, missing));
    }
    MergeMapContents(response);
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "UpdateSettings", "%s",
                                                   "----- exit -----"));
}

// Finds settings the request supplied but the response still lists as unprocessed. A wanted key
// that was not supplied is no failure here; MergeMapContents records it as outstanding. Example:
// the request has UID=bob, the response wants UID and PWD. PWD is passed over, UID is collected,
// out_missing becomes "{[UID]}" and the result is false. out_missing is untouched when the result
// is true.
bool ConnectionSettings::CompareRequestResponseMaps(const VariantMap& in_requestSettings,
                                                    const DSI::DSIConnSettingResponseMap& in_response,
                                                    ovrin_wstring& out_missing)
{
    // With a 01S00 record (invalid connection string attribute) already posted, no supplied key is
    // reported as missing, so the result is true unless an empty key name raises the exception.
    const bool has01S00 = m_connection.GetDiagManager().HasRecordWithODBC3xState(SQLState(DIAG_INVALID_CONN_STR_ATTR));
    if (in_response.empty())
        return true;
    std::wstring missing;
    for (const auto& entry : in_response)
    {
        const ConnectionSetting* setting = entry.second;
        if (setting && setting->IsProcessed())
            continue;
        if (0 == entry.first.GetLength())
            throw ODBCInternalException(Msg::ODBC::EmptyKeyNameInSettings);
        const auto supplied = in_requestSettings.find(entry.first);
        if (in_requestSettings.end() == supplied || has01S00)
            continue;
        // An empty value counts as not supplied unless the setting allows empty ones. With PWD= in
        // the request and PWD wanted again, the key is passed over, leaving it outstanding; if the
        // setting allows empty values it is reported as missing.
        if (0 == supplied->second.GetWStringValue().GetLength() && !(setting && setting->AllowsEmpty()))
            continue;
        if (!missing.empty())
            missing += L" ";
        missing += L"[" + entry.first.GetAsPlatformWString() + L"]";
        OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(m_connection.GetLog(), Internal::LOG_NAMESPACE, SETTINGS_CLASS,
                                                       "CompareRequestResponseMaps", "Missing setting: \"%s\"",
                                                       entry.first.GetAsUTF8().c_str()));
    }
    if (missing.empty())
        return true;
    out_missing = ovrin_wstring(L"{" + missing + L"}");
    return false;
}

// Sorts the response into the object's maps: optional and required settings replace the former
// outstanding ones, processed ones become known settings. The kinds are tested in this order and
// the first match decides; an entry of no kind is dropped. The response is emptied on success and
// on failure alike, so callers must not read it afterwards.
void ConnectionSettings::MergeMapContents(DSI::DSIConnSettingResponseMap& io_response)
{
    ILogger* log = m_connection.GetLog();
    try
    {
        // Both maps are rebuilt from each response, so a setting the connection no longer asks for
        // disappears. Without this a setting already answered would keep GetResultConnectionString
        // in its incomplete branch.
        m_requiredUnknownSettings.clear();
        m_optionalUnknownSettings.clear();
        for (const auto& entry : io_response)
        {
            const ConnectionSetting* connSetting = entry.second;
            OVRIN_ASSERT(connSetting);
            const std::string key = entry.first.GetAsUTF8();
            if (connSetting->IsOptional())
            {
                OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                                    OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "MergeMapContents",
                                                   "Optional setting: \"%s\"", key.c_str()));
                // Stores a copy of the setting, which stays valid after the response is cleared
                // below.
                m_optionalUnknownSettings.insert_or_assign(entry.first, *connSetting);
            }
            else if (connSetting->IsRequired())
            {
                OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                                    OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "MergeMapContents",
                                                   "Required setting: \"%s\"", key.c_str()));
                m_requiredUnknownSettings.insert_or_assign(entry.first, *connSetting);
            }
            else if (connSetting->IsProcessed())
            {
                const std::vector<Variant>& values = connSetting->GetValues();
                // A processed setting must carry exactly one value, the one in effect. With none,
                // front() would be undefined, and with several there would be no telling which
                // applies.
                if (1 != values.size())
                {
                    OVRIN_ODBC_SAFE_LOG(
                        "ERROR_LOG", OVRIN_LOG_ERROR(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "MergeMapContents",
                                                     "Processed setting \"%s\" has %zu values, expected 1.",
                                                     key.c_str(), values.size()));
                    throw InvalidArgumentException(SupportError(SI_ERR_INVALID_ARG));
                }
                OVRIN_ODBC_SAFE_LOG("INFO_LOG",
                                    OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "MergeMapContents",
                                                   "Processed setting: \"%s\" = \"%s\"", key.c_str(),
                                                   LogValue(entry.first, values.front()).c_str()));
                // The two maps take different forms of the same value: the plain one for the DSI
                // connection, and the one formatted for a connection string, because
                // CompletedString builds its text from m_userInputSettings.
                m_masterSettings.insert_or_assign(entry.first, values.front());
                m_userInputSettings.insert_or_assign(
                    entry.first, Variant(ConnectionSettingParser::FormatAttrValue(values.front().GetWStringValue())));
            }
        }
    }
    catch (...)
    {
        io_response.clear();
        throw;
    }
    io_response.clear();
}

// Takes over the settings of a request after the dialog has worked on it, replacing existing
// values. Every setting becomes known, but those not marked as user input stay out of
// m_userInputSettings and so are not added to the completed string from here.
void ConnectionSettings::MergeMapContents(const ODBCConnectionSettingsRequest& in_request)
{
    for (const auto& entry : in_request.GetSettings())
    {
        if (in_request.IsUserInputSetting(entry.first))
            m_userInputSettings.insert_or_assign(entry.first, entry.second);
        m_masterSettings.insert_or_assign(entry.first, entry.second);
    }
}

// Prompts until no required setting is outstanding. The loop works on a local request and
// response, and the members change after it ends, so a cancelled dialog (SQL_NO_DATA) or an
// exception from the loop leaves the settings as they were. Requires a former UpdateSettings to
// have filled the unknown maps the first prompt is built from.
SQLRETURN ConnectionSettings::UpdateSettingsWithDialog(Connection* in_connection, void* in_parentWindow,
                                                       SQLUSMALLINT in_driverCompletion)
{
    ILogger* log = m_connection.GetLog();
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS,
                                                   "UpdateSettingsWithDialog", "%s", "+++++ enter +++++"));
    DSI::IConnection* dsiConnection = in_connection->GetDSIConnection();
    DSI::DSIConnSettingResponseMap response{ovrin_wstring::CaseInsensitiveComparator(Behaviour())};
    // The response gets its own copies, since it is cleared in each round while the members must
    // survive a cancel.
    for (const auto& entry : m_requiredUnknownSettings)
        response.Insert(entry.first, AutoPtr<ConnectionSetting>(new ConnectionSetting(entry.second)));
    for (const auto& entry : m_optionalUnknownSettings)
        response.Insert(entry.first, AutoPtr<ConnectionSetting>(new ConnectionSetting(entry.second)));
    // Any completion mode other than SQL_DRIVER_COMPLETE_REQUIRED prompts as PROMPT_COMPLETE; the
    // caller has to sort out modes that allow no dialog.
    const DSI::PromptType promptType =
        SQL_DRIVER_COMPLETE_REQUIRED == in_driverCompletion ? DSI::PROMPT_REQUIRED : DSI::PROMPT_COMPLETE;
    LogSettings("UpdateSettingsWithDialog", "masterSettingsMap setting: \"%s\" = \"%s\"", m_masterSettings);
    ODBCConnectionSettingsRequest request = GetConnectionSettingRequest();
    for (;;)
    {
        const bool ok = dsiConnection->PromptDialog(response, request, in_parentWindow, promptType);
        // Emptied before the next update so that settings answered in the dialog do not linger. If
        // PWD was wanted, typed in and accepted, a leftover entry would make the check below take
        // it as still required.
        response.clear();
        if (!ok)
            return SQL_NO_DATA;
        dsiConnection->UpdateConnectionSettings(request, response);
        ovrin_wstring missing;
        // Compared with the request, not m_masterSettings, because the dialog's input is so far
        // held just there. Unlike in UpdateSettings, a setting wanted again after being supplied
        // raises an internal exception.
        if (!CompareRequestResponseMaps(request.GetSettings(), response, missing))
            throw ODBCInternalException(Msg::ODBC::DataSourceDidNotGiveProperResp);
        // Optional settings alone do not reopen the dialog. If the response still requires PWD,
        // the next prompt receives that response and the request with what was entered so far.
        bool anyRequired = false;
        for (const auto& entry : response)
            anyRequired = anyRequired || (entry.second && entry.second->IsRequired());
        if (response.empty() || !anyRequired)
            break;
    }
    // The request goes first so that a processed value in the response replaces what the user
    // entered for the same key. The second call also rebuilds the unknown maps, dropping the
    // required settings that led to the dialog.
    MergeMapContents(request);
    MergeMapContents(response);
    LogSettings("UpdateSettingsWithDialog", "masterSettingsMap setting: \"%s\" = \"%s\"", m_masterSettings);
    OVRIN_ODBC_SAFE_LOG("INFO_LOG", OVRIN_LOG_INFO(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS,
                                                   "UpdateSettingsWithDialog", "%s", "----- exit -----"));
    return SQL_SUCCESS;
}

// Takes the next connection string of a browse sequence. It is parsed into local maps and checked
// against the outstanding settings before any member changes, so a refused string leaves the
// object as it was and the application can try again. The parser's DSN or DRIVER verdict is
// ignored: the first string settled m_isDriverConnect.
bool ConnectionSettings::AddAdditionalSettings(Connection*, const ovrin_wstring& in_connStr)
{
    // Both local maps use the driver's case rule, so that keys match here as they do in the
    // members.
    const ovrin_wstring::CaseInsensitiveComparator compare(Behaviour());
    VariantMap unescaped(compare);
    VariantMap asWritten(compare);
    ConnectionSettingParser::ParseConnectionString(in_connStr, unescaped, asWritten);
    if (!CheckRequestCSMap(unescaped))
        return false;
    LogSettings("AddAdditionalSettings", "Adding setting: \"%s\" = \"%s\"", unescaped);
    // A value given in this step replaces a known one, for instance one that differs in case under
    // the driver's rule.
    for (const auto& entry : unescaped)
        m_masterSettings.insert_or_assign(entry.first, entry.second);
    for (const auto& entry : asWritten)
        m_userInputSettings.insert(entry);
    return true;
}

// Checks one browse step in two passes: first the required settings, then whatever is left against
// the optional ones. Missing or refused values return false; a key nobody asked for throws.
// Example: UID is required with "?", DATABASE is optional with values A and B.
// "UID=bob;DATABASE=A" passes both and gives true; "UID=bob;DATABASE=C" clears UID, then fails on
// C and gives false.
bool ConnectionSettings::CheckRequestCSMap(const VariantMap& in_input)
{
    ILogger* log = m_connection.GetLog();
    if (in_input.empty())
    {
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG", OVRIN_LOG_ERROR(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS,
                                                         "CheckRequestCSMap", "%s", "Input map is empty."));
        return false;
    }
    // Whether the setting takes the value; a refused value is logged with the setting's kind.
    auto acceptsValue = [&](const ConnectionSetting& in_setting, const ovrin_wstring& in_key, const Variant& in_value,
                            const char* in_kind)
    {
        // The comparison with allowed values is case-sensitive, unlike that of keys under a
        // case-insensitive rule: "sales" does not match an allowed "Sales".
        if (AcceptsAnyValue(in_setting) || MatchesAllowedValue(in_setting, in_value.GetWStringValue()))
            return true;
        OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                            OVRIN_LOG_ERROR(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "CheckRequestCSMap",
                                            "Could not find match for \"%s\" in allowed values for %s setting: \"%s\"",
                                            LogValue(in_key, in_value).c_str(), in_kind, in_key.GetAsUTF8().c_str()));
        return false;
    };
    // A copy, since accepted entries are erased from it and the caller still needs the full input
    // for the merge.
    VariantMap remaining = in_input;
    for (const auto& required : m_requiredUnknownSettings)
    {
        const auto supplied = remaining.find(required.first);
        if (remaining.end() == supplied)
        {
            OVRIN_ODBC_SAFE_LOG("ERROR_LOG",
                                OVRIN_LOG_ERROR(log, Internal::LOG_NAMESPACE, SETTINGS_CLASS, "CheckRequestCSMap",
                                                "Missing required setting \"%s\"", required.first.GetAsUTF8().c_str()));
            return false;
        }
        if (required.second.GetValues().empty())
            continue;
        if (!acceptsValue(required.second, required.first, supplied->second, "required"))
            return false;
        // An accepted required key has to leave the copy; otherwise the second pass would look for
        // it among the optional settings and throw.
        remaining.erase(supplied);
    }
    while (!remaining.empty())
    {
        const auto first = remaining.begin();
        const auto optional = m_optionalUnknownSettings.find(first->first);
        if (m_optionalUnknownSettings.end() == optional)
        {
            // Picks the diagnostic for a key that was not asked for: one already in
            // m_masterSettings, such as a DSN repeated in a later browse step, gives
            // ConnAttrAlreadyPresent, an unknown one gives NonRequestedConnAttr.
            if (m_masterSettings.end() == m_masterSettings.find(first->first))
                throw ODBCInternalException(MakeDiagnostic(Msg::ODBC::NonRequestedConnAttr, first->first));
            throw ODBCInternalException(MakeDiagnostic(Msg::ODBC::ConnAttrAlreadyPresent, first->first));
        }
        // An optional setting without allowed values accepts what it is given, so the pass always ends.
        if (!optional->second.GetValues().empty() &&
            !acceptsValue(optional->second, first->first, first->second, "optional"))
            return false;
        // Comes last in the pass because first and the key and value it refers to are invalid
        // after the erase.
        remaining.erase(first);
    }
    return true;
}

// The DSI connection gets m_userInputSettings before the text is built, so that its adjustments
// show in the string. m_isDriverConnect tells the builder which kind of connection it is for.
ovrin_wstring ConnectionSettings::CompletedString()
{
    m_connection.GetDSIConnection()->UpdateResultConnectionString(m_userInputSettings);
    return ConnectionSettingParser::BuildConnectionString(m_userInputSettings, m_isDriverConnect);
}

void ConnectionSettings::WriteOutput(const ovrin_wstring& in_text, wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                     SQLSMALLINT* out_totalLength, bool& out_truncated)
{
    OvrinWStringHelper::ExtractWStringForODBCReturnValue(in_text, true, out_connStr, in_bufferLength, out_totalLength,
                                                         nullptr, &out_truncated);
}

// Returns true with the completed string once nothing required is outstanding, otherwise false
// with the string describing the settings still wanted. Outstanding optional settings alone do not
// prevent completion.
bool ConnectionSettings::GetResultConnectionString(Connection&, bool& out_truncated, wchar_t* out_connStr,
                                                   const SQLSMALLINT& in_bufferLength, SQLSMALLINT* out_totalLength)
{
    if (m_requiredUnknownSettings.empty())
    {
        out_truncated = false;
        WriteOutput(CompletedString(), out_connStr, in_bufferLength, out_totalLength, out_truncated);
        return true;
    }
    RetrieveUnknownsAsConnectionString(out_connStr, in_bufferLength, out_totalLength, out_truncated);
    return false;
}

// This form has no way to hand back outstanding settings, so it throws a general error while a
// required one is left; finish the updates or the dialog first.
ovrin_wstring ConnectionSettings::GetResultConnectionString(Connection&)
{
    if (!m_requiredUnknownSettings.empty())
        throw ErrorException(DIAG_GENERAL_ERROR, ODBC_ERROR, Msg::ODBC::GenErr);
    return CompletedString();
}

// Writes the required settings followed by the optional ones. With neither outstanding it returns
// before WriteOutput, leaving the application's buffer and length untouched.
void ConnectionSettings::RetrieveUnknownsAsConnectionString(wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                                            SQLSMALLINT* out_totalLength, bool& out_truncated)
{
    out_truncated = false;
    if (m_requiredUnknownSettings.empty() && m_optionalUnknownSettings.empty())
        return;
    std::wstring text;
    if (!m_requiredUnknownSettings.empty())
        text += ConnectionSettingParser::BuildConnectionString(m_requiredUnknownSettings).GetAsPlatformWString();
    if (!m_optionalUnknownSettings.empty())
        text += ConnectionSettingParser::BuildConnectionString(m_optionalUnknownSettings).GetAsPlatformWString();
    WriteOutput(ovrin_wstring(text), out_connStr, in_bufferLength, out_totalLength, out_truncated);
}

// Call it just while a required setting is outstanding; otherwise the assertion is raised. The
// filter admits every key, so the list is not empty.
ovrin_wstring ConnectionSettings::GetMissingRequiredSettingsAsString() const
{
    OVRIN_ASSERT_MSG(!IsRequiredUnknownSettingsEmpty(), "%s", "!IsRequiredUnknownSettingsEmpty()");
    return KeyList(m_requiredUnknownSettings, [](const ovrin_wstring&) { return true; });
}

// Lists the outstanding required keys the DSI connection regards as credentials. The result may be
// empty even when other required settings are missing: with PWD and SERVER outstanding and PWD the
// sole credential, it is "{[PWD]}".
ovrin_wstring ConnectionSettings::GetMissingCredentialsAsString(Connection& in_connection)
{
    DSI::IConnection* dsiConnection = in_connection.GetDSIConnection();
    return KeyList(m_requiredUnknownSettings, [dsiConnection](const ovrin_wstring& in_key)
                   { return dsiConnection->IsCredentialAttribute(in_key); });
}

// Drops the credentials from the known settings and from the user's input, so they appear neither
// in the next request nor in the completed string. The outstanding settings are forgotten too, as
// they answered a request that still had the credentials; run UpdateSettings again to rebuild
// them.
void ConnectionSettings::RemoveUidPwdSettings()
{
    for (const wchar_t* key : {L"UID", L"PWD"})
    {
        m_masterSettings.erase(ovrin_wstring(key));
        m_userInputSettings.erase(ovrin_wstring(key));
    }
    m_requiredUnknownSettings.clear();
    m_optionalUnknownSettings.clear();
}

// Takes the settings back to what the data source or driver alone gives. After "DSN=Sales;UID=bob"
// it reloads from "DSN=Sales": bob is gone, but a UID stored in section Sales is read again. Does
// nothing when the settings are already cleared.
void ConnectionSettings::RemoveExceptDSNOrDriver()
{
    if (m_isSettingClear)
        return;
    std::wstring connStr;
    if (m_isDriverConnect)
    {
        const auto driverEntry = m_userInputSettings.find(DriverKey());
        OVRIN_ASSERT_MSG(m_userInputSettings.end() != driverEntry, "%s", "driverEntry != m_userInputSettings.end()");
        connStr = L"DRIVER=" + driverEntry->second.GetWStringValue().GetAsPlatformWString();
    }
    else
    {
        const auto dsnEntry = m_userInputSettings.find(DsnKey());
        OVRIN_ASSERT_MSG(m_userInputSettings.end() != dsnEntry, "%s", "dsnEntry != m_userInputSettings.end()");
        connStr = L"DSN=" + dsnEntry->second.GetWStringValue().GetAsPlatformWString();
    }
    // The string was put together beforehand because LoadSettings starts by clearing the very maps
    // it came from. The reload also reads the ini data anew, so changes made there since the first
    // load take effect.
    LoadSettings(ovrin_wstring(connStr));
}
} // namespace ODBC
} // namespace Ovrin
