// Text files, path helpers, the swap-file limit and the rotating log file handler with its failures.
#include "Support/FileHandler.h"
#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/PlatformAbstraction/TextFile.h"
#include "Support/qel-tools/crt.h"

#include "FileTestUtilities.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdarg>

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
// number turned into its text), a file that cannot be opened, a write the device refuses, a rotation that cannot
// rename; and why the line was refused: a file that had been open failed, or it never opened.
TEST_F(RotationTest, FailuresKeepTheSystemsError)
{
    WriteText(dir.Path("plain"), "a file, not a folder");
    ASSERT_EQ(0, mkdir(dir.Path("folder.log").c_str(), 0700));
    WriteText(dir.Path("gap.2.log"), "gap below\n");
    const struct
    {
        const char* pins;
        std::string path;
        int error;        // the errno whose text GetLastError gives
        bool wasOpened;   // the file had been open before the line failed (FAILED), else NOT_OPENED
        int linesWritten; // lines written before the failing one (20-byte rotation, count 4)
    } cases[] = {
        {"the log folder below a regular file", dir.Path("plain/logs/x.log"), ENOTDIR, false, 0},
        {"a missing folder above the log folder", dir.Path("none/logs/x.log"), ENOENT, false, 0},
        {"a folder in the log file's place", dir.Path("folder.log"), EISDIR, false, 0},
        {"a device that is full", "/dev/full", ENOSPC, true, 0},
        {"a rotation whose rename fails", dir.Path("gap.log"), ENOENT, true, 2},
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
            failed = !(handler.CanWrite() && WriteLine(handler, "%s", "the failing line"));
        }
        catch (const ErrorException&)
        {
            failed = true; // a write error is thrown
        }
        EXPECT_TRUE(failed) << c.pins;
        EXPECT_EQ(Ovrin::ovrin_strerror(c.error), handler.GetLastError()) << c.pins;
        EXPECT_EQ(c.wasOpened ? FileHandler::Refusal::FAILED : FileHandler::Refusal::NOT_OPENED, handler.GetRefusal())
            << c.pins;
        EXPECT_EQ(c.path, handler.GetFilePath().GetAsUTF8()) << c.pins;
    }
}
