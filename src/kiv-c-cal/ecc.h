// ECDSA key pairs on NIST P-256 and P-384. In this system a pair is made from its private scalar only: it signs,
// but cannot verify or derive its public key. Pairs are reference-counted and immutable once made.
#pragma once

#include "kiv-c-common/byte_buf.h"

#include <atomic>
#include <stddef.h>

enum kiv_ecc_curve_name : int
{
    KIV_CAL_ECDSA_P256 = 0, // coordinates of 32 bytes
    KIV_CAL_ECDSA_P384 = 1, // coordinates of 48 bytes
};

struct kiv_ecc_key_pair;

// In slot order. Verify and derive are reached only through this table.
struct kiv_ecc_key_pair_vtable
{
    void (*destroy)(kiv_ecc_key_pair* key_pair);
    int (*derive_pub_key)(kiv_ecc_key_pair* key_pair);
    int (*sign_message)(const kiv_ecc_key_pair* key_pair, const kiv_byte_cursor* message, kiv_byte_buf* signature);
    int (*verify_signature)(const kiv_ecc_key_pair* key_pair, const kiv_byte_cursor* message,
                            const kiv_byte_cursor* signature);
    size_t (*signature_length)(const kiv_ecc_key_pair* key_pair);
};

struct kiv_ecc_key_pair
{
    kiv_allocator* allocator;
    std::atomic<size_t> ref_count;
    kiv_ecc_curve_name curve_name;
    kiv_byte_buf key_buf; // 04, X, Y and the private scalar d, each of the coordinate size
    kiv_byte_buf pub_x;   // views into key_buf; X and Y are wiped once the key is imported
    kiv_byte_buf pub_y;
    kiv_byte_buf priv_d;
    kiv_ecc_key_pair_vtable* vtable;
    void* impl; // the object itself
};

// A pair holding only the private key. A curve other than P-256 and P-384 raises KIV_ERROR_CAL_UNSUPPORTED_ALGORITHM;
// a scalar of another length than the coordinate size, or one the platform refuses (0, or not below the curve's
// order), raises KIV_ERROR_INVALID_ARGUMENT. Null on failure.
kiv_ecc_key_pair* kiv_ecc_key_pair_new_from_private_key(kiv_allocator* allocator, kiv_ecc_curve_name curve_name,
                                                        const kiv_byte_cursor* priv_key);
// Appends the DER signature (ANSI X9.62) of an already computed digest. Too little room in signature raises
// KIV_ERROR_SHORT_BUFFER and leaves it unchanged.
int kiv_ecc_key_pair_sign_message(const kiv_ecc_key_pair* key_pair, const kiv_byte_cursor* message,
                                  kiv_byte_buf* signature);
// The largest signature the pair makes: 2 * coordinate size + 8 (72 for P-256, 104 for P-384).
size_t kiv_ecc_key_pair_signature_length(const kiv_ecc_key_pair* key_pair);
// 32, 48, or 0 for any other value.
size_t kiv_ecc_key_coordinate_byte_size_from_curve_name(kiv_ecc_curve_name curve_name);
void kiv_ecc_key_pair_acquire(kiv_ecc_key_pair* key_pair);
// Null is ignored; the last release destroys the pair.
void kiv_ecc_key_pair_release(kiv_ecc_key_pair* key_pair);
