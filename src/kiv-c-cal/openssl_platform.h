// The crypto library's platform layer: the few OpenSSL 3 EVP operations behind the hash objects, the AES ciphers and
// the ECDSA key pairs, with no OpenSSL type in sight. Every algorithm is fetched once per process. Failures return
// false or null and leave the thread's runtime error alone; the callers raise the code their contract names.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace kiv_cal_platform
{
// ---- Digests and HMAC-SHA256 ----
enum class DigestKind
{
    Md5,
    Sha1,
    Sha256,
};

// A running digest or HMAC, embedded in the object that uses it; zeroed means none.
struct Digest
{
    void* md;  // the EVP_MD_CTX of a plain digest
    void* mac; // the EVP_MAC_CTX of an HMAC
};

// False when the platform cannot make it (for instance MD5 under a FIPS-only configuration).
bool digest_init(Digest* digest, DigestKind kind);
// Any key length, 0 included.
bool hmac_sha256_init(Digest* digest, const uint8_t* key, size_t key_length);
bool digest_update(Digest* digest, const uint8_t* data, size_t length);
// Writes the whole digest (16, 20 or 32 bytes) to out.
bool digest_final(Digest* digest, uint8_t* out);
// Releases the context and zeroes the record; may be repeated.
void digest_clean_up(Digest* digest);

// ---- AES-256 ----
enum class CipherMode
{
    Cbc, // PKCS#7 padding
    Ctr, // no padding; the whole 16-byte counter block is incremented
    Gcm, // 12-byte IV, 16-byte tag
};

// One direction of one mode; zeroed means none.
struct Cipher
{
    void* ctx; // EVP_CIPHER_CTX
};

// Key of 32 bytes; iv of 16 bytes (CBC, CTR) or 12 bytes (GCM).
bool cipher_init(Cipher* cipher, CipherMode mode, bool encrypt, const uint8_t* key, const uint8_t* iv,
                 size_t iv_length);
// GCM only, before any data.
bool cipher_add_aad(Cipher* cipher, const uint8_t* aad, size_t length);
// out has room for length + 15 bytes; *written is what was produced. length stays within a signed 32-bit int.
bool cipher_update(Cipher* cipher, const uint8_t* in, size_t length, uint8_t* out, size_t* written);
// out has room for 16 bytes. A GCM decryptor compares the tag given by cipher_set_tag here.
bool cipher_final(Cipher* cipher, uint8_t* out, size_t* written);
bool cipher_get_tag(Cipher* cipher, uint8_t* tag16);
bool cipher_set_tag(Cipher* cipher, const uint8_t* tag16);
// Releases the context and zeroes the record; may be repeated.
void cipher_clean_up(Cipher* cipher);

// RFC 3394 with the default initial value: wrapping writes length + 8 bytes, unwrapping length - 8 and fails when
// the integrity check does.
bool key_wrap(bool wrap, const uint8_t* key32, const uint8_t* in, size_t length, uint8_t* out, size_t* written);

// ---- ECDSA over P-256 (curve 0) and P-384 (curve 1) ----
// A key held by the platform; zeroed means none.
struct EcKey
{
    void* pkey; // EVP_PKEY
};

// A key from its private scalar d (coordinate-size bytes, big-endian); the public point Q = d * G is written to
// public_xy (X then Y, each coordinate-size bytes). False when d is 0 or not below the curve's order.
bool ec_key_from_private(EcKey* key, int curve, const uint8_t* d, size_t d_length, uint8_t* public_xy);
// ANSI X9.62 DER signature of an already computed digest into sig (room for max_length bytes).
bool ec_sign_digest(EcKey* key, const uint8_t* digest, size_t digest_length, uint8_t* sig, size_t max_length,
                    size_t* sig_length);
// Releases the key and zeroes the record; may be repeated.
void ec_key_clean_up(EcKey* key);
} // namespace kiv_cal_platform
