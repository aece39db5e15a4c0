// BinaryFile: opening, the swap file, reads and writes, positioning, growing, emptying, both error modes.
#include "Support/PlatformAbstraction/BinaryFile.h"

#include "Support/PlatformAbstraction/FileSystemUtils.h"
#include "Support/PlatformAbstraction/Internal/FileOpenFlags.h"

#include "FileTestUtilities.h"
#include "SupportTestDoubles.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/wait.h>

using namespace Ovrin::Support;
using Ovrin::ovrin_int64;
using OvrinTest::KeyOf;

namespace
{
// Runs BinaryFile on real files in a scratch directory and compares what the object reports with
// what is on disk. Failures are looked for in two forms: a return value with a log record, which
// Logged() searches for, or an exception, whose key KeyOf() yields. The constructor's flag picks
// the form for opening, and SetErrorMode() picks it for later calls. Records pile up in the
// fixture's logger, so a test clears them before it checks that one is absent. The umask tests put
// the process-wide value back, and the privilege test drops root only in a forked child.
class BinaryFileTest : public ::testing::Test
{
protected:
    OvrinTest::ScratchDirectory dir;
    OvrinTest::RecordingLogger log{LOG_ERROR};

    bool Logged(const std::string& in_fragment) const
    {
        for (const std::string& line : log.lines)
        {
            if (std::string::npos != line.find(in_fragment))
                return true;
        }
        return false;
    }
};
} // namespace

TEST_F(BinaryFileTest, OpenFailuresInBothModes)
{
    EXPECT_EQ("InvalidFileName", KeyOf([&] { BinaryFile(ovrin_wstring(L""), OPENMODE_READONLY, &log, false); }))
        << "an empty name throws even without the throwing flag";

    // A directory: a closed object and a record naming the refusal, or the exception with the flag.
    {
        BinaryFile file(ovrin_wstring::CreateFromUTF8(dir.Root()), OPENMODE_READONLY, &log, false);
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(Logged("Failed to open file")) << "record of the directory refusal";
        EXPECT_EQ(ovrin_wstring::CreateFromUTF8(dir.Root()), file.GetName()) << "a closed object keeps its name";
    }
    EXPECT_EQ("CannotOpenFileIsDir",
              KeyOf([&] { BinaryFile(ovrin_wstring::CreateFromUTF8(dir.Root()), OPENMODE_READONLY, &log, true); }));

    // A missing file: absolute names record no working directory, relative ones do.
    log.lines.clear();
    BinaryFile missing(dir.WPath("missing"), OPENMODE_READONLY, &log, false);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_TRUE(Logged("Failed to open file"));
    EXPECT_FALSE(Logged("Current working directory"));
    log.lines.clear();
    BinaryFile relative(ovrin_wstring(L"no-such-dir-here/x"), OPENMODE_READONLY, &log, false);
    EXPECT_TRUE(Logged("Current working directory"));
    EXPECT_EQ("CannotOpenFile", KeyOf([&] { BinaryFile(dir.WPath("missing"), OPENMODE_READWRITE, &log, true); }))
        << "READWRITE needs an existing file";
}

TEST_F(BinaryFileTest, WriteModesCreateOneMissingParentLevel)
{
    {
        // The directory "logs" does not exist yet, so opening the file has to create it. In the
        // next case both "x" and "x/y" are missing, which is one level too many.
        BinaryFile file(dir.WPath("logs/a.bin"), OPENMODE_WRITE_NEW, &log, true);
        EXPECT_TRUE(file.IsOpen());
    }
    EXPECT_TRUE(OvrinTest::Exists(dir.Path("logs/a.bin")));
    EXPECT_EQ("CannotOpenFile", KeyOf([&] { BinaryFile(dir.WPath("x/y/a.bin"), OPENMODE_WRITE_NEW, &log, true); }))
        << "grandparents are not created";
    BinaryFile readOnly(dir.WPath("ro/a.bin"), OPENMODE_READONLY, &log, false);
    EXPECT_FALSE(OvrinTest::Exists(dir.Path("ro"))) << "read-only creates nothing";
}

