// Hash objects of the crypto library: MD5, SHA-1, SHA-256 and HMAC-SHA256, each computing exactly one digest, and
// the one-shot SHA-256 and HMAC-SHA256 functions. Failing calls return KIV_OP_ERR with the thread's error raised.
#pragma once

#include "kiv-c-common/byte_buf.h"

#include <stddef.h>

struct kiv_hash;

// In slot order.
struct kiv_hash_vtable
{
    const char* alg_name;
    const char* provider;
    void (*destroy)(kiv_hash* hash);
    int (*update)(kiv_hash* hash, const kiv_byte_cursor* buf);
    int (*finalize)(kiv_hash* hash, kiv_byte_buf* out);
};

struct kiv_hash
{
    kiv_allocator* allocator;
    kiv_hash_vtable* vtable;
    size_t digest_size; // 16 MD5, 20 SHA-1, 32 SHA-256 and HMAC-SHA256
    bool good;          // cleared by the successful finalisation; afterwards only destruction is accepted
    void* impl;         // the object itself
};

#define KIV_MD5_LEN 16
#define KIV_SHA1_LEN 20
#define KIV_SHA256_LEN 32
#define KIV_SHA256_HMAC_LEN 32

// A new hash object, or null with KIV_ERROR_CAL_CRYPTO_OPERATION_FAILED when the platform refuses the algorithm.
kiv_hash* kiv_md5_new(kiv_allocator* allocator);
kiv_hash* kiv_sha1_new(kiv_allocator* allocator);
kiv_hash* kiv_sha256_new(kiv_allocator* allocator);
// Keyed with the secret's bytes; any length, empty included (RFC 2104 pads it with zeros).
kiv_hash* kiv_sha256_hmac_new(kiv_allocator* allocator, const kiv_byte_cursor* secret);

// After the digest was taken: KIV_ERROR_INVALID_STATE.
int kiv_hash_update(kiv_hash* hash, const kiv_byte_cursor* to_hash);
// Appends the digest, or its first truncate_to bytes when 0 < truncate_to < digest size. After the digest was taken:
// KIV_ERROR_INVALID_STATE. Too little room in output: KIV_ERROR_SHORT_BUFFER, with the object still good, so a
// larger buffer can be tried. output is unchanged on failure.
int kiv_hash_finalize(kiv_hash* hash, kiv_byte_buf* output, size_t truncate_to);
// Null is ignored.
void kiv_hash_destroy(kiv_hash* hash);

// Make, update, finalise (same truncation and room rules) and destroy in one call.
int kiv_sha256_compute(kiv_allocator* allocator, const kiv_byte_cursor* input, kiv_byte_buf* output,
                       size_t truncate_to);
int kiv_sha256_hmac_compute(kiv_allocator* allocator, const kiv_byte_cursor* secret, const kiv_byte_cursor* to_hmac,
                            kiv_byte_buf* output, size_t truncate_to);
