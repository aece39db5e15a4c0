// Query execution inside the library: commands sent without resetting the connection's error text.
#pragma once

struct pg_conn;

// PQsendQuery that keeps the error text collected so far (used by the connection start-up's session checks).
int PQsendQueryContinue(pg_conn* conn, const char* query);
