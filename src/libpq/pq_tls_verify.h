// Checks of the server certificate: host names (with wildcards), IP addresses and the hash for channel binding.
#pragma once

#include <stddef.h>

struct pg_conn;

// The server certificate's hash for tls-server-end-point channel binding (heap bytes, *len set); null with the
// reason appended.
char* pgtls_get_peer_certificate_hash(pg_conn* conn, size_t* len);
// The host check of verify-full (any other mode passes): the host text, or without one the numeric address, against
// the certificate (an IP address against its IP address entries alone); false with the reason appended.
bool pq_verify_peer_name_matches_certificate(pg_conn* conn);
// One certificate name against the host text of the entry in use: 1 match, 0 no match, -1 error (reason appended).
// *store_name receives the name as a heap string (null on error).
int pq_verify_peer_name_matches_certificate_name(pg_conn* conn, const char* namedata, size_t namelen,
                                                 char** store_name);
// Whether a certificate name of the form "*.domain" stands for the host (exactly one leftmost label).
bool wildcard_certificate_match(const char* pattern, const char* string);
