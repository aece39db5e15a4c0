// Logins against the local test service: PostgreSQL 15's own methods (password, md5, scram-sha-256 with and without
// channel binding) and the front's salted digest and identity-provider token, with its fault switches.
#include "ServiceSupport/ZelvaneService.h"

#include "libpq/pq_auth_scram.h"
#include "libpq/pq_conn.h"
#include "libpq/pq_fe.h"
#include "libpq/support/TestConnections.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace LibpqTest;

// PostgreSQL itself, which has ssl on with the service's certificate.
Pairs postgres(const ZelvaneService* svc, const std::string& user, const Pairs& changes = {})
{
    // These defaults differ from front()'s only in the port. A case overrides a key by naming it
    // again in its changes, as the zv_trust login does with an empty password.
    return withChanges({{"host", "127.0.0.1"},
                        {"port", svc->env("ZELVANE_PG_PORT")},
                        {"user", user},
                        {"password", svc->env("ZELVANE_PASSWORD")},
                        {"dbname", svc->env("ZELVANE_DATABASE")},
                        {"sslrootcert", "/nonexistent/root.crt"}},
                       changes);
}

// The front, on its main listener unless another port is named.
Pairs front(const ZelvaneService* svc, const std::string& user, const Pairs& changes = {})
{
    // A case reaches another listener by naming "port" in its changes, as the logins without TLS
    // do with ZELVANE_PORT_SSL_OFF.
    return withChanges({{"host", "127.0.0.1"},
                        {"port", svc->env("ZELVANE_PORT")},
                        {"user", user},
                        {"password", svc->env("ZELVANE_PASSWORD")},
                        {"dbname", svc->env("ZELVANE_DATABASE")},
                        {"sslrootcert", "/nonexistent/root.crt"}},
                       changes);
}

// Returns the first column of a one-row result as text. A failed statement and any other row count
// both give "<error>", so a caller's comparison fails with a readable value; an SQL null reads as
// "".
std::string scalar(pg_conn* conn, const char* sql)
{
    pg_result* res = PQexec(conn, sql);
    // The std::string in the last branch makes the whole expression a std::string, so the value is
    // copied out of res before PQclear frees it.
    std::string value =
        PQresultStatus(res) == RESULT_TUPLES_OK && PQntuples(res) == 1 ? PQgetvalue(res, 0, 0) : std::string("<error>");
    PQclear(res);
    return value;
}

// Every case sets sslmode to disable or require, so the use of TLS is settled beforehand and no
// fallback attempt adds a second message. That is why one host prefix in front of each error is
// enough.
TEST(ServicePostgresLogin, EachMethod)
{
    REQUIRE_ZELVANE_SERVICE();
    // env() returns "" for a variable the service did not write, and std::stoi throws on that, so
    // a missing port ends the test here rather than producing a wrong prefix.
    const std::string pgPrefix = hostPrefix(std::stoi(svc->env("ZELVANE_PG_PORT")));
    const char* cbNotSupported = "channel binding required but not supported by server's authentication request\n";
    struct Case
    {
        std::string user;
        Pairs changes;
        const char* error; // after the host prefix; null: logs in
        // Compared only for a case that logs in. It is true just where SCRAM runs over TLS and
        // channel_binding is not disabled.
        bool channelBound;
    } cases[] = {
        {"zv_password", {{"sslmode", "disable"}}, nullptr, false},
        {"zv_md5", {{"sslmode", "disable"}}, nullptr, false},
        {"zv_scram", {{"sslmode", "disable"}}, nullptr, false},
        {"zv_scram", {{"sslmode", "require"}}, nullptr, true}, // PLUS is preferred whenever TLS is in use
        {"zv_scram", {{"sslmode", "require"}, {"channel_binding", "require"}}, nullptr, true},
        {"zv_scram", {{"sslmode", "require"}, {"channel_binding", "disable"}}, nullptr, false},
        {"zv_trust", {{"sslmode", "require"}, {"password", ""}}, nullptr, false},
        {"zv_password", {{"sslmode", "require"}, {"channel_binding", "require"}}, cbNotSupported, false},
        {"zv_md5", {{"sslmode", "require"}, {"channel_binding", "require"}}, cbNotSupported, false},
        {"zv_trust",
         {{"sslmode", "require"}, {"channel_binding", "require"}},
         "channel binding required, but server authenticated client without channel binding\n",
         false},
        {"zv_scram",
         {{"sslmode", "disable"}, {"channel_binding", "require"}},
         "channel binding required, but SSL not in use\n",
         false},
        {"zv_scram",
         {{"sslmode", "require"}, {"password", "wrong"}},
         "FATAL:  password authentication failed for user \"zv_scram\"\n",
         false},
        {"zv_md5", {{"sslmode", "disable"}, {"password", ""}}, "fe_sendauth: no password supplied\n", false},
    };
    for (const Case& c : cases)
    {
        pg_conn* conn = connectWith(postgres(svc, c.user, c.changes));
        if (c.error == nullptr)
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << c.user << ": " << PQerrorMessage(conn);
            // The state belongs to the connection, so it is read before PQfinish. The password,
            // md5 and trust logins go through this check too and have to report false.
            EXPECT_EQ(pg_fe_scram_channel_bound(conn->sasl_state), c.channelBound) << c.user;
            // Asking the server for current_user shows that the session belongs to the role named
            // in the case, not merely that some login succeeded.
            EXPECT_EQ(scalar(conn, "SELECT current_user"), c.user);
        }
        else
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_BAD) << c.user;
            // The whole text is compared, so an extra line, a missing prefix or a missing final
            // newline fails the case. For zv_md5 with an empty password it is the prefix followed
            // by "fe_sendauth: no password supplied\n".
            EXPECT_EQ(std::string(PQerrorMessage(conn)), pgPrefix + c.error) << c.user;
        }
        PQfinish(conn);
    }
}

