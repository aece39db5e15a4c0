// Set-up of a connection's TLS context and object: roots, revocation lists, client certificate and key, engine
// keys, version bounds, SNI, and the socket I/O method.
#pragma once

struct pg_conn;

// Builds the TLS context and object of the connection (initialize_SSL); -1 with the reason in the error text.
int initialize_SSL(pg_conn* conn);
// After a handshake that failed on the server's certificate chain: OpenSSL's reason, the files of trusted roots
// read (or that none exists) and the keys that name and use them.
void pqtlsAppendChainRefused(pg_conn* conn);
// Releases the crypto engine of an engine-held client key, if any.
void pqtlsReleaseEngine(pg_conn* conn);

inline bool pqtlsHasText(const char* s)
{
    return s != nullptr && s[0] != '\0';
}
