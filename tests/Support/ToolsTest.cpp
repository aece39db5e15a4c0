// The tools library: errno names, bounded formatting, growable buffers, sockets, ids, the step hook, file locks, its
// own cast and assertion.
#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/crt.h"
#include "Support/qel-tools/errname.h"
#include "Support/qel-tools/filelock.h"
#include "Support/qel-tools/ident.h"
#include "Support/qel-tools/sock.h"
#include "Support/qel-tools/tcheck.h"

#include "Support/StringUtilities.h"
#include "SupportTestUtilities.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Ovrin;

namespace
{
TEST(ErrName, NamesFromThePlatformNumbers)
{
    struct Case
    {
        int number;
        const char* expected;
        // Names the rule that the row checks and is printed when the row fails.
        const char* pins;
    };
    // The numbers come from the platform's macros. On Linux, where EINTR is 4, the third row
    // passes 10004 and expects the name for 4.
    const Case cases[] = {
        {EINTR, "EINTR", "a plain number"},
        {-EINTR, "EINTR", "the absolute value is taken"},
        {10000 + EINTR, "EINTR", "socket-range numbers map onto the same names"},
        {0, "", "0 has the empty name"},
        {ENOENT, "ENOENT", "file errors"},
        {ECONNREFUSED, "ECONNREFUSED", "socket errors"},
        {EPROTO, "EPROTO", "the last listed name"},
        {EAGAIN, "EAGAIN", "EWOULDBLOCK shares the number and the first name wins"},
        {255, "Eunknown", "a number without a name"},
        {100000, "Eunknown", "far outside"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.expected, errname(c.number)) << c.pins;
}

TEST(BoundedFormatting, SprintfAndVsnprintfRefuseWhatDoesNotFit)
{
    char buffer[8];
    // The limit passed is 4 although the array has 8 bytes, so the refusal comes from the argument
    // and not from the real size.
    EXPECT_EQ(-1, ovrin_sprintf(buffer, 4, "%s", "12345")) << "five characters do not fit in four bytes";
    // Three characters and the terminator fill the four bytes exactly; the result counts the
    // characters only.
    EXPECT_EQ(3, ovrin_sprintf(buffer, 4, "%s", "123"));
    EXPECT_STREQ("123", buffer);
    // Cleared first, so that EINVAL below can only come from the call with size 0.
    errno = 0;
    EXPECT_EQ(-1, ovrin_sprintf(buffer, 0, "x"));
    EXPECT_EQ(EINVAL, errno);
    EXPECT_EQ(std::string(300, 'y'), Support::FormatString("%s", std::string(300, 'y').c_str()));
    const std::string long_text(5000, 'z');
    EXPECT_EQ(long_text + "!", Support::FormatString("%s!", long_text.c_str())) << "no length limit";

    char dest[4];
    // The count becomes the largest size_t. "abc" and its terminator need 4 bytes and just fit;
    // "abcd" below needs 5 and ends the process.
    ovrin_strncpy(dest, sizeof(dest), "abc", static_cast<size_t>(-1));
    EXPECT_STREQ("abc", dest) << "a count with the top bit set copies the terminator too";
    EXPECT_DEATH(ovrin_strncpy(dest, sizeof(dest), "abcd", static_cast<size_t>(-1)),
                 "in_destSize = 4 < 5 = in_size_toCopy");
}

TEST(GrowableBuffer, StackBufferMovesToTheHeapWhenItGrows)
{
    StackBuf<1008> stack;
    BUF& buf = stack.get();
    EXPECT_EQ(1008u, buf.size);
    EXPECT_EQ(BUF_FLAG_MARKED, buf.flag);
    // Taken before the buffer grows: afterwards buf.data points to the heap, and the marker in
    // front of the stack storage could not be reached through it.
    unsigned char* header = buf.data - BUF_MARKER_SIZE;
    EXPECT_EQ('A', header[0]);
    // 1200 characters and a terminator exceed the 1008 bytes, which forces the move; the next
    // power of two is 2048.
    buf_printf(&buf, "%s", std::string(1200, 'q').c_str());
    EXPECT_EQ(2048u, buf.size) << "the next power of two";
    EXPECT_EQ(0u, buf.flag) << "now storage of the C allocator";
    EXPECT_EQ('Z', header[0]) << "the stack storage was released";
    EXPECT_EQ(1200u, buf.length());
    EXPECT_EQ(std::string(1200, 'q'), std::string(reinterpret_cast<char*>(buf.begin()), buf.length()));
    buf_printf(&buf, "%d", 7);
    // The length leaves out the terminator, and the new digit takes its place: 1200 + 1 = 1201.
    EXPECT_EQ(1201u, buf.length());
}

TEST(GrowableBuffer, MappedBufferCannotGrowAndPackMovesData)
{
    char storage[8];
    BUF buf;
    buf_map(&buf, storage, sizeof(storage));
    // Seven characters leave one byte of the eight, the "1 bytes" in the message expected below.
    buf_printf(&buf, "1234567");
    try
    {
        buf_printf(&buf, "%s", "more");
        ADD_FAILURE() << "a full mapped buffer must refuse";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("Ovrin::buf_vprintf(): Not enough space left (1 bytes), and cannot reallocate as it was a mapped "
                     "buffer!",
                     e.what());
    }
    EXPECT_THROW(_buf_fit(&buf, 100), std::runtime_error);
    // Marks the first three bytes as read. Packing moves the other four, "4567", to the front, so
    // get becomes 0 and put goes from 7 to 4.
    buf.get = 3;
    buf_pack(&buf);
    EXPECT_EQ(0u, buf.get);
    EXPECT_EQ(4u, buf.put);
    EXPECT_EQ(0, std::memcmp(storage, "4567", 4));
    buf_exit(&buf);
    EXPECT_EQ(nullptr, buf.data) << "a mapped buffer is reset and its storage left alone";

    BUF heap = BUF_INIT;
    _buf_fit(&heap, 3);
    EXPECT_EQ(8u, heap.size) << "at least 8 bytes";
    buf_exit(&heap);
    // A null pointer is accepted and nothing happens.
    buf_exit(nullptr);
}

TEST(Sockets, ReceiveWithoutDataOnANonBlockingSocketWouldBlock)
{
    int pair[2];
    // Non-blocking, so that the first receive returns at once with no data instead of hanging the
    // test.
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0, pair));
    sock_init();
    unsigned char byte = 0;
    // -2 stands for "no data yet" and is distinct from the -1 for other errors, so a caller can
    // tell when to try again.
    EXPECT_EQ(-2, sock_recv(pair[0], &byte, 1));
    const unsigned char sent[3] = {1, 2, 3};
    EXPECT_EQ(3, sock_send(pair[1], sent, 3));
    unsigned char received[8] = {};
    // Asks for 8 bytes and gets the 3 that are there; a short read is not an error.
    EXPECT_EQ(3, sock_recv(pair[0], received, sizeof(received)));
    EXPECT_EQ(0, std::memcmp(sent, received, 3));
    EXPECT_EQ(-1, sock_send(-5, sent, 1)) << "an invalid descriptor is another error";
    sock_close(pair[0]);
    sock_close(pair[1]);
    // A negative descriptor is accepted, but only before sock_exit: after it, sock_close ends the
    // process, as the last check shows.
    sock_close(-1);
    sock_exit();
    EXPECT_DEATH(sock_close(3), "sock not initialized!");
}

