// The TLS layer against an in-test TLS server: sslmode and root files, SNI, protocol bounds and min_tls, client
// certificates and key-file checks, session attributes, and TLS reads (host-name checks: TlsHostNameTests.cpp).
#include "TlsFixture.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/pq_port.h"
#include "libpq/support/TestConnections.h"
#include "libpq/support/TlsTestServer.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
using namespace LibpqTest;

using TlsRoots = TlsFixture;

TEST_F(TlsRoots, VerificationByModeAndRootFiles)
{
    const std::string ca = file("ca.crt", s_ca->certPem());
    const std::string other = file("other.crt", s_otherCa->certPem());
    const std::string garbage = file("garbage.crt", "not a certificate\n");
    // The library takes the home folder from the account, not from HOME.
    const passwd* account = getpwuid(geteuid());
    ASSERT_NE(account, nullptr);
    const std::string homeRoot = std::string(account->pw_dir) + "/.postgresql/root.crt";
    ASSERT_NE(access(homeRoot.c_str(), F_OK), 0) << "the account's own " << homeRoot << " would take part here";
    const std::string caLoadText = "Unable to load CA certificates from certs file location.\nPlease ensure the file "
                                   "exists, has read permission, and has the correct PEM format. SSL error: ";
    // The last line of every verification failure: the keys that name the root file and verify against it.
    auto keys = [](const std::string& mode)
    {
        return "SSLCertPath names the file of the service's root certificate (PEM) that SSLmode " + mode +
               " verifies the service's certificate against.\n";
    };
    // No root file for a verifying mode: the files looked for.
    auto missing = [&](const std::string& mode, const std::string& lookedFor)
    {
        return "SSL certificate verification failed because the certificate is missing or incorrect.\nNo file of "
               "trusted root certificates exists: " +
               lookedFor + ".\n" + keys(mode);
    };
    // A chain the roots do not vouch for: OpenSSL's reason and the files read.
    auto refused = [&](const std::string& mode, const std::string& files)
    {
        return "SSL error: certificate verify failed\nThe service's certificate was refused: unable to get local "
               "issuer certificate.\n" +
               files + ".\n" + keys(mode);
    };
    struct Case
    {
        Pairs changes;
        std::string error; // empty: logs in over TLS
        bool replaced;     // the error text replaces the host prefix
        const char* pins;
    } cases[] = {
        {{}, "", false, "require without a root file encrypts without checking"},
        {{{"sslrootcert", ca}}, "", false, "require with the right root"},
        {{{"sslrootcert", other}},
         refused("require", "Trusted root certificates were read from \"" + other + "\""),
         false,
         "require checks the chain when a root file is present, and says which file it read"},
        {{{"sslmode", "prefer"}, {"sslrootcert", other}}, "", false, "prefer never checks"},
        {{{"sslmode", "verify-ca"}},
         missing("verify-ca", "\"/nonexistent/root.crt\" was looked for"),
         true,
         "verify-ca without any root names the file it looked for"},
        {{{"sslmode", "verify-full"}, {"sslrootcert", ""}},
         missing("verify-full", "\"" + homeRoot + "\" was looked for"),
         true,
         "without SSLCertPath the file in the home folder is named"},
        {{{"sslmode", "verify-ca"}, {"sslrootcert", ca}}, "", false, "verify-ca with the root"},
        {{{"sslmode", "verify-ca"}, {"ssldefaultrootcert", ca}}, "", false, "the default root alone is enough"},
        {{{"sslmode", "verify-ca"}, {"ssldefaultrootcert", other}, {"sslrootcert", ca}},
         "",
         false,
         "both roots go into one store"},
        {{{"sslmode", "verify-ca"}, {"ssldefaultrootcert", "/nonexistent/default.crt"}},
         missing("verify-ca", "\"/nonexistent/default.crt\" and \"/nonexistent/root.crt\" were looked for"),
         true,
         "a default root that does not exist does not count; both files are named"},
        {{{"sslmode", "verify-ca"}, {"sslrootcert", other}},
         refused("verify-ca", "Trusted root certificates were read from \"" + other + "\""),
         false,
         "verify-ca with a wrong root"},
        {{{"sslmode", "verify-full"}, {"ssldefaultrootcert", other}},
         refused("verify-full", "Trusted root certificates were read from \"" + other +
                                    "\"; \"/nonexistent/root.crt\" does not exist"),
         false,
         "the file read and the file missing are both named"},
        {{{"sslmode", "verify-ca"}, {"ssldefaultrootcert", other}, {"sslrootcert", other}},
         refused("verify-ca", "Trusted root certificates were read from \"" + other + "\" and \"" + other + "\""),
         false,
         "two files read"},
        {{{"sslmode", "verify-full"}, {"sslrootcert", ca}, {"host", "localhost"}, {"hostaddr", "127.0.0.1"}},
         "",
         false,
         "verify-full by DNS name"},
    };
    for (const Case& c : cases)
    {
        TlsSeen seen;
        LoopbackServer server(tlsBackend(s_ctx, seen));
        pg_conn* conn = connectWith(login(server, c.changes));
        if (c.error.empty())
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << c.pins << ": " << PQerrorMessage(conn);
            EXPECT_TRUE(conn->ssl_in_use) << c.pins;
        }
        else
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_BAD) << c.pins;
            EXPECT_EQ(std::string(PQerrorMessage(conn)), (c.replaced ? "" : hostPrefix(server.port())) + c.error)
                << c.pins;
        }
        PQfinish(conn);
    }

    // A root file that is not PEM replaces the error text with the load failure and OpenSSL's reason.
    TlsSeen seen;
    LoopbackServer server(tlsBackend(s_ctx, seen));
    pg_conn* conn = connectWith(login(server, {{"sslmode", "verify-ca"}, {"sslrootcert", garbage}}));
    std::string text = PQerrorMessage(conn);
    EXPECT_EQ(text.rfind(caLoadText, 0), 0u) << text;
    EXPECT_GT(text.size(), caLoadText.size() + 1);
    EXPECT_EQ(text.back(), '\n');
    PQfinish(conn);
}

