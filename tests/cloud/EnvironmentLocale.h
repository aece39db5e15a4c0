// The environment's locale put in force before any test runs, as an application that calls setlocale(LC_ALL, "")
// does, for the suites whose key and keyword tests run a second time under a Turkish locale (its dotless and dotted
// i): a program includes this header in one file and names the check's suite there with
// OVRIN_ENVIRONMENT_LOCALE_TEST(Suite); its tests then see the locale that LC_ALL names.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace CloudTest
{
namespace
{
const bool s_environmentLocale = std::setlocale(LC_ALL, "") != nullptr;

/// The second run's locale is really in force: a missing one (scripts/install-deps.sh generates it) fails.
inline void ExpectRequestedLocale()
{
    const char* requested = std::getenv("LC_ALL");
    EXPECT_TRUE(s_environmentLocale) << "setlocale(LC_ALL, \"\") failed for LC_ALL=" << (requested ? requested : "");
    if (requested && std::string(requested) == "tr_TR.UTF-8")
    {
        EXPECT_STREQ(std::setlocale(LC_ALL, nullptr), "tr_TR.UTF-8");
    }
}
} // namespace
} // namespace CloudTest

#define OVRIN_ENVIRONMENT_LOCALE_TEST(SUITE)                                                                           \
    TEST(SUITE, TheRequestedLocaleIsInForce)                                                                           \
    {                                                                                                                  \
        CloudTest::ExpectRequestedLocale();                                                                            \
    }
