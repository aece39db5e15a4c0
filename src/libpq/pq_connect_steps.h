// Steps of the connection state machine used by PQconnectPoll.
#pragma once

struct pg_conn;

// Appends a text whose one "%s" takes the system's text for the error number.
void appendSystemError(pg_conn* conn, const char* fmt, int errorno);
// The numeric text of the server address in use (empty for other families or on failure).
void getHostaddr(const pg_conn* conn, char* host_addr, int host_addr_len);
// The prefix naming the server of this attempt; the attempt's failure text follows it.
void emitHostIdentityInfo(pg_conn* conn, const char* host_addr);
// The lines after a failed connect: the system's text (none when no system call failed) and a hint.
void connectFailureMessage(pg_conn* conn, int errorno);
bool connectNoDelay(pg_conn* conn);
// Keep-alive settings of a TCP socket; false when one failed (message appended).
bool setupKeepalives(pg_conn* conn);
// The requirepeer check on a Unix-domain socket; false when it failed (message appended).
bool checkRequirePeer(pg_conn* conn);
// Fills the start-up packet after its length word, or only measures it when `packet` is null; returns its size.
int buildStartupPacket(const pg_conn* conn, char* packet);
// The hint that a refused password came from the password file.
void pgpassfileWarning(pg_conn* conn);