using TlsSession = TlsFixture;

TEST_F(TlsSession, ServerNameIndicationAndAttributes)
{
    struct Case
    {
        Pairs changes;
        const char* sni;
    } cases[] = {
        {{{"host", "localhost"}, {"hostaddr", "127.0.0.1"}}, "localhost"},         // a host name is indicated
        {{{"host", "127.0.0.1"}}, ""},                                             // an address literal is not
        {{{"host", "localhost"}, {"hostaddr", "127.0.0.1"}, {"sslsni", "0"}}, ""}, // switched off
    };
    for (const Case& c : cases)
    {
        TlsSeen seen;
        {
            LoopbackServer server(tlsBackend(s_ctx, seen));
            pg_conn* conn = connectWith(login(server, c.changes));
            ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
            EXPECT_STREQ(PQsslAttribute(conn, "library"), "OpenSSL");
            EXPECT_STREQ(PQsslAttribute(conn, "protocol"), "TLSv1.3");
            EXPECT_STREQ(PQsslAttribute(conn, "compression"), "off");
            EXPECT_NE(PQsslAttribute(conn, "cipher"), nullptr);
            EXPECT_GE(atoi(PQsslAttribute(conn, "key_bits")), 128);
            EXPECT_EQ(PQsslAttribute(conn, "nonsense"), nullptr);
            PQfinish(conn);
        }
        ASSERT_EQ(seen.sni.size(), 1u);
        EXPECT_EQ(seen.sni[0], c.sni);
    }
    EXPECT_EQ(PQsslAttribute(nullptr, "library"), nullptr);
    SocketPairConn plain;
    EXPECT_EQ(PQsslAttribute(plain.conn, "library"), nullptr);
}

// min_tls refuses TLS 1.0 ("1") or 1.0 and 1.1 ("2") on top of the protocol bounds; only its first character counts.
TEST_F(TlsSession, MinTlsAgainstServersCappedBelowIt)
{
    const char* hint = "This may indicate that the server does not support any SSL protocol version between TLSv1 and "
                       "TLSv1.3.\n";
    struct Case
    {
        const char* serverMax;
        const char* minTls;
        bool refusedForVersion; // fails with the protocol-version hint
    } cases[] = {
        {"TLSv1.1", "2", true},
        {"TLSv1.1", "1", false},   // TLS 1.1 stays allowed (whether OpenSSL's security level
                                   // then accepts it is its own)
        {"TLSv1.1", "1.2", false}, // the first character only: like "1"
        {"TLSv1", "1", true},
        {"TLSv1", "1.2", true},
        {"TLSv1", "0", false},
    };
    for (const Case& c : cases)
    {
        TlsServerContext ctx({*s_server, "TLSv1", c.serverMax, true, ""});
        TlsSeen seen;
        LoopbackServer server(tlsBackend(&ctx, seen));
        pg_conn* conn = connectWith(login(server, {{"min_tls", c.minTls}, {"ssl_min_protocol_version", "TLSv1"}}));
        std::string text = PQerrorMessage(conn);
        bool refused = text.find(hint) != std::string::npos;
        EXPECT_EQ(refused, c.refusedForVersion) << c.serverMax << " with min_tls " << c.minTls << ": " << text;
        if (c.refusedForVersion)
        {
            EXPECT_EQ(text.rfind(hostPrefix(server.port()) + "SSL error: ", 0), 0u) << text;
        }
        PQfinish(conn);
    }

    // The bounds of their own: a client that wants TLS 1.3 from a server that stops at 1.2.
    TlsServerContext ctx({*s_server, "", "TLSv1.2", false, ""});
    TlsSeen seen;
    LoopbackServer server(tlsBackend(&ctx, seen));
    pg_conn* conn = connectWith(login(server, {{"ssl_min_protocol_version", "TLSv1.3"}}));
    std::string text = PQerrorMessage(conn);
    EXPECT_NE(text.find("\nThis may indicate that the server does not support any SSL protocol version between "
                        "TLSv1.3 and TLSv1.3.\n"),
              std::string::npos)
        << text;
    PQfinish(conn);
}

