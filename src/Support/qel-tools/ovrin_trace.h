// The low-level trace "TR4CE": a process-wide mode word, trace lines, hex dumps and stack dumps.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace Ovrin
{
struct BUF;

/// The mode word: OVRIN_TRACE_UNREAD until the configuration has been read, then the level in the low
/// byte (0 = off) and the flag bits below. Call sites test it for non-zero before calling ovrin_trace.
extern std::atomic<int> ovrin_trace_mode;

constexpr int OVRIN_TRACE_UNREAD = 0x7FFFFFFF;
constexpr int OVRIN_TRACE_LEVEL_MASK = 0xFF;
constexpr int OVRIN_TRACE_FLAG_FLUSH = 0x100;   // f: line-buffered stream, dumps end with a flush
constexpr int OVRIN_TRACE_FLAG_SECONDS = 0x200; // s: seconds since tracing started
constexpr int OVRIN_TRACE_FLAG_TID = 0x400;     // t: thread id
constexpr int OVRIN_TRACE_FLAG_NOFILE = 0x800;  // n: no source file name
constexpr int OVRIN_TRACE_FLAG_PID = 0x1000;    // p: process id
constexpr int OVRIN_TRACE_FLAG_LOCK = 0x2000;   // l: unbuffered, whole-file lock around each write
constexpr int OVRIN_TRACE_FLAG_TIME = 0x8000;   // T: local wall-clock time
constexpr int OVRIN_TRACE_FLAG_MODULE = 0x10000; // m: module name

/// The name of the environment variable that configures the trace.
extern const char* const OVRIN_TRACE_VARIABLE;

/// Writes one line when the trace level is at least in_level; reads the configuration first if needed.
/// Keeps the caller's errno; a format ending in ':' or a blank gets the symbolic name of that errno.
void ovrin_trace(int in_level, const char* in_function, const char* in_file, int in_line, const char* in_format, ...)
    __attribute__((format(printf, 5, 6)));
void ovrin_trace_va(int in_level, const char* in_function, const char* in_file, int in_line, const char* in_format,
                    va_list in_args);

/// A header line "(label) [size]" and a hex dump of the data, 32 bytes a row.
void ovrin_tdump(int in_level, const char* in_function, const char* in_file, int in_line, const void* in_data,
                 size_t in_size, const char* in_label);

/// The current call stack into the trace.
void ovrin_tstack(int in_level, const char* in_function, const char* in_file, int in_line);

/// The current call stack written straight to a stream (the abort path).
void ovrin_stack(FILE* in_stream);

/// Reads the variable and applies it (unset: tracing off).
void _ovrin_trace_check();

/// Applies a configuration value "<level>[flags][:file]"; null or empty switches tracing off.
/// A value that is not a number ends the process.
void _ovrin_trace_check(const char* in_value);

/// The trace level (low byte of the mode word), reading the configuration first if needed.
int ovrin_trace_level();

/// Reports a failure of the trace machinery itself on standard error and aborts the process.
[[noreturn]] void ovrin_trace_abort(const char* in_function, const char* in_action, const char* in_fileName);

/// Fills the buffer with the return addresses of the current stack; returns the first and sets the count.
void** GetStacktrace(BUF& io_buffer, size_t& out_count);
} // namespace Ovrin

/// Call-site forms: one load and compare when the trace is off.
#define OVRIN_TRACE(level, ...)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (::Ovrin::ovrin_trace_mode.load(std::memory_order_relaxed))                                                 \
            ::Ovrin::ovrin_trace((level), __func__, __FILE__, __LINE__, __VA_ARGS__);                                  \
    } while (0)

#define OVRIN_TSTACK(level)                                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (::Ovrin::ovrin_trace_mode.load(std::memory_order_relaxed))                                                 \
            ::Ovrin::ovrin_tstack((level), __func__, __FILE__, __LINE__);                                              \
    } while (0)

#define OVRIN_TDUMP(level, data, size, label)                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (::Ovrin::ovrin_trace_mode.load(std::memory_order_relaxed))                                                 \
            ::Ovrin::ovrin_tdump((level), __func__, __FILE__, __LINE__, (data), (size), (label));                      \
    } while (0)
