// Fatal assertions: broken preconditions end the process with the failed condition, its place and a stack trace.
#pragma once

#include <stdio.h>

// Writes "Fatal error condition occurred in <file>:<line>: <condition>", "Exiting Application" and the calling
// thread's stack trace to standard error, then aborts.
[[noreturn]] void kiv_fatal_assert(const char* cond_str, const char* file, int line);

// With signal info (a siginfo_t) first the signal line; then up to 128 frames from backtrace_symbols, the printer's
// own frame skipped, between lines of '#'. The stream is flushed.
void kiv_backtrace_print(FILE* fp, void* call_site_data);

#define KIV_FATAL_ASSERT(cond)                                                                                         \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(cond))                                                                                                   \
            kiv_fatal_assert(#cond, __FILE__, __LINE__);                                                               \
    } while (0)

// An unconditional fatal failure with a text of its own.
#define KIV_FATAL_FAILURE(text) kiv_fatal_assert(text, __FILE__, __LINE__)