// "prefer" starts over without TLS when the handshake fails; "allow" starts over with TLS when the server refuses
// the plain session.
TEST_F(TlsSession, FallbacksBetweenPlainAndTls)
{
    TlsServerContext tls10({*s_server, "TLSv1", "TLSv1", true, ""});
    {
        TlsSeen seen;
        LoopbackServer server(tlsBackend(&tls10, seen), 2);
        pg_conn* conn = connectWith(login(server, {{"sslmode", "prefer"}}));
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        EXPECT_FALSE(conn->ssl_in_use);
        PQfinish(conn);
    }
    {
        std::mutex lock;
        std::vector<bool> tlsPerConnection;
        LoopbackServer server(
            [&](int fd)
            {
                BackendStream s(fd);
                if (s.startup(s_ctx).empty())
                    return;
                {
                    std::lock_guard<std::mutex> g(lock);
                    tlsPerConnection.push_back(s.tls());
                }
                if (!s.tls())
                    s.write(errorResponse({{'S', "FATAL"}, {'C', "28000"}, {'M', "no encryption"}}));
                else
                    s.write(loginOk());
                s.drain(300);
            },
            2);
        pg_conn* conn = connectWith(login(server, {{"sslmode", "allow"}}));
        EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        EXPECT_TRUE(conn->ssl_in_use);
        PQfinish(conn);
        std::lock_guard<std::mutex> g(lock);
        EXPECT_EQ(tlsPerConnection, (std::vector<bool>{false, true}));
    }
}

