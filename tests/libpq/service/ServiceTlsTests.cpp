// The sslmode matrix against PostgreSQL 15 with ssl on and the service's throwaway CA, and the front's listeners
// with wildcard, common-name-only and revoked certificates, without TLS, and with an error during the TLS request.
#include "ServiceSupport/ZelvaneService.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace LibpqTest;

// One connection attempt and its expected outcome. The fields are filled by position, so a new
// field or a new order means changing each table below.
struct MatrixCase
{
    Pairs changes;
    std::string error; // after the host prefix (or the whole text when `replaced`); empty: logs in
    bool tls;          // for a login: whether TLS was in use
    // True when the message stands alone, without the host prefix. In these tables only the
    // missing root file under verify-ca is reported that way.
    bool replaced;
    const char* pins;
};

// Makes one connection per case from base with the case's changes on top. The port has to be the
// one that base connects to, since it is used only to build the expected prefix. A failed
// expectation does not stop the loop, so one run reports all the cases that differ.
void runMatrix(const ZelvaneService* svc, const Pairs& base, int port, const MatrixCase* cases, size_t count)
{
    for (size_t i = 0; i < count; i++)
    {
        const MatrixCase& c = cases[i];
        pg_conn* conn = connectWith(withChanges(base, c.changes));
        if (c.error.empty())
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << c.pins << ": " << PQerrorMessage(conn);
            EXPECT_EQ(conn->ssl_in_use, c.tls) << c.pins;
            // The public call has to agree with the internal ssl_in_use flag: the attribute
            // "library" is null on a connection without TLS. Both checks matter under prefer and
            // allow, where a login alone does not tell which way was taken.
            EXPECT_EQ(PQsslAttribute(conn, "library") != nullptr, c.tls) << c.pins;
        }
        else
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_BAD) << c.pins;
            // Only the prefix depends on `replaced`; the rest is compared in full, with its line
            // breaks. The tls field is not looked at for a failure.
            EXPECT_EQ(std::string(PQerrorMessage(conn)), (c.replaced ? "" : hostPrefix(port)) + c.error) << c.pins;
        }
        PQfinish(conn);
    }
}

