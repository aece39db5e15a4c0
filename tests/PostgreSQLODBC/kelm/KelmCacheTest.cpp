// The process-wide cache of temporary credentials (what is served, what is never served, what an expired entry
// becomes, which settings must match the last store) and what credentials change in the settings.
#include "PostgreSQLODBC/Core/VUDConnection.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"
#include "PostgreSQLODBC/Kelm/VUDCredentials.h"
#include "Support/SupportTestDoubles.h"
#include "kiv-sdk-core/utils/DateTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;
using Ovrin::Support::ovrin_wstring;

namespace kelm_cache_test
{
std::int64_t Now()
{
    return Kiv::Utils::DateTime::Now().Millis();
}

/// Credentials issued for an hour.
VUDCredentials Issued(const std::string& in_user, std::int64_t in_expiry = Now() + 3600 * 1000)
{
    VUDCredentials credentials("", "", "");
    credentials.SetDbUser(in_user);
    credentials.SetDbPassword("pw-" + in_user);
    credentials.SetExpirationTime(in_expiry);
    credentials.SetHost("cluster.host");
    credentials.SetPort(5440);
    return credentials;
}

/// A login of its own per test (the cache is the process's): the user names the test.
VUDSettings Login(const std::string& in_test)
{
    VUDSettings settings;
    settings.m_kelmAuthentication = true;
    settings.m_user = in_test;
    settings.m_password = "configured";
    settings.m_server = "cluster.example";
    settings.m_database = "dev";
    settings.m_sslMode = "verify-full";
    settings.m_accessKeyId = "AKID";
    settings.m_secretAccessKey = "secret";
    settings.m_duration = 900;
    return settings;
}

// The key: user, password, plug-in, identity-provider host and port, preferred role, without separators.
TEST(KelmCache, Key)
{
    VUDSettings settings;
    settings.m_user = "u";
    settings.m_password = "p";
    settings.m_pluginName = "Okta";
    settings.m_idpHost = ovrin_wstring(L"idp");
    settings.m_idpPort = 443;
    settings.m_preferredRole = ovrin_wstring(L"role");
    EXPECT_EQ("upOktaidp443role", VUDConnection::GetCacheKey(settings));
    EXPECT_EQ("0", VUDConnection::GetCacheKey(VUDSettings()));
}

// A store is served to the same settings, whole; settings that differ from the last store in a field of the login
// are not, while the port, the CA file, the proxies and the time-out do not count.
TEST(KelmCache, ServedWhileTheLoginIsTheSame)
{
    const VUDSettings stored = Login("served");
    VUDConnection::SetKelmCachedSettings(Issued("tmp_served"), stored);
    struct Case
    {
        const char* what;
        std::function<void(VUDSettings&)> change;
        bool served;
    };
    const Case cases[] = {
        {"the same settings", [](VUDSettings&) {}, true},
        {"another port", [](VUDSettings& s) { s.m_port = 5999; }, true},
        {"another CA file and path", [](VUDSettings& s) { s.m_caFile = "/other.pem", s.m_caPath = "/p"; }, true},
        {"a proxy", [](VUDSettings& s) { s.m_httpsProxyHost = "proxy", s.m_proxyHost = "p2"; }, true},
        {"another time-out and SDK log",
         [](VUDSettings& s) { s.m_vrelConnectionTimeout = 99, s.m_enableKivSdkLogs = true; }, true},
        {"other groups", [](VUDSettings& s) { s.m_dbGroups = ovrin_wstring(L"g"); }, false},
        {"another region", [](VUDSettings& s) { s.m_region = "kv-west-2"; }, false},
        {"another database", [](VUDSettings& s) { s.m_database = "other"; }, false},
        {"another server", [](VUDSettings& s) { s.m_server = "other.example"; }, false},
        {"another SSL mode", [](VUDSettings& s) { s.m_sslMode = "verify-ca"; }, false},
        {"another secret", [](VUDSettings& s) { s.m_secretAccessKey = "other"; }, false},
        {"another duration", [](VUDSettings& s) { s.m_duration = 1200; }, false},
        {"another token", [](VUDSettings& s) { s.m_webIdentityToken = "t"; }, false},
        {"another role session name", [](VUDSettings& s) { s.m_roleSessionName = "r"; }, false},
    };
    for (const Case& c : cases)
    {
        VUDSettings asked = stored;
        c.change(asked);
        VUDCredentials out("", "", "");
        EXPECT_EQ(c.served, VUDConnection::GetKelmCachedSettings(out, asked)) << c.what;
        if (c.served)
        {
            EXPECT_EQ("tmp_served", out.GetDbUser()) << c.what;
            EXPECT_EQ("pw-tmp_served", out.GetDbPassword()) << c.what;
            EXPECT_EQ("cluster.host", out.GetHost()) << c.what;
            EXPECT_EQ(5440, out.GetPort()) << c.what;
        }
    }
    // A mismatch leaves the entry: the stored settings still get it.
    VUDCredentials out("", "", "");
    EXPECT_TRUE(VUDConnection::GetKelmCachedSettings(out, stored));
}

// Two logins that differ in their groups and alternate: each store replaces the last stored settings, so neither is
// ever served, though both entries are there.
TEST(KelmCache, AlternatingGroupsNeverHit)
{
    VUDSettings sales = Login("alternating");
    sales.m_dbGroups = ovrin_wstring(L"sales");
    VUDSettings ops = sales;
    ops.m_dbGroups = ovrin_wstring(L"ops");
    for (int round = 0; round < 3; ++round)
    {
        for (const VUDSettings* settings : {&sales, &ops})
        {
            VUDCredentials out("", "", "");
            EXPECT_FALSE(VUDConnection::GetKelmCachedSettings(out, *settings)) << round;
            VUDConnection::SetKelmCachedSettings(Issued("tmp_alternating"), *settings);
        }
    }
    VUDCredentials out("", "", "");
    EXPECT_TRUE(VUDConnection::GetKelmCachedSettings(out, ops));
}

// Never served for the auth type Profile, a profile name or the instance profile, nor with DisableCache; each of
// them is still stored (a later login without them is served what they stored).
TEST(KelmCache, NeverServedButStored)
{
    struct Variation
    {
        const char* what;
        std::function<void(VUDSettings&)> change;
    };
    const Variation variations[] = {
        {"AuthType Profile", [](VUDSettings& s) { s.m_authType = "Profile"; }},
        {"a profile name", [](VUDSettings& s) { s.m_profile = "p"; }},
        {"the instance profile", [](VUDSettings& s) { s.m_instanceProfile = true; }},
        {"DisableCache", [](VUDSettings& s) { s.m_disableCache = true; }},
    };
    for (const Variation& v : variations)
    {
        VUDSettings settings = Login(std::string("never-") + v.what);
        v.change(settings);
        VUDConnection::SetKelmCachedSettings(Issued("tmp_never"), settings);
        VUDCredentials out("", "", "");
        EXPECT_FALSE(VUDConnection::GetKelmCachedSettings(out, settings)) << v.what;
        EXPECT_EQ("", out.GetDbUser()) << v.what;
    }
    // DisableCache takes part in the comparison, the other three only keep the entry from being served.
    VUDSettings disabled = Login("never-written");
    disabled.m_disableCache = true;
    VUDConnection::SetKelmCachedSettings(Issued("tmp_written"), disabled);
    EXPECT_TRUE(VUDConnection::IsValidKelmCachedSettings(disabled));
}

// An entry past its expiry (no margin), without expiry, or without user or password counts as expired and is never
// served; new credentials stored under the same key are.
TEST(KelmCache, ExpiredEntriesAreNotServed)
{
    struct Case
    {
        const char* what;
        VUDCredentials credentials;
    };
    VUDCredentials noUser = Issued("");
    VUDCredentials noPassword = Issued("tmp_nopassword");
    noPassword.SetDbPassword("");
    const Case cases[] = {
        {"past its expiry", Issued("tmp_past", Now() - 1000)},
        {"no expiry", Issued("tmp_noexpiry", 0)},
        {"no user", noUser},
        {"no password", noPassword},
    };
    for (const Case& c : cases)
    {
        const VUDSettings settings = Login(std::string("expired-") + c.what);
        VUDConnection::SetKelmCachedSettings(c.credentials, settings);
        EXPECT_FALSE(VUDConnection::IsValidKelmCachedSettings(settings)) << c.what;
        VUDCredentials out("", "", "");
        EXPECT_FALSE(VUDConnection::GetKelmCachedSettings(out, settings)) << c.what;
        VUDConnection::SetKelmCachedSettings(Issued("tmp_fresh"), settings);
        EXPECT_TRUE(VUDConnection::GetKelmCachedSettings(out, settings)) << c.what;
        EXPECT_EQ("tmp_fresh", out.GetDbUser()) << c.what;
    }
}

// Credentials replace user and password always; the server only with a host (VpcEndpointUrl first, said in the
// log), the port only when not 0.
TEST(KelmCache, WhatCredentialsChangeInTheSettings)
{
    struct Case
    {
        const char* what;
        const wchar_t* vpcEndpoint;
        std::string host;
        std::uint16_t port;
        std::string server;
        std::int32_t expectedPort;
    };
    const Case cases[] = {
        {"no host and port 0: the configured server and port", nullptr, "", 0, "configured.example", 5439},
        {"the host and port of the cluster", nullptr, "cluster.host", 5440, "cluster.host", 5440},
        {"VpcEndpointUrl over the cluster's host", L"vpc.example", "cluster.host", 5441, "vpc.example", 5441},
        {"VpcEndpointUrl without a host", L"vpc.example", "", 0, "vpc.example", 5439},
    };
    for (const Case& c : cases)
    {
        VUDSettings settings;
        settings.m_user = "configured";
        settings.m_password = "configured-password";
        settings.m_server = "configured.example";
        settings.m_port = 5439;
        if (c.vpcEndpoint)
            settings.m_vpcEndpointUrl = ovrin_wstring(c.vpcEndpoint);
        VUDCredentials credentials("", "", "");
        credentials.SetDbUser("tmp_user");
        credentials.SetDbPassword("tmp_password");
        credentials.SetHost(c.host);
        credentials.SetPort(c.port);
        OvrinTest::RecordingLogger log(Support::LOG_INFO);
        VUDConnection::ApplyCredentials(settings, credentials, &log);
        EXPECT_EQ("tmp_user", settings.m_user) << c.what;
        EXPECT_EQ("tmp_password", settings.m_password) << c.what;
        EXPECT_EQ(c.server, settings.m_server) << c.what;
        EXPECT_EQ(c.expectedPort, settings.m_port) << c.what;
        EXPECT_EQ(c.vpcEndpoint ? 1u : 0u, log.lines.size()) << c.what;
    }
}
} // namespace kelm_cache_test
