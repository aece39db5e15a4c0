// The runtime's request signer: SigKiv4 (HMAC-SHA256 with a key derived from the secret), SigKiv4a (ECDSA P-256 with
// a derived key pair) and the express-session variant, over any signable: a request signed in its headers or
// presigned into its query, a body chunk, an event, trailing headers or a ready canonical request. The result holds
// the headers or query parameters to add and the signature.
#pragma once

#include "kiv-c-auth/signing_config.h"
#include "kiv-c-auth/signing_result.h"

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"

struct kiv_signable;

// Called exactly once per accepted signing: with the result (valid during the call only) and 0, or with null and an
// error code.
typedef void(kiv_signing_complete_fn)(kiv_signing_result* result, int error_code, void* user_data);

// One signing: a copy of the configuration whose region, service and signed body value point into string_cache, a
// reference on the credentials, the result, and the working buffers of the three stages.
struct kiv_signing_state_kiv
{
    kiv_allocator* allocator;
    const kiv_signable* signable;
    kiv_signing_complete_fn* on_complete;
    void* user_data;
    kiv_signing_config_kiv config;
    kiv_byte_buf string_cache;
    kiv_signing_result result;
    int error_code;

    kiv_byte_buf canonical_request;      // the whole canonical request
    kiv_byte_buf string_to_sign;         // algorithm, date, credential scope and payload, one per line
    kiv_byte_buf signed_headers;         // lower-cased names joined by ";"
    kiv_byte_buf canonical_header_block; // "name:value" lines, a blank line, the signed headers and a line end
    kiv_byte_buf payload_hash;           // lower-case hex, or the configured value
    kiv_byte_buf credential_scope;       // date, [region,] service and "kiv4_request" joined by "/"
    kiv_byte_buf access_credential_scope;
    kiv_byte_buf date;                   // "%Y%m%dT%H%M%SZ"
    kiv_byte_buf signature;              // lower-case hex
    kiv_byte_buf string_to_sign_payload; // the canonical request's hash, or the streamed item's
    kiv_byte_buf scratch_buf;
    char expiration_array[32]; // the expiry in decimal
};

// Builds the three case-insensitive tables of signing_tables.def; the signing library's start-up calls it, and
// everything below needs it. KIV_OP_ERR when a table cannot be made.
int kiv_signing_init_signing_tables(kiv_allocator* allocator);
void kiv_signing_clean_up_signing_tables(void);

// Signs synchronously. A configuration of another type raises KIV_AUTH_SIGNING_MISMATCHED_CONFIGURATION; one that
// fails validation, or SigKiv4a credentials whose key pair cannot be derived, returns KIV_OP_ERR without calling back.
// Otherwise returns KIV_OP_SUCCESS after the callback has run.
int kiv_sign_request_kiv(kiv_allocator* allocator, const kiv_signable* signable,
                         const kiv_signing_config_base* base_config, kiv_signing_complete_fn* on_complete,
                         void* user_data);

// A validated state ready for the stages (SigKiv4a credentials already carry their key pair), or null.
kiv_signing_state_kiv* kiv_signing_state_new(kiv_allocator* allocator, const kiv_signing_config_kiv* config,
                                             const kiv_signable* signable, kiv_signing_complete_fn* on_complete,
                                             void* user_data);
void kiv_signing_state_destroy(kiv_signing_state_kiv* state);

// The three stages, in this order.
int kiv_signing_build_canonical_request(kiv_signing_state_kiv* state);
int kiv_signing_build_string_to_sign(kiv_signing_state_kiv* state);
int kiv_signing_build_authorization_value(kiv_signing_state_kiv* state);
