// The TLS layer of a connection over OpenSSL: library set-up, the handshake, encrypted reads and writes, closing.
#pragma once

#include "libpq/pq_fe.h"

#include <stddef.h>
#include <sys/types.h>

struct pg_conn;

void pgtls_init_library(bool do_ssl, int do_crypto);
int pgtls_init(pg_conn* conn, bool do_ssl, bool do_crypto);
PostgresPollingStatusType pgtls_open_client(pg_conn* conn);
void pgtls_close(pg_conn* conn);
ssize_t pgtls_read(pg_conn* conn, void* ptr, size_t len);
ssize_t pgtls_write(pg_conn* conn, const void* ptr, size_t len);
// Whether a read can go on without the socket: TLS holds decrypted bytes not yet read, or received records not yet
// decrypted while the last read did not run out of bytes (a partial record alone needs the socket).
bool pgtls_read_pending(pg_conn* conn);
