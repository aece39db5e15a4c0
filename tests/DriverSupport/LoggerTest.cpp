// The driver and connection logs: the connection's logging keys (level names, folder, prefix, file count), the
// namespace filter, owner-only files, the product lines, settings logged with every secret masked, and the checks
// and failures a connection reports of its file.
#include "DSI/DSIDriver.h"
#include "DriverSupport/Core/DSConnectionUtils.h"
#include "DriverSupport/DSLogger.h"
#include "DriverSupport/DSLoggerFactory.h"
#include "DriverSupportTestSupport.h"
#include "NoRoomToWrite.h"
#include "Support/SettingsTestUtilities.h"
#include "Support/qel-tools/crt.h"

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace Ovrin::DriverSupport;
using namespace Ovrin::Support;
using OvrinTest::Settings;

namespace logger_test
{
/// The names of the files in the folder, sorted.
std::vector<std::string> FilesIn(const std::string& in_folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(in_folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// A driver log whose driver-wide settings the test chooses ("LogPath" is the test's own folder).
class DriverLogTest : public OvrinTest::WithSettings
{
protected:
    void SetUp() override
    {
        WithSettings::SetUp();
        m_driverWideFolder = m_folder.Path() + "driver-wide/";
        std::filesystem::create_directories(m_driverWideFolder);
    }

    std::unique_ptr<DSLogger> MakeLogger(std::map<std::string, std::string> in_driverWide)
    {
        in_driverWide.emplace("LogPath", m_driverWideFolder);
        UseSettings(in_driverWide);
        return std::unique_ptr<DSLogger>(DSLoggerFactory::CreateLogger(ovrin_wstring(L"conn_7.log")).Detach());
    }

    OvrinTest::TempDir m_folder;
    std::string m_driverWideFolder;
};

TEST_F(DriverLogTest, LevelNames)
{
    std::unique_ptr<DSLogger> logger = MakeLogger({{"LogLevel", "ERROR"}});
    EXPECT_EQ(LOG_ERROR, logger->GetLogLevel()); // driver-wide at first
    struct Case
    {
        const char* text;
        LogLevel expected;
    };
    for (const Case& c :
         {Case{"LOG_TRACE", LOG_TRACE}, Case{"trace", LOG_TRACE}, Case{"6", LOG_TRACE}, Case{"9", LOG_TRACE},
          Case{"Debug", LOG_DEBUG}, Case{"log_warning", LOG_WARNING}, Case{"abc", LOG_OFF}, Case{"", LOG_OFF}})
    {
        logger->UpdateLoggingConfigs(Settings({{"LogLevel", c.text}, {"LogPath", m_folder.Path()}}));
        EXPECT_EQ(c.expected, logger->GetLogLevel()) << c.text;
    }
}

// The connection's folder gets a "/" when it has none; a connection without "LogLevel" keeps the driver-wide file
// even when it names a folder; the file is owner-only and starts with the product lines.
TEST_F(DriverLogTest, ConnectionFolder)
{
    std::unique_ptr<DSLogger> logger = MakeLogger({{"LogLevel", "DEBUG"}});
    logger->UpdateLoggingConfigs(Settings({{"LogPath", m_folder.Path() + "ignored"}}));
    logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "ConnectionFolder", "%s", "driver-wide line");
    EXPECT_EQ(std::vector<std::string>{"conn_7.log"}, FilesIn(m_driverWideFolder));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "ignored"));

    for (const std::string& folder : {m_folder.Path() + "with-slash/", m_folder.Path() + "without-slash"})
    {
        std::filesystem::create_directories(folder);
        logger->UpdateLoggingConfigs(Settings({{"LogLevel", "DEBUG"}, {"LogPath", folder}}));
        logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "ConnectionFolder", "%s", "connection line");
        const std::string path = (folder.back() == '/' ? folder : folder + "/") + "conn_7.log";
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        struct stat status = {};
        ASSERT_EQ(0, ::stat(path.c_str(), &status));
        EXPECT_EQ(0600u, status.st_mode & 0777u) << path;
        const std::string text = OvrinTest::ReadWholeFile(path);
        EXPECT_NE(std::string::npos, text.find("Vendor name: Ovrin")) << text;
        EXPECT_NE(std::string::npos, text.find("Driver is read-only")) << text;
        EXPECT_NE(std::string::npos, text.find("connection line")) << text;
    }
}

