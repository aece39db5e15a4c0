// The secure-transport switch: reads and writes go through the TLS layer when it is in use, otherwise straight
// to the socket.
#include "libpq/pq_secure.h"

#include "libpq/pq_conn.h"
#include "libpq/pq_socket_io.h"
#include "libpq/pq_tls.h"

int pqsecure_initialize(pg_conn* conn, bool do_ssl, bool do_crypto)
{
    return pgtls_init(conn, do_ssl, do_crypto);
}

PostgresPollingStatusType pqsecure_open_client(pg_conn* conn)
{
    return pgtls_open_client(conn);
}

void pqsecure_close(pg_conn* conn)
{
    pgtls_close(conn);
}

void PQinitOpenSSL(int do_ssl, int do_crypto)
{
    pgtls_init_library(do_ssl != 0, do_crypto);
}

ssize_t pqsecure_read(pg_conn* conn, void* ptr, size_t len)
{
    if (conn->ssl_in_use)
        return pgtls_read(conn, ptr, len);
    return pqsecure_raw_read(conn, ptr, len);
}

ssize_t pqsecure_write(pg_conn* conn, const void* ptr, size_t len)
{
    if (conn->ssl_in_use)
        return pgtls_write(conn, ptr, len);
    return pqsecure_raw_write(conn, ptr, len);
}