TEST(Identifiers, UuidsAreUniqueAndCountUp)
{
    UUID first;
    UUID second;
    uuid_gen(&first);
    uuid_gen(&second);
    double firstTime, secondTime, firstCount, secondCount;
    // An id holds two doubles, a time in bytes 0 to 7 and a count in bytes 8 to 15. They are
    // copied out because a byte array need not be aligned for a double.
    std::memcpy(&firstTime, first.bytes, 8);
    std::memcpy(&secondTime, second.bytes, 8);
    std::memcpy(&firstCount, first.bytes + 8, 8);
    std::memcpy(&secondCount, second.bytes + 8, 8);
    // The time part is the same in both ids, so it is the count that tells them apart.
    EXPECT_EQ(firstTime, secondTime);
    EXPECT_EQ(1.0, secondCount - firstCount);

    // Made on several threads at once, ids never collide.
    std::vector<std::vector<double>> counts(4);
    std::vector<std::thread> threads;
    // Each thread fills its own list, so the lists need no lock; they are read only after the
    // joins.
    for (auto& list : counts)
    {
        threads.emplace_back(
            [&list]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    UUID id;
                    uuid_gen(&id);
                    double count;
                    std::memcpy(&count, id.bytes + 8, 8);
                    list.push_back(count);
                }
            });
    }
    for (std::thread& t : threads)
        t.join();
    std::set<double> unique;
    for (const auto& list : counts)
        unique.insert(list.begin(), list.end());
    // The set drops duplicates, so 4 threads with 2000 ids each give 8000 only if no count occurs
    // twice.
    EXPECT_EQ(8000u, unique.size());

    // Tied to the name of the test binary: renaming it breaks this check and the one on
    // GetModuleName.
    EXPECT_STREQ("OvrinSupportTests", getprogname());
    ASSERT_NE(nullptr, GetThreadID());
    EXPECT_EQ(std::to_string(gettid()), GetThreadID());
    std::string otherThreadId;
    // The text is copied into a std::string on the other thread, so the comparison does not need
    // that thread to be alive.
    std::thread([&] { otherThreadId = GetThreadID(); }).join();
    EXPECT_NE(otherThreadId, GetThreadID());
    ASSERT_NE(nullptr, GetModuleName());
    EXPECT_STREQ("OvrinSupportTests", GetModuleName()) << "the image that holds the library (linked statically here)";
}