// The connection's "UseLogPrefix" decides, whatever the driver-wide setting says.
TEST_F(DriverLogTest, PrefixFollowsTheConnection)
{
    std::unique_ptr<DSLogger> logger = MakeLogger({{"LogLevel", "INFO"}, {"UseLogPrefix", "1"}});
    const std::string prefix = Ovrin::DSI::DSIDriver::GetDriverLogPrefix().GetAsUTF8();
    ASSERT_EQ("_" + std::to_string(::getpid()) + "_", prefix.substr(prefix.find('_')));

    logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "PrefixFollowsTheConnection", "%s", "driver-wide");
    logger->UpdateLoggingConfigs(Settings({{"LogLevel", "INFO"}, {"LogPath", m_folder.Path() + "plain"}}));
    logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "PrefixFollowsTheConnection", "%s", "no prefix");
    logger->UpdateLoggingConfigs(
        Settings({{"LogLevel", "INFO"}, {"LogPath", m_folder.Path() + "prefixed"}, {"UseLogPrefix", "yes"}}));
    logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "PrefixFollowsTheConnection", "%s", "prefixed");

    EXPECT_EQ(std::vector<std::string>{prefix + "conn_7.log"}, FilesIn(m_driverWideFolder));
    EXPECT_EQ(std::vector<std::string>{"conn_7.log"}, FilesIn(m_folder.Path() + "plain"));
    EXPECT_EQ(std::vector<std::string>{prefix + "conn_7.log"}, FilesIn(m_folder.Path() + "prefixed"));
}

// "LogFileCount" of 0 or of a non-number gives 50 files; with a limit of one byte every line starts a new file.
TEST_F(DriverLogTest, FileCount)
{
    std::unique_ptr<DSLogger> logger = MakeLogger({});
    struct Case
    {
        const char* count;
        std::size_t files;
    };
    for (const Case& c : {Case{"0", 50}, Case{"many", 50}, Case{"3", 3}})
    {
        const std::string folder = m_folder.Path() + "count-" + c.count;
        logger->UpdateLoggingConfigs(
            Settings({{"LogLevel", "INFO"}, {"LogPath", folder}, {"LogFileCount", c.count}, {"LogFileSize", "1"}}));
        for (int line = 0; line < 60; ++line)
            logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "FileCount", "line %d", line);
        EXPECT_EQ(c.files, FilesIn(folder).size()) << c.count;
    }
}

// What a connect asks of its log: level 0 asks for no file, so any folder will do; a file that cannot be opened
// gives its path and the system's error, and a file the log must not use (a link planted at its name, a folder
// replaced by a link) gives why. A file that was open and fails (no room left) is reported once, in the file's name;
// a new file of the connection starts without a failure to report.
TEST_F(DriverLogTest, TheFileIsCheckedAndAWriteFailureReportedOnce)
{
    std::ofstream(m_folder.Path() + "plain") << "a file, not a folder";
    const std::string fullFolder = m_folder.Path() + "full/";
    std::filesystem::create_directories(fullFolder);
    const std::string linkFolder = m_folder.Path() + "link/";
    std::filesystem::create_directories(linkFolder);
    std::ofstream(m_folder.Path() + "target") << "keep\n";
    std::filesystem::create_symlink(m_folder.Path() + "target", linkFolder + "conn_7.log");
    std::unique_ptr<DSLogger> logger = MakeLogger({{"LogLevel", "0"}, {"LogPath", m_folder.Path() + "plain/logs"}});
    std::string file, error;
    EXPECT_TRUE(logger->CanWriteLogFile(file, error)) << "level 0 asks for no file";

    logger->UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", m_folder.Path() + "plain/logs"}}));
    EXPECT_FALSE(logger->CanWriteLogFile(file, error));
    EXPECT_EQ(m_folder.Path() + "plain/logs/conn_7.log", file);
    EXPECT_EQ(Ovrin::ovrin_strerror(ENOTDIR), error);
    EXPECT_FALSE(logger->TakeWriteFailure(file, error)) << "a file that never opened is the connect's to report";

    logger->UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", linkFolder}}));
    EXPECT_FALSE(logger->CanWriteLogFile(file, error));
    EXPECT_EQ(linkFolder + "conn_7.log", file);
    EXPECT_EQ("it is a symbolic link, and a log file is never written through one", error);
    logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "Check", "%s", "refused");
    EXPECT_EQ("keep\n", OvrinTest::ReadWholeFile(m_folder.Path() + "target")) << "nothing through the link";

    // The folder LogPath names replaced by a symbolic link to a folder the process may write: refused alike, and
    // nothing is written in the folder it points to.
    const std::string linkedFolder = m_folder.Path() + "linked";
    std::filesystem::create_directories(m_folder.Path() + "private");
    std::filesystem::create_directory_symlink(m_folder.Path() + "private", linkedFolder);
    logger->UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", linkedFolder}}));
    EXPECT_FALSE(logger->CanWriteLogFile(file, error));
    EXPECT_EQ("its folder is a symbolic link, and a log file is never written through one", error);
    logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "Check", "%s", "refused");
    EXPECT_EQ(std::vector<std::string>{}, FilesIn(m_folder.Path() + "private")) << "nothing through the link";

    logger->UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", fullFolder}}));
    EXPECT_EQ(fullFolder + "conn_7.log", logger->GetLogFile());
    EXPECT_TRUE(logger->CanWriteLogFile(file, error)) << "the file opens";
    const std::uint64_t lost = logger->GetLostLineCount();
    {
        OvrinTest::NoRoomToWrite noRoom;
        logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "Check", "%s", "refused");
        logger->LogWarning("Ovrin::DriverSupport", "LoggerTest", "Check", "%s", "refused too");
    }
    EXPECT_EQ(lost + 2, logger->GetLostLineCount());
    ASSERT_TRUE(logger->TakeWriteFailure(file, error));
    EXPECT_EQ(fullFolder + "conn_7.log", file);
    EXPECT_EQ(Ovrin::ovrin_strerror(EFBIG), error);
    {
        OvrinTest::NoRoomToWrite noRoom;
        logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "Check", "%s", "refused again");
    }
    EXPECT_FALSE(logger->TakeWriteFailure(file, error)) << "once";

    logger->UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", fullFolder}}));
    {
        OvrinTest::NoRoomToWrite noRoom;
        logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "Check", "%s", "refused by the new file");
    }
    logger->UpdateLoggingConfigs(Settings({{"LogLevel", "4"}, {"LogPath", m_folder.Path() + "fine"}}));
    EXPECT_FALSE(logger->TakeWriteFailure(file, error)) << "the failure of a file the connection left";
    EXPECT_TRUE(logger->CanWriteLogFile(file, error));
}

