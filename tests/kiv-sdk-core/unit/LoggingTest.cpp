// SDK logging: the line format, the installed log system and its pointer, the statement macros, and the forwarding
// logger that brings the common runtime's statements into the SDK log.
#include "kiv-sdk-core/CapturingLogSystem.h"

#include "kiv-sdk-core/utils/logging/CRTLogging.h"
#include "kiv-sdk-core/utils/logging/DefaultCRTLogSystem.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include "kiv-c-common/logging.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>

namespace
{
using namespace Kiv::Utils::Logging;
using CloudTest::CapturingLogSystem;
using CloudTest::ScopedCapturingLog;

// A thread id can be turned into text only through a stream. The result is that of the calling
// thread, so it matches a logged line only when called on the thread that logged it.
std::string threadId()
{
    std::ostringstream text;
    text << std::this_thread::get_id();
    return text.str();
}

// Whether the line is "<level>YYYY-MM-DD HH:MM:SS.mmm <rest>" with digits where the pattern has them.
bool isLine(const std::string& line, const std::string& level, const std::string& rest)
{
    // A 'd' stands for any digit; every other character, including the final blank, must match
    // exactly.
    const std::string stamp = "dddd-dd-dd dd:dd:dd.ddd ";
    // The total length is compared first, which keeps the indexing in the loop below inside the
    // line.
    if (line.size() != level.size() + stamp.size() + rest.size() || line.compare(0, level.size(), level) != 0)
        return false;
    for (size_t i = 0; i < stamp.size(); ++i)
    {
        char c = line[level.size() + i];
        if (stamp[i] == 'd' ? (c < '0' || c > '9') : c != stamp[i])
            return false;
    }
    return line.compare(level.size() + stamp.size(), rest.size(), rest) == 0;
}

TEST(KivLogging, LineFormat)
{
    CapturingLogSystem logSystem(LogLevel::Trace);
    logSystem.Log(LogLevel::Info, "Kiv_Init_Cleanup", "abc");
    // 9 is no valid level: the line is still written, with "[UNKNOWN] " as its prefix.
    logSystem.Log(static_cast<LogLevel>(9), "Tag", "value %d", 42);
    std::ostringstream stream;
    stream << "streamed " << 7;
    logSystem.LogStream(LogLevel::Debug, "Streams", stream);
    // A wide character that the C locale cannot write makes the measuring pass fail: the prefix alone is kept.
    logSystem.Log(LogLevel::Error, "Broken", "%ls", L"\u00e9");

    std::vector<std::string> lines = logSystem.Lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::string thread = " [" + threadId() + "] ";
    EXPECT_TRUE(isLine(lines[0], "[INFO] ", "Kiv_Init_Cleanup" + thread + "abc\n")) << lines[0];
    EXPECT_TRUE(isLine(lines[1], "[UNKNOWN] ", "Tag" + thread + "value 42\n")) << lines[1];
    EXPECT_TRUE(isLine(lines[2], "[DEBUG] ", "Streams" + thread + "streamed 7\n")) << lines[2];
    // The prefix normally ends in "] ". Here the line ends in "]" and a newline, so the trailing
    // blank is gone too.
    EXPECT_TRUE(isLine(lines[3], "[ERROR] ", "Broken [" + threadId() + "]\n")) << lines[3]; // the prefix alone
}

TEST(KivLogging, PrefixTextsOfEveryLevel)
{
    struct Case
    {
        // Held as int so that the table can include 0 and -1, which have no prefix of their own.
        int level;
        const char* text;
    } cases[] = {{1, "[FATAL] "}, {2, "[ERROR] "}, {3, "[WARN] "},    {4, "[INFO] "},
                 {5, "[DEBUG] "}, {6, "[TRACE] "}, {0, "[UNKNOWN] "}, {-1, "[UNKNOWN] "}};
    for (const Case& c : cases)
    {
        std::string prefix = FormattedLogSystem::CreateLogPrefixLine(static_cast<LogLevel>(c.level), "T", 10);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // prefix begins with the text.
        EXPECT_EQ(prefix.rfind(c.text, 0), 0u) << c.level;
        EXPECT_EQ(prefix.substr(prefix.size() - 2), "] ");
        // For a statement of 10 and the one-letter tag "T" this asks for at least 65 characters,
        // so that appending the statement needs no new allocation.
        EXPECT_GE(prefix.capacity(), 10u + 1u + 54u); // reserved for the statement, the tag and 54
    }
}

// The flush depends on both the level and the entry point: a fatal statement through Log does not
// flush, and neither does an error through LogStream.
TEST(KivLogging, OnlyFatalStreamsFlush)
{
    CapturingLogSystem logSystem(LogLevel::Trace);
    std::ostringstream message;
    message << "boom";
    logSystem.LogStream(LogLevel::Error, "T", message);
    logSystem.Log(LogLevel::Fatal, "T", "fatal but not streamed");
    EXPECT_EQ(logSystem.Flushes(), 0);
    logSystem.LogStream(LogLevel::Fatal, "T", message);
    EXPECT_EQ(logSystem.Flushes(), 1);
}

// Counts how often a log statement evaluates its argument. It is shared by the whole file, so a
// test that reads it must reset it first.
int g_formatted = 0;
const char* countFormatting()
{
    ++g_formatted;
    return "formatted";
}

TEST(KivLogging, StatementsTestTheLevelBeforeFormatting)
{
    g_formatted = 0;
    // Requires that earlier tests left no log system installed; otherwise the two statements below
    // would be formatted.
    EXPECT_EQ(GetLogSystem(), nullptr);
    KIV_LOG(LogLevel::Fatal, "T", "%s", countFormatting()); // no log system: one null test
    KIV_LOGSTREAM_FATAL("T", countFormatting());
    EXPECT_EQ(g_formatted, 0);
    {
        ScopedCapturingLog log(LogLevel::Warn);
        EXPECT_EQ(GetLogSystem(), &*log);
        // Info and Debug are more verbose than Warn, so the macros skip them without evaluating
        // the argument.
        KIV_LOG(LogLevel::Info, "T", "%s", countFormatting());
        KIV_LOGSTREAM_DEBUG("T", countFormatting());
        EXPECT_EQ(g_formatted, 0);
        KIV_LOG(LogLevel::Warn, "T", "%s", countFormatting());
        KIV_LOGSTREAM_ERROR("T", "stream " << countFormatting());
        // One evaluation each for the Warn and the Error statement, and none for the four before
        // them.
        EXPECT_EQ(g_formatted, 2);
        ASSERT_EQ(log->Lines().size(), 2u);
        EXPECT_NE(log->Lines()[1].find("] stream formatted\n"), std::string::npos);
        log->Stop(); // level Off: nothing more is formatted
        KIV_LOG(LogLevel::Fatal, "T", "%s", countFormatting());
        EXPECT_EQ(g_formatted, 2);
        EXPECT_EQ(log->GetLogLevel(), LogLevel::Off);
    }
    // Leaving the scope uninstalled the capturing system, which restores the state the test began
    // with.
    EXPECT_EQ(GetLogSystem(), nullptr);
}

// Two references matter: the current system and the one before it. Each push moves the current one
// to the previous place and releases what was there, so a raw pointer from GetLogSystem outlives
// one replacement but not two.
TEST(KivLogging, PushLoggerKeepsTheReplacedSystemAlive)
{
    auto first = std::make_shared<CapturingLogSystem>();
    // A weak pointer observes the object's lifetime without extending it.
    std::weak_ptr<CapturingLogSystem> firstAlive = first;
    InitializeKIVLogging(first);
    first.reset();
    auto second = std::make_shared<CapturingLogSystem>();
    PushLogger(second);
    EXPECT_EQ(GetLogSystem(), second.get());
    EXPECT_FALSE(firstAlive.expired()); // kept as the previous log system
    // Pushing null still moves the second system to the previous place, which is what releases the
    // first.
    PushLogger(nullptr);
    EXPECT_EQ(GetLogSystem(), nullptr);
    EXPECT_TRUE(firstAlive.expired()); // replaced as previous by the second
    ShutdownKIVLogging();
    // Shutdown dropped the previous system as well, leaving the test's own pointer as the sole
    // owner.
    EXPECT_EQ(second.use_count(), 1);
}

TEST(KivCrtLogging, ForwardingLoggerWithoutARuntimeLogSystem)
{
    kiv_logger* forwarding = GetCRTForwardingLogger();
    // The logger is its own implementation object.
    EXPECT_EQ(forwarding->p_impl, forwarding);
    EXPECT_EQ(forwarding->vtable->get_log_level(forwarding, 0), KIV_LL_NONE);
    // With no runtime log system behind it, the logger reports failure with -1 instead of dropping
    // the statement silently.
    EXPECT_EQ(forwarding->vtable->log(forwarding, KIV_LL_ERROR, 0, "refused %d", 1), -1);
    EXPECT_EQ(forwarding->vtable->set_log_level(forwarding, KIV_LL_INFO), -1);
    forwarding->vtable->clean_up(forwarding); // nothing to clean
}

TEST(KivCrtLogging, RuntimeStatementsReachTheSdkLogWithTheSubjectAsTag)
{
    // The subject names must be registered before anything is logged, since the tag
    // "task-scheduler" is looked up from them. The same list is unregistered at the end.
    kiv_register_log_subject_info_list(kiv_common_log_subject_info_list());
    ScopedCapturingLog log(LogLevel::Debug);
    InitializeCRTLogging(std::make_shared<DefaultCRTLogSystem>(LogLevel::Trace));
    EXPECT_EQ(kiv_logger_get(), GetCRTForwardingLogger());

    KIV_LOGF_DEBUG(KIV_LS_COMMON_TASK_SCHEDULER, "id=%p: scheduled", static_cast<void*>(nullptr));
    // The runtime log system is created with Trace, yet the captured system's Debug level decides,
    // so one line arrives.
    KIV_LOGF_TRACE(KIV_LS_COMMON_THREAD, "below the SDK level"); // filtered by the SDK log system's level
    std::vector<std::string> lines = log->Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[DEBUG] "), std::string::npos);
    EXPECT_NE(lines[0].find(" task-scheduler ["), std::string::npos);
    // "(nil)" is how glibc prints a null pointer for %p; other C libraries may write it
    // differently.
    EXPECT_NE(lines[0].find("] id=(nil): scheduled\n"), std::string::npos);

    kiv_logger* forwarding = GetCRTForwardingLogger();
    EXPECT_EQ(forwarding->vtable->get_log_level(forwarding, 0), KIV_LL_DEBUG);
    EXPECT_EQ(forwarding->vtable->set_log_level(forwarding, KIV_LL_ERROR), 0); // accepted, and ignored
    EXPECT_EQ(forwarding->vtable->get_log_level(forwarding, 0), KIV_LL_DEBUG);

    ShutdownCRTLogging();
    EXPECT_NE(kiv_logger_get(), forwarding); // the runtime's null logger again
    EXPECT_EQ(forwarding->vtable->log(forwarding, KIV_LL_ERROR, 0, "x"), -1);
    kiv_unregister_log_subject_info_list(kiv_common_log_subject_info_list());
}

// A log function with the signature the logger table needs; it ignores the statement and returns 0
// for success.
int discard(kiv_logger*, kiv_log_level, kiv_log_subject_t, const char*, ...)
{
    return 0;
}

TEST(KivCrtLogging, ShutdownLeavesAnotherRuntimeLoggerInPlace)
{
    InitializeCRTLogging(std::make_shared<DefaultCRTLogSystem>(LogLevel::Trace));
    // Static, because the runtime keeps a plain pointer to the logger, and the logger one to this
    // table.
    static kiv_logger_vtable otherVtable = {discard, [](kiv_logger*, kiv_log_subject_t) { return KIV_LL_NONE; },
                                            [](kiv_logger*) {}, nullptr};
    static kiv_logger other = {&otherVtable, nullptr, nullptr};
    // Installed after initialization, so shutdown finds a logger other than the forwarding one and
    // must not reset it.
    kiv_logger_set(&other);
    ShutdownCRTLogging();
    EXPECT_EQ(kiv_logger_get(), &other);
    // Takes the test's logger out again so that later tests do not log through it.
    kiv_logger_set(nullptr);
}

// The level is read from the installed SDK log system at each call. Neither the Trace given to the
// constructor nor the later SetLogLevel changes the answer, and without an SDK log system it is
// Off.
TEST(KivCrtLogging, DefaultRuntimeLogSystemFollowsTheSdkLogSystem)
{
    DefaultCRTLogSystem crtLogSystem(LogLevel::Trace);
    EXPECT_EQ(crtLogSystem.GetLogLevel(), LogLevel::Off); // no SDK log system
    ScopedCapturingLog log(LogLevel::Warn);
    EXPECT_EQ(crtLogSystem.GetLogLevel(), LogLevel::Warn);
    crtLogSystem.SetLogLevel(LogLevel::Trace);
    EXPECT_EQ(crtLogSystem.GetLogLevel(), LogLevel::Warn);
}
} // namespace