/// A step context: the socket descriptor, then the NUL-terminated step name.
std::vector<char> MakeStepContext(int in_socket, const char* in_name)
{
    // With a 4-byte int, "Step_" takes 4 + 5 + 1 = 10 bytes.
    std::vector<char> context(sizeof(int) + std::strlen(in_name) + 1);
    std::memcpy(context.data(), &in_socket, sizeof(int));
    std::strcpy(context.data() + sizeof(int), in_name);
    return context;
}

// Reads the descriptor back, since step_at may overwrite it with -1 inside the context.
int ContextSocket(const std::vector<char>& in_context)
{
    int socket;
    std::memcpy(&socket, in_context.data(), sizeof(int));
    return socket;
}

TEST(StepHook, SendsNameAndMessageAndHonoursTheAnswer)
{
    sock_init();
    for (const unsigned char answer : {0, 7})
    {
        // Each round needs a new pair, because a non-zero answer closes the first socket.
        int pair[2];
        ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, pair));
        std::vector<char> context = MakeStepContext(pair[0], "Step_");
        std::string received;
        // The peer needs its own thread: step_at sends and then waits for the answer byte, so both
        // sides on one thread would block.
        std::thread peer(
            [&]
            {
                char text[64] = {};
                const ssize_t n = recv(pair[1], text, sizeof(text), 0);
                received.assign(text, n > 0 ? static_cast<size_t>(n) : 0);
                send(pair[1], &answer, 1, 0);
            });
        step_at(context.data(), "Go");
        peer.join();
        // The explicit length 8 keeps the terminator that is sent after "Step_Go"; without it the
        // string would end before the NUL.
        EXPECT_EQ(std::string("Step_Go\0", 8), received);
        if (0 == answer)
        {
            EXPECT_EQ(pair[0], ContextSocket(context)) << "a zero answer leaves the socket open";
            close(pair[0]);
        }
        else
        {
            EXPECT_EQ(-1, ContextSocket(context)) << "a non-zero answer closes the socket";
            // Shows that the descriptor is really closed and not merely replaced in the context.
            EXPECT_EQ(-1, fcntl(pair[0], F_GETFD));
        }
        close(pair[1]);
    }
    // A null context and one with descriptor -1 are both skipped; no peer is there to answer.
    step_at(nullptr, "ignored");
    std::vector<char> unusable = MakeStepContext(-1, "x");
    step_at(unusable.data(), "ignored");
    sock_exit();
}

