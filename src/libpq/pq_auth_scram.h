// The client side of a SCRAM-SHA-256 exchange (RFC 5802, RFC 7677), with tls-server-end-point channel binding
// (RFC 5929) for SCRAM-SHA-256-PLUS.
#pragma once

struct pg_conn;
struct fe_scram_state;

constexpr const char* SCRAM_SHA_256_NAME = "SCRAM-SHA-256";
constexpr const char* SCRAM_SHA_256_PLUS_NAME = "SCRAM-SHA-256-PLUS";

// A new exchange for the password (prepared with SASLprep when it can be) and mechanism; null when out of memory.
fe_scram_state* pg_fe_scram_init(pg_conn* conn, const char* password, const char* sasl_mechanism);
// One step: the first call (no input) gives the client-first-message, the second takes the server-first-message
// and gives the client-final-message, the third checks the server-final-message. *output is a heap text or null;
// *done is set when the exchange ended, *success when it ended well. Failures append their reason to the
// connection's error text.
void pg_fe_scram_exchange(fe_scram_state* state, const char* input, int inputlen, char** output, int* outputlen,
                          bool* done, bool* success);
// True when the exchange finished with the PLUS mechanism.
bool pg_fe_scram_channel_bound(const fe_scram_state* state);
// Wipes the secrets and frees the state; null is ignored.
void pg_fe_scram_free(fe_scram_state* state);
// Frees the connection's exchange state (wiping its secrets); the connection has none afterwards.
void pqFreeAuthState(pg_conn* conn);
