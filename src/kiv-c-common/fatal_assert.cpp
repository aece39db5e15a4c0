// The fatal assertion and the stack-trace printer it uses.
#include "kiv-c-common/fatal_assert.h"

#include <errno.h>
#include <execinfo.h>
#include <signal.h>
#include <stdlib.h>

namespace
{
// Frames beyond this depth are left out; the array lives on the stack, so collecting them needs no
// heap.
constexpr int kMaxFrames = 128;
constexpr const char* kHashLine = "################################################################################\n";
} // namespace

void kiv_backtrace_print(FILE* fp, void* call_site_data)
{
    if (call_site_data != nullptr)
    {
        const auto* info = static_cast<const siginfo_t*>(call_site_data);
        fprintf(fp, "Signal received: %d, errno: %d\n", info->si_signo, info->si_errno);
        if (info->si_signo == SIGSEGV)
            fprintf(fp, "  SIGSEGV @ 0x%p\n", info->si_addr);
    }

    void* frames[kMaxFrames];
    int count = backtrace(frames, kMaxFrames);
    // backtrace_symbols returns one malloc'ed block holding the pointers and their texts, so a
    // single free releases everything and the strings must not be freed one by one.
    char** symbols = backtrace_symbols(frames, count);
    if (symbols == nullptr)
    {
        fprintf(fp, "Unable to decode backtrace via backtrace_symbols\n");
        return;
    }
    fprintf(fp, "%sStack trace:\n%s", kHashLine, kHashLine);
    // Frame 0 is this function itself, so printing starts with its caller.
    for (int i = 1; i < count; ++i)
        fprintf(fp, "%s\n", symbols[i]);
    fflush(fp);
    free(symbols);
}

// The message goes out before the trace, so the condition and its place are known even if walking
// the stack fails. abort raises SIGABRT and runs no destructors or atexit handlers.
void kiv_fatal_assert(const char* cond_str, const char* file, int line)
{
    fprintf(stderr, "Fatal error condition occurred in %s:%d: %s\nExiting Application\n", file, line, cond_str);
    kiv_backtrace_print(stderr, nullptr);
    abort();
}
