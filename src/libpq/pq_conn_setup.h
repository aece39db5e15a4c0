// Connection objects: creation, the checks and derivations on a new connection's options, host entries, closing
// and freeing.
#pragma once

struct pg_conn;

// A connection with its buffers and defaults, status CONNECTION_BAD; null when out of memory.
pg_conn* makeEmptyPGconn(void);
void freePGconn(pg_conn* conn);
// Says goodbye, closes the socket and forgets the session; the object stays.
void closePGconn(pg_conn* conn);
// Sends Terminate when the connection is open and ready.
void sendTerminateConn(pg_conn* conn);
// Forgets what the server told: notifications, commands in flight, parameters and the facts taken from them.
void pqDropServerData(pg_conn* conn);
// Frees the resolved addresses of the host entry in use.
void pqReleaseAddrinfo(pg_conn* conn);
// Checks the options of a new connection and derives its host entries, user, database and per-host passwords;
// false with the reason appended and the status CONNECTION_BAD.
bool connectOptions2(pg_conn* conn);
int count_comma_separated_elems(const char* input);
// The next element of a comma-separated list as a heap string; *more tells whether a comma followed.
char* parse_comma_separated_list(char** startptr, bool* more);
bool is_unixsock_path(const char* path);
