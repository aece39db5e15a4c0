// Set-up of a new connection socket and the peer check of a Unix-domain socket.
#pragma once

struct pg_conn;

// The options of a new socket; false when one could not be set (message appended).
bool prepareSocket(pg_conn* conn, int family);
// The requirepeer check on a Unix-domain socket; false when it failed (message appended).
bool checkRequirePeer(pg_conn* conn);
// Appends a text whose one "%s" takes the system's text for the error number.
void appendSystemError(pg_conn* conn, const char* fmt, int errorno);
