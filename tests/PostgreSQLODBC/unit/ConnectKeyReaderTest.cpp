// The connection keys read into the settings record: alternatives, defaults, per-key warnings, fetch-mode
// conflicts, the TLS mode chosen without a key, enciphered passwords, the proxy credentials and the refusals.
#include "PostgreSQLODBC/Core/VUDConnectKeyReader.h"

#include "PostgreSQLODBC/Core/VUDPropertyUtils.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "Support/ErrorException.h"
#include "Support/SupportTestDoubles.h"
#include "Support/Variant.h"
#include "Support/VariantMap.h"
#include "TypedDataWrapper/TypedDataTestUtilities.h"
#include "cloud/EnvironmentLocale.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::ovrin_wstring;
using Ovrin::Support::VariantMap;

namespace connect_keys_test
{
OVRIN_ENVIRONMENT_LOCALE_TEST(VUDConnectKeysLocale)

using Keys = std::vector<std::pair<const wchar_t*, const wchar_t*>>;

/// The keys every connect needs, then the case's own (which replace or add).
VariantMap Request(const Keys& in_keys, bool in_withRequired = true)
{
    VariantMap map;
    if (in_withRequired)
    {
        map[ovrin_wstring(L"UID")] = Support::Variant(ovrin_wstring(L"alice"));
        map[ovrin_wstring(L"PWD")] = Support::Variant(ovrin_wstring(L"secret"));
        map[ovrin_wstring(L"Server")] = Support::Variant(ovrin_wstring(L"db.example"));
        map[ovrin_wstring(L"Database")] = Support::Variant(ovrin_wstring(L"dev"));
    }
    // The case's keys go in last, so a key spelled like a required one replaces its value:
    // {L"UID", L""} leaves UID present but empty instead of "alice". A key under another name,
    // such as Username, is added beside the required ones.
    for (const auto& key : in_keys)
        map[ovrin_wstring(key.first)] = Support::Variant(ovrin_wstring(key.second));
    return map;
}

// The three places where a read leaves its results. A test may read into the same Outcome twice;
// nothing here empties the log or the warnings in between, so a check on them after a second read
// has to allow for the first.
struct Outcome
{
    VUDSettings settings;
    OvrinTest::RecordingLogger log{Support::LOG_TRACE};
    OvrinTest::RecordingWarningListener warnings;

