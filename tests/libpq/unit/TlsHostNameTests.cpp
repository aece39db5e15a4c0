// The TLS host-name checks: the name-matching rules, and verify-full against certificates' names and addresses.
#include "TlsFixture.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_tls_verify.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
using namespace LibpqTest;

TEST(TlsNameMatch, WildcardAndNameRules)
{
    struct Case
    {
        const char* name;
        const char* host;
        int expected; // 1 match, 0 no match
    } cases[] = {
        {"db.zelvane.test", "DB.Zelvane.TEST", 1}, // equal ignoring case
        {"*.zelvane.test", "db.zelvane.test", 1},  // one label
        {"*.zelvane.test", "x.zelvane.test", 1},   // a one-character label
        {"*.zelvane.test", "a.b.zelvane.test", 0}, // two labels
        {"*.zelvane.test", "zelvane.test", 0},     // the domain itself
        {"*.zelvane.test", ".zelvane.test", 0},    // an empty label
        {"*.Zelvane.Test", "db.zelvane.test", 1},  // wildcard suffix ignores case
        {"*.", "a.", 0},                           // too short to be a wildcard
        {"*zelvane.test", "dbzelvane.test", 0},    // "*" must be followed by "."
        {"db.*.test", "db.zelvane.test", 0},       // only a leftmost wildcard
        {"localhost", "127.0.0.1", 0},
    };
    SocketPairConn pc;
    for (const Case& c : cases)
    {
        free(pc.conn->connhost[0].host);
        pc.conn->connhost[0].host = strdup(c.host);
        char* stored = nullptr;
        EXPECT_EQ(pq_verify_peer_name_matches_certificate_name(pc.conn, c.name, strlen(c.name), &stored), c.expected)
            << c.name << " vs " << c.host;
        EXPECT_STREQ(stored, c.name);
        free(stored);
    }
    char* stored = reinterpret_cast<char*>(1);
    EXPECT_EQ(pq_verify_peer_name_matches_certificate_name(pc.conn, "a\0b", 3, &stored), -1);
    EXPECT_EQ(stored, nullptr);
    EXPECT_STREQ(PQerrorMessage(pc.conn), "SSL certificate's name contains embedded null\n");
    resetPQExpBuffer(&pc.conn->errorMessage);
    pc.conn->connhost[0].host[0] = '\0';
    EXPECT_EQ(pq_verify_peer_name_matches_certificate_name(pc.conn, "a", 1, &stored), -1);
    EXPECT_STREQ(PQerrorMessage(pc.conn), "host name must be specified\n");
}

class TlsHostNames : public TlsFixture
{
protected:
    // A verify-full login as `host` at 127.0.0.1 (an empty host: the address alone) to a server showing a certificate
    // of common name `cn` and alternative names `alt`, with the root file `ca`: expects it to connect when `error` is
    // empty, else to fail with the host prefix and `error`; `label` names the case on a failure.
    void expectVerifyFull(const std::string& ca, const std::string& cn, const std::vector<std::string>& alt,
                          const std::string& host, const std::string& error, const std::string& label)
    {
        TestCertificate cert = s_ca->issue(cn, alt);
        TlsServerContext ctx({cert, "", "", false, ""});
        TlsSeen seen;
        LoopbackServer server(tlsBackend(&ctx, seen));
        pg_conn* conn = connectWith(login(
            server, {{"sslmode", "verify-full"}, {"sslrootcert", ca}, {"host", host}, {"hostaddr", "127.0.0.1"}}));
        if (error.empty())
            EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << label << ": " << PQerrorMessage(conn);
        else
            EXPECT_EQ(std::string(PQerrorMessage(conn)), hostPrefix(server.port()) + error) << label;
        PQfinish(conn);
    }
};