TEST_F(DriverLogTest, NamespaceFilterDropsOtherLayers)
{
    std::unique_ptr<DSLogger> logger = MakeLogger({{"LogNamespace", "Ovrin::DriverSupport"}});
    logger->UpdateLoggingConfigs(Settings({{"LogLevel", "TRACE"}, {"LogPath", m_folder.Path()}}));
    logger->LogInfo("Ovrin::DSI", "LoggerTest", "NamespaceFilterDropsOtherLayers", "%s", "other layer");
    logger->LogInfo("Ovrin::DriverSupport", "LoggerTest", "NamespaceFilterDropsOtherLayers", "%s", "this layer");
    const std::string text = OvrinTest::ReadWholeFile(m_folder.Path() + "conn_7.log");
    EXPECT_EQ(std::string::npos, text.find("other layer"));
    EXPECT_NE(std::string::npos, text.find("this layer"));
}

// Every password, token and secret key is masked, whatever the letter case and whether or not the caller's lists
// name it; a search of the file finds no secret.
TEST_F(DriverLogTest, SettingsAreLoggedWithSecretsMasked)
{
    std::unique_ptr<DSLogger> logger = MakeLogger({});
    logger->UpdateLoggingConfigs(Settings({{"LogLevel", "DEBUG"}, {"LogPath", m_folder.Path()}}));
    const std::map<std::string, std::string> settings = {{"Pwd", "hunter2-pwd"},
                                                         {"PASSWORD", "hunter2-password"},
                                                         {"proxypwd", "hunter2-proxy"},
                                                         {"SessionToken", "hunter2-session"},
                                                         {"WEB_IDENTITY_TOKEN", "hunter2-jwt"},
                                                         {"ProxyPassword", "hunter2-proxy-password"},
                                                         {"Extra1", "listed-by-caller"},
                                                         {"Server", "visible-host"}};
    const std::vector<std::string> extra = {"extra1"};
    DSConnectionUtils::LogConnectionSettings(logger.get(), Settings(settings), &extra,
                                             ovrin_wstring::DEFAULT_CASE_FOLDING, true);
    const std::string text = OvrinTest::ReadWholeFile(m_folder.Path() + "conn_7.log");
    for (const char* masked : {"Pwd: *****", "PASSWORD: *****", "proxypwd: *****", "SessionToken: *****",
                               "WEB_IDENTITY_TOKEN: *****", "ProxyPassword: *****", "Extra1: *****"})
    {
        EXPECT_NE(std::string::npos, text.find(masked)) << masked;
    }
    EXPECT_EQ(std::string::npos, text.find("hunter2")) << text;
    EXPECT_EQ(std::string::npos, text.find("listed-by-caller"));
    EXPECT_NE(std::string::npos, text.find("Server: visible-host"));
    EXPECT_NE(std::string::npos, text.find("OpenSSL Version: OpenSSL 3"));
}
} // namespace logger_test
