// The logging call sites' helpers: WillLogOrTr4ce, the base ILogger::Log, trace error records and the step hook.
#include "Support/LogAndOrTr4ce.h"

#include "Support/ErrorException.h"
#include "Support/StepUtilities.h"
#include "Support/qel-tools/ovrin_trace.h"
#include "SupportTestDoubles.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace Ovrin::Support;

namespace
{
TEST(WillLogOrTr4ce, LoggerLevelDecidesWhileTheTraceIsOff)
{
    // A trace left on could admit a record the logger refuses and turn the false results below
    // into true.
    ASSERT_EQ(0, Ovrin::ovrin_trace_level()) << "the tests run with the trace off";
    OvrinTest::RecordingLogger info(LOG_INFO);
    // A record is admitted when its level is not above the logger's: with info at 4, info (4) and
    // error (2) pass and debug (5) does not.
    EXPECT_TRUE(Impl::WillLogOrTr4ce(&info, LOG_INFO));
    EXPECT_TRUE(Impl::WillLogOrTr4ce(&info, LOG_ERROR));
    EXPECT_FALSE(Impl::WillLogOrTr4ce(&info, LOG_DEBUG));
    // Without a logger and with the trace off nobody can take the record, so even the most severe
    // level gives false.
    EXPECT_FALSE(Impl::WillLogOrTr4ce(nullptr, LOG_FATAL));
    EXPECT_FALSE(Impl::WillLogOrTr4ce(nullptr, LOG_OFF));
    // The level is validated even though there is no logger to compare it with.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([] { Impl::WillLogOrTr4ce(nullptr, static_cast<LogLevel>(7)); },
                                           "Invalid enum value 7"));
}

TEST(WillLogOrTr4ceDeathTest, TraceLevelsOfTheLogLevels)
{
    // The null logger leaves the trace as the only one to decide. The child process keeps level 3
    // from the tests that require the trace to be off.
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            Ovrin::_ovrin_trace_check("3");
            // Levels 1 and 2 need trace level 1, 3 needs 2, 4 and 5 need 3, 6 needs 4.
            CHILD_CHECK(checks, Impl::WillLogOrTr4ce(nullptr, LOG_FATAL));
            CHILD_CHECK(checks, Impl::WillLogOrTr4ce(nullptr, LOG_WARNING));
            CHILD_CHECK(checks, Impl::WillLogOrTr4ce(nullptr, LOG_DEBUG));
            CHILD_CHECK(checks, !Impl::WillLogOrTr4ce(nullptr, LOG_TRACE));
            CHILD_CHECK(checks, !Impl::WillLogOrTr4ce(nullptr, LOG_OFF));
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ILoggerLog, DispatchesByLevelAfterTheLevelTest)
{
    // At level 3 the error (2) and the warning (3) are written, and info (4) is not.
    OvrinTest::RecordingLogger logger(LOG_WARNING);
    logger.Log(LOG_ERROR, "ns", "C", "F", "value %d", 3);
    logger.Log(LOG_WARNING, "ns", "C", "F", "%s", "warned");
    logger.Log(LOG_INFO, "ns", "C", "F", "too detailed");
    // Level 0 is numerically below the logger's 3, so a plain comparison would admit it; it has to
    // be excluded on its own.
    logger.Log(LOG_OFF, "ns", "C", "F", "level 0 writes nothing");
    // The level test comes before the dispatch, so 7 against 3 returns quietly and the invalid
    // value is not noticed.
    logger.Log(static_cast<LogLevel>(7), "ns", "C", "F", "above the logger's level: nothing");
    ASSERT_EQ(2u, logger.lines.size());
    EXPECT_EQ("ERROR:value 3", logger.lines[0]);
    EXPECT_EQ("WARNING:warned", logger.lines[1]);
    // Raising the logger to 7 lets the same value pass the level test and reach the dispatch,
    // which asserts.
    logger.SetLogLevel(static_cast<LogLevel>(7));
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [&] { logger.Log(static_cast<LogLevel>(7), "ns", "C", "F", "x"); }, "Invalid enum value 7"));
    EXPECT_EQ("", logger.GetLoggerContext()) << "the base context is empty";
}

TEST(TraceErrorDeathTest, RecordsWithAndWithoutPrefix)
{
    // Both overloads, for an exception and for a format, are called with a prefix and without. The
    // numbers 1 to 4 come back after "Fn:", which tells the records apart. A prefix is followed by
    // one blank, and an empty one leaves no blank behind the tab. The searched texts include the
    // line breaks on both sides, so each must match a whole line of the file, for example "Fn:3",
    // a tab and "ctx code 5".
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            const std::string directory = OvrinTest::TemporaryDirectories::Make("ovrin-traceerror");
            if (directory.empty() || chdir(directory.c_str()))
                std::_Exit(99);
            Ovrin::_ovrin_trace_check("1n:errors");
            const ErrorException e(true, DIAG_GENERAL_ERROR, 0, ovrin_wstring(L"it failed"), -1, -1);
            Impl::TraceError("ctx", "Fn", "f.c", 1, e);
            Impl::TraceError("", "Fn", "f.c", 2, e);
            Impl::TraceError("ctx", "Fn", "f.c", 3, "code %d", 5);
            Impl::TraceError("", "Fn", "f.c", 4, "code %d", 6);
            try
            {
                throw std::runtime_error("swallowed");
            }
            catch (...)
            {
                // The macro takes no argument and reports the exception being handled, so it has
                // to stand inside a handler. Its record is searched from the tab on, because the
                // function and line before it are those of this call site.
                OVRIN_ERROR_TRACE();
            }
            std::ifstream in("errors.log");
            std::stringstream text;
            text << in.rdbuf();
            const std::string lines = text.str();
            CHILD_CHECK(checks, std::string::npos != lines.find("\nFn:1\tctx Exception: it failed\n"));
            CHILD_CHECK(checks, std::string::npos != lines.find("\nFn:2\tException: it failed\n"));
            CHILD_CHECK(checks, std::string::npos != lines.find("\nFn:3\tctx code 5\n"));
            CHILD_CHECK(checks, std::string::npos != lines.find("\nFn:4\tcode 6\n"));
            CHILD_CHECK(checks, std::string::npos != lines.find("\tException: swallowed\n"));
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(StepUtilities, InertWithoutTheHostsStepKey)
{
    // The key is asked for first and its result is not used; the calls after it must find the
    // steps disabled.
    StepUtilities::GetStepKey();
    EXPECT_FALSE(StepUtilities::IsEnabled());
    // While disabled, sending must simply return; an exception here would fail the test.
    StepUtilities::SendStepMessage("nothing happens");
}
} // namespace
