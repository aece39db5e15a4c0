// Texts of OpenSSL's errors and of system errors met in the TLS layer.
#pragma once

struct pg_conn;

// An OpenSSL error code as text (heap; free with SSLerrfree).
char* SSLerrmessage(unsigned long ecode);
void SSLerrfree(char* buf);
// The latest OpenSSL error code of this thread, removed from its queue.
unsigned long pgtls_take_error(void);
// Appends `fmt` with the text of the thread's latest OpenSSL error (removed from its queue) in its one "%s".
void pqtlsAppendLastError(pg_conn* conn, const char* fmt);
// Appends `fmt` with the system's text for the error number as its last "%s" (after `arg` when given).
void pqtlsAppendSystemError(pg_conn* conn, const char* fmt, const char* arg, int errorno);
