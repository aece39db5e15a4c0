// Finds or starts the local test service for the service tests.
#include "ZelvaneService.h"

#include "TestPaths.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>

namespace LibpqTest
{
namespace
{
// Null until SetUp has loaded a service, and null again after TearDown, which deletes the object.
ZelvaneService* g_service = nullptr;
// Filled on each path of SetUp that leaves g_service null.
std::string g_skipReason;
std::string g_ownDirectory; // set when this binary started the service itself

bool runLauncher(const std::string& command, const std::string& directory)
{
    std::string cmd = std::string("/usr/bin/python3 '") + OvrinTest::BesideTestProgram(OVRIN_ZELVANE_LAUNCHER) + "' " +
                      command + " --dir '" + directory + "'";
    // Only a start passes this process's pid, the lifetime and the front's path; a stop identifies
    // the service by its directory alone.
    if (command == "start")
        cmd += " --watch-pid " + std::to_string(getpid()) + " --lifetime 1800 --front '" +
               OvrinTest::BesideTestProgram(OVRIN_ZELVANE_FRONT) + "'";
    cmd += " >/dev/null 2>&1";
    // The output is discarded, so the exit status is the only sign of success.
    return system(cmd.c_str()) == 0;
}

class ServiceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        auto* service = new ZelvaneService();
        const char* shared = getenv("ZELVANE_SERVICE_DIR");
        // A shared directory that does not load is not an error: control falls through to starting
        // a service of its own. When it does load, g_ownDirectory stays empty, and so TearDown
        // leaves the shared service running.
        if (shared != nullptr && service->load(shared))
        {
            g_service = service;
            return;
        }
        if (geteuid() != 0)
        {
            g_skipReason = "the test service needs root (it runs PostgreSQL as the postgres user)";
            delete service;
            return;
        }
        char tmpl[] = "/tmp/ovrin-libpq-service-XXXXXX";
        // mkdtemp writes the final name into tmpl, which therefore has to be a writable array.
        if (mkdtemp(tmpl) == nullptr)
        {
            g_skipReason = "cannot make a temporary directory";
            delete service;
            return;
        }
        g_ownDirectory = tmpl;
        // The short-circuit matters: the settings are read only after the launcher has reported
        // success.
        if (!runLauncher("start", g_ownDirectory) || !service->load(g_ownDirectory))
        {
            g_skipReason = "the test service did not start; see " + g_ownDirectory + "/service.log";
            delete service;
            return;
        }
        g_service = service;
    }
    void TearDown() override
    {
        delete g_service;
        g_service = nullptr;
        if (!g_ownDirectory.empty())
        {
            // The service is stopped before its directory goes, since the launcher finds it
            // through that directory.
            runLauncher("stop", g_ownDirectory);
            std::string cmd = "rm -rf '" + g_ownDirectory + "'";
            (void)system(cmd.c_str());
        }
    }
};

// The initialiser registers the environment before main runs. GoogleTest takes ownership, so
// nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new ServiceEnvironment());
} // namespace

const ZelvaneService* ZelvaneService::instance()
{
    return g_service;
}

const std::string& ZelvaneService::skipReason()
{
    return g_skipReason;
}

bool ZelvaneService::load(const std::string& directory)
{
    std::ifstream in(directory + "/service.env");
    std::string line;
    while (std::getline(in, line))
    {
        // Splits at the first '=', so a value may contain more of them: "A=b=c" stores "b=c" under
        // "A". A line without one is skipped.
        size_t eq = line.find('=');
        if (eq != std::string::npos)
            m_env[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // A file that cannot be opened yields no lines and ends here as false, just like one that
    // lacks either setting.
    return !env("ZELVANE_PORT").empty() && !env("ZELVANE_CA_FILE").empty();
}

std::string ZelvaneService::env(const std::string& key) const
{
    // An absent key and an empty value look the same to the caller.
    auto it = m_env.find(key);
    return it != m_env.end() ? it->second : "";
}

std::string ZelvaneService::certFile(const std::string& name) const
{
    std::string ca = env("ZELVANE_CA_FILE");
    // Keeps the CA file's directory with its slash: "/tmp/s/ca.crt" and "ca.crl" give
    // "/tmp/s/ca.crl". Without a slash, npos + 1 wraps to 0 and the name is returned alone.
    return ca.substr(0, ca.rfind('/') + 1) + name;
}
} // namespace LibpqTest
