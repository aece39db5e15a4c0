// Plain socket reads and writes of a connection, with SIGPIPE kept away from the application.
#include "libpq/pq_socket_io.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_port.h"

#include <errno.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>

namespace
{
// The text of a failed receive or send: none when it may be retried, the server-closed text for a broken pipe or a
// reset connection, else `otherFormat` with the system's text.
void appendSocketError(pg_conn* conn, int err, const char* otherFormat)
{
    switch (err)
    {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EINTR:
        return;
    case EPIPE:
    case ECONNRESET:
        appendPQExpBufferStr(&conn->errorMessage, PQ_SERVER_CLOSED_TEXT);
        return;
    default:
    {
        char sebuf[256];
        appendPQExpBuffer(&conn->errorMessage, otherFormat, pg_strerror_r(err, sebuf, sizeof(sebuf)));
        return;
    }
    }
}
} // namespace

ssize_t pqsecure_raw_read(pg_conn* conn, void* ptr, size_t len)
{
    errno = 0;
    ssize_t n = recv(conn->sock, ptr, len, 0);
    if (n < 0)
    {
        int result_errno = errno;
        if (result_errno == 0)
            return 0;
        appendSocketError(conn, result_errno, "could not receive data from server: %s\n");
        errno = result_errno;
    }
    return n;
}

ssize_t pqsecure_raw_write(pg_conn* conn, const void* ptr, size_t len)
{
    int flags = conn->sigpipe_flag ? MSG_NOSIGNAL : 0;
    sigset_t osigmask;
    bool sigpipe_pending = false;
    bool got_epipe = false;
    bool blocked = false;

    if (!conn->sigpipe_so && !conn->sigpipe_flag)
    {
        if (pq_block_sigpipe(&osigmask, &sigpipe_pending) < 0)
            return -1;
        blocked = true;
    }

    ssize_t n = send(conn->sock, ptr, len, flags);
    int result_errno = 0;
    if (n < 0)
    {
        result_errno = errno;
        if (flags != 0 && result_errno == EINVAL)
        {
            // The kernel does not know the no-signal flag: send without it from now on.
            conn->sigpipe_flag = false;
            flags = 0;
            if (!blocked && !conn->sigpipe_so)
            {
                if (pq_block_sigpipe(&osigmask, &sigpipe_pending) < 0)
                    return -1;
                blocked = true;
            }
            n = send(conn->sock, ptr, len, flags);
            result_errno = n < 0 ? errno : 0;
        }
    }
    if (n < 0)
    {
        got_epipe = result_errno == EPIPE;
        appendSocketError(conn, result_errno, "could not send data to server: %s\n");
    }
    if (blocked)
        pq_reset_sigpipe(&osigmask, sigpipe_pending, got_epipe);
    errno = result_errno;
    return n;
}

int pq_block_sigpipe(sigset_t* osigset, bool* sigpipe_pending)
{
    sigset_t sigpipe_sigset;
    sigemptyset(&sigpipe_sigset);
    sigaddset(&sigpipe_sigset, SIGPIPE);
    int rc = pthread_sigmask(SIG_BLOCK, &sigpipe_sigset, osigset);
    if (rc != 0)
        return -1;
    if (sigismember(osigset, SIGPIPE))
    {
        // Already blocked: remember whether one was already pending, so that it is not swallowed later.
        sigset_t sigset;
        if (sigpending(&sigset) != 0)
            return -1;
        *sigpipe_pending = sigismember(&sigset, SIGPIPE) != 0;
    }
    else
        *sigpipe_pending = false;
    return 0;
}

void pq_reset_sigpipe(sigset_t* osigset, bool sigpipe_pending, bool got_epipe)
{
    int save_errno = errno;
    if (got_epipe && !sigpipe_pending)
    {
        sigset_t sigset;
        if (sigpending(&sigset) == 0 && sigismember(&sigset, SIGPIPE))
        {
            sigset_t sigpipe_sigset;
            sigemptyset(&sigpipe_sigset);
            sigaddset(&sigpipe_sigset, SIGPIPE);
            int signo;
            sigwait(&sigpipe_sigset, &signo);
        }
    }
    pthread_sigmask(SIG_SETMASK, osigset, nullptr);
    errno = save_errno;
}
