// The server fixture itself: when PostgreSQL's programs are missing or fail, the live-server tests fail with the
// reason and the failing step's output; they never skip.
#include "PgServer.h"

#include "libpq/support/FixtureOutput.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

namespace
{
// A scratch directory that the postgres account can enter, removed at the end.
class ProgramDirectory
{
public:
    ProgramDirectory()
    {
        char pattern[] = "/tmp/ovrin-libpq-programs-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            m_path = pattern;
        chmod(m_path.c_str(), 0755);
    }
    ~ProgramDirectory() { (void)system(("rm -rf '" + m_path + "'").c_str()); }

    // Writes an executable shell script under the name.
    void script(const std::string& name, const std::string& body) const
    {
        const std::string path = m_path + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body;
        chmod(path.c_str(), 0755);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

struct ChildRun
{
    int exitCode = -1;
    std::string output;
};

// Runs one live-server test of this binary in a child with the given variables.
ChildRun runLiveServerTest(const std::string& variables)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof(self) - 1);
    self[length > 0 ? length : 0] = '\0';
    const std::string command = "/usr/bin/env " + variables + " '" + self +
                                "' --gtest_filter=LiveServer.ConnectsOverTcpAndUnixSocket --gtest_color=no 2>&1";
    ChildRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char chunk[4096];
    size_t count;
    while ((count = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        run.output.append(chunk, count);
    run.exitCode = LibpqTest::exitCode(pclose(pipe));
    return run;
}

TEST(PgServerFixture, WithoutAWorkingServerTheLiveServerTestsFail)
{
    const struct
    {
        const char* initdb;   // the script standing in for initdb, or null for none
        const char* pgCtl;    // the same for pg_ctl
        bool hidePath;        // PATH names only the empty program directory
        const char* expected; // in the failure message
    } cases[] = {
        // PostgreSQL's programs hidden from the directory and from PATH
        {nullptr, nullptr, true, "PostgreSQL 15's server programs are not in"},
        // initdb fails: its output is in the message
        {"echo 'initdb: fake refusal to initialise'; exit 1\n", nullptr, false, "initdb: fake refusal to initialise"},
        // the server does not start: pg_ctl's output and the server log are in the message
        {"exit 0\n",
         "while [ $# -gt 0 ]; do [ \"$1\" = -l ] && echo 'FATAL:  fake bind failure' >\"$2\"; shift; done\n"
         "echo 'pg_ctl: fake start failure'; exit 1\n",
         false, "FATAL:  fake bind failure"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.expected);
        ProgramDirectory programs;
        ASSERT_FALSE(programs.path().empty());
        if (c.initdb != nullptr)
            programs.script("initdb", c.initdb);
        if (c.pgCtl != nullptr)
            programs.script("pg_ctl", c.pgCtl);
        std::string variables = "OVRIN_PG_BIN='" + programs.path() + "'";
        if (c.hidePath)
            variables += " PATH='" + programs.path() + "'";

        const ChildRun run = runLiveServerTest(variables);
        EXPECT_EQ(1, run.exitCode) << run.output;
        EXPECT_NE(std::string::npos, run.output.find("[  FAILED  ] LiveServer.ConnectsOverTcpAndUnixSocket"))
            << run.output;
        EXPECT_EQ(std::string::npos, run.output.find("SKIPPED")) << run.output;
        EXPECT_NE(std::string::npos, run.output.find(c.expected)) << run.output;
    }
}
} // namespace
