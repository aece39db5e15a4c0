// The SDK's loggers: "LogLevel" parsing, the level and namespace checks before any formatting, the line format of
// the file logger, its silence on standard error, and its lost lines and write failures.
#include "DSI/DSIFileLogger.h"
#include "DSITestSupport.h"
#include "NoRoomToWrite.h"
#include "Support/ComponentId.h"
#include "Support/ErrorException.h"
#include "Support/qel-tools/crt.h"

#include <gtest/gtest.h>
#include <regex.h>

#include <cerrno>
#include <fstream>
#include <unistd.h>

using namespace Ovrin::DSI;
using namespace Ovrin::Support;
using namespace OvrinTest;

namespace
{
/// Records the lines it is asked to write, formatted.
class LineRecorder : public DSILogger
{
public:
    LineRecorder(LogLevel in_level, const std::string& in_namespace) : DSILogger(in_level, in_namespace) {}
    std::vector<std::string> lines;

protected:
    void LogLine(LogLevel in_level, const char* in_namespace, const char*, const char*, const char* in_format,
                 va_list& io_args) override
    {
        char text[256];
        std::vsnprintf(text, sizeof(text), in_format, io_args);
        lines.push_back(std::string(ConvertLogLevelToCString(in_level)) + "|" + in_namespace + "|" + text);
    }
};

TEST(DSILogger, ConvertsLogLevelTexts)
{
    struct Case
    {
        const char* text;
        LogLevel level;
    };
    const Case cases[] = {
        {"log_debug", LOG_DEBUG},
        {"DEBUG", LOG_DEBUG},
        {"5", LOG_DEBUG},
        {"LOG_5", LOG_DEBUG},
        {"Off", LOG_OFF},
        {"LOG_FATAL", LOG_FATAL},
        {"error", LOG_ERROR},
        {"Warning", LOG_WARNING},
        {"info", LOG_INFO},
        {"trace", LOG_TRACE},
        {"9", LOG_TRACE},
        {"-2", LOG_OFF},
        {"", LOG_OFF},
        {"verbose", LOG_OFF},
        {"LOG_", LOG_OFF},
        {"LOG_7", LOG_OFF},
        {"warn", LOG_OFF},
        {"4 ", LOG_OFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.level, DSILogger::ConvertStringToLogLevel(std::string(c.text))) << c.text;
    EXPECT_EQ(LOG_DEBUG, DSILogger::ConvertStringToLogLevel(ovrin_wstring(L"LOG_debug")));
}

TEST(DSILogger, NamesEveryLevelInFiveCharacters)
{
    const char* expected[] = {"OFF  ", "FATAL", "ERROR", "WARN ", "INFO ", "DEBUG", "TRACE"};
    for (int level = 0; level <= 6; ++level)
        EXPECT_STREQ(expected[level], DSILogger::ConvertLogLevelToCString(static_cast<LogLevel>(level)));
    EXPECT_STREQ("UNKWN", DSILogger::ConvertLogLevelToCString(static_cast<LogLevel>(7)));
    EXPECT_STREQ("UNKWN", DSILogger::ConvertLogLevelToCString(static_cast<LogLevel>(-1)));
}

TEST(DSILogger, WritesOnlyAdmittedLevelsAndNamespaces)
{
    LineRecorder log(LOG_INFO, "Ovrin::DSI");
    log.LogInfo("Ovrin::DSI", "C", "F", "info %d", 1);
    log.LogInfo("Ovrin::DSIX", "C", "F", "prefix %d", 2);
    log.LogInfo("Ovrin::ODBC", "C", "F", "other namespace %d", 3);
    log.LogDebug("Ovrin::DSI", "C", "F", "too fine %d", 4);
    log.Log(LOG_OFF, "Ovrin::DSI", "C", "F", "level 0 %d", 5);
    log.LogFatal("Ovrin::DSI", "C", "F", "fatal %s", "x");
    log.LogFunctionEntrance("Ovrin::DSI", "C", "F");
    const std::vector<std::string> expected = {"INFO |Ovrin::DSI|info 1", "INFO |Ovrin::DSIX|prefix 2",
                                               "FATAL|Ovrin::DSI|fatal x"};
    EXPECT_EQ(expected, log.lines);

    LineRecorder all(LOG_TRACE, "");
    all.Log(LOG_OFF, "N", "C", "F", "never");
    all.LogFunctionEntrance("N", "C", "F");
    all.LogError("N", "C", "F", ErrorException(DIAG_GENERAL_ERROR, DSI_ERROR, ovrin_wstring(L"SomeKey")));
    ASSERT_EQ(2u, all.lines.size());
    EXPECT_EQ("TRACE|N|+++++ enter +++++", all.lines[0]);
    EXPECT_NE(std::string::npos, all.lines[1].find("SomeKey")) << "the plain text without a registered driver";
    EXPECT_THROW(LineRecorder(static_cast<LogLevel>(7), ""), std::runtime_error);
}

TEST(DSIFileLogger, WritesTheLinePrefixAndKeepsPercentSignsOfNamesLiteral)
{
    TempDir dir;
    const std::string path = dir.Path() + "test.log";
    {
        DSIFileLogger log(ovrin_wstring(path), LOG_TRACE, "", 0, 2);
        log.LogInfo("Ovrin::DSI", "SharedSingletonManager", "LogVersionsAndLocation", "value %d", 42);
        log.LogWarning("N%s", "C%d", "F%%", "%s", "text");
    }
    const std::string text = ReadWholeFile(path);
    regex_t line;
    ASSERT_EQ(0, regcomp(&line,
                         "^[A-Z][a-z]{2} [0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} INFO  [0-9]+ "
                         "Ovrin::DSI::SharedSingletonManager::LogVersionsAndLocation: value 42\n"
                         "[A-Z][a-z]{2} [0-9]{2} [0-9:.]{12} WARN  [0-9]+ N%s::C%d::F%%: text\n$",
                         REG_EXTENDED | REG_NOSUB));
    EXPECT_EQ(0, regexec(&line, text.c_str(), 0, nullptr, 0)) << text;
    regfree(&line);
}

// Standard error belongs to the application: a log whose file cannot be written stays silent there.
TEST(DSIFileLogger, WritesNothingToStandardErrorWhenTheFileCannotBeWritten)
{
    TempDir dir;
    WriteFile(dir.Path() + "file", "a file, not a folder");
    DSIFileLogger log(ovrin_wstring(dir.Path() + "file/sub/test.log"), LOG_INFO, "", 0, 2);
    ::testing::internal::CaptureStderr();
    log.LogError("N", "C", "F", "lost %s", "nowhere");
    log.LogInfo("N", "C", "F", "and %d more", 13);
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
}

// A line that the file does not take is lost and counted; once the file had been open (a file with no room left),
// the first lost line waits to be reported, once; a file that never opened is not reported (the connect asks for it
// with CanWriteFile, which gives the system's error, or why the file at the name is not used). Lines the level or
// the namespace filter drops are not lost.
TEST(DSIFileLogger, CountsLostLinesAndReportsAWriteFailureOnce)
{
    TempDir dir;
    WriteFile(dir.Path() + "file", "a file, not a folder");
    std::string file, error;

    const std::string fullPath = dir.Path() + "full.log";
    DSIFileLogger full(ovrin_wstring(fullPath), LOG_INFO, "Ovrin::DSI", 0, 2);
    EXPECT_EQ(fullPath, full.GetLogFile());
    EXPECT_TRUE(full.CanWriteFile(error)) << "the file opens";
    EXPECT_FALSE(full.TakeWriteFailure(file, error)) << "nothing failed yet";
    {
        NoRoomToWrite noRoom;
        full.LogDebug("Ovrin::DSI", "C", "F", "%s", "below the level");
        full.LogInfo("Ovrin::ODBC", "C", "F", "%s", "outside the namespace");
        EXPECT_EQ(0u, full.GetLostLineCount()) << "dropped lines are not lost";
        full.LogInfo("Ovrin::DSI", "C", "F", "line %d", 1);
        full.LogError("Ovrin::DSI", "C", "F", "line %d", 2);
    }
    EXPECT_EQ(2u, full.GetLostLineCount());
    EXPECT_TRUE(full.HasWriteFailure());
    ASSERT_TRUE(full.TakeWriteFailure(file, error));
    EXPECT_EQ(fullPath, file);
    EXPECT_EQ(Ovrin::ovrin_strerror(EFBIG), error);
    {
        NoRoomToWrite noRoom;
        full.LogInfo("Ovrin::DSI", "C", "F", "line %d", 3);
    }
    EXPECT_EQ(3u, full.GetLostLineCount());
    EXPECT_FALSE(full.HasWriteFailure());
    EXPECT_FALSE(full.TakeWriteFailure(file, error)) << "reported once";

    DSIFileLogger device(ovrin_wstring(L"/dev/full"), LOG_INFO, "", 0, 2);
    EXPECT_FALSE(device.CanWriteFile(error)) << "a device is no log file";
    EXPECT_EQ("it is not a regular file", error);
    device.LogInfo("N", "C", "F", "%s", "lost");
    EXPECT_EQ(1u, device.GetLostLineCount());
    EXPECT_FALSE(device.TakeWriteFailure(file, error)) << "a file that never opened is the connect's to report";

    DSIFileLogger blocked(ovrin_wstring(dir.Path() + "file/logs/test.log"), LOG_INFO, "", 0, 2);
    blocked.LogInfo("N", "C", "F", "%s", "lost");
    EXPECT_EQ(1u, blocked.GetLostLineCount());
    EXPECT_FALSE(blocked.TakeWriteFailure(file, error)) << "a file that never opened is the connect's to report";
    error.clear();
    EXPECT_FALSE(blocked.CanWriteFile(error));
    EXPECT_EQ(Ovrin::ovrin_strerror(ENOTDIR), error);

    DSIFileLogger fine(ovrin_wstring(dir.Path() + "fine.log"), LOG_INFO, "", 0, 2);
    EXPECT_TRUE(fine.CanWriteFile(error));
    fine.LogInfo("N", "C", "F", "%s", "kept");
    EXPECT_EQ(0u, fine.GetLostLineCount());
    EXPECT_FALSE(fine.TakeWriteFailure(file, error));
}

// A log that is also a sink of the global logger at level 5 (as the driver's log is) gets, at each rotation, the
// file layer's record of closing its file, while that file is being closed: the record is refused, and neither lost
// nor a write failure.
TEST(DSIFileLogger, TheRecordOfItsOwnRotationIsNoFailure)
{
    TempDir dir;
    std::string file, error;
    DSIFileLogger log(ovrin_wstring(dir.Path() + "rotating.log"), LOG_DEBUG, "", 20, 3);
    ILogger::RegisterGlobalLoggerSink(log);
    for (int i = 0; i < 6; ++i)
        log.LogInfo("N", "C", "F", "line %d", i);
    ILogger::UnregisterGlobalLoggerSink(log);
    EXPECT_TRUE(std::ifstream(dir.Path() + "rotating.2.log").good()) << "it rotated";
    EXPECT_EQ(0u, log.GetLostLineCount());
    EXPECT_FALSE(log.TakeWriteFailure(file, error)) << error;
}

// IsLogging asks what every logging operation asks; the level names are those "LogLevel" takes.
TEST(DSILogger, IsLoggingAndTheLevelNames)
{
    LineRecorder log(LOG_INFO, "Ovrin::DSI");
    EXPECT_TRUE(log.IsLogging(LOG_INFO, "Ovrin::DSI"));
    EXPECT_TRUE(log.IsLogging(LOG_FATAL, "Ovrin::DSIX"));
    EXPECT_FALSE(log.IsLogging(LOG_DEBUG, "Ovrin::DSI")) << "above the level";
    EXPECT_FALSE(log.IsLogging(LOG_INFO, "Ovrin::ODBC")) << "outside the namespace";
    EXPECT_FALSE(log.IsLogging(LOG_OFF, "Ovrin::DSI"));
    const char* names[] = {"Off", "Fatal", "Error", "Warning", "Info", "Debug", "Trace"};
    for (int level = 0; level <= 6; ++level)
    {
        EXPECT_STREQ(names[level], DSILogger::GetLogLevelName(static_cast<LogLevel>(level)));
        EXPECT_EQ(level, DSILogger::ConvertStringToLogLevel(std::string(names[level]))) << "the name reads back";
    }
    EXPECT_STREQ("Unknown", DSILogger::GetLogLevelName(static_cast<LogLevel>(7)));
}

class DSIFileLoggerSettings : public WithSettings
{
};

TEST_F(DSIFileLoggerSettings, AnEmptyLogPathMeansTheWorkingDirectory)
{
    TempDir dir;
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
    ASSERT_EQ(0, chdir(dir.Path().c_str()));
    UseSettings({{"LogLevel", "LOG_INFO"}, {"LogPath", ""}});
    {
        DSIFileLogger log(ovrin_wstring(L"driver.log"));
        EXPECT_EQ(LOG_INFO, log.GetLogLevel());
        log.LogInfo("N", "C", "F", "here");
    }
    ASSERT_EQ(0, chdir(previous));
    EXPECT_NE(std::string::npos, ReadWholeFile(dir.Path() + "driver.log").find("N::C::F: here"));
}
} // namespace
