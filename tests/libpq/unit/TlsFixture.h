// The TLS tests' shared parts: a backend that records each TLS session, and the fixture of a test CA and server.
#pragma once

#include "libpq/support/TestConnections.h"
#include "libpq/support/TlsTestServer.h"
#include "libpq/support/WireBuilder.h"

#include <gtest/gtest.h>

#include <sys/types.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace LibpqTest
{
// What one TLS backend connection saw.
struct TlsSeen
{
    std::mutex lock;
    std::vector<bool> tls; // per connection: whether TLS was negotiated
    std::vector<std::string> sni;
    std::vector<bool> clientCert;
};

// A backend that takes TLS with `ctx` (or refuses it without one), records the session and logs the client in.
inline LoopbackServer::Handler tlsBackend(const TlsServerContext* ctx, TlsSeen& seen, std::string afterLogin = "")
{
    return [ctx, &seen, afterLogin](int fd)
    {
        BackendStream s(fd);
        std::string startup = s.startup(ctx);
        {
            std::lock_guard<std::mutex> g(seen.lock);
            seen.tls.push_back(s.tls());
            seen.sni.push_back(s.sni());
            seen.clientCert.push_back(s.clientCertificate());
        }
        if (startup.empty())
            return;
        s.write(loginOk() + afterLogin);
        s.drain(300);
    };
}

// A test CA, a second CA and the server's certificate and context, made once per suite; a clean environment per
// test, with its files and the options of a TLS login.
class TlsFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_ca = new TestCa("Libpq Test CA");
        s_otherCa = new TestCa("Libpq Other CA");
        s_server = new TestCertificate(s_ca->issue("localhost", {"DNS:localhost", "IP:127.0.0.1"}));
        s_ctx = new TlsServerContext({*s_server, "", "", false, ""});
    }
    static void TearDownTestSuite()
    {
        delete s_ctx;
        delete s_server;
        delete s_otherCa;
        delete s_ca;
    }
    void SetUp() override { m_env = std::make_unique<CleanEnvironment>(); }
    void TearDown() override { m_env.reset(); }

    std::string file(const std::string& name, const std::string& contents, mode_t mode = 0600)
    {
        return m_env->writeFile(name, contents, mode);
    }
    // Options for a TLS login as u without a password; an empty value in `changes` drops the option.
    static Pairs login(const LoopbackServer& server, const Pairs& changes)
    {
        return withChanges({{"host", "127.0.0.1"},
                            {"port", server.portText()},
                            {"user", "u"},
                            {"sslmode", "require"},
                            {"sslrootcert", "/nonexistent/root.crt"},
                            {"sslcert", "/nonexistent/client.crt"}},
                           changes);
    }

    static inline TestCa* s_ca = nullptr;
    static inline TestCa* s_otherCa = nullptr;
    static inline TestCertificate* s_server = nullptr;
    static inline TlsServerContext* s_ctx = nullptr;
    std::unique_ptr<CleanEnvironment> m_env;
};
} // namespace LibpqTest
