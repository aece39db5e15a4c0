// SCRAM-SHA-256 key derivation (RFC 5802, RFC 7677): the Hi function, H, and the client and server keys.
#include "libpq/crypto/pq_crypto.h"

#include <arpa/inet.h>
#include <string.h>

namespace
{
// HMAC-SHA-256 of one message under one key into `result`.
int hmacOnce(const uint8_t* key, size_t keylen, const uint8_t* msg, size_t msglen, uint8_t* result)
{
    // Each call has its own context, so no key state carries over from one derivation to the next.
    pg_hmac_ctx* ctx = pg_hmac_create(PG_SHA256);
    int rc = (ctx != nullptr && pg_hmac_init(ctx, key, keylen) == 0 && pg_hmac_update(ctx, msg, msglen) == 0 &&
              pg_hmac_final(ctx, result, SCRAM_KEY_LEN) == 0)
                 ? 0
                 : -1;
    pg_hmac_free(ctx);
    return rc;
}
} // namespace

int scram_SaltedPassword(const char* password, const char* salt, int saltlen, int iterations, uint8_t* result)
{
    const auto* key = reinterpret_cast<const uint8_t*>(password);
    size_t keylen = strlen(password);
    // Network byte order makes the four bytes 00 00 00 01 on any host; a native integer would give
    // a different key on little-endian machines.
    uint32_t one = htonl(1);
    uint8_t u[SCRAM_KEY_LEN];
    pg_hmac_ctx* ctx = pg_hmac_create(PG_SHA256);
    // U1 = HMAC(password, salt || INT(1)).
    int rc = (ctx != nullptr && pg_hmac_init(ctx, key, keylen) == 0 &&
              pg_hmac_update(ctx, reinterpret_cast<const uint8_t*>(salt), static_cast<size_t>(saltlen)) == 0 &&
              pg_hmac_update(ctx, reinterpret_cast<const uint8_t*>(&one), sizeof(one)) == 0 &&
              pg_hmac_final(ctx, u, sizeof(u)) == 0)
                 ? 0
                 : -1;
    // The result starts as U1, so with one iteration it is already complete and the loop does not
    // run.
    if (rc == 0)
        memcpy(result, u, SCRAM_KEY_LEN);
    // Counting starts at 2 because U1 is done: 4096 iterations mean 4095 passes here.
    for (int i = 2; rc == 0 && i <= iterations; i++)
    {
        // Each round needs a fresh init with the same key, since final ended the previous message.
        // `u` can be input and output because update has consumed it before final overwrites it.
        if (pg_hmac_init(ctx, key, keylen) != 0 || pg_hmac_update(ctx, u, sizeof(u)) != 0 ||
            pg_hmac_final(ctx, u, sizeof(u)) != 0)
        {
            rc = -1;
            break;
        }
        // Only the running XOR goes into `result`; `u` must remain the plain HMAC output, as the
        // next round hashes it.
        for (int j = 0; j < SCRAM_KEY_LEN; j++)
            result[j] ^= u[j];
    }
    pg_hmac_free(ctx);
    explicit_bzero(u, sizeof(u));
    // A failure in a later round would otherwise leave a partial XOR with the caller.
    if (rc != 0)
        explicit_bzero(result, SCRAM_KEY_LEN);
    return rc;
}

int scram_H(const uint8_t* input, int len, uint8_t* result)
{
    pg_cryptohash_ctx* ctx = pg_cryptohash_create(PG_SHA256);
    int rc = (ctx != nullptr && pg_cryptohash_init(ctx) == 0 &&
              pg_cryptohash_update(ctx, input, static_cast<size_t>(len)) == 0 &&
              pg_cryptohash_final(ctx, result, SCRAM_KEY_LEN) == 0)
                 ? 0
                 : -1;
    pg_cryptohash_free(ctx);
    return rc;
}

int scram_ClientKey(const uint8_t* salted_password, uint8_t* result)
{
    static const char label[] = "Client Key";
    // sizeof counts the terminating NUL, which must not be hashed: 11 - 1 gives the ten bytes of
    // the label.
    return hmacOnce(salted_password, SCRAM_KEY_LEN, reinterpret_cast<const uint8_t*>(label), sizeof(label) - 1, result);
}

int scram_ServerKey(const uint8_t* salted_password, uint8_t* result)
{
    // This label is all that separates the server key from the client key, so changing a single
    // byte gives a different key.
    static const char label[] = "Server Key";
    return hmacOnce(salted_password, SCRAM_KEY_LEN, reinterpret_cast<const uint8_t*>(label), sizeof(label) - 1, result);
}
