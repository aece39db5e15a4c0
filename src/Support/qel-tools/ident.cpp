// Module name, thread id text, program name, process-unique ids and the step-synchronisation hook.
#include "Support/qel-tools/ident.h"

#include "Support/qel-tools/crt.h"
#include "Support/qel-tools/sock.h"
#include "Support/qel-tools/tabort.h"

#include <atomic>
#include <cerrno>
#include <cfenv>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <sys/time.h>
#include <unistd.h>

namespace Ovrin
{
namespace
{
std::string ComputeModuleName()
{
    Dl_info info;
    std::memset(&info, 0, sizeof(info));
    if (!dladdr(reinterpret_cast<void*>(&ComputeModuleName), &info))
    {
        std::fprintf(stderr, "dladdr failed with error %d\n", errno);
        return std::string();
    }
    if (!info.dli_fname)
        return std::string();
    const char* slash = std::strrchr(info.dli_fname, '/');
    return slash ? slash + 1 : info.dli_fname;
}

/// The load time of the library and a counter, the two halves of every id.
struct UuidSeed
{
    double time;
    std::atomic<unsigned long long> counter;

    UuidSeed() : time(0.0), counter(0)
    {
        struct timeval t;
        if (gettimeofday(&t, 0))
            OVRIN_TABORT(false, "Assertion failed: %s", "!gettimeofday(&t, 0)");
        // This runs while the application loads the library: its floating-point flags are not ours to raise (the
        // sum is inexact), so the environment it had comes back unchanged.
        std::fenv_t caller;
        std::feholdexcept(&caller);
        time = static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
        std::fesetenv(&caller);
    }
};
UuidSeed s_uuidSeed;
} // namespace

const char* GetModuleName()
{
    try
    {
        static const std::string s_moduleName = ComputeModuleName();
        return s_moduleName.empty() ? nullptr : s_moduleName.c_str();
    }
    catch (const std::bad_alloc&)
    {
        std::fprintf(stderr, "GetModuleName: Ran out of memory\n");
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "GetModuleName: Unrecoverable exception, %s\n", e.what());
    }
    catch (...)
    {
        std::fprintf(stderr, "GetModuleName: Unknown exception occured\n");
    }
    return nullptr;
}

const char* GetThreadID()
{
    thread_local char t_threadId[24] = {};
    if (!t_threadId[0])
        std::snprintf(t_threadId, sizeof(t_threadId), "%ld", static_cast<long>(gettid()));
    return t_threadId;
}

const char* getprogname()
{
    const char* name = program_invocation_short_name;
    if (!name || !*name)
        throw std::runtime_error("Failed to retrieve program name using getprogname(). Reason: Unknown.");
    return name;
}

void uuid_gen(UUID* out_uuid)
{
    // The counter is atomic so that ids made on different threads never collide.
    const double counter =
        static_cast<double>(s_uuidSeed.counter.fetch_add(1, std::memory_order_relaxed) + 1);
    static_assert(sizeof(UUID) == 2 * sizeof(double), "an id is the two halves of the seed");
    std::memcpy(out_uuid->bytes, &s_uuidSeed.time, sizeof(double));
    std::memcpy(out_uuid->bytes + sizeof(double), &counter, sizeof(double));
}

void step_at(void* io_context, const char* in_message)
{
    if (!io_context)
        return;
    int socket = -1;
    std::memcpy(&socket, io_context, sizeof(socket));
    if (-1 == socket)
        return;

    const char* name = static_cast<const char*>(io_context) + sizeof(int);
    char text[1000];
    const size_t nameSize = std::strlen(name) + 1;
    ovrin_strncpy(text, sizeof(text), name, nameSize);
    const size_t nameLength = nameSize - 1;
    const size_t messageSize = std::strlen(in_message) + 1;
    ovrin_strncpy(text + nameLength, 999 - nameLength, in_message, messageSize);
    const size_t total = nameLength + messageSize;

    bool failed = sock_send(socket, reinterpret_cast<const unsigned char*>(text), total) != static_cast<long>(total);
    if (!failed)
    {
        unsigned char answer = 0xFF;
        failed = 1 != sock_recv(socket, &answer, 1) || 0 != answer;
    }
    if (failed)
    {
        sock_close(socket);
        socket = -1;
        std::memcpy(io_context, &socket, sizeof(socket));
    }
}
} // namespace Ovrin
