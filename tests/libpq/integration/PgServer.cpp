// Starts and stops the integration tests' PostgreSQL 15 server.
#include "PgServer.h"

#include "libpq/support/FixtureOutput.h"

#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <thread>

namespace LibpqTest
{
namespace
{
PgServer* g_server = nullptr;
std::string g_failureReason;

std::string serverPrograms()
{
    const char* override = getenv("OVRIN_PG_BIN");
    return override != nullptr && *override != '\0' ? override : "/usr/lib/postgresql/15/bin";
}

int freePort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in addr
    {
    };
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(s, reinterpret_cast<struct sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

// Runs a command as the server's account (root may not run the server tools); the exit code, or -1.
int runAsServerUser(const std::string& command)
{
    std::string full = geteuid() == 0 ? "runuser -u postgres -- " + command : command;
    return exitCode(system(full.c_str()));
}

class PgServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_server = new PgServer();
        g_failureReason = g_server->start();
        if (!g_failureReason.empty())
            TearDown();
    }
    void TearDown() override
    {
        if (g_server != nullptr)
        {
            g_server->stop();
            delete g_server;
            g_server = nullptr;
        }
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new PgServerEnvironment());
} // namespace

const PgServer* PgServer::instance()
{
    return g_server;
}

const std::string& PgServer::failureReason()
{
    return g_failureReason;
}

std::string PgServer::start()
{
    const std::string bin = serverPrograms();
    if (access((bin + "/initdb").c_str(), X_OK) != 0)
        return "PostgreSQL 15's server programs are not in " + bin + " (scripts/install-deps.sh installs them)";
    struct passwd* account = geteuid() == 0 ? getpwnam("postgres") : nullptr;
    if (geteuid() == 0 && account == nullptr)
        return "no postgres account to run the server as (PostgreSQL's package creates it)";
    char tmpl[] = "/tmp/ovrin-libpq-pg-XXXXXX";
    if (mkdtemp(tmpl) == nullptr)
        return std::string("cannot make a temporary directory: ") + strerror(errno);
    m_dir = tmpl;
    chmod(m_dir.c_str(), 0755);
    if (account != nullptr && chown(m_dir.c_str(), account->pw_uid, account->pw_gid) != 0)
        return "cannot hand " + m_dir + " to postgres: " + strerror(errno);

    const std::string initdbLog = m_dir + "/initdb.log";
    int status = runAsServerUser(bin + "/initdb -D " + m_dir + "/data -U postgres -A trust -E UTF8 " +
                                 "--locale=C.UTF-8 --no-sync >" + initdbLog + " 2>&1");
    if (status != 0)
        return "initdb failed with exit code " + std::to_string(status) + logTail(initdbLog);

    m_port = freePort();
    const std::string log = m_dir + "/log";
    const std::string pgCtlLog = m_dir + "/pg_ctl.log";
    std::string options = "-p " + std::to_string(m_port) + " -k " + m_dir +
                          " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=20";
    status = runAsServerUser(bin + "/pg_ctl -D " + m_dir + "/data -l " + log + " -w -t 60 -o '" + options +
                             "' start >" + pgCtlLog + " 2>&1");
    // A server that came up late still has a pid file: stop() then ends it.
    std::ifstream pidFile(m_dir + "/data/postmaster.pid");
    pidFile >> m_pid;
    if (status != 0)
        return "the server did not start (pg_ctl exit code " + std::to_string(status) + ")" + logTail(pgCtlLog) +
               logTail(log);
    if (m_pid <= 0)
        return "pg_ctl reported a start but left no postmaster.pid" + logTail(log);
    return "";
}

void PgServer::stop()
{
    if (m_pid > 0)
    {
        // A fast shutdown, bounded in time; a server that does not stop is killed.
        kill(static_cast<pid_t>(m_pid), SIGINT);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (kill(static_cast<pid_t>(m_pid), 0) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (kill(static_cast<pid_t>(m_pid), 0) == 0)
            kill(static_cast<pid_t>(m_pid), SIGKILL);
        m_pid = 0;
    }
    if (!m_dir.empty())
    {
        std::string cmd = "rm -rf '" + m_dir + "'";
        (void)system(cmd.c_str());
        m_dir.clear();
    }
}

bool PgServer::psql(const std::string& sql) const
{
    std::string cmd = "psql -X -q -h " + m_dir + " -p " + std::to_string(m_port) +
                      " -U postgres -d postgres -v ON_ERROR_STOP=1 -c \"" + sql + "\" >/dev/null 2>&1";
    return system(cmd.c_str()) == 0;
}
} // namespace LibpqTest
