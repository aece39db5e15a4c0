// VUDConnectKeyReader: the connection keys of one connect request read into a fresh settings record, with the
// readers that look a key up, its alternatives, its defaults and its warnings.
#pragma once

#include "DSI/IConnection.h"
#include "Support/ovrin_wstring.h"

#include <cstdint>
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
struct VUDSettings;

/// Keys match without regard to case (the request map's order). "Present" means in the map with a non-empty value.
/// A reader serves one connect on the connecting thread; the map, log and listener outlive it.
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

    /// The log and the listener may be null (a null listener turns warnings into info lines).
    VUDConnectKeyReader(const DSI::DSIConnSettingRequestMap& in_settings, Support::ILogger* in_log,
                        Support::IWarningListener* in_warnings);

    /// Resets the record to its defaults and reads every key in order. A missing UID, PWD, Servername or Database
    /// throws "DSIReqSettingNotFound" naming it (the record keeps what was read); Kelm on throws
    /// "VUDKelmNotAvailable"; a Port, ConnectionTimeout, VrelConnectionTimeout or client_protocol_version that is
    /// not a number throws the number-conversion error. Fetch-mode conflicts post 01S02
    /// "VUDOptionsGetResultSetsWarning" and switch the losing mode off; CheckCertRevocation on posts 01000
    /// "VUDCertRevocationListsOnly".
    void Read(VUDSettings& io_settings, const ConnectionFacts& in_facts);

    /// Present: out_value points at the map's value, true; otherwise false.
    bool GetOptionalSetting(const Support::ovrin_wstring& in_key, const Support::Variant*& out_value) const;

    /// The present value; otherwise throws "DSIReqSettingNotFound" naming the key.
    const Support::Variant& GetRequiredSetting(const Support::ovrin_wstring& in_key) const;

    /// The present value's boolean, else the default.
    bool GetOptionalSettingDefault(const Support::ovrin_wstring& in_key, bool in_default) const;

    /// The present value as a 32-bit number, else the default. A value that does not convert, and a value below 1
    /// of CacheSize, MaxLongVarchar, MaxBytea or MaxVarchar, logs "%s is out of range. Converting to default
    /// value: %d" and gives the default.
    std::int32_t GetOptionalSettingDefault(const Support::ovrin_wstring& in_key, std::int32_t in_default) const;

    /// One of "disable", "allow", "prefer", "require", "verify-ca", "verify-full", compared exactly.
    static bool IsValidSSLMode(const Support::ovrin_wstring& in_mode);

private:
    /// The first of the keys that is present, else nullptr (the map only).
    const wchar_t* FirstPresent(const wchar_t* const* in_keys, std::size_t in_count) const;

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

    const DSI::DSIConnSettingRequestMap& m_settings;
    Support::ILogger* m_log;
    Support::IWarningListener* m_warnings;
    int m_encryptionMethod = 1;
    bool m_tlsModeFallback = false; // neither the key nor the product named a valid TLS mode
};
} // namespace PostgreSQLODBC
} // namespace Ovrin