TEST_F(BinaryFileTest, PermissionsFollowTheRule)
{
    // The umask takes bits away from the mode a file is created with: 0666 without 022 leaves
    // 0644, while the private file's 0600 has none of those bits to lose.
    const mode_t old = umask(022);
    { BinaryFile shared(dir.WPath("shared"), OPENMODE_WRITE_NEW, &log, true); }
    {
        BinaryFile owner(dir.WPath("owner"), OPENMODE_WRITE_NEW, &log, true, FileRule::PRIVATE);
    }
    // Restored before the first ASSERT, which would leave the function on failure and let the
    // changed umask reach later tests.
    umask(old);
    struct stat info;
    ASSERT_EQ(0, stat(dir.Path("shared").c_str(), &info));
    // st_mode also holds the file type, so the mask keeps just the permission bits.
    EXPECT_EQ(0644u, info.st_mode & 0777);
    ASSERT_EQ(0, stat(dir.Path("owner").c_str(), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
}

TEST_F(BinaryFileTest, SwapFileHasNoNameAndRefusesReuseOfNames)
{
    BinaryFile swap(dir.WPath("swap"), OPENMODE_SWAP, &log, true);
    EXPECT_TRUE(swap.IsOpen());
    EXPECT_FALSE(OvrinTest::Exists(dir.Path("swap"))) << "no name on disk after construction";
    EXPECT_EQ(5, swap.Write("hello", 5));
    // After the write the position is 5, so the data can be read back only from a new position. A
    // C stream also needs a positioning call between a write and a following read.
    EXPECT_EQ(0, swap.Seek(0, IFile::DIRECTION_FROM_START));
    char back[5];
    swap.ReadFully(back, 5);
    EXPECT_EQ("hello", std::string(back, 5));
    // Reopening goes by name and a swap file has none, so it is refused: false in return-value
    // mode, an exception in the other.
    EXPECT_FALSE(swap.ReOpen(OPENMODE_READONLY));
    swap.SetErrorMode(IFile::ERRORMODE_EXCEPTIONS);
    EXPECT_EQ("BinaryFileReOpenSwapFile", KeyOf([&] { swap.ReOpen(OPENMODE_READONLY); }));
    swap.Delete(); // only closes
    EXPECT_FALSE(swap.IsOpen());

    // An existing name or a symbolic link planted at the name is never opened, so its target is never touched.
    OvrinTest::WriteText(dir.Path("target"), "keep");
    // The link points to an existing file, so an opening that followed it would reach "target";
    // the text read back at the end shows whether that happened.
    ASSERT_EQ(0, symlink(dir.Path("target").c_str(), dir.Path("planted").c_str()));
    EXPECT_EQ("CannotOpenFile", KeyOf([&] { BinaryFile(dir.WPath("planted"), OPENMODE_SWAP, &log, true); }));
    EXPECT_EQ("CannotOpenFile", KeyOf([&] { BinaryFile(dir.WPath("target"), OPENMODE_SWAP, &log, true); }));
    EXPECT_EQ("keep", OvrinTest::ReadText(dir.Path("target")));
}

// Cached results are private even when the process runs under umask 0.
TEST_F(BinaryFileTest, SwapFileIsOwnerOnlyUnderAnyUmask)
{
    // A umask of 0 takes nothing away, so the modes checked below are exactly those requested when
    // the files were created.
    const mode_t old = umask(0);
    BinaryFile swap(dir.WPath("swap"), OPENMODE_SWAP, &log, true);
    BinaryFile shared(dir.WPath("shared"), OPENMODE_WRITE_NEW, &log, true);
    umask(old);
    struct stat info;
    // The swap file has no name to pass to stat(), so its mode is read through the open
    // descriptor.
    ASSERT_EQ(0, fstat(fileno(swap.GetStream()), &info));
    EXPECT_EQ(0600u, info.st_mode & 0777);
    ASSERT_EQ(0, fstat(fileno(shared.GetStream()), &info));
    EXPECT_EQ(0666u, info.st_mode & 0777) << "other files keep the caller's choice";
}

// O_EXCL alone already refuses a link planted at the name, so the swap mode's flags are probed without it: they
// must still refuse to follow the link.
TEST_F(BinaryFileTest, SwapFlagsNeverFollowALinkEvenWithoutExclusiveCreation)
{
    const int flags = Internal::GetFileOpenFlags(OPENMODE_SWAP).flags;
    ASSERT_NE(0, flags & O_EXCL);
    OvrinTest::WriteText(dir.Path("target"), "keep");
    ASSERT_EQ(0, symlink(dir.Path("target").c_str(), dir.Path("planted").c_str()));
    errno = 0;
    // Clearing O_EXCL leaves the swap mode's other flags to deal with the link on their own.
    const int fd = open(dir.Path("planted").c_str(), (flags & ~O_EXCL) | O_CLOEXEC, 0600);
    // Saved at once, because the close() below could overwrite errno.
    const int error = errno;
    if (fd >= 0)
        close(fd);
    EXPECT_EQ(-1, fd) << "the link was followed";
    // ELOOP is the error open() gives when O_NOFOLLOW meets a symbolic link as the last part of
    // the path.
    EXPECT_EQ(ELOOP, error);
    EXPECT_EQ("keep", OvrinTest::ReadText(dir.Path("target")));
}

TEST_F(BinaryFileTest, ReadsAndWritesWithEndOfFile)
{
    BinaryFile file(dir.WPath("rw"), OPENMODE_READWRITE_NEW, &log, true);
    EXPECT_EQ(6, file.Write("abcdef", 6));
    EXPECT_EQ(0, file.Seek(0, IFile::DIRECTION_FROM_START));
    char buffer[10] = {};
    // The file holds 6 bytes and 10 are asked for, so the first call returns 6 and the second
    // finds nothing left and returns 0.
    EXPECT_EQ(6, file.Read(buffer, 10)) << "a short count at the end is no failure";
    EXPECT_EQ(0, file.Read(buffer, 10)) << "the end-of-file state is cleared, the file is asked again";
    OvrinTest::WriteText(dir.Path("rw"), "abcdefXY"); // grows behind the stream's back
    // The stream still stands at offset 6 and the file is now 8 bytes long, so exactly the two new
    // bytes arrive. An end-of-file state kept from the previous call could have hidden them.
    EXPECT_EQ(2, file.Read(buffer, 10));
    EXPECT_EQ("XY", std::string(buffer, 2));
}

TEST_F(BinaryFileTest, ArgumentChecksInBothModes)
{
    BinaryFile file(dir.WPath("args"), OPENMODE_READWRITE_NEW, &log, true);
    // Read-only opening creates neither the directory nor the file, so this gives a closed object
    // for the rows that need one.
    BinaryFile closed(dir.WPath("never/x"), OPENMODE_READONLY, &log, false);
    char buffer[4];
    struct Case
    {
        const char* what;
        // Kept as a callable because each row runs twice, once in each error mode.
        std::function<ovrin_int64()> call;
        ovrin_int64 returned;     // in return-value mode
        const char* key;          // in exception mode ("" when it returns)
        const char* record;       // the error record in return-value mode
    };
    // The rows also fix the order of the checks: a zero size returns 0 with a record even on a
    // closed file, so the size is looked at before the open state. Seeking back by the minimum has
    // its own error because -2^63 cannot be negated: the largest 64-bit value is 2^63 - 1.
    const Case cases[] = {
        {"null buffer", [&] { return file.Read(ByteSpan{nullptr, 4}); }, -1, "BinaryFileRWNullBuffer", "!in_buffer"},
        {"zero-size read", [&] { return file.Read(ByteSpan{buffer, 0}); }, 0, "", "in_size(0) <= 0"},
        {"zero-size write", [&] { return file.Write(ConstByteSpan{buffer, 0}); }, 0, "", "in_size(0) <= 0"},
        {"zero-size read, closed", [&] { return closed.Read(ByteSpan{buffer, 0}); }, 0, "", "in_size(0) <= 0"},
        {"read, closed", [&] { return closed.Read(ByteSpan{buffer, 4}); }, -1, "BinaryFileNotOpen", "is not open!"},
        {"write, closed", [&] { return closed.Write(ConstByteSpan{buffer, 4}); }, -1, "BinaryFileNotOpen", "is not open!"},
        {"seek, closed", [&] { return closed.Seek(0, IFile::DIRECTION_FROM_START); }, -1, "BinaryFileNotOpen", "is not open!"},
        {"position, closed", [&] { return closed.GetPosition(); }, -1, "BinaryFileNotOpen", "is not open!"},
        {"extend, closed", [&] { return closed.Extend(1); }, -1, "BinaryFileNotOpen", "is not open!"},
        {"extend, negative", [&] { return file.Extend(-1); }, -1, "BinaryFileNegSize", "in_size = -1 < 0"},
        {"reopen, closed", [&] { return static_cast<ovrin_int64>(closed.ReOpen(OPENMODE_READONLY)); }, 0,
         "BinaryFileNotOpen", "is not open!"},
        {"seek back by the minimum", [&] { return file.Seek(OVRIN_INT64_MIN, IFile::DIRECTION_BACKWARD); }, -1,
         "BinaryFileSeekCannotNegateINT64MIN", "is not supported"},
        {"seek before the start", [&] { return file.Seek(-5, IFile::DIRECTION_FROM_START); }, -1,
         "BinaryFileSeekError", "fseeko(-5, SEEK_SET)"},
    };
    for (const Case& c : cases)
    {
        // Emptied for each row, so the fragment can be found only in a record made by this row's
        // call.
        log.lines.clear();
        // Both objects are switched because a row may use either of them.
        file.SetErrorMode(IFile::ERRORMODE_RETURN_VALUES);
        closed.SetErrorMode(IFile::ERRORMODE_RETURN_VALUES);
        EXPECT_EQ(c.returned, c.call()) << c.what;
        EXPECT_TRUE(Logged(c.record)) << c.what;
        file.SetErrorMode(IFile::ERRORMODE_EXCEPTIONS);
        closed.SetErrorMode(IFile::ERRORMODE_EXCEPTIONS);
        EXPECT_EQ(c.key, KeyOf([&] { c.call(); })) << c.what << " in exception mode";
    }
    file.SetErrorMode(IFile::ERRORMODE_EXCEPTIONS);
    // The cast gives the largest std::size_t value, which reads as -1 in a signed type of the same
    // width.
    EXPECT_EQ("BinaryFileNegSize", KeyOf([&] { file.Read(ByteSpan{buffer, static_cast<std::size_t>(-1)}); }))
        << "a span size above the signed range is a negative size";
    EXPECT_TRUE(OvrinTest::RuntimeErrorText([&] { file.Read(buffer, -1); }) == "<ErrorException>")
        << "the pointer form refuses a negative size through the number cast";
    // Failures that throw whatever the mode.
    closed.SetErrorMode(IFile::ERRORMODE_RETURN_VALUES);
    EXPECT_EQ("BinaryFileNotOpen", KeyOf([&] { closed.Flush(); }));
    EXPECT_EQ("BinaryFileNotOpen", KeyOf([&] { closed.Clear(); })) << "Clear seeks first";
    EXPECT_EQ(IFile::ERRORMODE_RETURN_VALUES, closed.GetErrorMode()) << "Clear restores the mode";
    EXPECT_EQ("InvalidArgument", KeyOf([&] { file.SetErrorMode(static_cast<IFile::ErrorMode>(2)); }));
    // The refused value has not replaced the mode set before.
    EXPECT_EQ(IFile::ERRORMODE_EXCEPTIONS, file.GetErrorMode());
}

TEST_F(BinaryFileTest, SeekExtendClearAndReadFully)
{
    // The throwing flag covers the opening only: the calls below report failure by return value
    // until SetErrorMode() changes that.
    BinaryFile file(dir.WPath("pos"), OPENMODE_READWRITE_NEW, &log, true);
    EXPECT_EQ(10, file.Write("0123456789", 10));
    // Seek() returns the new position: 4 from the start, then 4 - 2 = 2, then 2 - 1 = 1, and from
    // the end 10 - 3 = 7.
    EXPECT_EQ(4, file.Seek(4, IFile::DIRECTION_FROM_START));
    EXPECT_EQ(2, file.Seek(-2, IFile::DIRECTION_FORWARD)) << "forward by a negative offset moves back";
    EXPECT_EQ(1, file.Seek(1, IFile::DIRECTION_BACKWARD));
    EXPECT_EQ(7, file.Seek(-3, IFile::DIRECTION_FROM_END));

    // Success returns the size and moves the position to 0. A size below the present one returns
    // -1, leaves the contents alone and the position at the end, here 10.
    EXPECT_EQ(10, file.Extend(10)) << "to the current size";
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_EQ(-1, file.Extend(5)) << "never shrinks";
    EXPECT_EQ(10, file.GetPosition()) << "left at the end";
    EXPECT_EQ(16, file.Extend(16));
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_EQ(16, file.GetSize());
    // Growing from 10 to 16 bytes adds 6 bytes that read as zeros.
    EXPECT_EQ(std::string("0123456789") + std::string(6, '\0'), OvrinTest::ReadText(dir.Path("pos")));
    file.SetErrorMode(IFile::ERRORMODE_EXCEPTIONS);
    EXPECT_EQ("BinaryFileExtendTooSmall", KeyOf([&] { file.Extend(3); }));
    file.SetErrorMode(IFile::ERRORMODE_RETURN_VALUES);

    char buffer[20];
    // From offset 12 only 4 of the 16 bytes remain, so the request for 10 below cannot be met.
    // ReadFully() then throws even in return-value mode and leaves the position at 16.
    file.Seek(12, IFile::DIRECTION_FROM_START);
    file.ReadFully(buffer, 0); // nothing, not even a position query
    EXPECT_EQ("ReadFullyEOF", KeyOf([&] { file.ReadFully(buffer, 10); }));
    EXPECT_EQ(16, file.GetPosition()) << "what there was is consumed";
    EXPECT_EQ(IFile::ERRORMODE_RETURN_VALUES, file.GetErrorMode()) << "the caller's mode again";

    file.Clear();
    EXPECT_EQ(0, file.GetPosition());
    EXPECT_EQ(0, file.GetSize());
}

TEST_F(BinaryFileTest, ReOpenFlushAndDelete)
{
    OvrinTest::WriteText(dir.Path("f"), "data");
    BinaryFile file(dir.WPath("f"), OPENMODE_READONLY, &log, true);
    file.Flush(); // read-only: nothing to flush
    // Reopens the same name in another mode. Append keeps "data" and puts "++" after it, which
    // gives "data++".
    EXPECT_TRUE(file.ReOpen(OPENMODE_APPEND));
    EXPECT_EQ(2, file.Write("++", 2));
    // Written bytes may wait in the stream's buffer; the flush hands them to the system so that
    // ReadText(), which goes by the path, sees them.
    file.Flush();
    EXPECT_EQ("data++", OvrinTest::ReadText(dir.Path("f")));
    // Close-on-exec belongs to the descriptor and not to the file, so the one obtained by
    // reopening has to have it as well.
    EXPECT_TRUE(fcntl(fileno(file.GetStream()), F_GETFD) & FD_CLOEXEC) << "close-on-exec after reopening";
    file.Delete();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(OvrinTest::Exists(dir.Path("f")));
}

// CI runs as root, which no permission stops: the child drops to "nobody" before it opens anything.
TEST_F(BinaryFileTest, PermissionDeniedInAnUnprivilegedChild)
{
    OvrinTest::WriteText(dir.Path("secret"), "x");
    chmod(dir.Path("secret").c_str(), 0600);
    // Mode 0755 lets other users pass through the directory, so the read is refused by the file's
    // own 0600. It gives them no write access, which is why creating, removing and renaming
    // entries in it fail too.
    chmod(dir.Root().c_str(), 0755);
    const passwd* nobody = getpwnam("nobody");
    if (!nobody)
        GTEST_SKIP() << "no user \"nobody\" to drop to";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (0 == child)
    {
        // GoogleTest failures recorded in the child would stay in its copy of memory, so the child
        // counts its own checks and reports them through its exit status.
        OvrinTest::ChildChecks checks;
        // The group is changed first, because setgid() would be refused once setuid() has given up
        // root. _Exit() ends the child without running the destructors and exit handlers it
        // inherited from the parent.
        if (0 != setgid(nobody->pw_gid) || 0 != setuid(nobody->pw_uid))
            std::_Exit(99);
        OvrinTest::RecordingLogger childLog(LOG_ERROR);
        BinaryFile quiet(dir.WPath("secret"), OPENMODE_READONLY, &childLog, false);
        CHILD_CHECK(checks, !quiet.IsOpen());
        // One refused opening makes exactly one record.
        CHILD_CHECK(checks, 1 == childLog.lines.size());
        // Opening with a null logger still reports the refusal through the exception.
        CHILD_CHECK(checks, "CannotOpenFile" == KeyOf([&] { BinaryFile(dir.WPath("secret"), OPENMODE_READONLY, nullptr, true); }));
        CHILD_CHECK(checks, "CannotOpenFile" == KeyOf([&] { FileSystemUtils::CreateDirectory(dir.WPath("sub")); }));
        CHILD_CHECK(checks, "RemoveFileError" == KeyOf([&] { FileSystemUtils::RemoveFile(dir.WPath("secret")); }));
        CHILD_CHECK(checks, "RenameFileError" ==
                                KeyOf([&] { FileSystemUtils::RenameFile(dir.WPath("secret"), dir.WPath("moved")); }));
        // The child must end here; otherwise it would go on into the parent's part of the test.
        checks.Exit();
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    // The exit status has a meaning only if the child ended normally, so a child killed by a
    // signal fails here first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "failed checks in the unprivileged child (99: could not drop privileges)";
}
