// ConnectionSettings: the settings of one connect attempt, from the connection string or SQLConnect's arguments,
// the data source's entries and the DSI connection's answers, and the output strings built from them.
#pragma once

#include "DSI/IConnection.h"
#include "ODBC/ConnectionSettings/ODBCConnectionSettingsRequest.h"
#include "Support/AutoPtr.h"
#include "Support/ConnectionSettingParser.h"
#include "Support/VariantMap.h"
#include "Support/ovrin_wstring.h"

#include <sql.h>

#include <string>

namespace Ovrin
{
namespace DSI
{
class IConnection;
} // namespace DSI
namespace ODBC
{
class Connection;

/// Five case-insensitive maps: the master settings (values as the DSI connection gets them: braces removed, "}}"
/// single), the required and the optional settings the DSI connection still asks for, the user-input settings
/// (values as the application wrote them, the source of the completed connection string) and the "ODBC" section.
/// Log lines show the value of a sensitive key (the DSI connection's, or a name the support runtime treats as
/// secret) as "***".
class ConnectionSettings
{
public:
    /// Parses the connection string (the parser's SupportException when it does not parse) and reads the named
    /// data source's entries unless DRIVER comes first; neither DSN nor DRIVER is HY000 "InvalidConnStr".
    ConnectionSettings(const Support::ovrin_wstring& in_connStr, Connection& in_connection);
    /// SQLConnect's arguments: DSN always; UID and PWD unless null (or empty when the driver counts empty as null).
    ConnectionSettings(const Support::ovrin_wstring& in_dsn, const Support::ovrin_wstring& in_uid,
                       const Support::ovrin_wstring& in_pwd, Connection& in_connection);
    ~ConnectionSettings();

    /// A deep copy for the same connection.
    Support::AutoPtr<ConnectionSettings> Clone() const;
    ConnectionSettings& operator=(const ConnectionSettings& in_other);
    ConnectionSettings(const ConnectionSettings&) = delete;

    /// Empties every map and loads from the connection string.
    void LoadSettings(const Support::ovrin_wstring& in_connStr);

    /// A further browse step: false (nothing changed) when its settings do not answer what was asked. A key that was
    /// not asked for throws HY000 "NonRequestedConnAttr", or "ConnAttrAlreadyPresent" when it was given before.
    bool AddAdditionalSettings(Connection* in_connection, const Support::ovrin_wstring& in_connStr);

    /// Asks the DSI connection what it still needs; a supplied setting asked for again is 08001 "UnableToEstConn"
    /// with the list of such keys.
    void UpdateSettings(Connection* in_connection);

    /// The DSI connection's dialog until no required setting is missing: SQL_SUCCESS, or SQL_NO_DATA when the user
    /// cancels (the unknown and user-input maps unchanged).
    SQLRETURN UpdateSettingsWithDialog(Connection* in_connection, void* in_parentWindow,
                                       SQLUSMALLINT in_driverCompletion);

    /// A request over this object's maps; it must not outlive this object.
    ODBCConnectionSettingsRequest GetConnectionSettingRequest();

    /// With nothing required missing: writes the completed connection string and returns true; otherwise writes
    /// the settings still needed and returns false. Lengths in characters; out_truncated tells a cut.
    bool GetResultConnectionString(Connection& in_connection, bool& out_truncated, wchar_t* out_connStr,
                                   const SQLSMALLINT& in_bufferLength, SQLSMALLINT* out_totalLength);
    /// The completed connection string; HY000 "GenErr" while a required setting is missing.
    Support::ovrin_wstring GetResultConnectionString(Connection& in_connection);
    /// The settings still needed (required first, optional ones starred); nothing is written when none is.
    void RetrieveUnknownsAsConnectionString(wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                                            SQLSMALLINT* out_totalLength, bool& out_truncated);

    /// "{[A] [B]}" over the required keys still missing (assertion when there is none).
    Support::ovrin_wstring GetMissingRequiredSettingsAsString() const;
    /// The same over the missing credentials only; empty without one.
    Support::ovrin_wstring GetMissingCredentialsAsString(Connection& in_connection);

    bool IsRequiredUnknownSettingsEmpty() const { return m_requiredUnknownSettings.empty(); }
    bool IsSettingClear() const { return m_isSettingClear; }

    /// Forgets UID and PWD and what the DSI connection asked for.
    void RemoveUidPwdSettings();
    /// Loads again from the DRIVER or DSN setting alone.
    void RemoveExceptDSNOrDriver();

    const Support::VariantMap& GetMasterSettings() const { return m_masterSettings; }
    const Support::VariantMap& GetUserInputSettings() const { return m_userInputSettings; }
    const Support::VariantMap& GetOdbcSectionSettings() const { return m_odbcSectionSettings; }
    const Support::ConnectionSettingMap& GetRequiredUnknownSettings() const { return m_requiredUnknownSettings; }
    const Support::ConnectionSettingMap& GetOptionalUnknownSettings() const { return m_optionalUnknownSettings; }
    bool IsDriverConnect() const { return m_isDriverConnect; }

private:
    /// An empty copy of in_other's maps (same comparison) for the same connection.
    ConnectionSettings(const ConnectionSettings& in_other, Connection& in_connection);

    void ClearMaps();
    void CopyFrom(const ConnectionSettings& in_other);
    void InitializeFromDSN(const Support::ovrin_wstring& in_dsn);
    void LoadDSNSettings(const Support::ovrin_wstring& in_dsn);
    void LoadFromOdbcIni(const Support::ovrin_wstring& in_section, Support::VariantMap& out_settings);
    bool CheckRequestCSMap(const Support::VariantMap& in_input);
    bool CompareRequestResponseMaps(const Support::VariantMap& in_requestSettings,
                                    const DSI::DSIConnSettingResponseMap& in_response,
                                    Support::ovrin_wstring& out_missing);
    void MergeMapContents(DSI::DSIConnSettingResponseMap& io_response);
    void MergeMapContents(const ODBCConnectionSettingsRequest& in_request);
    void WriteOutput(const Support::ovrin_wstring& in_text, wchar_t* out_connStr, SQLSMALLINT in_bufferLength,
                     SQLSMALLINT* out_totalLength, bool& out_truncated);
    Support::ovrin_wstring CompletedString();

    /// The value for a log line: "***" for a sensitive key.
    std::string LogValue(const Support::ovrin_wstring& in_key, const Support::Variant& in_value);
    bool IsSensitive(const Support::ovrin_wstring& in_key);
    void LogSettings(const char* in_function, const char* in_format, const Support::VariantMap& in_settings);
    Support::ovrin_wstring::CaseInsensitiveBehaviour Behaviour();

    Connection& m_connection;
    Support::VariantMap m_masterSettings;                    // handed to the DSI connection
    Support::ConnectionSettingMap m_requiredUnknownSettings; // still required by the DSI connection
    Support::ConnectionSettingMap m_optionalUnknownSettings; // still accepted by the DSI connection
    Support::VariantMap m_userInputSettings;                 // given by the application, as written
    Support::VariantMap m_odbcSectionSettings;               // the "ODBC" section
    bool m_isSettingClear;                                   // the maps are being loaded or were cleared
    bool m_isDriverConnect;                                  // DRIVER came before DSN in the connection string
};
} // namespace ODBC
} // namespace Ovrin
