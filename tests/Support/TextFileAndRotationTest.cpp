// Text files, path helpers, the swap-file limit and the rotating log file handler with its failures.
#include "Support/FileHandler.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/PlatformAbstraction/TextFile.h"
#include "Support/qel-tools/crt.h"

#include "FileTestUtilities.h"
#include "NoRoomToWrite.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <pwd.h>
#include <sys/wait.h>

using namespace Ovrin::Support;
using OvrinTest::Exists;
using OvrinTest::KeyOf;
using OvrinTest::ReadText;
using OvrinTest::WriteText;

namespace
{
std::vector<std::string> Lines(const std::string& in_path)
{
    TextFile file(ovrin_wstring::CreateFromUTF8(in_path), OPENMODE_READONLY, nullptr, true);
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadLine(line))
        lines.push_back(line);
    return lines;
}

bool WriteLine(FileHandler& io_handler, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    const bool written = io_handler.WriteFormattedLine(in_format, args, false);
    va_end(args);
    return written;
}

void Formatted(TextFile& io_file, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    io_file.WriteFormattedString(in_format, args);
    va_end(args);
}
} // namespace

TEST(TextFileTest, ReadLineEdgeTable)
{
    OvrinTest::ScratchDirectory dir;
    const struct
    {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"a\nb", {"a", "b"}},                          // a last line without line feed is a line
        {"a\n", {"a"}},
        {"", {}},
        {"x\r\n", {"x\r"}},                            // the carriage return stays
        {std::string(10000, 'z') + "\n", {std::string(10000, 'z')}}, // assembled from 4095-byte pieces
        {std::string("a\0b\nc\n", 6), {"ac"}},         // a zero byte ends its piece's text
    };
    for (const auto& c : cases)
    {
        WriteText(dir.Path("t"), c.content);
        EXPECT_EQ(c.lines, Lines(dir.Path("t"))) << "content of " << c.content.size() << " bytes";
    }
}

TEST(TextFileTest, WritingAndRefusals)
{
    OvrinTest::ScratchDirectory dir;
    TextFile file(dir.WPath("w"), OPENMODE_WRITE_NEW, nullptr, true);
    EXPECT_EQ(3u, file.WriteString("abc", 3));
    file.WriteLine();
    Formatted(file, "%d-%s", 7, "x");
    EXPECT_EQ(0u, file.WriteString("", 0)) << "zero length: nothing written";
    EXPECT_EQ(-1, file.Extend(0)) << "text files are never extended";
    file.SetErrorMode(IFile::ERRORMODE_EXCEPTIONS);
    EXPECT_EQ(-1, file.Extend(100)) << "in either mode";
    file.Close();
    EXPECT_EQ("abc\n7-x", ReadText(dir.Path("w")));

    // Writing on a read-only stream fails: the write's own failure, whatever the mode.
    TextFile readOnly(dir.WPath("w"), OPENMODE_READONLY, nullptr, true);
    EXPECT_EQ("BinaryFileRWError", KeyOf([&] { readOnly.WriteString("x", 1); }));
    EXPECT_EQ(IFile::ERRORMODE_RETURN_VALUES, readOnly.GetErrorMode());
    EXPECT_EQ("IOErrorWContext", KeyOf([&] { readOnly.DoUnlockFile(false); })) << "not locked";
}