// Results larger than one TLS record, and the two ways a TLS peer can go away.
TEST_F(TlsSession, ReadsAndTheEndOfTheSession)
{
    std::string rows;
    for (int i = 0; i < 2000; i++)
        rows += dataRow({std::string(100, static_cast<char>('a' + i % 26))});
    std::string answer = rowDescription({{"c"}}, false) + rows + commandComplete("SELECT 2000") + readyForQuery();
    {
        LoopbackServer server(
            [&](int fd)
            {
                BackendStream s(fd);
                if (s.startup(s_ctx).empty())
                    return;
                s.write(loginOk());
                char type;
                std::string body;
                if (s.readMessage(&type, &body))
                    s.write(answer);
                s.drain(300);
            });
        pg_conn* conn = connectWith(login(server, {}));
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        pg_result* res = PQexec(conn, "SELECT");
        ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << PQerrorMessage(conn);
        EXPECT_EQ(PQntuples(res), 2000);
        EXPECT_EQ(std::string(PQgetvalue(res, 1999, 0)), std::string(100, static_cast<char>('a' + 1999 % 26)));
        PQclear(res);
        PQfinish(conn);
    }
    struct Case
    {
        bool closeNotify;
        const char* text;
    } cases[] = {
        {true, "SSL connection has been closed unexpectedly\n"},
        {false, "SSL SYSCALL error: EOF detected\n"}, // the socket just ends
    };
    for (const Case& c : cases)
    {
        LoopbackServer server(
            [&](int fd)
            {
                auto s = std::make_unique<BackendStream>(fd);
                if (s->startup(s_ctx).empty())
                    return;
                s->write(loginOk());
                char type;
                std::string body;
                s->readMessage(&type, &body);
                if (c.closeNotify)
                    s.reset(); // an orderly TLS shutdown
                else
                    shutdown(fd, SHUT_RDWR);
            });
        pg_conn* conn = connectWith(login(server, {}));
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        pg_result* res = PQexec(conn, "SELECT 1");
        EXPECT_EQ(PQresultStatus(res), RESULT_FATAL_ERROR);
        EXPECT_EQ(std::string(PQerrorMessage(conn)), c.text);
        EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
        PQclear(res);
        PQfinish(conn);
    }
}
// A reply of many small records sent in one burst, after which the server waits for the client: the records TLS
// received with the first ones are read on from its buffer, never waited for on the socket (a wait would hang until
// the limit). Two queries, each answered so.
TEST_F(TlsSession, RecordsReceivedTogetherAreReadWithoutWaiting)
{
    std::vector<std::string> messages = {rowDescription({{"c"}}, false)};
    for (int i = 0; i < 300; i++)
        messages.push_back(dataRow({std::to_string(i)}));
    messages.push_back(commandComplete("SELECT 300"));
    messages.push_back(readyForQuery());
    LoopbackServer server(
        [&](int fd)
        {
            BackendStream s(fd);
            if (s.startup(s_ctx).empty())
                return;
            s.write(loginOk());
            char type;
            std::string body;
            while (s.readMessage(&type, &body) && 'Q' == type)
            {
                // One record per message, corked into as few segments as the kernel makes of them.
                int on = 1;
                setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof(on));
                for (const std::string& message : messages)
                    s.write(message);
                int off = 0;
                setsockopt(fd, IPPROTO_TCP, TCP_CORK, &off, sizeof(off));
            }
        });
    pg_conn* conn = connectWith(login(server, {}));
    ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
    PQsetWaitLimit(conn, 5000, 1000);
    for (int query = 0; query < 2; query++)
    {
        pg_result* res = PQexec(conn, "SELECT");
        ASSERT_EQ(PQresultStatus(res), RESULT_TUPLES_OK) << query << ": " << PQerrorMessage(conn);
        EXPECT_EQ(PQntuples(res), 300) << query;
        EXPECT_EQ(std::string(PQgetvalue(res, 299, 0)), "299") << query;
        PQclear(res);
    }
    PQfinish(conn);
}
// A server's last error and its orderly TLS shutdown arriving together, at the login and after a query: the error
// is read and reported, not lost to the end of the session that the read ahead received with it.
TEST_F(TlsSession, ALastErrorArrivingWithTheShutdownIsReported)
{
    for (bool atLogin : {true, false})
    {
        LoopbackServer server(
            [&](int fd)
            {
                auto s = std::make_unique<BackendStream>(fd);
                if (s->startup(s_ctx).empty())
                    return;
                if (!atLogin)
                {
                    s->write(loginOk());
                    char type;
                    std::string body;
                    s->readMessage(&type, &body);
                }
                int on = 1;
                setsockopt(fd, IPPROTO_TCP, TCP_CORK, &on, sizeof(on));
                s->write(errorResponse({{'S', "FATAL"}, {'C', "28P01"}, {'M', "the last word"}}));
                s.reset(); // the orderly shutdown, in the same segment as the error
            });
        pg_conn* conn = connectWith(login(server, {}));
        std::string text;
        if (atLogin)
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_BAD);
            text = PQerrorMessage(conn);
        }
        else
        {
            ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
            pg_result* res = PQexec(conn, "SELECT 1");
            EXPECT_EQ(PQresultStatus(res), RESULT_FATAL_ERROR);
            text = PQerrorMessage(conn);
            PQclear(res);
        }
        // The server's error comes first; after a query the end of the session read on for the reply's end follows.
        const size_t at = text.find("FATAL:  the last word\n");
        EXPECT_NE(at, std::string::npos) << atLogin << ": " << text;
        if (atLogin)
        {
            EXPECT_EQ(text.find("closed unexpectedly"), std::string::npos) << text;
        }
        else
        {
            EXPECT_EQ(at, 0u) << text;
        }
        PQfinish(conn);
    }
}
using TlsClientKeys = TlsFixture;

