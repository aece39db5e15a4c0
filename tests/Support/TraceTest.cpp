// The low-level trace: configuration, the line and dump formats, files, the SIGPROF toggle and fork handling.
// Every case changes process-wide trace state, so each runs in a child process.
#include "Support/qel-tools/ovrin_trace.h"

#include "Support/qel-tools/errname.h"
#include "Support/qel-tools/ident.h"
#include "Support/qel-tools/tabort.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Ovrin;

namespace
{
// A file that cannot be opened yields an empty string, so a search for expected text in it fails
// rather than crashes. Most callers read the log while the tracing process still runs, so these
// checks also need each trace line to have reached the file by the time the trace call returns.
std::string ReadTraceFile(const std::string& in_path)
{
    std::ifstream in(in_path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// stat follows symbolic links, and each failure of it counts as absent, so a link whose target is
// missing reads as not existing.
bool Exists(const std::string& in_path)
{
    struct stat info;
    return 0 == stat(in_path.c_str(), &info);
}

/// A fresh temporary directory that the child makes its working directory (removed by ChildChecks::Exit).
std::string EnterTemporaryDirectory()
{
    const std::string dir = OvrinTest::TemporaryDirectories::Make("ovrin-trace");
    // chdir returns non-zero on failure. Exit code 99 differs from the 0 that the callers expect,
    // so the death test fails instead of writing logs into whatever directory the test run started
    // in.
    if (dir.empty() || chdir(dir.c_str()))
        std::_Exit(99);
    return dir;
}

/// Configures the trace as the variable would (the variable is set too, so that a re-read agrees).
void Configure(const char* in_value)
{
    // The final 1 overwrites an inherited value. Without it a later re-read, such as the one in
    // the forked child further down, could pick up a setting from the environment of the test run.
    setenv(OVRIN_TRACE_VARIABLE, in_value, 1);
    _ovrin_trace_check(in_value);
}

// Must be called in the child, on the thread that wrote the trace lines, because the result is
// compared with the id printed in them.
std::string Tid()
{
    return GetThreadID();
}

class TraceDeathTest : public ::testing::Test
{
protected:
    // The fast style forks and goes straight on with the statement. The threadsafe style would
    // start the test program again and rerun the test body up to the statement, which would repeat
    // the file preparation of APlantedTraceFileIsNeverWritten in each child.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
};

// The level decides before flags and names count: "0t:zero" has the same shape as the "2t:trace"
// used below, which creates trace.log, yet with level 0 no zero.log may appear.
TEST_F(TraceDeathTest, UnsetOrZeroLeavesTracingOffAndOpensNothing)
{
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            EnterTemporaryDirectory();
            unsetenv(OVRIN_TRACE_VARIABLE);
            _ovrin_trace_check();
            CHILD_CHECK(checks, 0 == ovrin_trace_mode.load());
            ovrin_trace(1, "Fn", "f.cpp", 1, "nothing %d", 1);
            for (const char* value : {"0", "0t", "0t:zero", "0l:zero2"})
            {
                // The values are applied one after another in the same child, so each must leave
                // the mode at 0 whatever the previous one set up.
                Configure(value);
                CHILD_CHECK(checks, 0 == ovrin_trace_mode.load());
            }
            CHILD_CHECK(checks, !Exists("zero.log") && !Exists("zero2.log"));
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

// The value "2t:trace" reads as level 2, flag t for thread ids, and the file name trace, to which
// .log is added. Level 2 lets messages of levels 1 and 2 through and drops level 3. Each line
// holds function, line number, a tab, the message, a tab, the thread id and the source file's base
// name. The umask is cleared so that mode 0600 must come from the trace itself: under a umask of
// 077, a file requested with 0666 would end up as 0600 too.
TEST_F(TraceDeathTest, FileFormatWithThreadIds)
{
    // The start line is taken apart by offsets: the text searched for as tail is 17 characters
    // long and the time HH:MM:SS takes 8, so the thread id begins at tail + 25. The npos tests
    // must come first in those conditions, since npos + 17 wraps round to 16 and would examine
    // unrelated text. The errno name appears after "failed:", and errno must still be EBADF after
    // the call, so that a caller can trace before it handles the error.
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            EnterTemporaryDirectory();
            umask(0);
            Configure("2t:trace");
            CHILD_CHECK(checks, Exists("trace.log"));
            struct stat info;
            CHILD_CHECK(checks, 0 == stat("trace.log", &info) && 0600 == (info.st_mode & 0777));
            CHILD_CHECK(checks, 2 == ovrin_trace_level());

            ovrin_trace(2, "Fn", "/some/dir/TraceSite.cpp", 12, "hello %d", 5);
            ovrin_trace(3, "Fn", "/some/dir/TraceSite.cpp", 13, "too detailed");
            errno = EBADF;
            ovrin_trace(1, "Fn", "f.c", 14, "close(%d) failed:", 9);
            CHILD_CHECK(checks, EBADF == errno);
            ovrin_trace(1, "`anonymous namespace'::Helper", "g.c", 15, "%s", "short name");

            const std::string text = ReadTraceFile("trace.log");
            const std::string pid = std::to_string(getpid());
            // The start line: t, n and T forced on for it, so a tab, the local time and the thread id, no file.
            const std::string startHead = "Starting to trace with TR4CE=\"2t:trace\" from PID=" + pid + " and Module=";
            const size_t head = text.find(startHead);
            const size_t tail = text.find(" to \"trace.log\"\t ", head);
            const size_t lineEnd = text.find('\n', head);
            CHILD_CHECK(checks, 0 == text.rfind("_ovrin_trace_check:", 0) && std::string::npos != head);
            CHILD_CHECK(checks, std::string::npos != tail && tail < lineEnd);
            CHILD_CHECK(checks, std::string::npos != tail &&
                                    text.substr(tail + 17, 2 + 1 + 2 + 1 + 2) .find_first_not_of("0123456789:") ==
                                        std::string::npos);
            CHILD_CHECK(checks, std::string::npos != tail && text.substr(tail + 25, lineEnd - tail - 25) == " tid:" + Tid());

            CHILD_CHECK(checks, std::string::npos != text.find("\nFn:12\thello 5\t tid:" + Tid() + " TraceSite.cpp\n"));
            CHILD_CHECK(checks, std::string::npos == text.find("too detailed"));
            CHILD_CHECK(checks, std::string::npos != text.find("\nFn:14\tclose(9) failed:EBADF\t tid:" + Tid() + " f.c\n"));
            CHILD_CHECK(checks, std::string::npos != text.find("\n::Helper:15\tshort name\t"));
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

// Each part runs in its own child, because a configuration stays in force for the whole process.
TEST_F(TraceDeathTest, LogSuffixFlagsAndLocking)
{
    // The suffix is recognised whatever its case, so trace.LOG is used as it stands and does not
    // become trace.LOG.log.
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            EnterTemporaryDirectory();
            Configure("2n:trace.LOG");
            CHILD_CHECK(checks, Exists("trace.LOG") && !Exists("trace.LOG.log"));
            ovrin_trace(1, "Fn", "file.cpp", 3, "plain");
            const std::string text = ReadTraceFile("trace.LOG");
            CHILD_CHECK(checks, std::string::npos != text.find("\nFn:3\tplain\n")); // n: no file name, no tab
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
    // The flags combine: l asks for file locking and p prints the process id where the other lines
    // show a thread id. One process cannot show that locking keeps writers apart, so what is
    // checked is that a locked write still produces the complete line.
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            EnterTemporaryDirectory();
            Configure("1lp:locked");
            ovrin_trace(1, "Fn", "file.cpp", 4, "with lock");
            const std::string text = ReadTraceFile("locked.log");
            CHILD_CHECK(checks, std::string::npos !=
                                    text.find("\nFn:4\twith lock\t pid:" + std::to_string(getpid()) + " file.cpp\n"));
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

// A bad configuration must stop the process with a message on stderr, rather than let it run on
// without the trace that was asked for. Each call runs in its own child, so neither the variable
// nor the trace state of the parent changes.
TEST_F(TraceDeathTest, BadConfigurationsEndTheProcess)
{
    // Locking works on the trace file, so l without a file name is refused. The pattern accepts
    // every errno number and even an empty name, since this failure need not come from a system
    // call.
    EXPECT_DEATH(Configure("3l"), "_ovrin_trace_check: Failed to enable file locking without a trace file with "
                                  "errno=[0-9]+\\([A-Z0-9]*\\) to STDERR, aborting");
    EXPECT_DEATH(Configure("x"), "TABORT called at _ovrin_trace_check:[0-9]+ in .*ovrin_trace.cpp: \n\nInvalid TR4CE "
                                 "configuration 'x'");
    // The number exceeds the largest 32-bit int, 2147483647. It has to be refused as a whole and
    // not cut down to some other level.
    EXPECT_DEATH(Configure("99999999999"), "Invalid TR4CE configuration '99999999999'");
    // The missing directory gives ENOENT, and the message shows the path with .log already added,
    // which is the name that was really tried.
    EXPECT_DEATH(Configure("2:/nonexistent-dir/trace"),
                 "OpenTraceFile: Failed to ovrin_fopen with errno=2\\(ENOENT\\) to tracefile "
                 "\"/nonexistent-dir/trace.log\", aborting");
}

// A trace file is written only when it is the process user's own private regular file: a name another user planted
// (a link to another file, a second name of one, a file others may read, one of another owner, a FIFO) ends the
// process with the reason before a byte of the trace reaches it.
TEST_F(TraceDeathTest, APlantedTraceFileIsNeverWritten)
{
    // The files are prepared in the parent, so the children of all rows see the same ones and the
    // parent can read them again after the last child has ended.
    const std::string dir = OvrinTest::TemporaryDirectories::Make("ovrin-trace-planted");
    ASSERT_FALSE(dir.empty());
    const std::string target = dir + "/target";
    {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything else looks at it.
        std::ofstream(target) << "keep";
    }
    // The target gets the private mode 0600 so that its permissions cannot be the reason for a
    // refusal. The hard link shares this mode, which makes the link count the thing that the
    // second.log row tests.
    ASSERT_EQ(0, chmod(target.c_str(), 0600));
    struct Case
    {
        const char* name;    // the trace file's name in the folder
        const char* message; // what the process says as it ends
    };
    // Each row breaks one condition and expects the errno that belongs to it, so a refusal for a
    // different reason fails the row. The texts are regular expressions, hence the escaped
    // parentheses.
    const Case cases[] = {
        {"link.log", "Failed to ovrin_fopen with errno=40\\(ELOOP\\)"}, // a final symbolic link to another file
        {"second.log", "errno=31\\(EMLINK\\)"},                         // a second name (hard link) of another file
        {"shared.log", "errno=13\\(EACCES\\)"},                         // an own file others may read and write
        {"fifo.log", "errno=(6\\(ENXIO\\)|22\\(EINVAL\\))"},            // a FIFO: never waited on
        {"foreign.log", "errno=1\\(EPERM\\)"},                          // a file of another user (checked as root)
    };
    ASSERT_EQ(0, symlink(target.c_str(), (dir + "/link.log").c_str()));
    ASSERT_EQ(0, link(target.c_str(), (dir + "/second.log").c_str()));
    {
        std::ofstream(dir + "/shared.log") << "keep";
    }
    // The mode is set explicitly because the umask limits what the stream creates: with a umask of
    // 022 the file would have 0644 and not 0666.
    ASSERT_EQ(0, chmod((dir + "/shared.log").c_str(), 0666));
    // Opening a FIFO for writing blocks until a reader appears, unless non-blocking mode is
    // requested, in which case it fails with ENXIO. No reader exists here, so a trace that waited
    // would hang this test.
    ASSERT_EQ(0, mkfifo((dir + "/fifo.log").c_str(), 0600));
    {
        std::ofstream(dir + "/foreign.log") << "keep";
    }
    // With mode 0600 and a single name, the owner is the one thing left that can be wrong with
    // this file.
    ASSERT_EQ(0, chmod((dir + "/foreign.log").c_str(), 0600));
    const bool asRoot = 0 == geteuid();
    if (asRoot)
    {
        ASSERT_EQ(0, chown((dir + "/foreign.log").c_str(), 65534, 65534));
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Without the chown, foreign.log is an ordinary private file of the current user.
        // Configure would accept it, the child would not die and the row would fail.
        if (!asRoot && std::string(c.name) == "foreign.log")
            continue; // an ordinary user cannot give a file away; the row runs as root
        // The names already end in .log, so no suffix is added and the message quotes exactly the
        // path built here.
        const std::string value = "2:" + dir + "/" + c.name;
        EXPECT_DEATH(Configure(value.c_str()),
                     std::string("OpenTraceFile: .*") + c.message + ".* to tracefile \"" + dir + "/" + c.name);
    }
    // Comparing the whole content catches truncation on opening as well as added text. The target
    // stands for both the symbolic and the hard link. The FIFO is not read back, since opening it
    // for reading would block without a writer.
    EXPECT_EQ("keep", ReadTraceFile(target));
    EXPECT_EQ("keep", ReadTraceFile(dir + "/shared.log"));
    EXPECT_EQ("keep", ReadTraceFile(dir + "/foreign.log"));
}

// At level 3 the first dump is written and the level 4 one is dropped. The 40 bytes fill one row
// of 32 and leave 8 for a second, whose character column is padded with blanks so that the "|"
// stays aligned. The letters start again after 26, so byte 32 is 'a' + 6 = 'g' and the second row
// reads ghijklmn. Byte 1 is set to the unprintable 0x01 to show that it appears as a dot while its
// hex cell keeps the value.
TEST_F(TraceDeathTest, HexDumpRows)
{
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            EnterTemporaryDirectory();
            Configure("3nf:dump");
            unsigned char data[40];
            for (int i = 0; i < 40; ++i)
                data[i] = static_cast<unsigned char>('a' + i % 26);
            data[1] = 0x01;
            ovrin_tdump(3, "Fn", "f.c", 7, data, sizeof(data), "buf");
            ovrin_tdump(4, "Fn", "f.c", 8, data, sizeof(data), "too detailed");
            const std::string text = ReadTraceFile("dump.log");
            auto hex = [&](int in_index)
            {
                // The longest cell is the one at index 16, with two blanks, two digits and the
                // terminator: "  71" for 'q' needs 5 of the 8 bytes. The index counts from the
                // start of the data and not of the row, so the wider gap comes out right here
                // because the second row ends before its own 17th byte.
                char cell[8];
                std::snprintf(cell, sizeof(cell), "%s %02X", 16 == in_index ? " " : "", data[in_index]);
                return std::string(cell);
            };
            // 32 character cells with a blank after the 16th, "|", then the bytes with a blank before the 17th.
            std::string row1 = "  a.cdefghijklmnop qrstuvwxyzabcdef|";
            for (int i = 0; i < 32; ++i)
                row1 += hex(i);
            std::string row2 = "  ghijklmn" + std::string(8, ' ') + " " + std::string(16, ' ') + "|";
            for (int i = 32; i < 40; ++i)
                row2 += hex(i);
            CHILD_CHECK(checks, std::string::npos != text.find("\nFn:7\t(buf) [40]"));
            CHILD_CHECK(checks, std::string::npos != text.find("[40]\n" + row1 + "\n" + row2 + "\n"));
            CHILD_CHECK(checks, std::string::npos == text.find("too detailed"));
            if (checks.failures)
                std::fprintf(stderr, "%s\nexpected rows:\n%s\n%s\n", text.c_str(), row1.c_str(), row2.c_str());
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

// The stack dump puts the file name on its header line and then starts each frame with a tab and
// "at". The frames' names are not compared, as they depend on how the test program was built.
TEST_F(TraceDeathTest, StackDump)
{
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            EnterTemporaryDirectory();
            Configure("1:stack");
            ovrin_tstack(1, "Fn", "f.c", 9);
            const std::string text = ReadTraceFile("stack.log");
            CHILD_CHECK(checks, std::string::npos != text.find("\nFn:9\tCurrent stack trace: f.c\n\tat "));
            CHILD_CHECK(checks, std::string::npos != text.find(" tid:" + Tid() + "\n"));
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

// The second signal must bring back the exact mode from before the first, not just some non-zero
// one; the level 4 message "after" would be lost if a lower level came back. If no handler were
// installed, the default action of SIGPROF would end the child and fail the exit check. raise
// returns after the handler has run in this thread, so the mode can be checked on the very next
// line.
TEST_F(TraceDeathTest, SigprofTogglesTheTraceOffAndOn)
{
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            EnterTemporaryDirectory();
            Configure("4:toggle");
            const int mode = ovrin_trace_mode.load();
            ovrin_trace(4, "Fn", "f.c", 1, "before");
            raise(SIGPROF);
            CHILD_CHECK(checks, 0 == ovrin_trace_mode.load());
            ovrin_trace(1, "Fn", "f.c", 2, "while off");
            raise(SIGPROF);
            CHILD_CHECK(checks, mode == ovrin_trace_mode.load());
            ovrin_trace(4, "Fn", "f.c", 3, "after");
            const std::string text = ReadTraceFile("toggle.log");
            CHILD_CHECK(checks, std::string::npos != text.find("\tbefore"));
            CHILD_CHECK(checks, std::string::npos == text.find("while off"));
            CHILD_CHECK(checks, std::string::npos != text.find("\tafter"));
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

// Both processes write to the same file. Finding the parent's first line ahead of the child's
// start line shows that reopening did not truncate the file. The parent waits for the child before
// it traces again, which fixes the order of the lines.
TEST_F(TraceDeathTest, ForkedChildReopensTheFileAndAppends)
{
    EXPECT_EXIT(
        {
            OvrinTest::ChildChecks checks;
            EnterTemporaryDirectory();
            Configure("2:forked");
            ovrin_trace(1, "Fn", "f.c", 1, "parent before fork");
            const pid_t child = fork();
            if (0 == child)
            {
                // The mode has to be read before the first trace call, because that call reads the
                // configuration again and replaces the unread mark.
                const bool unread = OVRIN_TRACE_UNREAD == ovrin_trace_mode.load();
                ovrin_trace(1, "Fn", "f.c", 2, "child line");
                // The result travels to the parent as the exit code. _Exit skips the exit handlers
                // and the stream buffers inherited from the parent, which would otherwise run or
                // be written a second time.
                std::_Exit(unread ? 0 : 1);
            }
            int status = 0;
            waitpid(child, &status, 0);
            CHILD_CHECK(checks, WIFEXITED(status) && 0 == WEXITSTATUS(status));
            ovrin_trace(1, "Fn", "f.c", 3, "parent after fork");
            const std::string text = ReadTraceFile("forked.log");
            const size_t before = text.find("parent before fork");
            const size_t childStart = text.find("from PID=" + std::to_string(child));
            const size_t childLine = text.find("child line");
            const size_t after = text.find("parent after fork");
            CHILD_CHECK(checks, before < childStart && childStart < childLine && childLine < after);
            checks.Exit();
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(TraceDeathTest, ToolsAbortReports)
{
    // The message is put together from the three arguments. The errno is whatever the process had
    // at that moment, so the pattern leaves it open.
    EXPECT_DEATH(ovrin_trace_abort("F", "do it", "name.log"),
                 "F: Failed to do it with errno=[0-9]+\\([A-Z0-9]*\\) to tracefile \"name.log\", aborting...");
    // The condition, 1 == 2, is false, and the report quotes it as it is written in the source, so
    // changing the expression means changing the pattern too.
    EXPECT_DEATH(OVRIN_TASSERT(1 == std::atoi("2")), "TABORT called at .*:[0-9]+ in .*TraceTest.cpp: \n\nAssertion "
                                                      "failed: 1 == std::atoi\\(\"2\"\\)");
}
} // namespace
