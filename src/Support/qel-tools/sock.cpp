// Counted socket functions with tracing of their traffic.
#include "Support/qel-tools/sock.h"

#include "Support/qel-tools/ovrin_trace.h"
#include "Support/qel-tools/tabort.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <sys/socket.h>
#include <unistd.h>

namespace Ovrin
{
namespace
{
// Wraps recv, send and close behind a process-wide start count, so that use before sock_init ends
// the process. Every sock_init should be paired with a sock_exit, and the count must be above 0
// for the calls in between. The transfers repeat a call that a signal interrupted, then pass the
// result and the saved errno to FinishTransfer, which settles the return code for both directions.
// The atomic is relaxed because it is only a counter and publishes no other data.
std::atomic<unsigned> g_initCount{0};

// Any nonzero count passes: after two sock_init calls and one sock_exit the functions still run.
void CheckInitialized()
{
    if (0 == g_initCount.load(std::memory_order_relaxed))
        OVRIN_TABORT(true, "sock not initialized!");
}

/// Result of one transfer: the count, -2 when it would block, -1 on another error.
long FinishTransfer(long in_result, int in_error, int in_level, const void* in_data)
{
    // Zero counts as success and is returned as 0, so a caller can tell an ended stream from the
    // negative codes.
    if (in_result >= 0)
    {
        // Dumps the bytes actually moved, not the size asked for; the rest of a receive buffer
        // holds no received data.
        OVRIN_TDUMP(in_level, in_data, static_cast<size_t>(in_result), "buf");
        return in_result;
    }
    if (ovrin_trace_mode.load(std::memory_order_relaxed))
        ovrin_trace(4, "getSockErr", __FILE__, __LINE__, "err = %d ", in_error);
    return EAGAIN == in_error ? -2 : -1;
}
} // namespace

void sock_init()
{
    // fetch_add returns the count before the addition, so the test catches the one value
    // (4294967295 for a 32-bit unsigned) whose increment would wrap to 0.
    if (g_initCount.fetch_add(1u, std::memory_order_relaxed) == (2147483647 * 2U + 1U))
        OVRIN_TABORT(true, "Assertion failed: %s",
                     "g_initCount.fetch_add(1u, std::memory_order_relaxed) != (2147483647 *2U +1U)");
}

void sock_exit()
{
    // A previous count of 0 means an exit without a matching sock_init.
    if (!g_initCount.fetch_sub(1u, std::memory_order_relaxed))
        OVRIN_TABORT(true, "Assertion failed: %s", "g_initCount.fetch_sub(1u, std::memory_order_relaxed)");
}

void sock_close(int in_socket)
{
    CheckInitialized();
    if (-1 == in_socket)
        return;
    OVRIN_TRACE(2, "skt=%d", in_socket);
    // A failed close is only traced; the caller gets no result.
    if (close(in_socket))
        OVRIN_TRACE(1, "close(%d) failed:", in_socket);
}

long sock_recv(int in_socket, unsigned char* out_buffer, size_t in_size)
{
    CheckInitialized();
    // Caps the request at INT_MAX, which keeps the int casts in the traces exact. A size of
    // 3000000000 asks for 2147483647 bytes, so callers must go by the returned count.
    const size_t size = in_size > static_cast<size_t>(INT_MAX) ? static_cast<size_t>(INT_MAX) : in_size;
    long result;
    int error;
    for (;;)
    {
        errno = 0;
        result = static_cast<long>(recv(in_socket, out_buffer, size, 0));
        // Saved before tracing, which may change errno; the retry test and FinishTransfer both
        // rely on this copy.
        error = errno;
        OVRIN_TRACE(3, "skt=%d size = %d: %d ", in_socket, static_cast<int>(size), static_cast<int>(result));
        if (result >= 0 || EINTR != error)
            break;
    }
    result = FinishTransfer(result, error, 3, out_buffer);
    OVRIN_TRACE(2, "skt=%d size = %d > %d ", in_socket, static_cast<int>(size), static_cast<int>(result));
    return result;
}

long sock_send(int in_socket, const unsigned char* in_buffer, size_t in_size)
{
    CheckInitialized();
    const size_t size = in_size > static_cast<size_t>(INT_MAX) ? static_cast<size_t>(INT_MAX) : in_size;
    long result;
    int error;
    for (;;)
    {
        errno = 0;
        // MSG_NOSIGNAL makes a send on a broken connection fail with EPIPE instead of raising
        // SIGPIPE, which by default ends the process.
        result = static_cast<long>(send(in_socket, in_buffer, size, MSG_NOSIGNAL));
        error = errno;
        OVRIN_TRACE(4, "skt=%d size = %d: %d ", in_socket, static_cast<int>(size), static_cast<int>(result));
        if (result >= 0 || EINTR != error)
            break;
    }
    result = FinishTransfer(result, error, 4, in_buffer);
    OVRIN_TRACE(3, "skt=%d size = %d > %d ", in_socket, static_cast<int>(size), static_cast<int>(result));
    return result;
}
} // namespace Ovrin
