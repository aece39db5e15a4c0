// The log-and-trace entry: which of logger and trace receive a record, dispatch by type and the context prefix.
#include "Support/LogAndOrTr4ce.h"

#include "Support/ErrorException.h"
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
/// A recording logger with a context for trace records.
class ContextLogger : public OvrinTest::RecordingLogger
{
public:
    // The context is taken by value and moved into the member after the base has been built with
    // the level.
    ContextLogger(LogLevel in_level, std::string in_context) : RecordingLogger(in_level), context(std::move(in_context)) {}
    // The returned reference points into this object, so it is valid only while the logger lives.
    // Overriding it is what lets the trace record of the death test start with "CTX".
    const std::string& GetLoggerContext() const override { return context; }
    std::string context;
};

// Returns the whole content of the file. A file that cannot be opened gives an empty text, so a
// check that some text is absent also holds when nothing created the file.
std::string ReadFile(const char* in_name)
{
    std::ifstream file(in_name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

TEST(LogAndOrTr4ceTest, DispatchesByTypeWhenTheLoggerAdmitsIt)
{
    // The trace level is shared by the whole process. With it at 0 the logger alone decides, so
    // the counts below depend only on the logger's level.
    ASSERT_EQ(0, Ovrin::ovrin_trace_level()) << "the tests run with the trace off";
    OvrinTest::RecordingLogger logger(LOG_TRACE);
    const struct
    {
        Impl::LogAndTr4ceType type;
        const char* expected;
    } cases[] = {
        {Impl::LAT_FATAL, "FATAL:m 1"},   {Impl::LAT_ERROR, "ERROR:m 1"}, {Impl::LAT_WARNING, "WARNING:m 1"},
        {Impl::LAT_INFO, "INFO:m 1"},     {Impl::LAT_DEBUG, "DEBUG:m 1"}, {Impl::LAT_TRACE, "TRACE:m 1"},
        {Impl::LAT_FUNCTION_ENTRANCE, "ENTER"}, // the message is dropped
    };
    for (const auto& c : cases)
    {
        // Clearing in each round makes the single expected line belong to the type under test.
        logger.lines.clear();
        Impl::LogAndOrTr4ce(&logger, c.type, true, "f.cpp", "ns", "C", "F", 1, "m %d", 1);
        // This must stop the test on failure, because the next line reads element 0.
        ASSERT_EQ(1u, logger.lines.size()) << c.type;
        EXPECT_EQ(c.expected, logger.lines[0]) << c.type;
    }
    // An info record (level 4) is too detailed for a warning logger (level 3) and is dropped. The
    // null logger after it must be accepted quietly, even for a fatal record.
    OvrinTest::RecordingLogger warnings(LOG_WARNING);
    Impl::LogAndOrTr4ce(&warnings, Impl::LAT_INFO, true, "f.cpp", "ns", "C", "F", 1, "%s", "too detailed");
    Impl::LogAndOrTr4ce(nullptr, Impl::LAT_FATAL, true, "f.cpp", "ns", "C", "F", 1, "%s", "nobody");
    EXPECT_TRUE(warnings.lines.empty());

    // The exception overload lands in the logger's errors, not in its lines. The false argument
    // keeps a record out of the trace but not from the logger, as "log only" in the death test
    // shows.
    Impl::LogAndOrTr4ce(&warnings, Impl::LAT_ERROR, false, "f.cpp", "ns", "C", "F", 1,
                        ErrorException(true, DIAG_GENERAL_ERROR, 0, ovrin_wstring(L"failed")));
    ASSERT_EQ(1u, warnings.errors.size());

    // A type outside the enum is asserted, not dropped, and the text quotes the number.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [&] { Impl::LogAndOrTr4ce(&logger, static_cast<Impl::LogAndTr4ceType>(7), true, "f", "n", "c", "f", 1, "x"); },
        "Invalid enum value 7"));
    // One combined check covers all five pointers, so its text is the same whichever of them is
    // null.
    EXPECT_TRUE(OvrinTest::ThrowsAssertion(
        [&] { Impl::LogAndOrTr4ce(&logger, Impl::LAT_INFO, true, "f", nullptr, "c", "f", 1, "x"); },
        "in_file && in_namespace && in_className && in_functionName && in_messageFormat"));
}

TEST(LogAndOrTr4ceTest, CallSiteMacroEvaluatesNothingWhenOff)
{
    OvrinTest::RecordingLogger logger(LOG_WARNING);
    // Counts how often the macro evaluates its argument: 0 times for the refused debug record,
    // then exactly once for the admitted warning, which therefore prints 1.
    int evaluated = 0;
    OVRIN_LOG_DEBUG(&logger, "ns", "C", "F", "%d", ++evaluated);
    EXPECT_EQ(0, evaluated);
    OVRIN_LOG_WARNING(&logger, "ns", "C", "F", "%d", ++evaluated);
    EXPECT_EQ(1, evaluated);
    EXPECT_EQ((std::vector<std::string>{"WARNING:1"}), logger.lines);
}

// Debug records need logger level 5 or trace level 3: each side decides for itself; the trace record carries the
// logger's context.
TEST(LogAndOrTr4ceDeathTest, TraceAndLoggerDecideIndependently)
{
    // The block runs in a child process, so the changed directory and trace settings cannot reach
    // the other tests, which need the trace off. Exit code 99 makes a failed setup differ from the
    // expected 0. At trace level 3 the debug record passes the trace but not the info logger; at
    // trace level 2 the debug logger takes it alone.
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            const std::string directory = OvrinTest::TemporaryDirectories::Make("ovrin-logtrace");
            if (directory.empty() || chdir(directory.c_str()))
                std::_Exit(99);
            Ovrin::_ovrin_trace_check("3n:trace");
            ContextLogger info(LOG_INFO, "");
            Impl::LogAndOrTr4ce(&info, Impl::LAT_DEBUG, true, "f.cpp", "ns", "C", "F", 1, "%s", "traced only");
            CHILD_CHECK(checks, info.lines.empty());
            ContextLogger withContext(LOG_INFO, "CTX");
            Impl::LogAndOrTr4ce(&withContext, Impl::LAT_INFO, true, "f.cpp", "ns", "C", "F", 2, "%s", "both");
            CHILD_CHECK(checks, 1 == withContext.lines.size());
            Impl::LogAndOrTr4ce(&withContext, Impl::LAT_INFO, false, "f.cpp", "ns", "C", "F", 3, "%s", "log only");
            Ovrin::_ovrin_trace_check("2n:trace2");
            ContextLogger debug(LOG_DEBUG, "");
            Impl::LogAndOrTr4ce(&debug, Impl::LAT_DEBUG, true, "f.cpp", "ns", "C", "F", 4, "%s", "logged only");
            CHILD_CHECK(checks, 1 == debug.lines.size());
            Ovrin::_ovrin_trace_check(nullptr);
            const std::string trace = ReadFile("trace.log");
            CHILD_CHECK(checks, std::string::npos != trace.find("traced only"));
            CHILD_CHECK(checks, std::string::npos != trace.find("CTX both"));
            CHILD_CHECK(checks, std::string::npos == trace.find("log only"));
            CHILD_CHECK(checks, std::string::npos == ReadFile("trace2.log").find("logged only"));
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}