// Covers how the mode and the root file act together. With require, a missing root file means no
// check, while an existing one turns the chain check on; verify-ca refuses to go on without a
// root.
TEST(ServiceTls, SslModesAgainstPostgres)
{
    REQUIRE_ZELVANE_SERVICE();
    const std::string ca = svc->certFile("ca.crt");
    const std::string crl = svc->certFile("ca.crl");
    // A root file of a CA that did not sign the server's certificate.
    CleanEnvironment env;
    TestCa otherCa("Some Other CA");
    // The path is kept because the expected error quotes the file that the trusted roots were read
    // from.
    const std::string other = env.writeFile("other-ca.crt", otherCa.certPem());
    // The last line of every verification failure: the keys that name the root file and verify against it.
    auto keys = [](const std::string& mode)
    {
        // The mode is part of the sentence, so each expected error has to be built with the same
        // sslmode that its case sets.
        return "SSLCertPath names the file of the service's root certificate (PEM) that SSLmode " + mode +
               " verifies the service's certificate against.\n";
    };
    // The quoted path has to equal the sslrootcert in base below, because the case that expects
    // this text sets only sslmode. The mode is fixed for the same reason: just that verify-ca case
    // uses it.
    const std::string missing =
        "SSL certificate verification failed because the certificate is missing or incorrect.\nNo file of trusted "
        "root certificates exists: \"/nonexistent/root.crt\" was looked for.\n" +
        keys("verify-ca");
    // A chain the wrong root does not vouch for (the server sends its CA too): OpenSSL's reason and the file read.
    auto refused = [&](const std::string& mode)
    {
        // The phrase about the self-signed certificate is OpenSSL's own wording, so a library that
        // words it differently fails the comparison although the refusal itself is right.
        return "SSL error: certificate verify failed\nThe service's certificate was refused: self-signed certificate "
               "in certificate chain.\nTrusted root certificates were read from \"" +
               other + "\".\n" + keys(mode);
    };
    // The ssldefaultrootcert case keeps the nonexistent sslrootcert from base and still logs in,
    // so the default root steps in when the named file is absent. In the verify-full cases the
    // certificate is compared with host when it is given, here "localhost", while hostaddr only
    // says where to connect; with an empty host the address itself is compared.
    const MatrixCase cases[] = {
        {{{"sslmode", "disable"}}, "", false, false, "disable"},
        {{{"sslmode", "allow"}}, "", false, false, "allow: plain first, and the server takes it"},
        {{{"sslmode", "prefer"}}, "", true, false, "prefer"},
        {{{"sslmode", "require"}}, "", true, false, "require without a root file: not checked"},
        {{{"sslmode", "require"}, {"sslrootcert", ca}}, "", true, false, "require with the CA"},
        {{{"sslmode", "require"}, {"sslrootcert", other}},
         refused("require"),
         false,
         false,
         "require with a root file checks the chain"},
        {{{"sslmode", "verify-ca"}, {"sslrootcert", ca}}, "", true, false, "verify-ca"},
        {{{"sslmode", "verify-ca"}, {"sslrootcert", ca}, {"sslcrl", crl}},
         "",
         true,
         false,
         "verify-ca with the revocation list"},
        {{{"sslmode", "verify-ca"}, {"ssldefaultrootcert", ca}}, "", true, false, "verify-ca, default root"},
        {{{"sslmode", "verify-ca"}}, missing, false, true, "verify-ca without a root"},
        {{{"sslmode", "verify-ca"}, {"sslrootcert", other}},
         refused("verify-ca"),
         false,
         false,
         "verify-ca with a wrong root"},
        {{{"sslmode", "verify-full"}, {"sslrootcert", ca}, {"host", "localhost"}, {"hostaddr", "127.0.0.1"}},
         "",
         true,
         false,
         "verify-full by the DNS name"},
        {{{"sslmode", "verify-full"}, {"sslrootcert", ca}}, "", true, false, "verify-full by the IP address named"},
        {{{"sslmode", "verify-full"}, {"sslrootcert", ca}, {"host", ""}, {"hostaddr", "127.0.0.1"}},
         "",
         true,
         false,
         "verify-full by the numeric address alone"},
    };
    // zv_trust needs no password, so the outcome of a case rests on TLS and the certificate alone.
    Pairs base = {{"host", "127.0.0.1"},
                  {"port", svc->env("ZELVANE_PG_PORT")},
                  {"user", "zv_trust"},
                  {"dbname", svc->env("ZELVANE_DATABASE")},
                  {"sslrootcert", "/nonexistent/root.crt"}};
    runMatrix(svc, base, std::stoi(svc->env("ZELVANE_PG_PORT")), cases, sizeof(cases) / sizeof(cases[0]));
}

