// Pieces of the TLS layer shared by its two files; OpenSSL's own types stay inside them.
#pragma once

struct pg_conn;

// Builds the TLS context and object of the connection (initialize_SSL); -1 with the reason in the error text.
int initialize_SSL(pg_conn* conn);
// Releases the crypto engine of an engine-held client key, if any.
void pqtlsReleaseEngine(pg_conn* conn);
// Binds the connection's TLS object to its socket through the library's socket I/O method.
bool my_SSL_set_fd(pg_conn* conn, int fd);

// Appends `fmt` with the text of the thread's latest OpenSSL error (removed from its queue) in its one "%s".
void pqtlsAppendLastError(pg_conn* conn, const char* fmt);
// Appends `fmt` with the system's text for the error number as its last "%s" (after `arg` when given).
void pqtlsAppendSystemError(pg_conn* conn, const char* fmt, const char* arg, int errorno);

inline bool pqtlsHasText(const char* s)
{
    return s != nullptr && s[0] != '\0';
}
