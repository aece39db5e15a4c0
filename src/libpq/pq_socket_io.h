// Plain socket reads and writes of a connection, with SIGPIPE kept away from the application.
#pragma once

#include <signal.h>
#include <stddef.h>
#include <sys/types.h>

struct pg_conn;

constexpr const char* PQ_SERVER_CLOSED_TEXT = "server closed the connection unexpectedly\n"
                                              "\tThis probably means the server terminated abnormally\n"
                                              "\tbefore or while processing the request.\n";

// Bytes moved (0 allowed) or -1 with errno set and, for a real failure, the reason appended.
ssize_t pqsecure_raw_read(pg_conn* conn, void* ptr, size_t len);
ssize_t pqsecure_raw_write(pg_conn* conn, const void* ptr, size_t len);
// Blocks SIGPIPE for the calling thread, noting whether one was already pending; -1 on failure.
int pq_block_sigpipe(sigset_t* osigset, bool* sigpipe_pending);
// Consumes the SIGPIPE a failed send raised (unless one was pending before) and restores the mask.
void pq_reset_sigpipe(sigset_t* osigset, bool sigpipe_pending, bool got_epipe);
