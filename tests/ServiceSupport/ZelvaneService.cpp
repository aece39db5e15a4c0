// Finds or starts the local test service for the service tests.
#include "ServiceSupport/ZelvaneService.h"

#include "TestPaths.h"
#include "libpq/support/FixtureOutput.h"

#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

namespace LibpqTest
{
namespace
{
// Gives the service tests one shared test service. A GoogleTest environment, registered during
// static initialization, calls findOrStart() before the first test; that loads the service
// ZELVANE_SERVICE_DIR names, or else runs the launcher in a new temporary directory. The outcome
// is kept in g_service or, on failure, in g_failureReason, which instance() and failureReason()
// hand out. TearDown() stops a service and removes its directory only when g_ownDirectory says
// this binary started it.
ZelvaneService* g_service = nullptr;
std::string g_failureReason;
std::string g_ownDirectory; // set when this binary started the service itself

// The launcher's exit code (-1 when it did not run); its output goes to launcher.log in the directory.
int runLauncher(const std::string& command, const std::string& directory)
{
    std::string cmd = std::string("/usr/bin/python3 '") + OvrinTest::BesideTestProgram(OVRIN_ZELVANE_LAUNCHER) + "' " +
                      command + " --dir '" + directory + "'";
    if (command == "start")
        cmd += " --watch-pid " + std::to_string(getpid()) + " --lifetime 1800 --front '" +
               OvrinTest::BesideTestProgram(OVRIN_ZELVANE_FRONT) + "'";
    cmd += " >>'" + directory + "/launcher.log' 2>&1";
    return exitCode(system(cmd.c_str()));
}

// "" once the service is loaded, else why not.
std::string findOrStart(ZelvaneService& service)
{
    const char* shared = getenv("ZELVANE_SERVICE_DIR");
    if (shared != nullptr && *shared != '\0')
    {
        // The CTest fixture started it: an incomplete description means that start failed.
        if (service.load(shared))
            return "";
        return std::string("ZELVANE_SERVICE_DIR names ") + shared +
               ", but its service.env lacks ZELVANE_PORT or ZELVANE_CA_FILE" +
               logTail(std::string(shared) + "/service.log");
    }
    // Checked only after the shared service, so a run without root can still use a service that is
    // already up.
    if (geteuid() != 0)
        return "the test service needs root (it runs PostgreSQL as the postgres user)";
    // mkdtemp() writes the final name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/ovrin-libpq-service-XXXXXX";
    if (mkdtemp(tmpl) == nullptr)
        return std::string("cannot make a temporary directory: ") + strerror(errno);
    // Recorded before the launcher runs, so that TearDown() also cleans up after a start that
    // failed.
    g_ownDirectory = tmpl;
    const int status = runLauncher("start", g_ownDirectory);
    if (status != 0)
        return "the test service did not start (launcher exit code " + std::to_string(status) + ")" +
               logTail(g_ownDirectory + "/launcher.log") + logTail(g_ownDirectory + "/service.log");
    if (!service.load(g_ownDirectory))
        return "the launcher left an incomplete service.env" + logTail(g_ownDirectory + "/service.log");
    return "";
}

class ServiceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_service = new ZelvaneService();
        g_failureReason = findOrStart(*g_service);
        if (!g_failureReason.empty())
        {
            delete g_service;
            g_service = nullptr;
        }
    }
    void TearDown() override
    {
        delete g_service;
        g_service = nullptr;
        if (!g_ownDirectory.empty())
        {
            // The stop comes before the removal: the launcher is given this directory and its
            // output is appended to a log there.
            runLauncher("stop", g_ownDirectory);
            std::string cmd = "rm -rf '" + g_ownDirectory + "'";
            (void)system(cmd.c_str());
            g_ownDirectory.clear();
        }
    }
};

// GoogleTest takes ownership of the environment and deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ServiceEnvironment());
} // namespace

const ZelvaneService* ZelvaneService::instance()
{
    return g_service;
}

const std::string& ZelvaneService::failureReason()
{
    return g_failureReason;
}

bool ZelvaneService::load(const std::string& directory)
{
    std::ifstream in(directory + "/service.env");
    std::string line;
    while (std::getline(in, line))
    {
        // Splits at the first '=': "A=b=c" gives key "A" and value "b=c". A line without '=' is
        // skipped, and a repeated key keeps its last value.
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            m_env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return !env("ZELVANE_PORT").empty() && !env("ZELVANE_CA_FILE").empty();
}

std::string ZelvaneService::env(const std::string& key) const
{
    auto it = m_env.find(key);
    return it != m_env.end() ? it->second : "";
}

std::string ZelvaneService::certFile(const std::string& name) const
{
    std::string ca = env("ZELVANE_CA_FILE");
    // "/d/ca.crt" and "ca.crl" give "/d/ca.crl". Without a slash, npos + 1 wraps to 0 and the name
    // is returned alone.
    return ca.substr(0, ca.rfind('/') + 1) + name;
}
} // namespace LibpqTest
