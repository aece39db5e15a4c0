// The secure-transport switch: reads and writes of a connection go through TLS when it is in use.
#pragma once

#include "libpq/pq_fe.h"

#include <stddef.h>
#include <sys/types.h>

struct pg_conn;

ssize_t pqsecure_read(pg_conn* conn, void* ptr, size_t len);
ssize_t pqsecure_write(pg_conn* conn, const void* ptr, size_t len);
int pqsecure_initialize(pg_conn* conn, bool do_ssl, bool do_crypto);
PostgresPollingStatusType pqsecure_open_client(pg_conn* conn);
void pqsecure_close(pg_conn* conn);