    // Looks for in_text anywhere inside a line, so a test can name just the telling part: "is an
    // IP address" matches whatever text surrounds it. With nothing logged the answer is false.
    bool Logged(const std::string& in_text) const
    {
        for (const std::string& line : log.lines)
        {
            if (std::string::npos != line.find(in_text))
                return true;
        }
        return false;
    }
    // Joins SQLSTATE and key with one space, as in "01S02 VUDOptionsGetResultSetsWarning", in the
    // order the warnings were posted. Repeats are kept, so a test can tell one warning from the
    // same warning posted twice.
    std::vector<std::string> WarningKeys() const
    {
        std::vector<std::string> keys;
        for (const OvrinTest::PostedDiagnostic& d : warnings.posted)
            keys.push_back(d.sqlState + " " + d.keyOrText);
        return keys;
    }
};

// Makes a new reader for the call and points it at the Outcome's log and warnings. A refusal
// leaves here as an uncaught exception, so the caller decides whether it is expected; Refusals
// relies on that.
void ReadInto(Outcome& io_outcome, const VariantMap& in_request,
              const VUDConnectKeyReader::ConnectionFacts& in_facts = {})
{
    VUDConnectKeyReader reader(in_request, &io_outcome.log, &io_outcome.warnings);
    reader.Read(io_outcome.settings, in_facts);
}

// Gives the field lambdas a std::string to start from. A conditional such as (flag ? "D" : "-")
// yields a const char*, and two of those cannot be joined with +; once the left side is a
// std::string, the rest of the chain concatenates.
std::string Str(const std::string& in_text)
{
    return in_text;
}

// One row per rule about a key. The row's keys are added to the required ones and read, then one
// rendered setting, the complete list of warnings and, where the row names it, a piece of log text
// are compared.
TEST(VUDConnectKeys, KeyCases)
{
    struct Case
    {
        const char* what;
        Keys keys;
        std::function<std::string(const VUDSettings&)> field;
        std::string expected;
        std::vector<std::string> warnings; // SQLSTATE and key of each posted warning, in order
        const char* logged;                // a text some log line holds, or nullptr
    };
    // Keys stores bare wchar_t pointers, so the string behind c_str() must live until the last row
    // has been read. Declaring it ahead of the table in the same scope ensures that; a temporary
    // written inside the row would leave a dangling pointer.
    const std::wstring longUser(8000, L'u');
    // Some rows together mark out a range: VrelConnectionTimeout 60 is read as 900, 1200 stays
    // 1200 and 7200 becomes 3600, with no warning posted. Alternative keys have an order: Fetch 7
    // beats CacheSize 9. A 0 gives 100 under both of these, but the CacheSize row also expects a
    // log line. In the row without ProxyHost, the expected "0" is an empty host, port 0 and empty
    // credentials run together.
    const Case cases[] = {
        {"UID wins over User",
         {{L"User", L"bob"}},
         [](const VUDSettings& s) { return s.m_user; },
         "alice",
         {},
         nullptr},
        {"Username when UID is empty",
         {{L"UID", L""}, {L"Username", L"carol"}},
         [](const VUDSettings& s) { return s.m_user; },
         "carol",
         {},
         nullptr},
        {"SSLmode lower-cased",
         {{L"SSLmode", L"VERIFY-FULL"}},
         [](const VUDSettings& s) { return s.m_sslMode; },
         "verify-full",
         {},
         nullptr},
        {"explicit verify-ca kept for a host name",
         {{L"sslmode", L"verify-ca"}},
         [](const VUDSettings& s) { return s.m_sslMode; },
         "verify-ca",
         {},
         nullptr},
        {"a user name of 8,000 bytes fits the start-up message",
         {{L"UID", longUser.c_str()}},
         [](const VUDSettings& s) { return std::to_string(s.m_user.size()); },
         "8000",
         {},
         nullptr},
        {"absent mode: host name checked",
         {},
         [](const VUDSettings& s) { return s.m_sslMode; },
         "verify-full",
         {},
         nullptr},
        {"absent mode, IP server: chain only, said in the log",
         {{L"Server", L"127.0.0.1"}},
         [](const VUDSettings& s) { return s.m_sslMode; },
         "verify-ca",
         {},
         "is an IP address"},
        {"absent mode, IPv6 server",
         {{L"Server", L"::1"}},
         [](const VUDSettings& s) { return s.m_sslMode; },
         "verify-ca",
         {},
         "is an IP address"},
        {"explicit disable kept for an IP",
         {{L"Server", L"127.0.0.1"}, {L"SSLmode", L"disable"}},
         [](const VUDSettings& s) { return s.m_sslMode; },
         "disable",
         {},
         nullptr},
        {"Fetch 0 gives 100 silently",
         {{L"Fetch", L"0"}},
         [](const VUDSettings& s) { return std::to_string(s.m_fetchSize); },
         "100",
         {},
         nullptr},
        {"CacheSize 0 gives 100 with the warning",
         {{L"CacheSize", L"0"}},
         [](const VUDSettings& s) { return std::to_string(s.m_fetchSize); },
         "100",
         {},
         "CacheSize is out of range. Converting to default value: 100"},
        {"Fetch before CacheSize",
         {{L"Fetch", L"7"}, {L"CacheSize", L"9"}},
         [](const VUDSettings& s) { return std::to_string(s.m_fetchSize); },
         "7",
         {},
         nullptr},
        {"MaxVarchar not a number",
         {{L"MaxVarchar", L"abc"}},
         [](const VUDSettings& s) { return std::to_string(s.m_maxVarchar); },
         "255",
         {},
         "MaxVarchar is out of range. Converting to default value: 255"},
        {"MaxLongVarchar below 1",
         {{L"MaxLongVarchar", L"-5"}},
         [](const VUDSettings& s) { return std::to_string(s.m_maxLongVarchar); },
         "8190",
         {},
         "MaxLongVarchar is out of range"},
        {"MaxBytea 0",
         {{L"MaxBytea", L"0"}},
         [](const VUDSettings& s) { return std::to_string(s.m_maxBytea); },
         "255",
         {},
         "MaxBytea is out of range"},
        {"VrelConnectionTimeout 60",
         {{L"VrelConnectionTimeout", L"60"}},
         [](const VUDSettings& s) { return std::to_string(s.m_duration); },
         "900",
         {},
         nullptr},
        {"VrelConnectionTimeout 1200",
         {{L"VrelConnectionTimeout", L"1200"}},
         [](const VUDSettings& s) { return std::to_string(s.m_duration); },
         "1200",
         {},
         nullptr},
        {"VrelConnectionTimeout 7200",
         {{L"VrelConnectionTimeout", L"7200"}},
         [](const VUDSettings& s) { return std::to_string(s.m_duration); },
         "3600",
         {},
         nullptr},
        {"all three fetch modes: declare-fetch after two warnings",
         {{L"SingleRowMode", L"1"}, {L"UseDeclareFetch", L"1"}, {L"UseMultipleStatements", L"1"}},
         [](const VUDSettings& s)
         {
             // One letter per mode in a fixed place, with "-" for a mode that is off: "D--" means
             // declare-fetch stayed on while single-row and multiple statements were dropped, with
             // one warning for each. The brackets around each conditional are needed because +
             // binds tighter than ?:.
             return Str(s.m_useDeclareFetch ? "D" : "-") + (s.m_singleRowMode ? "S" : "-") +
                    (s.m_useMultipleStatements ? "M" : "-");
         },
         "D--",
         {"01S02 VUDOptionsGetResultSetsWarning", "01S02 VUDOptionsGetResultSetsWarning"},
         nullptr},
        {"single-row and multiple statements",
         {{L"SingleRowMode", L"yes"}, {L"UseMultipleStatements", L"true"}},
         [](const VUDSettings& s)
         { return Str(s.m_singleRowMode ? "S" : "-") + (s.m_useMultipleStatements ? "M" : "-"); },
         "S-",
         {"01S02 VUDOptionsGetResultSetsWarning"},
         nullptr},
        {"DeclareFetchMode read when UseDeclareFetch is false",
         {{L"UseDeclareFetch", L"0"}, {L"DeclareFetchMode", L"1"}},
         [](const VUDSettings& s) { return Str(s.m_useDeclareFetch ? "on" : "off"); },
         "on",
         {},
         nullptr},
        {"ProxyUid without a password",
         {{L"ProxyHost", L"proxy"}, {L"ProxyPort", L"8080"}, {L"ProxyUid", L"uid"}},
         [](const VUDSettings& s)
         { return s.m_proxyHost + " " + std::to_string(s.m_proxyPort) + " " + s.m_proxyCredentials; },
         "proxy 8080 dWlkOg==",
         {},
         nullptr},
        {"ProxyUid and ProxyPwd",
         {{L"ProxyHost", L"proxy"}, {L"ProxyUid", L"uid"}, {L"ProxyPwd", L"pw"}},
         [](const VUDSettings& s) { return s.m_proxyCredentials; },
         "dWlkOnB3",
         {},
         nullptr},
        {"proxy keys without ProxyHost",
         {{L"ProxyUid", L"uid"}, {L"ProxyPort", L"8080"}},
         [](const VUDSettings& s) { return s.m_proxyHost + std::to_string(s.m_proxyPort) + s.m_proxyCredentials; },
         "0",
         {},
         nullptr},
        {"Min_TLS 1.3",
         {{L"Min_TLS", L"1.3"}},
         [](const VUDSettings& s) { return std::to_string(s.m_minTls); },
         "3",
         {},
         nullptr},
        {"Min_TLS unknown gives 1.2",
         {{L"Min_TLS", L"x"}},
         [](const VUDSettings& s) { return std::to_string(s.m_minTls); },
         "2",
         {},
         "Invalid minimum TLS Version, using default: 1.2"},
        {"keep-alive pair: the second with the default",
         {{L"KeepAlivesIdle", L"30"}, {L"KeepAliveCount", L"4"}},
         [](const VUDSettings& s)
         {
             // The spaces keep neighbouring numbers apart. Idle 30 and count 4 come from the row's
             // keys; the switch is not among them, so the final 1 in "30 4 1" is its default.
             return std::to_string(s.m_keepAliveTime) + " " + std::to_string(s.m_keepAliveCount) + " " +
                    std::to_string(s.m_keepAlive);
         },
         "30 4 1",
         {},
         nullptr},
        {"revocation checking is said to use the library's lists only",
         {{L"CheckCertRevocation", L"1"}},
         [](const VUDSettings& s) { return Str(s.m_checkCertRevocation ? "on" : "off"); },
         "on",
         {"01000 VUDCertRevocationListsOnly"},
         "PGSSLCRL"},
        {"defaults",
         {},
         [](const VUDSettings& s)
         {
             // "5439 1 bt-" reads as port, protocol version, m_boolsAsChar and m_textAsLongVarchar
             // on, and m_useKerberos off. Changing one of these defaults breaks this row.
             return std::to_string(s.m_port) + " " + std::to_string(s.m_clientProtocolVersion) + " " +
                    (s.m_boolsAsChar ? "b" : "-") + (s.m_textAsLongVarchar ? "t" : "-") + (s.m_useKerberos ? "k" : "-");
         },
         "5439 1 bt-",
         {},
         "client_protocol_version: 1"},
        {"keys match without regard to case",
         {{L"port", L"5440"}, {L"APPLICATIONNAME", L"app"}},
         [](const VUDSettings& s) { return std::to_string(s.m_port) + " " + s.m_sessionApplicationName; },
         "5440 app",
         {},
         nullptr},
    };
    for (const Case& c : cases)
    {
        Outcome outcome;
        ReadInto(outcome, Request(c.keys));
        EXPECT_EQ(c.expected, c.field(outcome.settings)) << c.what;
        // The whole list is compared, so a row with {} also requires that no warning was posted.
        // EXPECT lets the remaining rows run after a mismatch, and c.what in the message tells
        // which row it was.
        EXPECT_EQ(c.warnings, outcome.WarningKeys()) << c.what;
        // Logged takes a std::string, which must not be built from a null pointer, so a nullptr
        // row has to skip the call.
        if (c.logged)
        {
            EXPECT_TRUE(outcome.Logged(c.logged)) << c.what;
        }
        // Without a product file there is no default to call invalid.
        EXPECT_FALSE(outcome.Logged("Invalid default SSL mode")) << c.what;
    }
}

// The minimum TLS version: the default without the key, and the info line about an invalid version only when a value
// was given and not understood (every connect without the key used to log it).
TEST(VUDConnectKeys, MinTlsInvalidLineOnlyForAGivenValue)
{
    struct Case
    {
        const char* what;
        Keys keys;
        int minTls;  // the version's minor number
        bool logged; // "Invalid minimum TLS Version, using default: 1.2" was logged
    } cases[] = {
        {"no key: the default, silently", {}, 2, false},
        {"an empty value counts as no key", {{L"Min_TLS", L""}}, 2, false},
        {"an unknown text: the default, said in the log", {{L"Min_TLS", L"1.9"}}, 2, true},
        {"a valid version, silently", {{L"Min_TLS", L"1.3"}}, 3, false},
        {"the lowest version, silently", {{L"Min_TLS", L"1.0"}}, 0, false},
    };
    for (const Case& c : cases)
    {
        Outcome outcome;
        ReadInto(outcome, Request(c.keys));
        // "1.3" is read as 3 and "1.0" as 0, so 0 is a valid minimum here and must not be taken to
        // mean that no version was set.
        EXPECT_EQ(c.minTls, static_cast<int>(outcome.settings.m_minTls)) << c.what;
        EXPECT_EQ(c.logged, outcome.Logged("Invalid minimum TLS")) << c.what;
        if (c.logged)
        {
            EXPECT_TRUE(outcome.Logged("Invalid minimum TLS Version, using default: 1.2")) << c.what;
        }
    }
}

// Missing or empty required keys fail naming the key (the identity login's keys: tests/PostgreSQLODBC/kelm).
TEST(VUDConnectKeys, Refusals)
{
    struct Case
    {
        const char* what;
        Keys keys;
        const char* key;           // message key of the failure
        const char* parameter;     // its first parameter, or nullptr
        // The default of false lets the first rows leave a required key out altogether; they list
        // the keys they do give. Rows about a bad value set it to true, so that the bad value is
        // the sole reason for the refusal.
        bool withRequired = false; // the keys every connect needs are given too
    };
    // 9,001 one-byte characters are refused, while KeyCases accepts 8,000. The value alone is
    // still shorter than the whole 10,000-byte message, so the limit on one value lies below that
    // size. As in KeyCases, the string has to outlive the table that points into it.
    const std::wstring longName(9001, L'n');
    // The key named in the failure follows two rules. A missing value is reported under the main
    // name, so a request without a server gives "Servername" although Server and Host are accepted
    // too. A value that is too long is reported under the key that supplied it: with UID empty and
    // a long Username, the parameter is "Username".
    const Case cases[] = {
        {"no user", {{L"PWD", L"p"}, {L"Server", L"s"}, {L"Database", L"d"}}, "DSIReqSettingNotFound", "UID"},
        {"empty user",
         {{L"UID", L""}, {L"PWD", L"p"}, {L"Server", L"s"}, {L"Database", L"d"}},
         "DSIReqSettingNotFound",
         "UID"},
        {"no password", {{L"UID", L"u"}, {L"Server", L"s"}, {L"Database", L"d"}}, "DSIReqSettingNotFound", "PWD"},
        {"no server", {{L"UID", L"u"}, {L"PWD", L"p"}, {L"Database", L"d"}}, "DSIReqSettingNotFound", "Servername"},
        {"empty database",
         {{L"UID", L"u"}, {L"PWD", L"p"}, {L"Host", L"h"}, {L"Database", L""}},
         "DSIReqSettingNotFound",
         "Database"},
        // a TLS mode the key does not name refuses the connect instead of taking another mode
        {"unknown mode", {{L"SSLmode", L"paranoid"}}, "VUDInvalidSSLMode", "paranoid", true},
        {"mistyped mode", {{L"SSLmode", L"Verify-Ful"}}, "VUDInvalidSSLMode", "Verify-Ful", true},
        {"empty mode", {{L"SSLmode", L""}}, "VUDInvalidSSLMode", "", true},
        // values the server's 10,000-byte start-up message cannot hold are refused naming their key
        {"user name too long", {{L"UID", longName.c_str()}}, "VUDStartupMessageTooLong", "UID", true},
        {"user name too long under Username",
         {{L"UID", L""}, {L"Username", longName.c_str()}},
         "VUDStartupMessageTooLong",
         "Username",
         true},
        {"database too long", {{L"Database", longName.c_str()}}, "VUDStartupMessageTooLong", "Database", true},
    };
    for (const Case& c : cases)
    {
        Outcome outcome;
        try
        {
            ReadInto(outcome, Request(c.keys, c.withRequired));
            // Reached when the read did not throw. Without this line, a value that is no longer
            // refused would pass unnoticed. It records the failure without ending the loop.
            ADD_FAILURE() << c.what << ": read without failure";
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_EQ(c.key, e.GetMessageKeyOrText().GetAsUTF8()) << c.what;
            // nullptr skips the parameter check, while "" is a real expectation: the row with the
            // empty SSLmode demands an empty first parameter.
            if (c.parameter)
            {
                // Guards the [0] on the next line. ASSERT leaves the whole test, so the rows after
                // this one are not run when it fails.
                ASSERT_LE(1u, e.GetMessageParams().size()) << c.what;
                EXPECT_EQ(c.parameter, e.GetMessageParams()[0].GetAsUTF8()) << c.what;
            }
        }
    }
}

// EPWD cannot be deciphered on this platform: one error in the log, and the password stays empty (the session
// set-up then refuses the empty PWD); the enciphered text never becomes the password.
TEST(VUDConnectKeys, EncipheredPasswordIsLoggedAndLeftEmpty)
{
    Outcome outcome;
    // PWD is given empty to replace the "secret" that Request puts in, so a password found after
    // the read could not have come from there.
    ReadInto(outcome, Request({{L"PWD", L""}, {L"EPWD", L"c2VjcmV0"}}));
    EXPECT_TRUE(outcome.settings.m_password.empty());
    ASSERT_EQ(1u, outcome.log.errors.size());
    EXPECT_NE(std::string::npos, outcome.log.errors[0].find("VUDUnsupportedEncryptionMethod")) << outcome.log.errors[0];
}

// Every connect starts from a fresh record: a second read without ProxyHost has no proxy.
TEST(VUDConnectKeys, SecondReadStartsFromDefaults)
{
    // Both reads use this one Outcome; a new one for the second read would hide values left over
    // from the first.
    Outcome outcome;
    ReadInto(outcome, Request({{L"ProxyHost", L"proxy"}, {L"ProxyUid", L"u"}, {L"ReadOnly", L"1"}}));
    // Proves that the first read did set a proxy. If it had not, the empty values checked after
    // the second read would say nothing.
    ASSERT_EQ("proxy", outcome.settings.m_proxyHost);
    ReadInto(outcome, Request({}));
    EXPECT_EQ("", outcome.settings.m_proxyHost);
    EXPECT_EQ("", outcome.settings.m_proxyCredentials);
    EXPECT_FALSE(outcome.settings.m_readOnly);
}

// Facts are values the connection supplies beside the keys. The login time-out of 17 becomes
// m_connectionTimeout as long as no ConnectionTimeout key is given; with the key at 5, the same
// facts yield 5.
TEST(VUDConnectKeys, FactsOfTheConnection)
{
    Outcome outcome;
    VUDConnectKeyReader::ConnectionFacts facts;
    facts.isODBC3 = false;
    facts.loginTimeout = 17;
    facts.applicationName = ovrin_wstring(L"prog");
    ReadInto(outcome, Request({}), facts);
    EXPECT_FALSE(outcome.settings.m_isODBC3);
    EXPECT_EQ(17u, outcome.settings.m_connectionTimeout);
    EXPECT_EQ("prog", outcome.settings.m_applicationName.GetAsUTF8());
    ReadInto(outcome, Request({{L"ConnectionTimeout", L"5"}}), facts); // the key wins over the attribute
    EXPECT_EQ(5u, outcome.settings.m_connectionTimeout);
}

// ENCRYPTION_NONE hands the text back unchanged. The other methods tried here throw, and the
// single message parameter names the method; the number 7 is refused in the same way under the
// name "UNKNOWN".
TEST(VUDPropertyUtilities, Decryption)
{
    EXPECT_EQ("c2VjcmV0", VUDPropertyUtils::DecryptProperty("c2VjcmV0", ENCRYPTION_NONE));
    struct Case
    {
        int method;
        const char* name;
    };
    const Case cases[] = {{ENCRYPTION_USER, "DPAPI_USER"}, {ENCRYPTION_SYSTEM, "DPAPI_SYSTEM"}, {7, "UNKNOWN"}};
    for (const Case& c : cases)
    {
        try
        {
            VUDPropertyUtils::DecryptProperty("c2VjcmV0", c.method);
            ADD_FAILURE() << c.name;
        }
        catch (const Support::ErrorException& e)
        {
            EXPECT_EQ("VUDUnsupportedEncryptionMethod", e.GetMessageKeyOrText().GetAsUTF8());
            ASSERT_EQ(1u, e.GetMessageParams().size());
            EXPECT_EQ(c.name, e.GetMessageParams()[0].GetAsUTF8());
        }
    }
}
} // namespace connect_keys_test