// Cases that leave sslmode out run under prefer, which may make a second attempt without TLS. A
// wrong digest then yields two prefixed FATAL lines, one for each attempt, where sslmode=require
// yields one. A wrong token yields only the client's own refusal from the second attempt, without
// a prefix, so the expected text cannot be built by one common rule.
TEST(ServiceFrontLogin, DigestAndToken)
{
    REQUIRE_ZELVANE_SERVICE();
    const std::string token = svc->env("ZELVANE_TOKEN");
    // Built from the main port alone. That is enough because the one failing case on the port
    // without TLS expects an error that carries no prefix.
    const std::string prefix = hostPrefix(std::stoi(svc->env("ZELVANE_PORT")));
    const std::string sslOffPort = svc->env("ZELVANE_PORT_SSL_OFF");
    // The second line of the error for both unsupported digest algorithms: the first names the
    // algorithm, this one reports that the answer could not be sent. Neither line has a host
    // prefix.
    const std::string sendingFailed = "fe_sendauth: error sending password authentication\n";
    const std::string cbNotSupported =
        "channel binding required but not supported by server's authentication request\n";
    struct Case
    {
        // The name also selects what the front does: the fault_ users get an unsupported digest
        // algorithm or an authentication request of the wrong length instead of a normal login.
        std::string user;
        // The token logins that succeed set the password to "", so they cannot pass by falling
        // back to the default password that front() supplies.
        Pairs changes;
        std::string error; // the whole error text; empty: logs in
        const char* pins;
    } cases[] = {
        {"zelvane", {}, "", "request 13 over TLS"},
        {"zelvane", {{"port", sslOffPort}}, "", "request 13 without TLS"},
        {"zelvane_token", {{"aad_token", token}, {"password", ""}}, "", "request 14 over TLS"},
        {"zelvane",
         {{"aad_token", token}, {"idp_type", "AzureAD"}, {"password", ""}},
         "",
         "request 14 because an identity provider is named"},
        {"zelvane",
         {{"password", "wrong"}, {"sslmode", "require"}},
         prefix + "FATAL:  password authentication failed for user \"zelvane\"\n",
         "wrong digest"},
        {"zelvane",
         {{"password", "wrong"}},
         prefix + "FATAL:  password authentication failed for user \"zelvane\"\n" + prefix +
             "FATAL:  password authentication failed for user \"zelvane\"\n",
         "wrong digest under prefer: refused over TLS, then again without it"},
        {"zelvane_token",
         {{"aad_token", "not-the-token"}, {"sslmode", "require"}},
         prefix + "FATAL:  token authentication failed for user \"zelvane_token\"\n",
         "wrong token"},
        {"zelvane_token",
         {{"aad_token", "not-the-token"}},
         "fe_sendauth: identity-provider token authentication requires an SSL connection\n",
         "wrong token under prefer: the attempt without TLS does not send it"},
        {"zelvane_token", {}, "fe_sendauth: no AzureAD token supplied\n", "no token"},
        {"zelvane_token",
         {{"port", sslOffPort}, {"aad_token", token}},
         "fe_sendauth: identity-provider token authentication requires an SSL connection\n",
         "token without TLS"},
        {"fault_digest_alg1", {}, "Scrypt authentication not supported\n" + sendingFailed, "digest algorithm 1"},
        {"fault_digest_alg2", {}, "Argon2 authentication not supported\n" + sendingFailed, "digest algorithm 2"},
        {"fault_auth_length",
         {},
         prefix + "expected authentication request from server, but received R\n",
         "authentication request of length 2001"},
        {"zelvane", {{"channel_binding", "require"}}, prefix + cbNotSupported, "request 13 under required binding"},
        {"zelvane_token",
         {{"channel_binding", "require"}, {"aad_token", token}},
         prefix + cbNotSupported,
         "request 14 under required binding"},
    };
    for (const Case& c : cases)
    {
        pg_conn* conn = connectWith(front(svc, c.user, c.changes));
        // An empty expected text stands for a login, so a failing case has to spell out its full
        // error and cannot merely expect "some failure".
        if (c.error.empty())
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_OK) << c.pins << ": " << PQerrorMessage(conn);
            // The query shows that the session carries statements after the handshake; a broken
            // one makes scalar() return "<error>", which differs from "1".
            EXPECT_EQ(scalar(conn, "SELECT 1"), "1") << c.pins;
        }
        else
        {
            EXPECT_EQ(PQstatus(conn), CONNECTION_BAD) << c.pins;
            // No prefix is added here, unlike in the PostgreSQL test, because each case already
            // holds the complete text. The message is copied before PQfinish frees the connection
            // that owns it.
            EXPECT_EQ(std::string(PQerrorMessage(conn)), c.error) << c.pins;
        }
        PQfinish(conn);
    }
}
} // namespace