// Each listener shows one property of a certificate or of the TLS answer. The wildcard
// "*.zelvane.test" stands for exactly one label: it takes "db.zelvane.test" but neither
// "a.b.zelvane.test" nor "zelvane.test". Under prefer, a server that declines TLS gets a plain
// login, but one that answers with an error ends the attempt.
TEST(ServiceTls, CertificateVariantsOfTheFront)
{
    REQUIRE_ZELVANE_SERVICE();
    const std::string ca = svc->certFile("ca.crt");
    const std::string crl = svc->certFile("ca.crl");
    // A revoked certificate: OpenSSL's reason, the root file read and the keys.
    auto revoked = [&](const std::string& mode)
    {
        // The error names the root file although the revocation list caused the refusal, so ca
        // appears here and the list's path does not.
        return "SSL error: certificate verify failed\nThe service's certificate was refused: certificate revoked.\n"
               "Trusted root certificates were read from \"" +
               ca + "\".\nSSLCertPath names the file of the service's root certificate (PEM) that SSLmode " + mode +
               " verifies the service's certificate against.\n";
    };
    // Joins a case to its listener, because here the port changes from case to case, while the
    // PostgreSQL matrix uses one port throughout.
    struct ListenerCase
    {
        // The name of the service variable that holds the port, not the port itself; it is looked
        // up when the case runs.
        const char* portKey;
        MatrixCase c;
    } cases[] = {
        {"ZELVANE_PORT_TLS_WILDCARD",
         {{{"sslmode", "verify-full"}, {"host", "db.zelvane.test"}}, "", true, false, "wildcard: one label"}},
        {"ZELVANE_PORT_TLS_WILDCARD",
         {{{"sslmode", "verify-full"}, {"host", "a.b.zelvane.test"}},
          "server certificate for \"*.zelvane.test\" does not match host name \"a.b.zelvane.test\"\n",
          false,
          false,
          "wildcard: two labels"}},
        {"ZELVANE_PORT_TLS_WILDCARD",
         {{{"sslmode", "verify-full"}, {"host", "zelvane.test"}},
          "server certificate for \"*.zelvane.test\" does not match host name \"zelvane.test\"\n",
          false,
          false,
          "wildcard: the bare domain"}},
        {"ZELVANE_PORT_TLS_WILDCARD",
         {{{"sslmode", "verify-full"}},
          "server certificate does not match host address \"127.0.0.1\": an address matches only the certificate's "
          "IP addresses\nThe certificate's names: \"*.zelvane.test\".\n",
          false,
          false,
          "wildcard: an address it does not name"}},
        {"ZELVANE_PORT_TLS_CN",
         {{{"sslmode", "verify-full"}, {"host", "localhost"}}, "", true, false, "common name only"}},
        {"ZELVANE_PORT_TLS_CN",
         {{{"sslmode", "verify-full"}},
          "server certificate does not match host address \"127.0.0.1\": an address matches only the certificate's "
          "IP addresses\nThe certificate's names: \"localhost\".\n",
          false,
          false,
          "common name only: no address"}},
        {"ZELVANE_PORT_TLS_CN",
         {{{"sslmode", "verify-full"}, {"host", "other.test"}},
          "server certificate for \"localhost\" does not match host name \"other.test\"\n",
          false,
          false,
          "common name only, another host"}},
        {"ZELVANE_PORT_TLS_REVOKED", {{{"sslmode", "verify-ca"}}, "", true, false, "revoked, but no list given"}},
        {"ZELVANE_PORT_TLS_REVOKED",
         {{{"sslmode", "verify-ca"}, {"sslcrl", crl}}, revoked("verify-ca"), false, false, "revoked, with the list"}},
        {"ZELVANE_PORT_TLS_REVOKED",
         {{{"sslmode", "require"}, {"sslcrl", crl}},
          revoked("require"),
          false,
          false,
          "require checks the list too once a root is there"}},
        {"ZELVANE_PORT_SSL_OFF",
         {{{"sslmode", "require"}},
          "Cannot enable SSL for the connection when connecting to a server that has not enabled SSL.\n",
          false,
          false,
          "require against a server without TLS"}},
        {"ZELVANE_PORT_SSL_OFF", {{{"sslmode", "prefer"}}, "", false, false, "prefer, server without TLS"}},
        {"ZELVANE_PORT_SSL_ERROR",
         {{{"sslmode", "prefer"}},
          "server sent an error response during SSL exchange\n",
          false,
          false,
          "an error instead of the TLS answer"}},
    };
    for (const ListenerCase& lc : cases)
    {
        const std::string port = svc->env(lc.portKey);
        // The fixed hostaddr sends every case to the local listener, so a host such as
        // "db.zelvane.test" is only compared with the certificate and needs no name lookup. The
        // root is the service's real CA, unlike in the PostgreSQL matrix, so even require checks
        // the chain, and the list when one is given.
        Pairs base = {{"host", "127.0.0.1"},
                      {"hostaddr", "127.0.0.1"},
                      {"port", port},
                      {"user", "zelvane"},
                      {"password", svc->env("ZELVANE_PASSWORD")},
                      {"dbname", svc->env("ZELVANE_DATABASE")},
                      {"sslrootcert", ca}};
        // The single case is passed as an array of one. The same port text feeds both the
        // connection and the expected prefix.
        runMatrix(svc, base, std::stoi(port), &lc.c, 1);
    }
}
} // namespace
