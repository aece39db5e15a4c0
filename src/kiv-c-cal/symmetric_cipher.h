// AES-256 ciphers of the crypto library: CBC with PKCS#7 padding, CTR, GCM with a 16-byte tag and optional AAD, and
// RFC 3394 key wrap. A cipher takes input in pieces, is finalised once and can be reset to run again with the same
// key, IV and AAD. Failing calls return KIV_OP_ERR with the thread's error raised; outputs keep what earlier calls
// appended.
#pragma once

#include "kiv-c-common/byte_buf.h"

#include <stddef.h>

enum kiv_symmetric_cipher_state
{
    KIV_SYMMETRIC_CIPHER_READY = 0,
    KIV_SYMMETRIC_CIPHER_FINALIZED = 1,
    KIV_SYMMETRIC_CIPHER_ERROR = 2,
};

#define KIV_AES_256_CIPHER_BLOCK_SIZE 16
#define KIV_AES_256_KEY_BYTE_LEN 32
#define KIV_AES_256_GCM_IV_LEN 12
#define KIV_AES_256_TAG_LEN 16
#define KIV_AES_256_KEYWRAP_BLOCK_SIZE 8

struct kiv_symmetric_cipher;

// In slot order.
struct kiv_symmetric_cipher_vtable
{
    const char* alg_name;
    const char* provider;
    void (*destroy)(kiv_symmetric_cipher* cipher);
    int (*reset)(kiv_symmetric_cipher* cipher);
    int (*encrypt)(kiv_symmetric_cipher* cipher, kiv_byte_cursor to_encrypt, kiv_byte_buf* out);
    int (*decrypt)(kiv_symmetric_cipher* cipher, kiv_byte_cursor to_decrypt, kiv_byte_buf* out);
    int (*finalize_encryption)(kiv_symmetric_cipher* cipher, kiv_byte_buf* out);
    int (*finalize_decryption)(kiv_symmetric_cipher* cipher, kiv_byte_buf* out);
};

struct kiv_symmetric_cipher
{
    kiv_allocator* allocator;
    kiv_symmetric_cipher_vtable* vtable;
    kiv_byte_buf iv;
    kiv_byte_buf key;
    kiv_byte_buf aad;       // GCM only
    kiv_byte_buf tag;       // GCM only
    size_t block_size;      // 16, or 8 for key wrap
    size_t key_length_bits; // 256
    int state;              // kiv_symmetric_cipher_state
    void* impl;             // the object itself
};

// A null key or IV is drawn from the device random source (a CTR IV ends 00 00 00 01). A key of another length than
// 32 raises KIV_ERROR_CAL_INVALID_KEY_LENGTH_FOR_ALGORITHM, an IV of another length than 16 (12 for GCM)
// KIV_ERROR_CAL_INVALID_CIPHER_MATERIAL_SIZE_FOR_ALGORITHM, both before anything is allocated. Null on failure.
kiv_symmetric_cipher* kiv_aes_cbc_256_new(kiv_allocator* allocator, const kiv_byte_cursor* key,
                                          const kiv_byte_cursor* iv);
kiv_symmetric_cipher* kiv_aes_ctr_256_new(kiv_allocator* allocator, const kiv_byte_cursor* key,
                                          const kiv_byte_cursor* iv);
// An AAD of any length; null or empty means none.
kiv_symmetric_cipher* kiv_aes_gcm_256_new(kiv_allocator* allocator, const kiv_byte_cursor* key,
                                          const kiv_byte_cursor* iv, const kiv_byte_cursor* aad);
kiv_symmetric_cipher* kiv_aes_keywrap_256_new(kiv_allocator* allocator, const kiv_byte_cursor* key);

// Null is ignored; key, IV, tag, AAD and the working buffer are wiped.
void kiv_symmetric_cipher_destroy(kiv_symmetric_cipher* cipher);
// Appends what the mode produces for this input (key wrap only collects it). An input above 2147483647 minus the
// block size raises KIV_ERROR_CAL_BUFFER_TOO_LARGE_FOR_ALGORITHM before anything else; a cipher that is not ready
// KIV_ERROR_INVALID_STATE. A GCM decryptor without a tag raises KIV_ERROR_INVALID_ARGUMENT and stays ready.
int kiv_symmetric_cipher_encrypt(kiv_symmetric_cipher* cipher, kiv_byte_cursor to_encrypt, kiv_byte_buf* out);
int kiv_symmetric_cipher_decrypt(kiv_symmetric_cipher* cipher, kiv_byte_cursor to_decrypt, kiv_byte_buf* out);
// Once per run: the cipher is finalised afterwards (or in the error state when the platform refused, for instance a
// bad CBC padding, a GCM tag mismatch or a failed unwrap). GCM encryption stores its 16-byte tag in the cipher.
int kiv_symmetric_cipher_finalize_encryption(kiv_symmetric_cipher* cipher, kiv_byte_buf* out);
int kiv_symmetric_cipher_finalize_decryption(kiv_symmetric_cipher* cipher, kiv_byte_buf* out);
// From any state back to ready with the same key, IV and AAD; GCM drops its tag, key wrap its collected input.
int kiv_symmetric_cipher_reset(kiv_symmetric_cipher* cipher);

kiv_byte_cursor kiv_symmetric_cipher_get_initialization_vector(const kiv_symmetric_cipher* cipher);
kiv_byte_cursor kiv_symmetric_cipher_get_key(const kiv_symmetric_cipher* cipher);
kiv_byte_cursor kiv_symmetric_cipher_get_tag(const kiv_symmetric_cipher* cipher);
// Wipes the old tag and keeps a copy of the cursor's bytes.
void kiv_symmetric_cipher_set_tag(kiv_symmetric_cipher* cipher, kiv_byte_cursor tag);
// True in the ready state only.
bool kiv_symmetric_cipher_is_good(const kiv_symmetric_cipher* cipher);
int kiv_symmetric_cipher_get_state(const kiv_symmetric_cipher* cipher);

// Append random bytes; in counter mode the last four are the big-endian value 1. A failing random source is fatal.
void kiv_symmetric_cipher_generate_initialization_vector(size_t len_bytes, bool is_counter_mode, kiv_byte_buf* out);
void kiv_symmetric_cipher_generate_key(size_t len_bytes, kiv_byte_buf* out);
// 0 when the buffer has size free bytes; otherwise grows it by size (kiv_byte_buf_reserve_relative's result).
int kiv_symmetric_cipher_try_ensure_sufficient_buffer_space(kiv_byte_buf* buf, size_t size);
