// A PostgreSQL 15 server for the integration tests: initialised once per test binary in a temporary directory,
// listening on 127.0.0.1 at a free port and on a Unix socket in that directory, stopped by its pid at the end.
#pragma once

#include <string>

namespace LibpqTest
{
class PgServer
{
public:
    // The running server, or null (with the reason in skipReason()) when none could be started here.
    static const PgServer* instance();
    static const std::string& skipReason();

    int port() const { return m_port; }
    std::string portText() const { return std::to_string(m_port); }
    const std::string& socketDir() const { return m_dir; }
    // Runs SQL through psql as the superuser; true when psql succeeded.
    bool psql(const std::string& sql) const;

    void start();
    void stop();

private:
    std::string m_dir;
    int m_port = 0;
    long m_pid = 0;
};
} // namespace LibpqTest

// Skips the current test when no server runs.
#define REQUIRE_PG_SERVER()                                                                                            \
    const LibpqTest::PgServer* pg = LibpqTest::PgServer::instance();                                                 \
    if (pg == nullptr)                                                                                                 \
    GTEST_SKIP() << LibpqTest::PgServer::skipReason()
