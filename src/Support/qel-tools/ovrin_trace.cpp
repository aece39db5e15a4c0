// The low-level trace: configuration from "TR4CE", line format, writing, dumps, the SIGPROF toggle and fork handling.
#include "Support/qel-tools/ovrin_trace.h"

#include "Support/qel-tools/buf.h"
#include "Support/qel-tools/errname.h"
#include "Support/qel-tools/filelock.h"
#include "Support/qel-tools/ident.h"
#include "Support/qel-tools/tabort.h"
#include "Support/qel-tools/tcheck.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <pthread.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace Ovrin
{
std::atomic<int> ovrin_trace_mode{OVRIN_TRACE_UNREAD};
const char* const OVRIN_TRACE_VARIABLE = "TR4CE";

namespace
{
std::atomic<FILE*> g_traceFile{nullptr};
char* g_traceFileName = nullptr; // empty or null for standard error; set under g_configMutex
std::atomic<double> g_traceStart{0.0};
std::atomic<int> g_savedMode{0};
std::mutex g_configMutex;
pthread_once_t g_forkHandlersOnce = PTHREAD_ONCE_INIT;
int g_forkHandlersResult = 0;

constexpr int FLAGS_NEEDING_TAB =
    OVRIN_TRACE_FLAG_SECONDS | OVRIN_TRACE_FLAG_TID | OVRIN_TRACE_FLAG_LOCK | OVRIN_TRACE_FLAG_TIME;
constexpr size_t MAX_STACK_FRAMES = 1024;

/// Saves errno on entry and restores it on every exit.
class ErrnoKeeper
{
public:
    ErrnoKeeper() : m_saved(errno) {}
    ~ErrnoKeeper() { errno = m_saved; }
    int Get() const { return m_saved; }

private:
    int m_saved;
};

double SecondsOfDay()
{
    struct timeval t;
    if (gettimeofday(&t, 0))
        OVRIN_TABORT(false, "Assertion failed: %s", "!gettimeofday(&t, 0)");
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

/// The mode word, reading the configuration first when it is still unread.
int CurrentMode()
{
    int mode = ovrin_trace_mode.load(std::memory_order_relaxed);
    if (OVRIN_TRACE_UNREAD == mode)
    {
        _ovrin_trace_check();
        mode = ovrin_trace_mode.load(std::memory_order_relaxed);
    }
    return mode;
}

bool LevelAdmits(int in_mode, int in_level)
{
    return 0 != in_mode && (in_mode & OVRIN_TRACE_LEVEL_MASK) >= in_level;
}

const char* BaseName(const char* in_file)
{
    if (!in_file)
        return "?";
    const char* slash = std::strrchr(in_file, '/');
    return slash ? slash + 1 : in_file;
}

const char* ThreadIdText()
{
    const char* tid = GetThreadID();
    return tid ? tid : "<UNKNOWN>";
}

const char* ModuleNameText()
{
    const char* module = GetModuleName();
    return module ? module : "<UNKNOWN>";
}

/// Writes bytes with one call; with the flag l under a whole-file lock, flushed.
void ovrin_trace_write(const void* in_data, size_t in_size, bool in_flush, int in_mode)
{
    FILE* file = g_traceFile.load(std::memory_order_acquire);
    if (!file)
        return;
    const bool locking = 0 != (in_mode & OVRIN_TRACE_FLAG_LOCK);
    int fd = -1;
    if (locking)
    {
        fd = fileno(file);
        if (fd < 0)
            ovrin_trace_abort("ovrin_trace_get_fd", "fileno", nullptr);
        LockEntireFile(fd, true, true);
    }
    if (in_size && std::fwrite(in_data, 1, in_size, file) != in_size)
        ovrin_trace_abort("ovrin_trace_write", locking ? "ovrin_trace_fwrite(true)" : "ovrin_trace_fwrite(false)",
                          nullptr);
    if (locking || in_flush)
    {
        if (std::fflush(file))
            ovrin_trace_abort("ovrin_trace_flush", "fflush", nullptr);
    }
    if (locking)
        UnlockEntireFile(fd, true);
}

/// Formats one line into a growable buffer and writes it with one call.
void do_ovrin_trace_va(int in_flags, const char* in_function, const char* in_file, int in_line, int in_errno,
                       bool in_flush, const char* in_format, va_list in_args)
{
    try
    {
        StackBuf<1008> line;
        BUF* buf = &line.get();

        const char* function = in_function ? in_function : "?";
        if ('`' == function[0])
        {
            if (const char* colon = std::strstr(function, "':"))
                function = colon + 1;
        }
        buf_printf(buf, "%s:%d\t", function, in_line);
        buf_vprintf(buf, in_format, in_args);

        const size_t formatLength = std::strlen(in_format);
        if (formatLength)
        {
            const char last = in_format[formatLength - 1];
            if (':' == last || ' ' == last || '\t' == last)
                buf_printf(buf, "%s", errname(in_errno));
        }
        if (in_flags & FLAGS_NEEDING_TAB)
            buf_printf(buf, "\t");
        if (in_flags & OVRIN_TRACE_FLAG_TIME)
        {
            const time_t now = std::time(nullptr);
            struct tm local;
            if (localtime_r(&now, &local))
                buf_printf(buf, " %02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
        }
        if (in_flags & OVRIN_TRACE_FLAG_SECONDS)
            buf_printf(buf, " @%.5f", SecondsOfDay() - g_traceStart.load(std::memory_order_relaxed));
        if (in_flags & OVRIN_TRACE_FLAG_TID)
            buf_printf(buf, " tid:%s", ThreadIdText());
        if (in_flags & OVRIN_TRACE_FLAG_PID)
            buf_printf(buf, " pid:%u", static_cast<unsigned>(getpid()));
        if (in_flags & OVRIN_TRACE_FLAG_MODULE)
            buf_printf(buf, " module:%s", ModuleNameText());
        if (!(in_flags & OVRIN_TRACE_FLAG_NOFILE))
            buf_printf(buf, " %s", BaseName(in_file));
        if (formatLength)
            buf_printf(buf, "\n");

        ovrin_trace_write(buf->begin(), buf->length(), in_flush, in_flags);
    }
    catch (...)
    {
        // A line that cannot be built (out of memory) is dropped; tracing never throws.
    }
}

void do_ovrin_trace(int in_flags, const char* in_function, const char* in_file, int in_line, int in_errno,
                    bool in_flush, const char* in_format, ...)
{
    va_list args;
    va_start(args, in_format);
    do_ovrin_trace_va(in_flags, in_function, in_file, in_line, in_errno, in_flush, in_format, args);
    va_end(args);
}

void SigprofToggle(int)
{
    const int savedErrno = errno;
    const int mode = ovrin_trace_mode.load(std::memory_order_relaxed);
    if (OVRIN_TRACE_UNREAD != mode)
        ovrin_trace_mode.store(g_savedMode.exchange(mode, std::memory_order_relaxed), std::memory_order_relaxed);
    errno = savedErrno;
}

void InstallSigprofToggle()
{
    struct sigaction toggle;
    std::memset(&toggle, 0, sizeof(toggle));
    toggle.sa_handler = SigprofToggle;
    sigemptyset(&toggle.sa_mask);
    toggle.sa_flags = SA_RESTART;
    struct sigaction previous;
    std::memset(&previous, 0, sizeof(previous));
    if (sigaction(SIGPROF, &toggle, &previous))
        return;
    const bool foreign = (previous.sa_flags & SA_SIGINFO)
                             ? true
                             : (SIG_DFL != previous.sa_handler && SigprofToggle != previous.sa_handler);
    if (foreign)
        sigaction(SIGPROF, &previous, nullptr);
}

void ForkPrepare()
{
    g_configMutex.lock();
    FILE* file = g_traceFile.load(std::memory_order_acquire);
    if (file && stderr != file)
        flockfile(file);
}

void ForkParent()
{
    FILE* file = g_traceFile.load(std::memory_order_acquire);
    if (file && stderr != file)
    {
        if (std::fflush(file))
            ovrin_trace_abort("ovrin_trace_flush", "fflush", nullptr);
        funlockfile(file);
    }
    g_configMutex.unlock();
}

void ForkChild()
{
    FILE* file = g_traceFile.load(std::memory_order_acquire);
    if (file && stderr != file)
    {
        funlockfile(file);
        if (std::fclose(file))
            ovrin_trace_abort("ovrin_trace_child_after_fork", "fclose", nullptr);
    }
    g_traceFile.store(nullptr, std::memory_order_release);
    if (g_traceFileName)
        g_traceFileName[0] = '\0';
    ovrin_trace_mode.store(OVRIN_TRACE_UNREAD, std::memory_order_relaxed);
    g_traceStart.store(0.0, std::memory_order_relaxed);
    g_configMutex.unlock();
}

void RegisterForkHandlers()
{
    g_forkHandlersResult = pthread_atfork(ForkPrepare, ForkParent, ForkChild);
}

bool EndsWithLogCaseInsensitive(const char* in_name)
{
    const size_t length = std::strlen(in_name);
    return length >= 4 && 0 == strcasecmp(in_name + length - 4, ".log");
}

/// Why the opened file may not take the trace (null when it may): the trace holds what the process does, so it goes
/// only into a regular file of one name that belongs to the process's user and that no other user may read or write.
const char* RefusalOfTraceFile(int in_fd)
{
    struct stat info;
    if (0 != fstat(in_fd, &info))
        return "check a trace file";
    if (!S_ISREG(info.st_mode))
        errno = EINVAL;
    else if (1 != info.st_nlink)
        errno = EMLINK;
    else if (info.st_uid != geteuid())
        errno = EPERM;
    else if (0 != (info.st_mode & (S_IRWXG | S_IRWXO)))
        errno = EACCES;
    else
        return nullptr;
    return "trace into a file that is not a regular file of one name, owned by the process's user and private to it";
}

/// Opens the trace file for appending, close-on-exec, never through a final symbolic link (ELOOP) and never waiting
/// on a special file; a new file is readable by its owner only, an existing one must be the process user's private
/// regular file. Any refusal ends the process as a failed open does, naming the reason.
FILE* OpenTraceFile(const char* in_name)
{
    const int fd = open(in_name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        ovrin_trace_abort("OpenTraceFile", "ovrin_fopen", in_name);
    if (const char* refusal = RefusalOfTraceFile(fd))
    {
        const int error = errno;
        close(fd);
        errno = error;
        ovrin_trace_abort("OpenTraceFile", refusal, in_name);
    }
    (void)fcntl(fd, F_SETFL, O_APPEND);
    FILE* file = fdopen(fd, "a");
    if (!file)
    {
        const int error = errno;
        close(fd);
        errno = error;
        ovrin_trace_abort("OpenTraceFile", "ovrin_fopen", in_name);
    }
    return file;
}

/// Reads the configuration when the library is loaded, so that a configured trace file opens at load time.
struct TraceLoader
{
    TraceLoader()
    {
        if (OVRIN_TRACE_UNREAD == ovrin_trace_mode.load(std::memory_order_relaxed))
            _ovrin_trace_check();
    }
};
const TraceLoader s_traceLoader;
} // namespace

void _ovrin_trace_check()
{
    _ovrin_trace_check(std::getenv(OVRIN_TRACE_VARIABLE));
}

void _ovrin_trace_check(const char* in_value)
{
    if (!in_value || !*in_value)
    {
        ovrin_trace_mode.store(0, std::memory_order_relaxed);
        return;
    }
    ErrnoKeeper errnoKeeper;
    std::lock_guard<std::mutex> guard(g_configMutex);

    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(in_value, &end, 10);
    if (end == in_value || ERANGE == errno || number > INT_MAX || number < INT_MIN)
    {
        tabort_helper(__func__, __FILE__, __LINE__, "configuration", false)
            .OutputAbortMessage("Invalid %s configuration '%s'", OVRIN_TRACE_VARIABLE, in_value);
    }
    int mode = static_cast<int>(number);
    if (0 == mode)
    {
        ovrin_trace_mode.store(0, std::memory_order_relaxed);
        return;
    }
    if (0.0 == g_traceStart.load(std::memory_order_relaxed))
        g_traceStart.store(SecondsOfDay(), std::memory_order_relaxed);

    const char* colon = std::strchr(in_value, ':');
    const char* flagsEnd = colon ? colon : in_value + std::strlen(in_value);
    for (const char* p = in_value; p < flagsEnd; ++p)
    {
        switch (*p)
        {
        case 'f':
            mode |= OVRIN_TRACE_FLAG_FLUSH;
            break;
        case 'l':
            mode |= OVRIN_TRACE_FLAG_LOCK;
            break;
        case 'n':
            mode |= OVRIN_TRACE_FLAG_NOFILE;
            break;
        case 'p':
            mode |= OVRIN_TRACE_FLAG_PID;
            break;
        case 's':
            mode |= OVRIN_TRACE_FLAG_SECONDS;
            break;
        case 't':
            mode |= OVRIN_TRACE_FLAG_TID;
            break;
        case 'T':
            mode |= OVRIN_TRACE_FLAG_TIME;
            break;
        case 'm':
            mode |= OVRIN_TRACE_FLAG_MODULE;
            break;
        default:
            break;
        }
    }
    ovrin_trace_mode.store(mode, std::memory_order_relaxed);

    InstallSigprofToggle();

    if (g_traceFile.load(std::memory_order_acquire))
        return;

    if (pthread_once(&g_forkHandlersOnce, RegisterForkHandlers))
        ovrin_trace_abort(__func__, "pthread_once", nullptr);
    if (g_forkHandlersResult)
    {
        errno = g_forkHandlersResult;
        ovrin_trace_abort("register_fork_handlers", "pthread_atfork", nullptr);
    }

    FILE* file = stderr;
    if (!colon)
    {
        if (mode & OVRIN_TRACE_FLAG_LOCK)
            ovrin_trace_abort(__func__, "enable file locking without a trace file", nullptr);
    }
    else
    {
        const char* name = colon + 1;
        const size_t length = std::strlen(name);
        const bool addSuffix = !EndsWithLogCaseInsensitive(name);
        char* fileName = static_cast<char*>(std::malloc(length + (addSuffix ? 5 : 1)));
        if (!fileName)
        {
            errno = ENOMEM;
            ovrin_trace_abort("WithLogSuffix", "allocate filename string (and potentially append '.log')", nullptr);
        }
        std::memcpy(fileName, name, length + 1);
        if (addSuffix)
            std::memcpy(fileName + length, ".log", 5);
        file = OpenTraceFile(fileName);
        std::free(g_traceFileName);
        g_traceFileName = fileName;
    }

    if (mode & OVRIN_TRACE_FLAG_LOCK)
        setvbuf(file, nullptr, _IONBF, 0);
    else if (mode & OVRIN_TRACE_FLAG_FLUSH)
        setvbuf(file, nullptr, _IOLBF, 4096);
    g_traceFile.store(file, std::memory_order_release);

    const int startFlags = (mode | OVRIN_TRACE_FLAG_TID | OVRIN_TRACE_FLAG_NOFILE | OVRIN_TRACE_FLAG_TIME) &
                           ~(OVRIN_TRACE_FLAG_SECONDS | OVRIN_TRACE_FLAG_PID | OVRIN_TRACE_FLAG_MODULE);
    const bool toFile = stderr != file;
    do_ovrin_trace(startFlags, __func__, __FILE__, __LINE__, errnoKeeper.Get(), false,
                   "Starting to trace with %s=\"%s\" from PID=%d and Module=%s to %s%s%s", OVRIN_TRACE_VARIABLE,
                   in_value, static_cast<int>(getpid()), ModuleNameText(), toFile ? "\"" : "STDERR",
                   toFile ? g_traceFileName : "", toFile ? "\"" : "");
}

int ovrin_trace_level()
{
    return CurrentMode() & OVRIN_TRACE_LEVEL_MASK;
}

void ovrin_trace_va(int in_level, const char* in_function, const char* in_file, int in_line, const char* in_format,
                    va_list in_args)
{
    ErrnoKeeper errnoKeeper;
    const int mode = CurrentMode();
    if (!LevelAdmits(mode, in_level))
        return;
    do_ovrin_trace_va(mode, in_function, in_file, in_line, errnoKeeper.Get(), true, in_format, in_args);
}

void ovrin_trace(int in_level, const char* in_function, const char* in_file, int in_line, const char* in_format, ...)
{
    ErrnoKeeper errnoKeeper;
    const int mode = CurrentMode();
    if (!LevelAdmits(mode, in_level))
        return;
    va_list args;
    va_start(args, in_format);
    do_ovrin_trace_va(mode, in_function, in_file, in_line, errnoKeeper.Get(), true, in_format, args);
    va_end(args);
}

void ovrin_tdump(int in_level, const char* in_function, const char* in_file, int in_line, const void* in_data,
                 size_t in_size, const char* in_label)
{
    ErrnoKeeper errnoKeeper;
    const int mode = CurrentMode();
    if (!LevelAdmits(mode, in_level))
        return;

    // The label "(label) " lives on the stack up to 1024 bytes, else on the heap.
    char stackLabel[1024];
    char* label = stackLabel;
    const size_t labelLength = (in_label && *in_label) ? std::strlen(in_label) + 3 : 0;
    if (labelLength + 1 > sizeof(stackLabel))
    {
        label = static_cast<char*>(std::malloc(labelLength + 1));
        if (!label)
            ovrin_trace_abort("ovrin_tdump", "_malloca", nullptr);
    }
    if (labelLength)
        std::snprintf(label, labelLength + 1, "(%s) ", in_label);
    else
        label[0] = '\0';
    do_ovrin_trace(mode, in_function, in_file, in_line, errnoKeeper.Get(), false, "%s[%zu]", label, in_size);
    if (label != stackLabel)
        std::free(label);

    const unsigned char* bytes = static_cast<const unsigned char*>(in_data);
    char row[1000];
    for (size_t offset = 0; offset < in_size; offset += 32)
    {
        const size_t count = std::min<size_t>(32, in_size - offset);
        size_t n = 0;
        row[n++] = ' ';
        row[n++] = ' ';
        for (size_t i = 0; i < 32; ++i)
        {
            if (16 == i)
                row[n++] = ' ';
            if (i < count)
                row[n++] = std::isprint(bytes[offset + i]) ? static_cast<char>(bytes[offset + i]) : '.';
            else
                row[n++] = ' ';
        }
        row[n++] = '|';
        for (size_t i = 0; i < count; ++i)
        {
            if (16 == i)
                row[n++] = ' ';
            n += static_cast<size_t>(std::snprintf(row + n, sizeof(row) - n, " %02X", bytes[offset + i]));
        }
        if (mode & OVRIN_TRACE_FLAG_TID)
            n += static_cast<size_t>(std::snprintf(row + n, sizeof(row) - n, " tid:%s", ThreadIdText()));
        row[n++] = '\n';
        ovrin_trace_write(row, n, false, mode);
    }
    if (mode & OVRIN_TRACE_FLAG_FLUSH)
    {
        FILE* file = g_traceFile.load(std::memory_order_acquire);
        if (file && std::fflush(file))
            ovrin_trace_abort("ovrin_trace_flush", "fflush", nullptr);
    }
}

void** GetStacktrace(BUF& io_buffer, size_t& out_count)
{
    for (;;)
    {
        if (io_buffer.left() < sizeof(void*))
            _buf_fit(&io_buffer, 126 * sizeof(void*));
        const size_t capacity = io_buffer.left() / sizeof(void*);
        void** frames = reinterpret_cast<void**>(io_buffer.end());
        const int got = backtrace(frames, OVRIN_TCAST(int, std::min<size_t>(capacity, INT_MAX)));
        const size_t count = OVRIN_TCAST(size_t, got);
        if (count < capacity)
        {
            out_count = count;
            return frames;
        }
        if (io_buffer.left() > SIZE_MAX / 2)
            ToolsCheck::ThrowAssertion(__func__, __FILE__, __LINE__, "io_buffer.left() <= (OVRIN_SIZE_MAX / 2)");
        _buf_fit(&io_buffer, io_buffer.left() * 2);
    }
}

void ovrin_tstack(int in_level, const char* in_function, const char* in_file, int in_line)
{
    ErrnoKeeper errnoKeeper;
    const int mode = CurrentMode();
    if (!LevelAdmits(mode, in_level))
        return;
    try
    {
        do_ovrin_trace(mode, in_function, in_file, in_line, errnoKeeper.Get(), false, "%s", "Current stack trace:");
        StackBuf<126 * sizeof(void*)> stack;
        size_t count = 0;
        void** frames = GetStacktrace(stack.get(), count);
        count = std::min(count, MAX_STACK_FRAMES);
        char** symbols = backtrace_symbols(frames, static_cast<int>(count));
        char line[2048];
        if (symbols)
        {
            for (size_t i = 0; i < count; ++i)
            {
                const int n = std::snprintf(line, sizeof(line), "\tat %s tid:%s\n", symbols[i], ThreadIdText());
                ovrin_trace_write(line, std::min<size_t>(static_cast<size_t>(n), sizeof(line) - 1), i + 1 == count,
                                  mode);
            }
            std::free(symbols);
        }
        else
        {
            do_ovrin_trace(mode, in_function, in_file, in_line, errnoKeeper.Get(), false, "%s",
                           "do_ovrin_stack: backtrace_symbols() failed.");
            for (size_t i = 0; i < count; ++i)
            {
                const int n = std::snprintf(line, sizeof(line), "\tat %p\n", frames[i]);
                ovrin_trace_write(line, static_cast<size_t>(n), i + 1 == count, mode);
            }
        }
    }
    catch (...)
    {
        // A stack that cannot be captured is left out.
    }
}

void ovrin_stack(FILE* in_stream)
{
    void* frames[MAX_STACK_FRAMES];
    const int count = backtrace(frames, static_cast<int>(MAX_STACK_FRAMES));
    std::fputs("Current stack trace:\n", in_stream);
    char** symbols = backtrace_symbols(frames, count);
    if (!symbols)
    {
        std::fputs("do_ovrin_stack: backtrace_symbols() failed.\n", in_stream);
        for (int i = 0; i < count; ++i)
            std::fprintf(in_stream, "\tat %p\n", frames[i]);
        return;
    }
    for (int i = 0; i < count; ++i)
        std::fprintf(in_stream, "\tat %s\n", symbols[i]);
    std::free(symbols);
}

void ovrin_trace_abort(const char* in_function, const char* in_action, const char* in_fileName)
{
    const int error = errno;
    if (!in_fileName && g_traceFileName && g_traceFileName[0])
        in_fileName = g_traceFileName;
    std::fprintf(stderr, "%s: Failed to %s with errno=%d(%s) to %s%s%s, aborting...\n", in_function, in_action, error,
                 errname(error), in_fileName ? "tracefile \"" : "STDERR", in_fileName ? in_fileName : "",
                 in_fileName ? "\"" : "");
    std::fflush(nullptr);
    std::abort();
}
} // namespace Ovrin