TEST(FileLocks, SeparateOpensExcludeEachOther)
{
    char path[] = "/tmp/ovrin-lock-XXXXXX";
    const int first = mkstemp(path);
    ASSERT_GE(first, 0);
    // A separate open, not a dup: these locks belong to the open file description, and two
    // descriptors sharing one would not exclude each other.
    const int second = open(path, O_RDWR);
    ASSERT_GE(second, 0);

    LockEntireFile(first, true, false);
    // Zero start and length cover the whole file, and l_pid has to be 0 for this kind of lock.
    struct flock probe = {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_OFD_SETLK does not wait, so a conflict shows as -1 instead of a hang.
    EXPECT_EQ(-1, fcntl(second, F_OFD_SETLK, &probe)) << "another open file description is excluded";
    UnlockEntireFile(first, false);
    EXPECT_EQ(0, fcntl(second, F_OFD_SETLK, &probe)) << "free after the release";
    // The probe's write lock must go first, or the waiting lock call on the other descriptor would
    // never return.
    probe.l_type = F_UNLCK;
    fcntl(second, F_OFD_SETLK, &probe);

    // With false the locks are shared: both calls return on this one thread, where two exclusive
    // locks would block at the second.
    LockEntireFile(first, false, false);
    LockEntireFile(second, false, false);
    UnlockEntireFile(first, false);
    UnlockEntireFile(second, false);

    try
    {
        LockEntireFile(-1, true, false);
        ADD_FAILURE() << "a bad descriptor must fail";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("fcntl(F_OFD_SETLKW, F_WRLCK) failed: EBADF", e.what());
    }
    EXPECT_DEATH(UnlockEntireFile(-1, true), "fcntl\\(-1, F_OFD_SETLKW, F_UNLCK\\) failed: EBADF");
    close(first);
    close(second);
    unlink(path);
}

// The tools library checks with its own cast and assertion (the support runtime's sit above it): the cast keeps a
// value that survives, ends the process through TABORT with the cast-failure text otherwise, and the assertion is a
// std::runtime_error naming the place.
TEST(ToolsChecks, CastAndAssertion)
{
    EXPECT_EQ(-5, OVRIN_TCAST(int, -5L));
    // The largest 32-bit unsigned value, the last one that still fits.
    EXPECT_EQ(4294967295u, OVRIN_TCAST(unsigned int, 4294967295ULL));
    // The letters are the type names that typeid gives with this platform's C++ ABI: "i" for int
    // and "t" for unsigned short.
    EXPECT_DEATH(OVRIN_TCAST(unsigned short, -1),
                 "TABORT called at .*The cast failed: source value: \\(-1\\), source type: \\(i\\), destination type: "
                 "\\(t\\). Failed Check: \\(trying to assign a negative number to an unsigned type.\\).");
    // One above the largest 32-bit int, so the upper bound is what fails here, not the sign.
    EXPECT_DEATH(OVRIN_TCAST(int, 2147483648LL), "Failed Check: \\(due to being outside the maximum bound");
    try
    {
        ToolsCheck::ThrowAssertion("F", "X", 12, "a <= b");
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ("Assertion Failed at F:X:12: a <= b", e.what());
    }
}
} // namespace