// A formatted write that fails reports the name with its quote escaped.
TEST(TextFileTest, FailedFormattedWriteEscapesTheName)
{
    if (!Exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to fail writes";
    OvrinTest::ScratchDirectory dir;
    const std::string link = dir.Path("quo\"te");
    ASSERT_EQ(0, symlink("/dev/full", link.c_str()));
    TextFile file(ovrin_wstring::CreateFromUTF8(link), OPENMODE_APPEND, nullptr, true);
    setvbuf(file.m_file.GetStream(), nullptr, _IONBF, 0);
    try
    {
        Formatted(file, "%s", "data");
        ADD_FAILURE() << "no exception";
    }
    catch (const ErrorException& e)
    {
        const auto& diag = e.GetLocalizableDiagnostic();
        EXPECT_EQ("VFPrintFError", diag.GetMessageKey().GetAsUTF8());
        ASSERT_EQ(2u, diag.GetMessageParameters().size());
        EXPECT_NE(std::string::npos, diag.GetMessageParameters()[0].GetStringForLogging().GetAsUTF8().find("quo\\\"te"));
    }
}

TEST(FileSystemUtilsTest, SplittingTables)
{
    const struct
    {
        const char* path;
        const char* directory;
        const char* file;
    } paths[] = {
        {"a/b/c.log", "a/b/", "c.log"}, {"name", "", "name"}, {"/", "/", ""},
        {"/x", "/", "x"},               {"dir/", "dir/", ""}, {"", "", ""},
        {"a\\b", "", "a\\b"}, // a backslash is an ordinary character
    };
    for (const auto& c : paths)
    {
        ovrin_wstring directory(L"old"), file(L"old");
        FileSystemUtils::SplitPath(ovrin_wstring(c.path), directory, file);
        EXPECT_EQ(c.directory, directory.GetAsUTF8()) << c.path;
        EXPECT_EQ(c.file, file.GetAsUTF8()) << c.path;
    }
    const struct
    {
        const char* name;
        const char* stem;
        const char* ext;
    } names[] = {
        {"driver.log", "driver", ".log"}, {"a.b.c", "a.b", ".c"}, {"ab.c", "ab", ".c"},
        {"a.c", "a.c", ""},               // a dot at index 1 does not count
        {".profile", ".profile", ""},     // nor at index 0
        {"abc.tar.gz", "abc.tar", ".gz"}, {"noext", "noext", ""},
    };
    for (const auto& c : names)
    {
        ovrin_wstring stem, ext;
        FileSystemUtils::SplitFilenameExt(ovrin_wstring(c.name), stem, ext);
        EXPECT_EQ(c.stem, stem.GetAsUTF8()) << c.name;
        EXPECT_EQ(c.ext, ext.GetAsUTF8()) << c.name;
    }
    ovrin_wstring stem, ext;
    EXPECT_EQ("Ovrin::Support::FileSystemUtils::SplitFilenameExt(): in_basename contained a directory separator!",
              OvrinTest::RuntimeErrorText([&] { FileSystemUtils::SplitFilenameExt(ovrin_wstring(L"dir/x.log"), stem, ext); }));
    EXPECT_EQ("/", FileSystemUtils::GetFileSeparator().GetAsUTF8());
}

TEST(FileSystemUtilsTest, DirectoriesFilesAndTheSwapLimit)
{
    OvrinTest::ScratchDirectory dir;
    EXPECT_TRUE(FileSystemUtils::CreateDirectory(dir.WPath("d")));
    EXPECT_FALSE(FileSystemUtils::CreateDirectory(dir.WPath("d"))) << "already there";
    try
    {
        FileSystemUtils::CreateDirectory(dir.WPath("x/y"));
        ADD_FAILURE() << "no exception for a missing parent";
    }
    catch (const ErrorException& e)
    {
        EXPECT_EQ("CannotOpenFile", e.GetLocalizableDiagnostic().GetMessageKey().GetAsUTF8());
        EXPECT_EQ(std::to_string(ENOENT),
                  e.GetLocalizableDiagnostic().GetMessageParameters()[1].GetStringForLogging().GetAsUTF8())
            << "the error number, not its text";
    }
    FileSystemUtils::CreateFileDirectory(dir.WPath("logs/driver.log"));
    FileSystemUtils::CreateFileDirectory(dir.WPath("logs/driver.log"));
    EXPECT_TRUE(Exists(dir.Path("logs")));
    FileSystemUtils::CreateFileDirectory(ovrin_wstring(L"driver.log")); // nothing to create

    WriteText(dir.Path("f"), "1");
    FileSystemUtils::RenameFile(dir.WPath("f"), dir.WPath("g"));
    EXPECT_EQ("1", ReadText(dir.Path("g")));
    EXPECT_TRUE(FileSystemUtils::RemoveFile(dir.WPath("g")));
    EXPECT_FALSE(FileSystemUtils::RemoveFile(dir.WPath("g"))) << "a missing file is no error";
    EXPECT_EQ("RenameFileError", KeyOf([&] { FileSystemUtils::RenameFile(dir.WPath("g"), dir.WPath("h")); }));
    EXPECT_FALSE(FileSystemUtils::GetCurrentWorkingDirectory().IsEmpty());

    SwapFile::SetSwapFileLimit(0);
    SwapFile::SetSwapFileLimit(1024);
    SwapFile::SetSwapFileLimit(0);
}

TEST(FileHandlerTest, SizeAndCountSettings)
{
    constexpr unsigned long DEFAULT = 20971520;
    const struct
    {
        const char* text;
        unsigned long expected;
    } sizes[] = {
        {"10MB", 10485760}, {"10M", 10485760}, {"10m", 10485760}, {"10 MB", 10485760}, {"1.5K", 1536},
        {"2G", 2147483648UL}, {"512", 512}, {"512B", 512}, {" 512 ", 512}, {"1e3", 1000},
        {"", DEFAULT}, {"   ", DEFAULT}, {"B", DEFAULT}, {"KB", DEFAULT}, {"-1M", DEFAULT}, {"abc", DEFAULT},
        {"10 M B", DEFAULT}, // no blank between the unit and B
        {"nan", DEFAULT}, {"inf", ULONG_MAX}, {"99999999999G", ULONG_MAX},
    };
    for (const auto& c : sizes)
        EXPECT_EQ(c.expected, FileHandler::ConvertStringToMaxFileSize(c.text, DEFAULT)) << "\"" << c.text << "\"";
    const struct
    {
        const char* text;
        unsigned int expected;
    } counts[] = {{"0", 50}, {"-3", 50}, {"x", 50}, {"", 50}, {"7", 7}, {"4294967296", 50}};
    for (const auto& c : counts)
        EXPECT_EQ(c.expected, FileHandler::ConvertStringToMaxFileCount(c.text, 50)) << "\"" << c.text << "\"";
    EXPECT_EQ("InvalidArgument", KeyOf([] { FileHandler(ovrin_wstring(L"x.log"), 1, 0); }));
}

namespace
{
/// Writes numbered lines of 10 bytes (with the line feed) into a handler with a 20-byte limit: every second line
/// rotates.
class RotationTest : public ::testing::Test
{
protected:
    OvrinTest::ScratchDirectory dir;
    int next = 0;

    void Write(FileHandler& io_handler, int in_lines)
    {
        for (int i = 0; i < in_lines; ++i, ++next)
            ASSERT_TRUE(WriteLine(io_handler, "line %04d", next));
    }
    std::string File(const char* in_name) const { return Exists(dir.Path(in_name)) ? ReadText(dir.Path(in_name)) : "-"; }
};
} // namespace

TEST_F(RotationTest, CountOneEmptiesTheLiveFile)
{
    FileHandler handler(dir.WPath("driver.log"), 20, 1);
    EXPECT_TRUE(handler.CanWrite());
    Write(handler, 3);
    EXPECT_EQ("line 0002\n", File("driver.log"));
    EXPECT_FALSE(Exists(dir.Path("driver.1.log")));
}

TEST_F(RotationTest, CountThreeShiftsAndDropsTheOldest)
{
    FileHandler handler(dir.WPath("driver.log"), 20, 3);
    Write(handler, 2); // first rotation: 0 -> 1
    EXPECT_EQ("", File("driver.log"));
    EXPECT_EQ("line 0000\nline 0001\n", File("driver.1.log"));
    EXPECT_EQ("-", File("driver.2.log"));
    Write(handler, 2); // second: 1 -> 2, 0 -> 1
    EXPECT_EQ("line 0002\nline 0003\n", File("driver.1.log"));
    EXPECT_EQ("line 0000\nline 0001\n", File("driver.2.log"));
    Write(handler, 2); // third: 2 removed, 1 -> 2, 0 -> 1
    EXPECT_EQ("line 0004\nline 0005\n", File("driver.1.log"));
    EXPECT_EQ("line 0002\nline 0003\n", File("driver.2.log"));
    EXPECT_EQ("-", File("driver.3.log"));
    struct stat info;
    ASSERT_EQ(0, stat(dir.Path("driver.log").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777) << "log files are owner-only";
}

TEST_F(RotationTest, LeftoverFilesAndNamesThatDoNotCount)
{
    for (int i = 1; i <= 7; ++i)
        WriteText(dir.Path("driver." + std::to_string(i) + ".log"), "old " + std::to_string(i) + "\n");
    for (const char* other : {"driver.x.log", "driver.1.txt", "other.9.log", "driver.log.9", "driver.99999999999.log"})
        WriteText(dir.Path(other), "other\n");
    WriteText(dir.Path("driver.log"), "live\n");
    chmod(dir.Path("driver.log").c_str(), 0600); // the private live file an earlier run left
    FileHandler handler(dir.WPath("driver.log"), 20, 5);
    Write(handler, 2); // appended to the old live text; the second line rotates with current index 4
    EXPECT_EQ("old 3\n", File("driver.4.log")) << "4 removed, 3 moved up";
    EXPECT_EQ("old 1\n", File("driver.2.log"));
    EXPECT_EQ("live\nline 0000\nline 0001\n", File("driver.1.log"));
    EXPECT_EQ("", File("driver.log"));
    EXPECT_EQ("old 5\n", File("driver.5.log")) << "beyond the count: untouched";
    EXPECT_EQ("old 7\n", File("driver.7.log"));
    EXPECT_EQ("other\n", File("driver.99999999999.log"));
}

TEST_F(RotationTest, FailedRenameStopsTheLog)
{
    WriteText(dir.Path("driver.2.log"), "gap below\n"); // 2 -> 3 works, then index 1 is missing: 1 -> 2 fails
    FileHandler handler(dir.WPath("driver.log"), 20, 4);
    Write(handler, 1);
    EXPECT_TRUE(WriteLine(handler, "line %04d", 1)) << "the line that triggers the rotation is reported written";
    EXPECT_FALSE(handler.CanWrite()) << "the log stops for good";
    EXPECT_FALSE(WriteLine(handler, "%s", "lost"));
    EXPECT_EQ("gap below\n", File("driver.3.log"));
    EXPECT_EQ("line 0000\nline 0001\n", File("driver.log")) << "the live file was never renamed";
}

TEST_F(RotationTest, NoLimitNeverRotatesAndUnopenableFileIsRefused)
{
    FileHandler handler(dir.WPath("driver.log"), 0, 3);
    Write(handler, 50);
    EXPECT_FALSE(Exists(dir.Path("driver.1.log")));
    FileHandler unopenable(dir.WPath("a/b/c.log"), 20, 3);
    EXPECT_FALSE(unopenable.CanWrite());
    EXPECT_FALSE(WriteLine(unopenable, "%s", "x"));
}

// Each way a log file fails keeps the system's error for the one who reports it: a folder that cannot be made (its
// number turned into its text), a file that cannot be opened, a device where the file should be (refused), a write
// the file refuses (beyond the process's file-size limit), a rotation that cannot rename; and why the line was
// refused: a file that had been open failed, or it never opened.
TEST_F(RotationTest, FailuresKeepTheSystemsError)
{
    WriteText(dir.Path("plain"), "a file, not a folder");
    ASSERT_EQ(0, mkdir(dir.Path("folder.log").c_str(), 0700));
    WriteText(dir.Path("gap.2.log"), "gap below\n");
    const struct
    {
        const char* pins;
        std::string path;
        std::string error; // what GetLastError gives
        bool wasOpened;    // the file had been open before the line failed (FAILED), else NOT_OPENED
        int linesWritten;  // lines written before the failing one (20-byte rotation, count 4)
        bool noRoom;       // the failing line is written with no room left in the file
    } cases[] = {
        {"the log folder below a regular file", dir.Path("plain/logs/x.log"), Ovrin::ovrin_strerror(ENOTDIR), false, 0,
         false},
        {"a missing folder above the log folder", dir.Path("none/logs/x.log"), Ovrin::ovrin_strerror(ENOENT), false, 0,
         false},
        {"a folder in the log file's place", dir.Path("folder.log"), Ovrin::ovrin_strerror(EISDIR), false, 0, false},
        {"a device in the log file's place: never written", "/dev/full", "it is not a regular file", false, 0, false},
        {"a file that takes no more lines", dir.Path("limited.log"), Ovrin::ovrin_strerror(EFBIG), true, 0, true},
        {"a rotation whose rename fails", dir.Path("gap.log"), Ovrin::ovrin_strerror(ENOENT), true, 2, false},
    };
    for (const auto& c : cases)
    {
        FileHandler handler(ovrin_wstring::CreateFromUTF8(c.path), 20, 4);
        EXPECT_EQ("", handler.GetLastError()) << c.pins;
        for (int i = 0; i < c.linesWritten; ++i)
            EXPECT_TRUE(WriteLine(handler, "line %04d", i)) << c.pins;
        bool failed = false;
        try
        {
            std::optional<OvrinTest::NoRoomToWrite> noRoom;
            if (c.noRoom)
                noRoom.emplace();
            failed = !(handler.CanWrite() && WriteLine(handler, "%s", "the failing line"));
        }
        catch (const ErrorException&)
        {
            failed = true; // a write error is thrown
        }
        EXPECT_TRUE(failed) << c.pins;
        EXPECT_EQ(c.error, handler.GetLastError()) << c.pins;
        EXPECT_EQ(c.wasOpened ? FileHandler::Refusal::FAILED : FileHandler::Refusal::NOT_OPENED, handler.GetRefusal())
            << c.pins;
        EXPECT_EQ(c.path, handler.GetFilePath().GetAsUTF8()) << c.pins;
    }
}

namespace
{
/// What another user who can write a log folder may leave at the log file's name (the test plants each for the
/// user the log is written as), and an ordinary private folder.
enum class Planted
{
    LINK,            // a symbolic link to a file of the log's user
    OTHER_OWNER,     // a file of another user that anyone may write (0666)
    GROUP_READABLE,  // the log user's own file, 0640
    OTHERS_WRITABLE, // the log user's own file, 0666
    SECOND_NAME,     // a hard link to a private file of the log's user
    FIFO_READ,       // a FIFO another process reads
    FIFO_UNREAD,     // a FIFO nobody reads (opened for writing, it would wait for a reader)
    OWN_PRIVATE,     // the log user's own private file of an earlier run: appended to
    NOTHING,         // an empty private folder: the file is made, 0600
    FOLDER_LINK      // the log folder itself replaced by a symbolic link to a private folder of the log's user
};

struct PlantedCase
{
    const char* pins;
    Planted planted;
};

constexpr PlantedCase PLANTED_CASES[] = {
    {"a symbolic link to another file", Planted::LINK},
    {"a file of another user", Planted::OTHER_OWNER},
    {"the user's own file that the group may read", Planted::GROUP_READABLE},
    {"the user's own file that others may write", Planted::OTHERS_WRITABLE},
    {"a second name of another file", Planted::SECOND_NAME},
    {"a FIFO another process reads", Planted::FIFO_READ},
    {"a FIFO nobody reads", Planted::FIFO_UNREAD},
    {"the user's own private file", Planted::OWN_PRIVATE},
    {"an empty private folder", Planted::NOTHING},
    {"a folder replaced by a symbolic link", Planted::FOLDER_LINK},
};

/// Why the handler must refuse the case's file when the log is written as in_user ("" when it is used).
std::string RefusalOf(Planted in_planted, uid_t in_user, uid_t in_other)
{
    const std::string mode = "lets other users read or write it, and a log file is readable and writable by its "
                             "owner alone";
    switch (in_planted)
    {
    case Planted::LINK:
        return "it is a symbolic link, and a log file is never written through one";
    case Planted::OTHER_OWNER:
        return "it belongs to user id " + std::to_string(in_other) + ", not to the process's user id " +
               std::to_string(in_user);
    case Planted::GROUP_READABLE:
        return "its mode 0640 " + mode;
    case Planted::OTHERS_WRITABLE:
        return "its mode 0666 " + mode;
    case Planted::SECOND_NAME:
        return "it has 2 names (hard links), and a log file is written only under a name of its own";
    case Planted::FIFO_READ:
    case Planted::FIFO_UNREAD:
        return "it is not a regular file";
    case Planted::FOLDER_LINK:
        return "its folder is a symbolic link, and a log file is never written through one";
    case Planted::OWN_PRIVATE:
    case Planted::NOTHING:
        break;
    }
    return "";
}

/// Case i's folder below in_root: "<i>/", holding the log file "driver.log" and, for links, the file "target".
std::string CaseFolder(const std::string& in_root, std::size_t in_index)
{
    return in_root + "/" + std::to_string(in_index) + "/";
}

/// Plants every case for the log user (as root, a file of in_other is made by changing its owner); the folders
/// belong to the log user and other users may write them, as a shared folder lets them.
void PlantCases(const std::string& in_root, uid_t in_user, gid_t in_group, uid_t in_other)
{
    for (std::size_t i = 0; i < std::size(PLANTED_CASES); ++i)
    {
        const std::string folder = CaseFolder(in_root, i);
        const std::string live = folder + "driver.log", target = folder + "target";
        if (Planted::FOLDER_LINK == PLANTED_CASES[i].planted)
        {
            // The folder's name now leads to a private folder of the log's user, which the log must not reach.
            const std::string real = in_root + "/" + std::to_string(i) + ".real";
            mkdir(real.c_str(), 0700);
            if (0 != chown(real.c_str(), in_user, in_group))
                ADD_FAILURE() << "chown " << real;
            EXPECT_EQ(0, symlink(real.c_str(), folder.substr(0, folder.size() - 1).c_str()));
            continue;
        }
        mkdir(folder.c_str(), 0777);
        chmod(folder.c_str(), Planted::NOTHING == PLANTED_CASES[i].planted ? 0700 : 0777);
        const auto file = [&](const std::string& in_path, mode_t in_mode, uid_t in_owner)
        {
            WriteText(in_path, "keep\n");
            chmod(in_path.c_str(), in_mode);
            if (0 != chown(in_path.c_str(), in_owner, in_owner == in_user ? in_group : in_owner))
                ADD_FAILURE() << "chown " << in_path;
        };
        switch (PLANTED_CASES[i].planted)
        {
        case Planted::LINK:
            file(target, 0600, in_user);
            EXPECT_EQ(0, symlink(target.c_str(), live.c_str()));
            break;
        case Planted::OTHER_OWNER:
            file(live, 0666, in_other);
            break;
        case Planted::GROUP_READABLE:
            file(live, 0640, in_user);
            break;
        case Planted::OTHERS_WRITABLE:
            file(live, 0666, in_user);
            break;
        case Planted::SECOND_NAME:
            file(target, 0600, in_user);
            EXPECT_EQ(0, link(target.c_str(), live.c_str()));
            break;
        case Planted::FIFO_READ:
        case Planted::FIFO_UNREAD:
            EXPECT_EQ(0, mkfifo(live.c_str(), 0666));
            chmod(live.c_str(), 0666);
            break;
        case Planted::OWN_PRIVATE:
            file(live, 0600, in_user);
            break;
        case Planted::NOTHING:
        case Planted::FOLDER_LINK: // planted above
            break;
        }
        if (0 != chown(folder.c_str(), in_user, in_group))
            ADD_FAILURE() << "chown " << folder;
    }
}

/// What the name shows of a file: its kind, mode, owner and, for a regular file, its text.
std::string StateOf(const std::string& in_path)
{
    struct stat info;
    if (0 != lstat(in_path.c_str(), &info))
        return "-";
    std::string state = std::to_string(info.st_mode) + "/" + std::to_string(info.st_uid);
    if (S_ISREG(info.st_mode))
        state += "/" + ReadText(in_path);
    return state;
}

/// Runs a log of each planted case as the process's user: each refused with its reason and nothing changed, or
/// used as a private file (0600, the user's) with the line written. The failures, one text each.
std::vector<std::string> CheckPlantedCases(const std::string& in_root, uid_t in_other)
{
    std::vector<std::string> failures;
    const uid_t user = geteuid();
    for (std::size_t i = 0; i < std::size(PLANTED_CASES); ++i)
    {
        const PlantedCase& c = PLANTED_CASES[i];
        const std::string live = CaseFolder(in_root, i) + "driver.log", target = CaseFolder(in_root, i) + "target";
        const auto fail = [&](const std::string& in_what) { failures.push_back(std::string(c.pins) + ": " + in_what); };
        int reader = -1;
        if (Planted::FIFO_READ == c.planted)
            reader = open(live.c_str(), O_RDONLY | O_NONBLOCK);
        const std::string liveBefore = StateOf(live), targetBefore = StateOf(target);
        const std::string reason = RefusalOf(c.planted, user, in_other);
        // A log that waited for a reader would hang the test: the alarm ends it instead.
        alarm(60);
        FileHandler handler(ovrin_wstring::CreateFromUTF8(live), 0, 3);
        const bool canWrite = handler.CanWrite();
        const bool written = WriteLine(handler, "%s", "the line");
        alarm(0);
        if (reader >= 0)
        {
            char buffer[64];
            if (read(reader, buffer, sizeof(buffer)) > 0)
                fail("the FIFO got a line");
            close(reader);
        }
        if (!reason.empty())
        {
            if (canWrite || written)
                fail("written");
            if (handler.GetLastError() != reason)
                fail("the reason is \"" + handler.GetLastError() + "\", not \"" + reason + "\"");
            if (FileHandler::Refusal::NOT_OPENED != handler.GetRefusal())
                fail("not refused at the opening");
            if (StateOf(live) != liveBefore || StateOf(target) != targetBefore)
                fail("changed: " + StateOf(live) + " | " + StateOf(target));
            continue;
        }
        struct stat info;
        if (!canWrite || !written || 0 != lstat(live.c_str(), &info))
        {
            fail("not written: " + handler.GetLastError());
            continue;
        }
        const std::string text = (Planted::OWN_PRIVATE == c.planted ? "keep\n" : "") + std::string("the line\n");
        if (!S_ISREG(info.st_mode) || 0600 != (info.st_mode & 07777) || user != info.st_uid || ReadText(live) != text)
            fail("the file is " + StateOf(live));
    }
    return failures;
}
} // namespace

// A log folder that another user can write may hold, at the log file's name, a link to a file the log's user may
// write, a file of that other user, or a file others may read: none is written, each refusal names its reason
// (which the connect's warning shows), and neither the planted file nor what it points to changes; an ordinary
// private folder gets a private file. As the process's user (root in CI) and, from root, in a child that runs as
// "nobody" in a folder of its own.
TEST(PrivateLogTest, AFileAnotherUserPlantedIsNeverWritten)
{
    OvrinTest::ScratchDirectory dir;
    chmod(dir.Root().c_str(), 0755);
    const bool root = 0 == geteuid();
    const passwd* nobody = getpwnam("nobody");
    const uid_t other = root && nobody ? nobody->pw_uid : geteuid();
    if (!root)
        std::printf("not root: \"a file of another user\" is the user's own, and no child drops to \"nobody\"\n");
    const std::string asSelf = dir.Path("self");
    ASSERT_EQ(0, mkdir(asSelf.c_str(), 0755));
    PlantCases(asSelf, geteuid(), getegid(), other);
    for (const std::string& failure : CheckPlantedCases(asSelf, other))
    {
        // Without root no file of another user can be made: that case is the user's own 0666 file.
        if (!root && 0 == failure.rfind("a file of another user: the reason", 0))
            continue;
        ADD_FAILURE() << failure;
    }
    if (!root || !nobody)
        return;

    const std::string asNobody = dir.Path("nobody");
    ASSERT_EQ(0, mkdir(asNobody.c_str(), 0755));
    PlantCases(asNobody, nobody->pw_uid, nobody->pw_gid, 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (0 == child)
    {
        if (0 != setgid(nobody->pw_gid) || 0 != setuid(nobody->pw_uid))
            std::_Exit(99);
        const std::vector<std::string> failures = CheckPlantedCases(asNobody, 0);
        for (const std::string& failure : failures)
            std::fprintf(stderr, "as nobody: %s\n", failure.c_str());
        std::fflush(nullptr);
        std::_Exit(static_cast<int>(failures.size()));
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status)) << "failed cases in the child running as nobody (99: could not drop privileges)";
}

// A rotation opens the new live file as the first one was opened: a link that replaced the live file meanwhile is
// refused, not emptied through; a link planted at a numbered name is replaced by the rename, its target untouched.
TEST_F(RotationTest, TheNewFileOfARotationIsOpenedAsTheFirst)
{
    WriteText(dir.Path("target"), "keep\n");
    FileHandler single(dir.WPath("driver.log"), 20, 1);
    Write(single, 1);
    ASSERT_EQ(0, rename(dir.Path("driver.log").c_str(), dir.Path("moved.log").c_str()));
    ASSERT_EQ(0, symlink(dir.Path("target").c_str(), dir.Path("driver.log").c_str()));
    EXPECT_TRUE(WriteLine(single, "line %04d", 1)) << "the line reaching the limit is written before the rotation";
    EXPECT_FALSE(single.CanWrite()) << "the new live file is refused";
    EXPECT_EQ("it is a symbolic link, and a log file is never written through one", single.GetLastError());
    EXPECT_EQ("keep\n", File("target"));
    EXPECT_EQ("line 0000\nline 0001\n", File("moved.log"));

    ASSERT_EQ(0, unlink(dir.Path("driver.log").c_str()));
    ASSERT_EQ(0, symlink(dir.Path("target").c_str(), dir.Path("driver.1.log").c_str()));
    FileHandler numbered(dir.WPath("driver.log"), 20, 3);
    Write(numbered, 2);
    EXPECT_EQ("keep\n", File("target"));
    EXPECT_EQ("line 0001\nline 0002\n", File("driver.1.log"));
    struct stat info;
    ASSERT_EQ(0, lstat(dir.Path("driver.1.log").c_str(), &info));
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself was renamed over";
}
