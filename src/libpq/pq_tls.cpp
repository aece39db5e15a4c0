// The TLS layer behind the secure-transport switch. This build has no TLS session support yet: the functions
// keep their contracts (nothing pending, nothing to close) and a TLS handshake is refused, so that "prefer" goes
// on without TLS and "require" fails.
#include "libpq/pq_int.h"

#include <errno.h>

void pgtls_init_library(bool do_ssl, int do_crypto)
{
}

int pgtls_init(pg_conn* conn, bool do_ssl, bool do_crypto)
{
    return 0;
}

PostgresPollingStatusType pgtls_open_client(pg_conn* conn)
{
    appendPQExpBufferStr(&conn->errorMessage, "could not establish SSL connection: TLS is not available\n");
    return PGRES_POLLING_FAILED;
}

void pgtls_close(pg_conn* conn)
{
    conn->ssl_in_use = false;
}

ssize_t pgtls_read(pg_conn* conn, void* ptr, size_t len)
{
    errno = ECONNRESET;
    return -1;
}

ssize_t pgtls_write(pg_conn* conn, const void* ptr, size_t len)
{
    errno = ECONNRESET;
    return -1;
}

bool pgtls_read_pending(pg_conn* conn)
{
    return false;
}
