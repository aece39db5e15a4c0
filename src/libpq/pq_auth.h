// Answers to the server's authentication requests.
#pragma once

struct pg_conn;

// Authentication request codes of the "R" message.
constexpr int AUTH_REQ_OK = 0;
constexpr int AUTH_REQ_KRB4 = 1;
constexpr int AUTH_REQ_KRB5 = 2;
constexpr int AUTH_REQ_PASSWORD = 3;
constexpr int AUTH_REQ_CRYPT = 4;
constexpr int AUTH_REQ_MD5 = 5;
constexpr int AUTH_REQ_SCM_CREDS = 6;
constexpr int AUTH_REQ_GSS = 7;
constexpr int AUTH_REQ_GSS_CONT = 8;
constexpr int AUTH_REQ_SSPI = 9;
constexpr int AUTH_REQ_SASL = 10;
constexpr int AUTH_REQ_SASL_CONT = 11;
constexpr int AUTH_REQ_SASL_FIN = 12;
constexpr int AUTH_REQ_DIGEST = 13;    // the service's salted SHA-256 digest
constexpr int AUTH_REQ_IDP_TOKEN = 14; // the service's identity-provider token

// Answers one authentication request whose payload (`payloadlen` bytes) starts at the input cursor; 0 or -1 with
// the reason in the error text.
int pg_fe_sendauth(int areq, int payloadlen, pg_conn* conn);
// With channel_binding "require", whether the request may be answered (or, for code 0, accepted); false with the
// reason appended.
bool check_expected_areq(int areq, pg_conn* conn);
