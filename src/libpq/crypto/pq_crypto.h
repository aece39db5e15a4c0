// Digests, HMAC, strong random bytes, base64, the MD5 password text, SCRAM-SHA-256 keys, SASLprep and Unicode
// normalisation for the login exchanges. Nothing here writes an error text: failures are return values, and buffers
// that may hold key material are zeroed on failure or before they are released.
#pragma once

#include <stddef.h>
#include <stdint.h>

// Digest algorithms; the values are stable (contexts and callers store them).
enum pg_cryptohash_type
{
    PG_MD5 = 0,
    PG_SHA1 = 1,
    PG_SHA224 = 2,
    PG_SHA256 = 3,
    PG_SHA384 = 4,
    PG_SHA512 = 5
};

constexpr int PG_MD5_DIGEST_LENGTH = 16;
constexpr int PG_SHA1_DIGEST_LENGTH = 20;
constexpr int PG_SHA224_DIGEST_LENGTH = 28;
constexpr int PG_SHA256_DIGEST_LENGTH = 32;
constexpr int PG_SHA384_DIGEST_LENGTH = 48;
constexpr int PG_SHA512_DIGEST_LENGTH = 64;
constexpr int MD5_PASSWD_LEN = 35; // "md5" and 32 hexadecimal digits, without the terminator
constexpr int SCRAM_KEY_LEN = PG_SHA256_DIGEST_LENGTH;

// Digest contexts. create → null when memory or the OpenSSL context cannot be had; the others → 0 or -1 (also for
// a null context); final → -1 when `len` is below the digest length. free wipes the context (null is ignored).
struct pg_cryptohash_ctx;
pg_cryptohash_ctx* pg_cryptohash_create(pg_cryptohash_type type);
int pg_cryptohash_init(pg_cryptohash_ctx* ctx);
int pg_cryptohash_update(pg_cryptohash_ctx* ctx, const uint8_t* data, size_t len);
int pg_cryptohash_final(pg_cryptohash_ctx* ctx, uint8_t* dest, size_t len);
void pg_cryptohash_free(pg_cryptohash_ctx* ctx);

// HMAC contexts, with the same conventions; init takes the key.
struct pg_hmac_ctx;
pg_hmac_ctx* pg_hmac_create(pg_cryptohash_type type);
int pg_hmac_init(pg_hmac_ctx* ctx, const uint8_t* key, size_t len);
int pg_hmac_update(pg_hmac_ctx* ctx, const uint8_t* data, size_t len);
int pg_hmac_final(pg_hmac_ctx* ctx, uint8_t* dest, size_t len);
void pg_hmac_free(pg_hmac_ctx* ctx);

// Fills the buffer from OpenSSL's generator (gathering entropy first when it says it is not seeded).
bool pg_strong_random(void* buf, size_t len);

// The 32 lower-case hexadecimal digits of the MD5 digest and a NUL (33 bytes) into `hexsum`.
bool pg_md5_hash(const void* buff, size_t len, char* hexsum);
// "md5" followed by the MD5 hexadecimal text of the password's bytes followed by the salt bytes, and a NUL
// (MD5_PASSWD_LEN + 1 bytes) into `buf`; false when the digest fails.
bool pg_md5_encrypt(const char* passwd, const char* salt, size_t salt_len, char* buf);

// Base64 of RFC 4648 (standard alphabet, '=' padding, no line breaks). Both return the bytes written or -1; on -1
// the whole output area is zeroed. Decoding refuses any character outside the alphabet (blanks included), padding
// anywhere but at the end, and a last group of fewer than four characters.
int pg_b64_encode(const char* src, int len, char* dst, int dstlen);
int pg_b64_decode(const char* src, int len, char* dst, int dstlen);
int pg_b64_enc_len(int srclen); // output room to reserve for encoding srclen bytes
int pg_b64_dec_len(int srclen); // output room to reserve for decoding srclen characters

// SCRAM-SHA-256 (RFC 5802, RFC 7677); results are SCRAM_KEY_LEN bytes; 0 or -1 when a digest step fails.
// The Hi function: the XOR of U1 = HMAC(password, salt || 00 00 00 01) and Uk = HMAC(password, Uk-1) up to
// `iterations` (at least 1).
int scram_SaltedPassword(const char* password, const char* salt, int saltlen, int iterations, uint8_t* result);
int scram_H(const uint8_t* input, int len, uint8_t* result);
int scram_ClientKey(const uint8_t* salted_password, uint8_t* result);
int scram_ServerKey(const uint8_t* salted_password, uint8_t* result);

// SASLprep (RFC 4013) of a NUL-terminated UTF-8 text into a new heap string (caller frees, ideally after zeroing).
enum pg_saslprep_rc
{
    SASLPREP_SUCCESS = 0,
    SASLPREP_OOM = -1,          // out of memory, or an input of 268435455 characters or more
    SASLPREP_INVALID_UTF8 = -2, // not valid UTF-8
    SASLPREP_PROHIBITED = -3    // a prohibited or unassigned character, the bidirectional rules, or empty after mapping
};
pg_saslprep_rc pg_saslprep(const char* input, char** output);

// True when no byte of the text is 0x80 or above.
bool pg_is_ascii(const char* str);

// Unicode normalisation forms of Annex #15.
enum UnicodeNormalizationForm
{
    UNICODE_NFC = 0,
    UNICODE_NFD = 1,
    UNICODE_NFKC = 2,
    UNICODE_NFKD = 3
};
typedef uint32_t pg_wchar;

// A new zero-terminated array (malloc) with the zero-terminated input in the requested form; null when out of memory.
pg_wchar* unicode_normalize(UnicodeNormalizationForm form, const pg_wchar* input);
