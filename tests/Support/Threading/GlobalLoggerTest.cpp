// The global logger: fan-out to sinks, levels and locale, registration rules, concurrent use.
#include "Support/ILogger.h"

#include "Support/ErrorException.h"

#include "Support/SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Ovrin::Support;

/// Formats the variable arguments of a sink method and records the line.
#define SINK_RECORD(level, fn, format)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        char text[256];                                                                                                \
        va_list args;                                                                                                  \
        va_start(args, format);                                                                                        \
        std::vsnprintf(text, sizeof(text), format, args);                                                              \
        va_end(args);                                                                                                  \
        Add(level, std::string(fn) + ":" + text);                                                                      \
    } while (0)

namespace
{
/// A thread-safe sink that records the lines its own level admits.
class Sink : public ILogger
{
public:
    // The default locale equals the one the global logger reports without sinks, so a test must
    // pass another value, such as "de-DE", to see that a sink's locale is used.
    explicit Sink(LogLevel in_level, std::string in_locale = "en-US") : m_level(in_level), m_locale(std::move(in_locale)) {}

    // Returns a copy made under the lock, so a test can look at the lines without holding the
    // mutex.
    std::vector<std::string> Lines()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

    const std::string& GetLocale() const override { return m_locale; }
    LogLevel GetLogLevel() const override { return m_level; }
    void LogDebug(const char*, const char*, const char* fn, const char* f, ...) override { SINK_RECORD(LOG_DEBUG, fn, f); }
    // Ignores the exception and records a fixed text, so a line ending in ":exception" shows that
    // this overload was called and not the formatting one.
    void LogError(const char*, const char*, const char* fn, const ErrorException&) override
    {
        Add(LOG_ERROR, std::string(fn) + ":exception");
    }
    void LogError(const char*, const char*, const char* fn, const char* f, ...) override { SINK_RECORD(LOG_ERROR, fn, f); }
    void LogFatal(const char*, const char*, const char* fn, const char* f, ...) override { SINK_RECORD(LOG_FATAL, fn, f); }
    void LogFunctionEntrance(const char*, const char*, const char* fn) override { Add(LOG_TRACE, std::string(fn) + ":enter"); }
    void LogInfo(const char*, const char*, const char* fn, const char* f, ...) override { SINK_RECORD(LOG_INFO, fn, f); }
    void LogTrace(const char*, const char*, const char* fn, const char* f, ...) override { SINK_RECORD(LOG_TRACE, fn, f); }
    void LogWarning(const char*, const char*, const char* fn, const char* f, ...) override { SINK_RECORD(LOG_WARNING, fn, f); }
    void SetLocale(const std::string&) override {}
    void SetLogLevel(LogLevel) override {}

private:

    // A larger level value means more detail: a sink at LOG_ERROR drops a LOG_DEBUG line because
    // LOG_DEBUG is greater, while a sink at LOG_DEBUG keeps both.
    void Add(LogLevel in_level, const std::string& in_line)
    {
        // The level is const, so it can be compared before the mutex is taken.
        if (in_level > m_level)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(in_line);
    }

