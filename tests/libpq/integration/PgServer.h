// A PostgreSQL 15 server for the integration tests: initialised once per test binary in a temporary directory,
// listening on 127.0.0.1 at a free port and on a Unix socket in that directory, stopped by its pid at the end.
#pragma once

#include <string>

namespace LibpqTest
{
class PgServer
{
public:
    // The running server, or null when none could be started; failureReason() then says why, with the output of
    // the step that failed.
    static const PgServer* instance();
    static const std::string& failureReason();

    int port() const { return m_port; }
    std::string portText() const { return std::to_string(m_port); }
    const std::string& socketDir() const { return m_dir; }
    // Runs SQL through psql as the superuser; true when psql succeeded.
    bool psql(const std::string& sql) const;

    // "" once the server runs, else the reason it does not. The programs come from $OVRIN_PG_BIN when set (the
    // fixture's own tests point it elsewhere), else from PostgreSQL 15's installation directory.
    std::string start();
    // Stops the server (if it runs) and removes its directory.
    void stop();

private:
    std::string m_dir;
    int m_port = 0;
    long m_pid = 0;
};
} // namespace LibpqTest

// Fails the current test when no server runs (the packages scripts/install-deps.sh installs provide one, so a
// missing server is never a reason to skip); `pg` names the server from then on.
#define REQUIRE_PG_SERVER()                                                                                            \
    const LibpqTest::PgServer* pg = LibpqTest::PgServer::instance();                                                   \
    if (pg == nullptr)                                                                                                 \
    GTEST_FAIL() << "no PostgreSQL server: " << LibpqTest::PgServer::failureReason()
