// Puts the environment's locale in force before any test runs, as an application that calls setlocale(LC_ALL, "")
// does, and checks that the second run's German locale and Kolkata time zone, or the third run's Turkish locale, really
// are in force there.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

namespace
{
const bool s_environmentLocale = std::setlocale(LC_ALL, "") != nullptr;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

TEST(KivLocaleEnvironment, TheRequestedLocaleAndZoneAreInForce)
{
    EXPECT_TRUE(s_environmentLocale) << "setlocale(LC_ALL, \"\") failed for LC_ALL=" << environment("LC_ALL");
    if (environment("LC_ALL") == "de_DE.UTF-8")
    {
        // A missing locale (scripts/install-deps.sh generates it) is a failure, not a skip.
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "de_DE.UTF-8");
        EXPECT_STREQ(std::localeconv()->decimal_point, ",");
    }
    if (environment("LC_ALL") == "tr_TR.UTF-8")
    {
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "tr_TR.UTF-8");
    }
    if (environment("TZ") == "Asia/Kolkata")
    {
        tzset();
        std::time_t epoch = 0;
        std::tm local{};
        localtime_r(&epoch, &local);
        EXPECT_EQ(local.tm_hour * 60 + local.tm_min, 5 * 60 + 30); // UTC+05:30, from tzdata
    }
}
} // namespace
