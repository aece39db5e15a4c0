// The canary of tests/cloud/run-offline: the test process sees only loopback and a private, cleaned environment.
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace
{
// Checks the process's surroundings from inside: the network devices in sysfs, what the ip tool
// reports, and the environment variables. Shell commands go through one helper that returns output
// and wait status together, so a failed expectation can print what the tool said.
struct CommandResult
{
    // Wait status from pclose, not an exit code: on Linux exit 2 arrives as 512. It stays -1 when
    // popen fails, which WIFEXITED rejects.
    int status;
    std::string output;
};

CommandResult run(const std::string& command)
{
    CommandResult result{-1, ""};
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    char chunk[256];
    size_t n;
    // Reads to end of file before pclose, since closing early could kill a command that is still
    // writing.
    while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        result.output.append(chunk, n);
    result.status = pclose(pipe);
    return result;
}

TEST(CloudOfflineCanary, OnlyLoopbackExistsAndTheEnvironmentIsPrivate)
{
    // Being set is enough to skip, even with an empty value.
    if (const char* reason = getenv("RUN_OFFLINE_UNISOLATED"))
        GTEST_SKIP() << "no network namespace: " << reason;

    std::set<std::string> devices;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net"))
        devices.insert(entry.path().filename().string());
    EXPECT_EQ(devices, std::set<std::string>{"lo"});

    // A route lookup is a netlink query: no packet leaves. 192.0.2.1 is a documentation address (RFC 5737).
    CommandResult route = run("PATH=\"$PATH:/usr/sbin:/sbin\" ip route get 192.0.2.1 2>&1");
    // A missing ip tool also exits nonzero (127), so the message is checked too.
    EXPECT_TRUE(WIFEXITED(route.status) && WEXITSTATUS(route.status) != 0) << route.output;
    EXPECT_NE(route.output.find("Network is unreachable"), std::string::npos) << route.output;

    CommandResult loopback = run("PATH=\"$PATH:/usr/sbin:/sbin\" ip -o link show lo 2>&1");
    EXPECT_NE(loopback.output.find("UP"), std::string::npos) << loopback.output;

    const char* home = getenv("HOME");
    // Stops here on null, because the std::string built next needs a real pointer.
    ASSERT_NE(home, nullptr);
    EXPECT_NE(std::string(home).find("run-offline-home."), std::string::npos) << home;
    EXPECT_TRUE(std::filesystem::is_directory(home));
    const char* metadata = getenv("KIV_HOSTIX_METADATA_DISABLED");
    EXPECT_STREQ(metadata ? metadata : "", "true");
    for (const char* name : {"http_proxy", "https_proxy", "all_proxy", "no_proxy"})
        EXPECT_EQ(getenv(name), nullptr) << name;
    for (char** variable = environ; *variable != nullptr; ++variable)
    {
        std::string entry(*variable);
        // Matches at position 0 only, so "MY_KIV_X=1" is passed over.
        if (entry.rfind("KIV_", 0) == 0)
        {
            EXPECT_EQ(entry, "KIV_HOSTIX_METADATA_DISABLED=true"); // every other KIV_ variable is cleared
        }
    }
}
} // namespace
