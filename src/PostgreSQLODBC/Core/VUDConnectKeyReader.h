// VUDConnectKeyReader: the connection keys of one connect request read into a fresh settings record, with the
// readers that look a key up, its alternatives, its defaults and its warnings.
#pragma once

#include "DSI/IConnection.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Ovrin
{
namespace Support
{
class ILogger;
class IWarningListener;
class Variant;
} // namespace Support

namespace PostgreSQLODBC
{
class VUDAuthProfile;
struct VUDSettings;

/// Keys match without regard to case (the request map's order). "Present" means in the map with a non-empty value,
/// or, once the connection's stored authentication profile is loaded, answered by it with a non-empty value (what a
/// profile answers is also stored under the key in the connection's own copy of the settings). A reader serves one
/// connect on the connecting thread; the map, log, listener, profile and copy outlive it.
class VUDConnectKeyReader
{
public:
    /// What the connection knows besides the keys.
    struct ConnectionFacts
    {
        bool isODBC3 = true;                       // the environment's ODBC version is not 2
        std::optional<std::uint32_t> loginTimeout; // the login time-out attribute, when the application set it
        Support::ovrin_wstring applicationName;    // the host program's name
    };

    /// Loads the stored authentication profile named by the record's m_authProfile into the reader's profile, with
    /// the identity keys read so far; its errors end the read.
    using AuthProfileLoader = std::function<void(const VUDSettings&)>;

    /// The log and the listener may be null (a null listener turns warnings into info lines). Without a profile (or
    /// without the copy it answers into) every key comes from the map alone.
    VUDConnectKeyReader(const DSI::DSIConnSettingRequestMap& in_settings, Support::ILogger* in_log,
                        Support::IWarningListener* in_warnings, const VUDAuthProfile* in_profile = nullptr,
                        DSI::DSIConnSettingRequestMap* in_resolved = nullptr);

    /// Resets the record to its defaults and reads every key in order, the identity keys first (SetKelmSettings).
    /// A missing Database, and without Kelm a missing UID, PWD or Servername, throws "DSIReqSettingNotFound" naming
    /// it (the record keeps what was read); a Port, ConnectionTimeout, VrelConnectionTimeout or
    /// client_protocol_version that is not a number throws the number-conversion error. Fetch-mode conflicts post
    /// 01S02 "VUDOptionsGetResultSetsWarning" and switch the losing mode off; CheckCertRevocation on posts 01000
    /// "VUDCertRevocationListsOnly".
    void Read(VUDSettings& io_settings, const ConnectionFacts& in_facts, const AuthProfileLoader& in_loadProfile = {});

    /// The identity keys: nothing but m_kelmAuthentication unless Kelm is on; then every identity field in its fixed
    /// order, the loader called at a non-empty AuthProfile (no loader: no profile is loaded), m_caFile defaulting to
    /// the identity login's CA file, Region trimmed and lower-cased, the https-proxy keys only under their host and
    /// user. An enciphered key's failure is logged and leaves its field empty. A number key (idp_port,
    /// idp_response_timeout, duration, listen_port) that is no unsigned 16-bit number throws the conversion error.
    void SetKelmSettings(VUDSettings& io_settings, const AuthProfileLoader& in_loadProfile) const;

    /// Present: out_value points at the map's value, true; otherwise false.
    bool GetOptionalSetting(const Support::ovrin_wstring& in_key, const Support::Variant*& out_value) const;

    /// The present value; otherwise throws "DSIReqSettingNotFound" naming the key.
    const Support::Variant& GetRequiredSetting(const Support::ovrin_wstring& in_key) const;

    /// The value in the map, else the boolean the loaded profile holds under the key's lower-cased name (a JSON
    /// boolean only), else the default.
    bool GetOptionalSettingDefault(const Support::ovrin_wstring& in_key, bool in_default) const;

    /// The value in the map as a 32-bit number, else the integer the loaded profile holds under the key's
    /// lower-cased name, else the default. A map value that does not convert, and a value below 1 of CacheSize,
    /// MaxLongVarchar, MaxBytea or MaxVarchar, logs "%s is out of range. Converting to default value: %d" and gives
    /// the default.
    std::int32_t GetOptionalSettingDefault(const Support::ovrin_wstring& in_key, std::int32_t in_default) const;

    /// The loaded profile's member of exactly the key's name, stored under the key in the connection's copy: an
    /// integral number as a 32-bit integer, a boolean as a boolean, anything else as its text (empty but for a JSON
    /// string). Absent (or JSON null): when required "DSIReqSettingNotFound" naming the key, otherwise an empty
    /// text is stored. Needs the profile and the copy.
    const Support::Variant& GetSettingFromAuthProfile(const Support::ovrin_wstring& in_key, bool in_required) const;

    /// One of "disable", "allow", "prefer", "require", "verify-ca", "verify-full", compared exactly.
    static bool IsValidSSLMode(const Support::ovrin_wstring& in_mode);

private:
    /// The first of the keys that is present, else nullptr: in the map only, or also in a loaded profile.
    const wchar_t* FirstPresent(const wchar_t* const* in_keys, std::size_t in_count, bool in_withProfile) const;

    void ReadUser(VUDSettings& io_settings, const wchar_t*& out_userKey) const;
    void ReadTlsMode(VUDSettings& io_settings);
    void ReadCredentials(VUDSettings& io_settings) const;
    void ReadProxy(VUDSettings& io_settings) const;
    void ReadLimits(VUDSettings& io_settings, const ConnectionFacts& in_facts) const;
    void SettleFetchModes(VUDSettings& io_settings) const;
    void ReadMinTls(VUDSettings& io_settings) const;
    /// The user name (given as in_userKey) and the database travel in the protocol's start-up message, which the
    /// server refuses beyond 10,000 bytes without saying why: values that cannot fit raise 08001
    /// "VUDStartupMessageTooLong" naming the longer one's key.
    static void CheckStartupValues(const VUDSettings& in_settings, const wchar_t* in_userKey);

    /// Posts 01S02 "VUDOptionsGetResultSetsWarning" (or logs it without a listener).
    void WarnFetchModeConflict(const wchar_t* in_loser, const wchar_t* in_winner) const;

    /// Whether a loaded profile answers keys the map lacks.
    bool UsesProfile() const;

    /// The map's value of the key, its letters compared as ASCII without regard to case whatever the map's own
    /// comparison (a Turkish locale's folds I to a dotless i); with in_emptyIsAbsent an empty value counts as none.
    const Support::Variant* Find(const Support::ovrin_wstring& in_key, bool in_emptyIsAbsent = true) const;

    /// SetKelmSettings' helpers: the text of a present key into a field; an enciphered alternative read only when
    /// the clear key is not present, its failure logged; an unsigned 16-bit number.
    bool ReadText(const wchar_t* in_key, std::string& out_field) const;
    bool ReadWide(const wchar_t* in_key, Support::ovrin_wstring& out_field) const;
    void ReadSecret(const wchar_t* in_clearKey, const wchar_t* in_encipheredKey, std::string& out_field) const;
    bool ReadUInt16(const wchar_t* in_key, std::uint16_t& out_field) const;
    void ReadHttpsProxy(VUDSettings& io_settings) const;

    const DSI::DSIConnSettingRequestMap& m_settings;
    std::map<std::string, const Support::Variant*> m_asciiKeys; // the map's keys ASCII lower-cased, the first kept
    Support::ILogger* m_log;
    Support::IWarningListener* m_warnings;
    const VUDAuthProfile* m_profile;
    DSI::DSIConnSettingRequestMap* m_resolved;
    int m_encryptionMethod = 1;
    bool m_tlsModeFallback = false; // neither the key nor the product named a valid TLS mode
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
