// The connect keywords the protocol client builds from a settings record: the whole list for one record, and the
// rows that depend on the settings, one case per line.
#include "PostgreSQLODBC/API/VUDConnectKeywords.h"
#include "PostgreSQLODBC/Core/VUDSettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using namespace Ovrin;
using namespace Ovrin::PostgreSQLODBC;

namespace connect_keywords_test
{
// Writes one "keyword=value" line per entry, in list order. An empty value still gives a line
// ("idp_type="), which tells it from a keyword that is not sent, and a repeated keyword shows
// twice.
std::string Render(const std::vector<VUDConnectKeyword>& in_keywords)
{
    std::ostringstream out;
    for (const VUDConnectKeyword& k : in_keywords)
        out << k.first << "=" << k.second << "\n";
    return out.str();
}

// Fixed texts take the place of what the machine would supply, so the expected list does not
// depend on where the test runs. They come out as driver_version, os_version and
// ssldefaultrootcert. The brace list fills the fields by position, so its order matters.
VUDConnectEnvironment TestEnvironment()
{
    return VUDConnectEnvironment{"Driver 1.2", "Linux 6.1 x86_64", "/drv/root.crt"};
}

// Sets the fields directly instead of going through the key reader. Fields not named here keep the
// defaults of VUDSettings, and these reach the list as well: keepalives=1 comes from such a
// default.
VUDSettings BaseSettings()
{
    VUDSettings s;
    s.m_server = "example.test";
    s.m_port = 5439;
    s.m_database = "dev";
    s.m_user = "u";
    s.m_password = "p";
    s.m_sslMode = "verify-ca";
    s.m_clientProtocolVersion = 1;
    s.m_minTls = DriverSupport::DS_TLS_1_2;
    return s;
}

// The whole list of a plain record: every row that is always sent, in table order, and nothing else.
TEST(VUDConnectKeywordList, WholeListOfAPlainRecord)
{
    // Comparing the complete text catches a changed value, a different order, a repeated row and
    // an extra one alike. A keyword that becomes unconditional therefore has to be added here, at
    // its place in the order.
    EXPECT_EQ("host=example.test\n"
              "port=5439\n"
              "dbname=dev\n"
              "user=u\n"
              "password=p\n"
              "sslmode=verify-ca\n"
              "keepalives=1\n"
              "options=-c extra_float_digits=2\n"
              "client_encoding=UTF8\n"
              "driver_version=Driver 1.2\n"
              "os_version=Linux 6.1 x86_64\n"
              "plugin_name=none\n"
              "idp_type=\n"
              "client_protocol_version=1\n"
              "ssldefaultrootcert=/drv/root.crt\n"
              "min_tls=2\n"
              "gssencmode=disable\n",
              Render(VUDConnectKeywords::Build(BaseSettings(), TestEnvironment())));
}

// Each case changes the plain record and names the keywords whose lines must then read as given ("" = absent).
TEST(VUDConnectKeywordList, RowsThatDependOnTheSettings)
{
    struct Case
    {
        const char* pins;
        // Edits a fresh copy of BaseSettings, so a row states its difference from the plain record
        // and nothing carries over to the next row.
        std::function<void(VUDSettings&)> change;
        std::vector<std::pair<std::string, const char*>> expected; // keyword -> value, nullptr = not sent
    };
    // Some settings open the gate for others. Proxy keywords need a proxy host: credentials alone
    // send none of the four. The plug-in name counts once the identity login is on: "JWT" without
    // it gives plugin_name=none. In the last row, the text after "x" must stay inside dbname,
    // while host and sslmode keep the values of the plain record.
    const Case cases[] = {
        {"an IPv4 server goes as hostaddr alone",
         [](VUDSettings& s) { s.m_server = "10.1.2.3"; },
         {{"hostaddr", "10.1.2.3"}, {"host", nullptr}}},
        {"an IPv6 server goes as hostaddr alone",
         [](VUDSettings& s) { s.m_server = "::1"; },
         {{"hostaddr", "::1"}, {"host", nullptr}}},
        {"keep-alive switched off is still sent", [](VUDSettings& s) { s.m_keepAlive = 0; }, {{"keepalives", "0"}}},
        {"keep-alive numbers are sent when not zero",
         [](VUDSettings& s)
         {
             // The keyword names do not follow the field names: m_keepAliveTime goes out as
             // keepalives_idle. Three different numbers show that none is swapped with another.
             s.m_keepAliveTime = 30;
             s.m_keepAliveInterval = 5;
             s.m_keepAliveCount = 3;
         },
         {{"keepalives_idle", "30"}, {"keepalives_interval", "5"}, {"keepalives_count", "3"}}},
        {"a proxy host without credentials: host and port only",
         [](VUDSettings& s)
         {
             s.m_proxyHost = "proxy.test";
             s.m_proxyPort = 3128;
         },
         {{"proxyhost", "proxy.test"},
          {"proxyport", "3128"},
          {"proxyauthtype", nullptr},
          {"proxycredentials", nullptr}}},
        {"credentials without a proxy host send no proxy keyword",
         [](VUDSettings& s) { s.m_proxyCredentials = "dTpw"; },
         {{"proxyhost", nullptr}, {"proxyport", nullptr}, {"proxyauthtype", nullptr}, {"proxycredentials", nullptr}}},
        {"a proxy host with credentials: Basic",
         [](VUDSettings& s)
         {
             s.m_proxyHost = "proxy.test";
             s.m_proxyPort = 3128;
             s.m_proxyCredentials = "dTpw";
         },
         {{"proxyauthtype", "Basic"}, {"proxycredentials", "dTpw"}}},
        {"identity login off: the plug-in name is not sent",
         [](VUDSettings& s) { s.m_pluginName = "JWT"; },
         {{"plugin_name", "none"}, {"idp_type", ""}}},
        {"identity login on with JWT in any case",
         [](VUDSettings& s)
         {
             // The plug-in name is matched without regard to case but sent as it was written:
             // "jWt" yields idp_type=AzureAD and still goes out as "jWt".
             s.m_kelmAuthentication = true;
             s.m_pluginName = "jWt";
         },
         {{"plugin_name", "jWt"}, {"idp_type", "AzureAD"}}},
        {"identity login on with the browser OAuth2 plug-in",
         [](VUDSettings& s)
         {
             s.m_kelmAuthentication = true;
             s.m_pluginName = "browserazureadoauth2";
         },
         {{"idp_type", "AzureAD"}}},
        {"identity login on with another plug-in",
         [](VUDSettings& s)
         {
             s.m_kelmAuthentication = true;
             s.m_pluginName = "Okta";
         },
         {{"plugin_name", "Okta"}, {"idp_type", ""}}},
        {"identity login on without a plug-in name",
         [](VUDSettings& s) { s.m_kelmAuthentication = true; },
         {{"plugin_name", "none"}}},
        {"provider name and token when set",
         [](VUDSettings& s)
         {
             s.m_providerName = "idp";
             s.m_webIdentityToken = "tok";
         },
         {{"provider_name", "idp"}, {"aad_token", "tok"}}},
        {"protocol version 2",
         [](VUDSettings& s) { s.m_clientProtocolVersion = 2; },
         {{"client_protocol_version", "2"}}},
        {"certificate paths when set",
         [](VUDSettings& s)
         {
             s.m_sslCertPath = Support::ovrin_wstring(L"/ca.pem");
             s.m_sslClientCertPath = Support::ovrin_wstring(L"/c.pem");
             s.m_sslClientKeyPath = Support::ovrin_wstring(L"/k.pem");
         },
         {{"sslrootcert", "/ca.pem"}, {"sslcert", "/c.pem"}, {"sslkey", "/k.pem"}}},
        {"minimum TLS 1.3 is also the library's protocol bound",
         [](VUDSettings& s) { s.m_minTls = DriverSupport::DS_TLS_1_3; },
         {{"min_tls", "3"}, {"ssl_min_protocol_version", "TLSv1.3"}}},
        {"minimum TLS 1.2 sets no protocol bound",
         [](VUDSettings&) {},
         {{"min_tls", "2"}, {"ssl_min_protocol_version", nullptr}}},
        {"no minimum",
         [](VUDSettings& s) { s.m_minTls = DriverSupport::DS_TLS_UNRESTRICTED; },
         {{"min_tls", "4"}, {"ssl_min_protocol_version", nullptr}}},
        {"a connect time-out when not zero",
         [](VUDSettings& s) { s.m_connectionTimeout = 15; },
         {{"connect_timeout", "15"}}},
        {"a database value that reads like options stays one value",
         [](VUDSettings& s) { s.m_database = "x host=elsewhere sslmode=disable"; },
         {{"dbname", "x host=elsewhere sslmode=disable"}, {"host", "example.test"}, {"sslmode", "verify-ca"}}},
    };
    for (const Case& c : cases)
    {
        VUDSettings settings = BaseSettings();
        c.change(settings);
        const std::vector<VUDConnectKeyword> keywords = VUDConnectKeywords::Build(settings, TestEnvironment());
        for (const auto& want : c.expected)
        {
            // found ends on the last match and count tells how many there were; a search that
            // stopped at the first match would miss a keyword sent twice. The pointer stays valid
            // because keywords is not changed while it is in use.
            const VUDConnectKeyword* found = nullptr;
            int count = 0;
            for (const VUDConnectKeyword& k : keywords)
                if (k.first == want.first)
                {
                    found = &k;
                    ++count;
                }
            // nullptr in the table means that the keyword must be absent, while "" means that it
            // must be sent with an empty value, as for idp_type.
            if (want.second == nullptr)
                EXPECT_EQ(nullptr, found) << c.pins << ": " << want.first << " sent\n" << Render(keywords);
            else if (found == nullptr)
                ADD_FAILURE() << c.pins << ": " << want.first << " missing\n" << Render(keywords);
            else
            {
                EXPECT_EQ(want.second, found->second) << c.pins << ": " << want.first;
                EXPECT_EQ(1, count) << c.pins << ": " << want.first;
            }
        }
    }
}

// The text describes the machine the test runs on, so its shape is checked and not its value: it
// begins with "Linux " and holds exactly two spaces, as in "Linux 6.1 x86_64".
TEST(VUDConnectKeywordList, OperatingSystemText)
{
    const std::string text = VUDConnectKeywords::GetOsVersion();
    EXPECT_EQ(0u, text.find("Linux ")) << text;
    EXPECT_EQ(2, std::count(text.begin(), text.end(), ' ')) << text; // system name, release, machine
}
} // namespace connect_keywords_test