    const LogLevel m_level;
    const std::string m_locale;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

/// Unregisters its sinks at the end of the test.
struct Registration
{
    // Holds plain pointers and owns nothing. A test must declare its sinks before its
    // Registration, so that they are destroyed after the destructor below has unregistered them.
    std::vector<ILogger*> sinks;
    void Add(ILogger& in_sink)
    {
        // The order matters: if registering throws, the sink is not in the list, and the
        // destructor does not try to unregister it, which would end the process for an unknown
        // sink.
        ILogger::RegisterGlobalLoggerSink(in_sink);
        sinks.push_back(&in_sink);
    }
    ~Registration()
    {
        for (ILogger* sink : sinks)
            ILogger::UnregisterGlobalLoggerSink(*sink);
    }
};
} // namespace
#undef SINK_RECORD

// Depends on the process-wide logger having no sinks at this point, so the other tests have to
// remove theirs before they end.
TEST(GlobalLoggerTest, WithoutSinksNothingIsWritten)
{
    ILogger* global = ILogger::GetGlobalLogger();
    EXPECT_EQ(LOG_OFF, global->GetLogLevel());
    EXPECT_EQ("en-US", global->GetLocale());
    global->LogFatal("ns", "C", "F", "%s", "dropped");
    global->Log(LOG_FATAL, "ns", "C", "F", "%s", "dropped");
}

TEST(GlobalLoggerTest, FansOutAndEachSinkFilters)
{
    Sink errors(LOG_ERROR, "de-DE"), debug(LOG_DEBUG);
    Registration registration;
    // The sink with "de-DE" goes in first; swapping the two registrations would change the locale
    // expected below.
    registration.Add(errors);
    registration.Add(debug);
    ILogger* global = ILogger::GetGlobalLogger();
    EXPECT_EQ(LOG_DEBUG, global->GetLogLevel()) << "the highest sink level";
    EXPECT_EQ("de-DE", global->GetLocale()) << "the first sink's locale";
    global->LogDebug("ns", "C", "F", "value %d", 5);
    global->LogError("ns", "C", "G", "bad %s", "thing");
    // Sinks record this call at LOG_TRACE, which is above both levels here, so "H:enter" is in
    // neither expected list.
    global->LogFunctionEntrance("ns", "C", "H");
    global->LogError("ns", "C", "E", ErrorException(true, DIAG_GENERAL_ERROR, 0, ovrin_wstring(L"x")));
    global->Log(LOG_TRACE, "ns", "C", "F", "above every sink: not even formatted");
    EXPECT_EQ((std::vector<std::string>{"G:bad thing", "E:exception"}), errors.Lines());
    EXPECT_EQ((std::vector<std::string>{"F:value 5", "G:bad thing", "E:exception"}), debug.Lines());
    global->SetLogLevel(LOG_OFF); // does nothing
    EXPECT_EQ(LOG_DEBUG, global->GetLogLevel());
}

TEST(GlobalLoggerTest, DoubleRegistrationIsRefusedAndUnregisterKeepsOrder)
{
    // Three sinks, so that the one taken out is in the middle and a neighbour on each side must
    // still receive the line.
    Sink a(LOG_INFO), b(LOG_INFO), c(LOG_INFO);
    ILogger::RegisterGlobalLoggerSink(a);
    EXPECT_TRUE(OvrinTest::ThrowsAssertion([&] { ILogger::RegisterGlobalLoggerSink(a); },
                                           "Attempted to register the same logger twice!"));
    ILogger::RegisterGlobalLoggerSink(b);
    ILogger::RegisterGlobalLoggerSink(c);
    ILogger::UnregisterGlobalLoggerSink(b);
    ILogger::GetGlobalLogger()->LogInfo("ns", "C", "F", "%s", "once");
    // No Registration is used here, so the remaining sinks have to be unregistered by hand before
    // they go out of scope.
    ILogger::UnregisterGlobalLoggerSink(a);
    ILogger::UnregisterGlobalLoggerSink(c);
    // A second entry for the same sink would have recorded the line twice and made this 2.
    EXPECT_EQ(1u, a.Lines().size()) << "registered once only";
    EXPECT_TRUE(b.Lines().empty());
    EXPECT_EQ(1u, c.Lines().size());
    EXPECT_EQ(LOG_OFF, ILogger::GetGlobalLogger()->GetLogLevel());
}

TEST(GlobalLoggerDeathTest, UnregisteringAnUnknownSinkEndsTheProcess)
{
    // In this style the child process runs the test binary afresh up to the death statement,
    // instead of going on from a plain fork, which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Sink unknown(LOG_INFO);
    EXPECT_DEATH(ILogger::UnregisterGlobalLoggerSink(unknown), "Attempted to unregister logger which wasn't registered!");
}

TEST(GlobalLoggerTest, ConcurrentLoggingWhileSinksComeAndGo)
{
    // The transient sink is not put into the Registration: the churn thread pairs its own calls,
    // so it is unregistered again whenever that loop ends.
    Sink steady(LOG_INFO), transient(LOG_INFO);
    Registration registration;
    registration.Add(steady);
    std::atomic<bool> done{false};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 4; ++t)
        loggers.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
                ILogger::GetGlobalLogger()->LogInfo("ns", "C", "F", "line %d", i);
        });
    std::thread churn([&] {
        while (!done)
        {
            ILogger::RegisterGlobalLoggerSink(transient);
            ILogger::UnregisterGlobalLoggerSink(transient);
        }
    });
    // The loggers are joined before the flag is set, so sinks keep coming and going until the last
    // line is written.
    for (auto& logger : loggers)
        logger.join();
    done = true;
    churn.join();
    // 4 threads with 200 lines each give 800: none lost and none doubled. The transient sink's
    // count depends on timing and is not checked.
    EXPECT_EQ(800u, steady.Lines().size());
}
