// The environment as the SDK reads it, and the home directory.
#include "kiv-sdk-core/platform/Environment.h"
#include "kiv-sdk-core/platform/FileSystem.h"

#include "kiv-sdk-core/CapturingLogSystem.h"
#include "kiv-sdk-core/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <string>

namespace
{
TEST(KivEnvironment, UnsetAndEmptyMeanTheSame)
{
    CloudTest::ScopedEnvironment environment;
    environment.Unset("KIV_TEST_VARIABLE");
    EXPECT_EQ(Kiv::Environment::GetEnv("KIV_TEST_VARIABLE"), "");
    environment.Set("KIV_TEST_VARIABLE", "");
    EXPECT_EQ(Kiv::Environment::GetEnv("KIV_TEST_VARIABLE"), "");
    environment.Set("KIV_TEST_VARIABLE", " v ");
    EXPECT_EQ(Kiv::Environment::GetEnv("KIV_TEST_VARIABLE"), " v ");
    EXPECT_EQ(Kiv::Environment::GetEnv(nullptr), "");
}

TEST(KivFileSystem, HomeDirectoriesAreTrimmedAndEndInASlash)
{
    const struct
    {
        const char* home;
        const char* expected;
    } cases[] = {
        {"/home/user", "/home/user/"},      // a final slash is added
        {"/home/user/", "/home/user/"},     // and kept when present
        {"  /home/user \t", "/home/user/"}, // blanks around are trimmed first
    };
    CloudTest::ScopedEnvironment environment;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.home);
        environment.Set("HOME", c.home);
        EXPECT_EQ(Kiv::FileSystem::GetHomeDirectory(), c.expected);
    }
}

TEST(KivFileSystem, WithoutHomeTheUserDatabaseAnswers)
{
    CloudTest::ScopedEnvironment environment;
    environment.Set("HOME", "");
    CloudTest::ScopedCapturingLog log;
    std::string home = Kiv::FileSystem::GetHomeDirectory();
    passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    std::string expected = entry->pw_dir;
    if (expected.back() != '/')
        expected.push_back('/');
    EXPECT_EQ(home, expected);
    EXPECT_EQ(log->LinesContaining("Home dir not stored in environment, trying to fetch manually from the OS.").size(),
              1u);
    EXPECT_EQ(log->LinesContaining("as home directory from the OS.").size(), 1u);
    EXPECT_EQ(log->LinesContaining("Final Home Directory is " + expected).size(), 1u);
}
} // namespace
