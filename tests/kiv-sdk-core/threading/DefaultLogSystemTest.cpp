// The default log system's writer thread: batches of 100 lines, flushes, stopping, the hourly file name, the
// owner-only file mode and the files it never writes (a planted link, a file of another user or others may read).
#include "cloud/TestSupport.h"

#include "kiv-sdk-core/utils/DateTime.h"
#include "kiv-sdk-core/utils/logging/DefaultLogSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using Kiv::Utils::DateTime;
using Kiv::Utils::Logging::DefaultLogSystem;
using Kiv::Utils::Logging::LogLevel;

std::vector<std::string> readLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// Polls for up to five seconds until the file holds the number of lines.
bool waitForLines(const std::string& path, size_t count)
{
    for (int i = 0; i < 500; ++i)
    {
        if (readLines(path).size() >= count)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The hour's file name; the hour may turn while the test runs, so the caller tries both.
std::string fileOfHour(const std::string& prefix, const DateTime& at)
{
    return prefix + at.ToGmtString("%Y-%m-%d-%H") + ".log";
}

struct LogFiles
{
    CloudTest::TemporaryDirectory directory;
    std::string prefix = (directory.Path() / "kiv_sdk_").string();
    DateTime opened = DateTime::Now();

    std::string current() const
    {
        std::string first = fileOfHour(prefix, opened);
        struct stat info;
        return ::stat(first.c_str(), &info) == 0 ? first : fileOfHour(prefix, DateTime::Now());
    }
};

// Writes one flushed line and gives the writer time to go back to waiting: a line queued while the writer is busy is
// taken with the next batch without any signal, so the batching is observed only from an idle writer.
void settle(DefaultLogSystem& logSystem, const std::string& path)
{
    logSystem.Log(LogLevel::Info, "Settle", "the writer is running");
    logSystem.Flush();
    ASSERT_TRUE(waitForLines(path, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

TEST(KivDefaultLogSystem, The100thLineWakesTheWriterAndAllAreWrittenTogether)
{
    LogFiles files;
    DefaultLogSystem logSystem(LogLevel::Trace, files.prefix);
    settle(logSystem, files.current());
    for (int i = 1; i <= 99; ++i)
        logSystem.Log(LogLevel::Info, "Batch", "line %d", i);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(readLines(files.current()).size(), 1u) << "99 lines do not wake the writer";

    logSystem.Log(LogLevel::Info, "Batch", "line %d", 100);
    ASSERT_TRUE(waitForLines(files.current(), 101));
    std::vector<std::string> lines = readLines(files.current());
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_NE(lines[1].find(" Batch ["), std::string::npos);
    EXPECT_TRUE(lines[1].ends_with("] line 1")) << lines[1];
    EXPECT_TRUE(lines[100].ends_with("] line 100")) << lines[100];
}

TEST(KivDefaultLogSystem, FlushWritesWhatIsQueuedAndAFatalStreamFlushes)
{
    LogFiles files;
    DefaultLogSystem logSystem(LogLevel::Trace, files.prefix);
    settle(logSystem, files.current());
    logSystem.Log(LogLevel::Fatal, "T", "a fatal Log waits for the next batch");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(readLines(files.current()).size(), 1u);
    logSystem.Flush();
    ASSERT_TRUE(waitForLines(files.current(), 2));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    std::ostringstream message;
    message << "a fatal LogStream is written at once";
    logSystem.LogStream(LogLevel::Fatal, "T", message);
    ASSERT_TRUE(waitForLines(files.current(), 3));
    EXPECT_NE(readLines(files.current())[2].find("[FATAL] "), std::string::npos);
}

TEST(KivDefaultLogSystem, StopWritesTheQueueAndDropsLaterLines)
{
    LogFiles files;
    {
        DefaultLogSystem logSystem(LogLevel::Trace, files.prefix);
        logSystem.Log(LogLevel::Info, "T", "queued before the stop");
        logSystem.Stop();
        EXPECT_EQ(logSystem.GetLogLevel(), LogLevel::Off);
        ASSERT_TRUE(waitForLines(files.current(), 1));
        logSystem.Log(LogLevel::Info, "T", "after the stop");
    }
    EXPECT_EQ(readLines(files.current()).size(), 1u);
}

TEST(KivDefaultLogSystem, DestructionWritesTheQueueAndARestartAppends)
{
    LogFiles files;
    {
        DefaultLogSystem first(LogLevel::Trace, files.prefix);
        first.Log(LogLevel::Info, "T", "first run");
    }
    EXPECT_EQ(readLines(files.current()).size(), 1u);
    {
        DefaultLogSystem second(LogLevel::Trace, files.prefix);
        second.Log(LogLevel::Info, "T", "second run");
    }
    std::vector<std::string> lines = readLines(files.current());
    ASSERT_EQ(lines.size(), 2u); // the same hour's file, appended to
    EXPECT_NE(lines[1].find("second run"), std::string::npos);
}

TEST(KivDefaultLogSystem, TheFileIsNamedAfterTheUtcHourAndIsOwnerOnly)
{
    // Even with no umask restriction the file must not become readable by others: Trace lines carry request
    // details.
    mode_t previous = ::umask(0);
    LogFiles files;
    DefaultLogSystem logSystem(LogLevel::Trace, files.prefix);
    ::umask(previous);

    std::string path = files.current();
    EXPECT_EQ(path.substr(files.prefix.size()).size(), std::string("YYYY-MM-DD-HH.log").size()) << path;
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0) << path;
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// What another user who can write the log folder may leave at the hour's file name: a link to a file of the log's
// user, a file of another user (as root: nobody's), the user's own file that others may read, a second name of a
// private file. None is written, and neither it nor what it points to changes.
TEST(KivDefaultLogSystem, AFileAnotherUserPlantedIsNeverWritten)
{
    enum Planted
    {
        LINK,
        OTHER_OWNER,
        OTHERS_READABLE,
        SECOND_NAME
    };
    const struct
    {
        const char* pins;
        Planted planted;
    } cases[] = {
        {"a symbolic link to another file", LINK},
        {"a file of another user", OTHER_OWNER},
        {"the user's own file that others may read", OTHERS_READABLE},
        {"a second name of a private file", SECOND_NAME},
    };
    for (const auto& c : cases)
    {
        LogFiles files;
        const std::string live = fileOfHour(files.prefix, DateTime::Now());
        const std::string target = (files.directory.Path() / "target").string();
        std::ofstream(target) << "keep\n";
        ::chmod(target.c_str(), 0600);
        switch (c.planted)
        {
        case LINK:
            ASSERT_EQ(::symlink(target.c_str(), live.c_str()), 0);
            break;
        case OTHER_OWNER:
            std::ofstream(live) << "keep\n";
            ::chmod(live.c_str(), 0666);
            if (::geteuid() == 0)
            {
                ASSERT_EQ(::chown(live.c_str(), 65534, 65534), 0);
            }
            break;
        case OTHERS_READABLE:
            std::ofstream(live) << "keep\n";
            ::chmod(live.c_str(), 0644);
            break;
        case SECOND_NAME:
            ASSERT_EQ(::link(target.c_str(), live.c_str()), 0);
            break;
        }
        {
            DefaultLogSystem logSystem(LogLevel::Trace, files.prefix);
            logSystem.Log(LogLevel::Info, "T", "a line with request details");
        }
        EXPECT_EQ(readLines(target), std::vector<std::string>{"keep"}) << c.pins;
        EXPECT_EQ(readLines(live), std::vector<std::string>{"keep"}) << c.pins;
    }
}

TEST(KivDefaultLogSystem, AnUnopenableFileMakesWritesDoNothing)
{
    LogFiles files;
    DefaultLogSystem logSystem(LogLevel::Trace, (files.directory.Path() / "missing" / "kiv_sdk_").string());
    logSystem.Log(LogLevel::Error, "T", "nowhere to go");
    logSystem.Flush();
    EXPECT_EQ(logSystem.GetLogLevel(), LogLevel::Trace);
}
} // namespace
