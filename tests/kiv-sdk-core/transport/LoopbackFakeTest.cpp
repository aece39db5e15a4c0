// The C++ side of the loopback fakes: a fake starts inside the test's namespace, takes control commands, logs, and
// refuses what it does not know.
#include "cloud/LoopbackFake.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

namespace
{
TEST(KivLoopbackFake, StartsAnswersControlAndStops)
{
    CloudTest::LoopbackFake metadata("metadata");
    EXPECT_GT(metadata.Port(), 0);
    EXPECT_EQ(metadata.Url("/x"), "http://127.0.0.1:" + std::to_string(metadata.Port()) + "/x");
    EXPECT_TRUE(metadata.Requests().empty());
    metadata.Scenario("token-403");
    EXPECT_THROW(metadata.Scenario("no-such-scenario"), std::runtime_error);
    metadata.Script("/latest/api/token", "[{\"status\":500}]", "PUT");
    metadata.Reset();
    EXPECT_EQ(metadata.Connections(), 5); // one per control command, this one included

    CloudTest::LoopbackFake secure("transport", {.tls = true});
    EXPECT_EQ(secure.Url().rfind("https://127.0.0.1:", 0), 0u);
}

// The fakes' folders in /tmp at this moment.
std::set<std::string> FakeFolders()
{
    std::set<std::string> folders;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp", ignored))
        if (entry.path().filename().string().rfind("cloud-fake.", 0) == 0)
            folders.insert(entry.path().string());
    return folders;
}

// A fake that fails to start leaves no folder behind (other tests' fakes may come and go meanwhile: a folder of this
// one holds its error, which names the role).
TEST(KivLoopbackFake, AnUnknownRoleIsAFailureToStart)
{
    const std::set<std::string> before = FakeFolders();
    EXPECT_THROW(CloudTest::LoopbackFake("no-such-role"), std::runtime_error);
    for (const std::string& folder : FakeFolders())
    {
        if (before.count(folder) != 0)
            continue;
        std::ifstream errors(folder + "/stderr");
        const std::string text((std::istreambuf_iterator<char>(errors)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("no-such-role"), std::string::npos) << folder << " was left behind";
    }
}
} // namespace