// verify-full by host name against certificates with different names: DNS alternative names first, the common name
// only without them, IP address entries never.
TEST_F(TlsHostNames, CertificateNamesAgainstTheHost)
{
    const std::string ca = file("ca.crt", s_ca->certPem());
    struct Case
    {
        std::string cn;
        std::vector<std::string> alt;
        std::string host;
        std::string error; // after the host prefix; empty: accepted
    } cases[] = {
        {"ignored", {"DNS:a.test", "DNS:b.test"}, "b.test", ""},
        {"ignored",
         {"DNS:a.test", "DNS:b.test"},
         "c.test",
         "server certificate for \"a.test\" (and 1 other name) does not match host name \"c.test\"\n"
         "The certificate's names: \"a.test\", \"b.test\".\n"}, // every name the certificate holds
        {"ignored",
         {"DNS:a.test", "DNS:b.test", "DNS:d.test"},
         "c.test",
         "server certificate for \"a.test\" (and 2 other names) does not match host name \"c.test\"\n"
         "The certificate's names: \"a.test\", \"b.test\", \"d.test\".\n"},
        {"ignored",
         {"DNS:a.test", "IP:127.0.0.1", "DNS:b.test"},
         "c.test",
         "server certificate for \"a.test\" (and 1 other name) does not match host name \"c.test\"\n"
         "The certificate's names: \"a.test\", \"b.test\".\n"}, // the names compared: DNS names, no address
        {"localhost", {"IP:127.0.0.1"}, "localhost", ""},       // no DNS name: the common name counts
        {"localhost",
         {"DNS:other.test"},
         "localhost",
         "server certificate for \"other.test\" does not match host name \"localhost\"\n"}, // CN not consulted
        {"127.0.0.1",
         {"IP:127.0.0.1"},
         "localhost",
         "server certificate for \"127.0.0.1\" does not match host name \"localhost\"\n"}, // IP entries not looked at
        {"", {}, "localhost", "could not get server's host name from server certificate\n"},
        {"", {"DNS:*.zelvane.test"}, "db.zelvane.test", ""},
        {"",
         {"DNS:*.zelvane.test"},
         "a.b.zelvane.test",
         "server certificate for \"*.zelvane.test\" does not match host name \"a.b.zelvane.test\"\n"},
    };
    for (const Case& c : cases)
        expectVerifyFull(ca, c.cn, c.alt, c.host, c.error, c.host);
}

// verify-full by IP address, given as the host text or, without one, as the numeric address alone: the address
// matches only an IP address entry of the certificate with the same bytes (IPv4 or IPv6), never a DNS name or a
// common name that spells it; a refusal names the address and every name the certificate holds.
TEST_F(TlsHostNames, AddressesAgainstTheCertificatesAddresses)
{
    const std::string ca = file("ca.crt", s_ca->certPem());
    // The refusal of an address, with the line that lists the certificate's names.
    const auto refusal = [](const std::string& address, const std::string& names)
    {
        return "server certificate does not match host address \"" + address +
               "\": an address matches only the certificate's IP addresses\n" + names;
    };
    struct Case
    {
        std::string cn;
        std::vector<std::string> alt;
        std::string host;     // the host text ("" with the address alone)
        std::string expected; // after the host prefix; empty: accepted
        const char* pins;
    } cases[] = {
        {"ignored", {"DNS:a.test", "IP:127.0.0.1", "DNS:b.test"}, "127.0.0.1", "", "an address among DNS names"},
        {"localhost", {"IP:127.0.0.1"}, "127.0.0.1", "", "the address entry alone"},
        {"localhost", {"DNS:localhost", "IP:127.0.0.1"}, "", "", "the numeric address without a host text"},
        {"localhost",
         {"DNS:localhost", "IP:127.0.0.2"},
         "",
         refusal("127.0.0.1", "The certificate's names: \"localhost\", IP address \"127.0.0.2\".\n"),
         "another address: the numeric address and the certificate's names"},
        {"localhost",
         {"DNS:localhost", "IP:10.0.0.1", "IP:::1"},
         "127.0.0.1",
         refusal("127.0.0.1", "The certificate's names: \"localhost\", IP address \"10.0.0.1\", IP address \"::1\".\n"),
         "every address compared"},
        {"127.0.0.1",
         {},
         "127.0.0.1",
         refusal("127.0.0.1", "The certificate's names: \"127.0.0.1\".\n"),
         "a common name spelling it"},
        {"x",
         {"DNS:127.0.0.1"},
         "127.0.0.1",
         refusal("127.0.0.1", "The certificate's names: \"127.0.0.1\".\n"),
         "a DNS name spelling it"},
        {"localhost",
         {"DNS:a.test"},
         "127.0.0.1",
         refusal("127.0.0.1", "The certificate's names: \"a.test\".\n"),
         "the common name is not listed beside DNS names"},
        {"", {}, "", refusal("127.0.0.1", "The certificate holds no name.\n"), "a certificate without names"},
        {"", {"IP:::1"}, "::1", "", "IPv6"},
        {"", {"IP:::1"}, "0:0:0:0:0:0:0:1", "", "IPv6 compared as bytes, not as text"},
        {"",
         {"IP:127.0.0.1"},
         "::1",
         refusal("::1", "The certificate's names: IP address \"127.0.0.1\".\n"),
         "IPv6 against IPv4"},
        {"",
         {"IP:127.0.0.1"},
         "::ffff:127.0.0.1",
         refusal("::ffff:127.0.0.1", "The certificate's names: IP address \"127.0.0.1\".\n"),
         "an IPv4-mapped IPv6 address is 16 bytes, not the 4 of the entry"},
        {"",
         {"IP:::ffff:127.0.0.1"},
         "127.0.0.1",
         refusal("127.0.0.1", "The certificate's names: IP address \"::ffff:127.0.0.1\".\n"),
         "an IPv4 address against a mapped IPv6 entry"},
    };
    for (const Case& c : cases)
        expectVerifyFull(ca, c.cn, c.alt, c.host, c.expected, c.pins);
}
} // namespace
