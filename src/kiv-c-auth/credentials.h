// Runtime credentials (key-based, or an access key id with a derived ECDSA P-256 key pair), the credentials-provider
// handle, and the derivation of the asymmetric signer's key pair from an access key id and secret key.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"

#include <atomic>
#include <stdint.h>

struct kiv_credentials;
struct kiv_credentials_provider;
struct kiv_ecc_key_pair;

// The provider's answer: credentials (the callee takes its own reference) or null with an error code.
typedef void(kiv_on_get_credentials_callback_fn)(kiv_credentials* credentials, int error_code, void* user_data);

// In slot order.
struct kiv_credentials_provider_vtable
{
    int (*get_credentials)(kiv_credentials_provider* provider, kiv_on_get_credentials_callback_fn callback,
                           void* user_data);
    void (*destroy)(kiv_credentials_provider* provider);
};

struct kiv_credentials_provider
{
    kiv_credentials_provider_vtable* vtable;
    kiv_allocator* allocator;
    void* impl;
    std::atomic<size_t> ref_count;
};

// Key-based credentials with one reference. An empty (or null) access key id or secret raises
// KIV_ERROR_INVALID_ARGUMENT and returns null; the session token is kept only when it is not empty. The expiration is
// seconds since the epoch, kept as given.
kiv_credentials* kiv_credentials_new(kiv_allocator* allocator, kiv_byte_cursor access_key_id,
                                     kiv_byte_cursor secret_access_key, kiv_byte_cursor session_token,
                                     uint64_t expiration_timepoint_seconds);
// ECC credentials with one reference and a reference on the key pair. An empty access key id or a null key pair logs
// (AuthGeneral, Error) and returns null without raising an error.
kiv_credentials* kiv_credentials_new_ecc(kiv_allocator* allocator, kiv_byte_cursor access_key_id,
                                         kiv_ecc_key_pair* ecc_key, kiv_byte_cursor session_token,
                                         uint64_t expiration_timepoint_in_seconds);
// ECC credentials with the source's access key id, session token and expiration and a key pair derived from its
// access key id and secret; null when the derivation fails.
kiv_credentials* kiv_credentials_new_ecc_from_kiv_credentials(kiv_allocator* allocator,
                                                              const kiv_credentials* credentials);
// Atomic reference counting; null is ignored. The last release zeroes the secret and the session token.
void kiv_credentials_acquire(const kiv_credentials* credentials);
void kiv_credentials_release(const kiv_credentials* credentials);

// Cursors over the stored texts; empty where the kind has none.
kiv_byte_cursor kiv_credentials_get_access_key_id(const kiv_credentials* credentials);
kiv_byte_cursor kiv_credentials_get_secret_access_key(const kiv_credentials* credentials);
kiv_byte_cursor kiv_credentials_get_session_token(const kiv_credentials* credentials);
uint64_t kiv_credentials_get_expiration_timepoint_seconds(const kiv_credentials* credentials);
// The key pair of ECC credentials, else null.
kiv_ecc_key_pair* kiv_credentials_get_ecc_key_pair(const kiv_credentials* credentials);
// Only anonymous credentials, which nothing in this system makes.
bool kiv_credentials_is_anonymous(const kiv_credentials* credentials);

// Null is ignored; the last release calls the provider's destroy.
void kiv_credentials_provider_acquire(kiv_credentials_provider* provider);
void kiv_credentials_provider_release(kiv_credentials_provider* provider);
int kiv_credentials_provider_get_credentials(kiv_credentials_provider* provider,
                                             kiv_on_get_credentials_callback_fn callback, void* user_data);

// The ECDSA P-256 key pair of the credentials' access key id and secret: counter-mode HMAC-SHA256 keyed with "KIV4A"
// and the secret, the first candidate not above n - 2 plus 1 as the private scalar. Null with
// KIV_ERROR_INVALID_ARGUMENT for a null allocator or credentials, and null when 254 candidates fail.
kiv_ecc_key_pair* kiv_ecc_key_pair_new_ecdsa_p256_key_from_kiv_credentials(kiv_allocator* allocator,
                                                                           const kiv_credentials* credentials);

// *comparison_result is -1, 0 or 1 as the big-endian number in lhs_buf is smaller, equal or larger, computed over every
// byte without an early exit. Invalid buffers are a fatal assertion; unequal lengths raise KIV_ERROR_INVALID_ARGUMENT.
int kiv_be_bytes_compare_constant_time(const kiv_byte_buf* lhs_buf, const kiv_byte_buf* rhs_buf,
                                       int* comparison_result);