// The client certificate and its key: loading, passphrases, the match check and the key file's permissions.
TEST_F(TlsClientKeys, CertificateAndKeyFiles)
{
    TestCertificate client = s_ca->issue("u", {});
    TestCertificate stranger = s_ca->issue("someone else", {});
    TlsServerContext ctx({*s_server, "", "", false, s_ca->certPem()});
    const std::string cert = file("client.crt", client.certPem);
    const std::string key = file("client.key", client.keyPem);
    const std::string encrypted = file("encrypted.key", encryptKeyPem(client.keyPem, "hunter2"));
    const std::string strangerKey = file("stranger.key", stranger.keyPem);
    const std::string worldReadable = file("world.key", client.keyPem, 0644);
    const std::string groupReadable = file("group.key", client.keyPem, 0640);
    mkdir((m_env->home() + "/dir.key").c_str(), 0700);
    const std::string keyDir = m_env->home() + "/dir.key";
    const bool root = geteuid() == 0;
    struct Case
    {
        Pairs changes;
        const char* error; // null: logs in; otherwise the start of the text after the host prefix
        bool certPresented;
        const char* pins;
    } cases[] = {
        {{{"sslcert", cert}, {"sslkey", key}}, nullptr, true, "certificate and key"},
        {{{"sslcert", cert}, {"sslkey", encrypted}, {"sslpassword", "hunter2"}}, nullptr, true, "encrypted key"},
        {{{"sslcert", cert}, {"sslkey", encrypted}, {"sslpassword", "wrong"}},
         "could not load private key file: ",
         false,
         "wrong passphrase"},
        {{{"sslcert", cert}, {"sslkey", strangerKey}},
         "could not load private key file: key values mismatch\n",
         false,
         "someone else's key: OpenSSL refuses it while loading"},
        {{{"sslcert", cert}, {"sslkey", "/nonexistent/client.key"}},
         "certificate present, but not private key file\n",
         false,
         "no key file"},
        {{{"sslcert", cert}, {"sslkey", keyDir}},
         "private key file has group or world access; permissions should be u=rw (0600) or less\n",
         false,
         "a directory is no key file"},
        {{{"sslcert", cert}, {"sslkey", worldReadable}}, "private key file \"", false, "world-readable key"},
        {{{"sslcert", cert}, {"sslkey", groupReadable}},
         root ? nullptr : "private key file \"",
         root,
         "group-readable key: accepted only when the superuser owns it"},
        {{{"sslcert", "/nonexistent/client.crt"}, {"sslkey", key}}, nullptr, false, "no certificate, no key loaded"},
    };
    for (const Case& c : cases)
    {
        TlsSeen seen;
        {
            LoopbackServer server(tlsBackend(&ctx, seen));
            pg_conn* conn = connectWith(login(server, c.changes));
            std::string text = PQerrorMessage(conn);
            if (c.error == nullptr)
            {
                EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << c.pins << ": " << text;
            }
            else
            {
                EXPECT_EQ(text.rfind(hostPrefix(server.port()) + c.error, 0), 0u) << c.pins << ": " << text;
            }
            PQfinish(conn);
        }
        if (c.error == nullptr)
        {
            ASSERT_EQ(seen.clientCert.size(), 1u) << c.pins;
            EXPECT_EQ(seen.clientCert[0], c.certPresented) << c.pins;
        }
    }
}

// A group-readable key owned by the connecting (ordinary) user is refused. As root the check runs in a child that
// has dropped to an unprivileged account, since root's own files are allowed group read.
TEST_F(TlsClientKeys, GroupReadableKeyOfAnOrdinaryUser)
{
    TestCertificate client = s_ca->issue("u", {});
    TlsServerContext ctx({*s_server, "", "", false, s_ca->certPem()});
    const std::string cert = file("client.crt", client.certPem, 0644);
    const std::string key = file("group.key", client.keyPem, 0640);
    uid_t uid = geteuid();
    gid_t gid = getegid();
    if (uid == 0)
    {
        struct passwd* nobody = getpwnam("nobody");
        if (nobody == nullptr)
            GTEST_SKIP() << "no unprivileged account to drop to";
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
        ASSERT_EQ(chmod(m_env->home().c_str(), 0755), 0);
        ASSERT_EQ(chown(key.c_str(), uid, gid), 0);
    }
    TlsSeen seen;
    LoopbackServer server(tlsBackend(&ctx, seen));
    Pairs pairs = login(server, {{"sslcert", cert}, {"sslkey", key}});
    const std::string expected = hostPrefix(server.port()) + "private key file \"" + key +
                                 "\" has group or world access; file must have permissions u=rw (0600) or less if "
                                 "owned by the current user, or permissions u=rw,g=r (0640) or less if owned by root\n";
    if (geteuid() != 0)
    {
        pg_conn* conn = connectWith(pairs);
        EXPECT_EQ(std::string(PQerrorMessage(conn)), expected);
        PQfinish(conn);
        return;
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(fds[0]);
        if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(2);
        pg_conn* conn = connectWith(pairs);
        std::string text = PQerrorMessage(conn);
        PQfinish(conn);
        _exit(write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    close(fds[1]);
    std::string text;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof(buf))) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    EXPECT_EQ(text, expected);
}
} // namespace
