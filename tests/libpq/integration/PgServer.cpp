// Starts and stops the integration tests' PostgreSQL 15 server.
#include "PgServer.h"

#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace LibpqTest
{
namespace
{
const char* const PG_BIN = "/usr/lib/postgresql/15/bin";

PgServer* g_server = nullptr;
std::string g_skipReason;

int freePort()
{
    int s = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<struct sockaddr*>(&addr), sizeof(addr));
    socklen_t len = sizeof(addr);
    getsockname(s, reinterpret_cast<struct sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

// Runs a command as the server's account (root may not run the server tools).
int runAsServerUser(const std::string& command)
{
    std::string full = geteuid() == 0 ? "runuser -u postgres -- " + command : command;
    return system(full.c_str());
}

class PgServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto* server = new PgServer();
        server->start();
        if (g_skipReason.empty())
            g_server = server;
        else
            delete server;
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

const std::string& PgServer::skipReason()
{
    return g_skipReason;
}

void PgServer::start()
{
    if (access((std::string(PG_BIN) + "/initdb").c_str(), X_OK) != 0)
    {
        g_skipReason = "PostgreSQL 15 server binaries are not installed";
        return;
    }
    if (geteuid() == 0 && getpwnam("postgres") == nullptr)
    {
        g_skipReason = "no postgres account to run the server as";
        return;
    }
    char tmpl[] = "/tmp/ovrin-libpq-pg-XXXXXX";
    if (mkdtemp(tmpl) == nullptr)
    {
        g_skipReason = "cannot make a temporary directory";
        return;
    }
    m_dir = tmpl;
    chmod(m_dir.c_str(), 0755);
    if (geteuid() == 0)
    {
        struct passwd* pw = getpwnam("postgres");
        if (chown(m_dir.c_str(), pw->pw_uid, pw->pw_gid) != 0)
        {
            g_skipReason = "cannot hand the temporary directory to postgres";
            return;
        }
    }
    std::string log = m_dir + "/log";
    if (runAsServerUser(std::string(PG_BIN) + "/initdb -D " + m_dir + "/data -U postgres -A trust -E UTF8 " +
                        "--locale=C.UTF-8 --no-sync >" + m_dir + "/initdb.log 2>&1") != 0)
    {
        g_skipReason = "initdb failed; see " + m_dir + "/initdb.log";
        return;
    }
    m_port = freePort();
    std::string options = "-p " + std::to_string(m_port) + " -k " + m_dir +
                          " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=20";
    if (runAsServerUser(std::string(PG_BIN) + "/pg_ctl -D " + m_dir + "/data -l " + log + " -w -t 60 -o '" + options +
                        "' start >/dev/null 2>&1") != 0)
    {
        g_skipReason = "the server did not start; see " + log;
        return;
    }
    std::ifstream pidFile(m_dir + "/data/postmaster.pid");
    pidFile >> m_pid;
    if (m_pid <= 0)
        g_skipReason = "no postmaster.pid";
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
    }
}

bool PgServer::psql(const std::string& sql) const
{
    std::string cmd = "psql -X -q -h " + m_dir + " -p " + std::to_string(m_port) +
                      " -U postgres -d postgres -v ON_ERROR_STOP=1 -c \"" + sql + "\" >/dev/null 2>&1";
    return system(cmd.c_str()) == 0;
}
} // namespace LibpqTest
