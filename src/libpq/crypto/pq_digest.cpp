// Digest and HMAC contexts over OpenSSL, OpenSSL's random generator, and the MD5 password text.
#include "libpq/crypto/pq_crypto.h"

#include "libpq/pq_secret.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <stdlib.h>
#include <string.h>

// Wraps OpenSSL's digest and MAC interfaces in heap contexts with one life cycle: create, init,
// updates, final, free. The algorithm stored at creation is turned into an OpenSSL digest at init
// and into a length when final checks the caller's buffer, so both kinds of context share the two
// look-up helpers. The steps return 0 or -1 and free accepts null, which lets callers chain them
// with && and then free without a test. The MD5 text functions are built on that pattern; the
// random generator uses no context.
struct pg_cryptohash_ctx
{
    pg_cryptohash_type type;
    EVP_MD_CTX* evpctx;
};

struct pg_hmac_ctx
{
    pg_cryptohash_type type;
    EVP_MAC_CTX* macctx;
};

namespace
{
// Null marks a value outside the enum. Both create functions test for it, so a context that exists
// has a type the later calls can resolve.
const EVP_MD* digestFor(pg_cryptohash_type type)
{
    switch (type)
    {
    case PG_MD5:
        return EVP_md5();
    case PG_SHA1:
        return EVP_sha1();
    case PG_SHA224:
        return EVP_sha224();
    case PG_SHA256:
        return EVP_sha256();
    case PG_SHA384:
        return EVP_sha384();
    case PG_SHA512:
        return EVP_sha512();
    }
    return nullptr;
}

// Must stay in step with digestFor: the final functions trust this length when they decide whether
// the caller's buffer is large enough.
size_t digestLength(pg_cryptohash_type type)
{
    switch (type)
    {
    case PG_MD5:
        return PG_MD5_DIGEST_LENGTH;
    case PG_SHA1:
        return PG_SHA1_DIGEST_LENGTH;
    case PG_SHA224:
        return PG_SHA224_DIGEST_LENGTH;
    case PG_SHA256:
        return PG_SHA256_DIGEST_LENGTH;
    case PG_SHA384:
        return PG_SHA384_DIGEST_LENGTH;
    case PG_SHA512:
        return PG_SHA512_DIGEST_LENGTH;
    }
    return 0;
}

constexpr int RANDOM_SEED_ATTEMPTS = 8;
constexpr char HEX_DIGITS[] = "0123456789abcdef";

// Writes 2 * len + 1 bytes, high nibble first: 0xA7 becomes 'a' then '7'. A 16-byte MD5 digest
// therefore needs 33 bytes of room.
void bytesToHex(const uint8_t* b, size_t len, char* out)
{
    for (size_t i = 0; i < len; i++)
    {
        out[2 * i] = HEX_DIGITS[b[i] >> 4];
        out[2 * i + 1] = HEX_DIGITS[b[i] & 0x0F];
    }
    out[2 * len] = '\0';
}
} // namespace

pg_cryptohash_ctx* pg_cryptohash_create(pg_cryptohash_type type)
{
    // Refused before anything is allocated, so there is nothing to release on this path.
    if (digestFor(type) == nullptr)
        return nullptr;
    auto* ctx = static_cast<pg_cryptohash_ctx*>(malloc(sizeof(pg_cryptohash_ctx)));
    if (ctx == nullptr)
        return nullptr;
    ctx->type = type;
    ctx->evpctx = EVP_MD_CTX_new();
    if (ctx->evpctx == nullptr)
    {
        // The context holds no digest state yet, so a plain free is enough here.
        free(ctx);
        return nullptr;
    }
    return ctx;
}

int pg_cryptohash_init(pg_cryptohash_ctx* ctx)
{
    if (ctx == nullptr)
        return -1;
    // The digest is bound here and not at creation, so init has to come before the first update;
    // calling it again starts a new message in the same context.
    return EVP_DigestInit_ex(ctx->evpctx, digestFor(ctx->type), nullptr) == 1 ? 0 : -1;
}

int pg_cryptohash_update(pg_cryptohash_ctx* ctx, const uint8_t* data, size_t len)
{
    if (ctx == nullptr)
        return -1;
    return EVP_DigestUpdate(ctx->evpctx, data, len) == 1 ? 0 : -1;
}

int pg_cryptohash_final(pg_cryptohash_ctx* ctx, uint8_t* dest, size_t len)
{
    // EVP_DigestFinal_ex is not told the buffer size, so this comparison is what keeps it from
    // writing past `dest`. For PG_SHA256, a `len` of 31 is refused and 32 or more is accepted.
    if (ctx == nullptr || len < digestLength(ctx->type))
        return -1;
    return EVP_DigestFinal_ex(ctx->evpctx, dest, nullptr) == 1 ? 0 : -1;
}

void pg_cryptohash_free(pg_cryptohash_ctx* ctx)
{
    if (ctx == nullptr)
        return;
    // OpenSSL's state goes first, because the pointer to it is lost once the structure is wiped.
    EVP_MD_CTX_free(ctx->evpctx);
    pqFreeSecret(ctx, sizeof(*ctx));
}

pg_hmac_ctx* pg_hmac_create(pg_cryptohash_type type)
{
    if (digestFor(type) == nullptr)
        return nullptr;
    auto* ctx = static_cast<pg_hmac_ctx*>(malloc(sizeof(pg_hmac_ctx)));
    if (ctx == nullptr)
        return nullptr;
    ctx->type = type;
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr);
    // A failed fetch and a failed context allocation both end as a null macctx, so one test below
    // covers them.
    ctx->macctx = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
    EVP_MAC_free(mac); // the context keeps its own reference
    if (ctx->macctx == nullptr)
    {
        free(ctx);
        return nullptr;
    }
    return ctx;
}

int pg_hmac_init(pg_hmac_ctx* ctx, const uint8_t* key, size_t len)
{
    if (ctx == nullptr)
        return -1;
    OSSL_PARAM params[2];
    // HMAC learns its digest by name through a parameter list. The size 0 makes OpenSSL measure
    // the string itself, and the cast is there because the constructor takes a non-const pointer.
    params[0] = OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST,
                                                 const_cast<char*>(EVP_MD_get0_name(digestFor(ctx->type))), 0);
    // OpenSSL reads the array up to this end marker, so it must stay last if parameters are added.
    params[1] = OSSL_PARAM_construct_end();
    // A zero-length key still has to be a key: OpenSSL takes a null key as "keep the previous one".
    static const uint8_t emptyKey[1] = {0};
    return EVP_MAC_init(ctx->macctx, len > 0 ? key : emptyKey, len, params) == 1 ? 0 : -1;
}

int pg_hmac_update(pg_hmac_ctx* ctx, const uint8_t* data, size_t len)
{
    if (ctx == nullptr)
        return -1;
    return EVP_MAC_update(ctx->macctx, data, len) == 1 ? 0 : -1;
}

int pg_hmac_final(pg_hmac_ctx* ctx, uint8_t* dest, size_t len)
{
    if (ctx == nullptr || len < digestLength(ctx->type))
        return -1;
    // EVP_MAC_final reports the written length here; the value is not needed because the digest
    // length is already known from the type.
    size_t outl = 0;
    return EVP_MAC_final(ctx->macctx, dest, &outl, len) == 1 ? 0 : -1;
}

void pg_hmac_free(pg_hmac_ctx* ctx)
{
    if (ctx == nullptr)
        return;
    EVP_MAC_CTX_free(ctx->macctx);
    pqFreeSecret(ctx, sizeof(*ctx));
}

bool pg_strong_random(void* buf, size_t len)
{
    // Polls for entropy up to eight times and leaves early once the generator reports itself
    // seeded. RAND_poll's result is ignored, since RAND_bytes below has the final word on success.
    for (int i = 0; i < RANDOM_SEED_ATTEMPTS; i++)
    {
        if (RAND_status() == 1)
            break;
        RAND_poll();
    }
    return RAND_bytes(static_cast<unsigned char*>(buf), static_cast<int>(len)) == 1;
}

bool pg_md5_hash(const void* buff, size_t len, char* hexsum)
{
    uint8_t sum[PG_MD5_DIGEST_LENGTH];
    pg_cryptohash_ctx* ctx = pg_cryptohash_create(PG_MD5);
    // The chain stops at the first failing step, including a null context, so `sum` is read
    // further down only when the digest is complete.
    bool ok = ctx != nullptr && pg_cryptohash_init(ctx) == 0 &&
              pg_cryptohash_update(ctx, static_cast<const uint8_t*>(buff), len) == 0 &&
              pg_cryptohash_final(ctx, sum, sizeof(sum)) == 0;
    pg_cryptohash_free(ctx);
    if (ok)
        bytesToHex(sum, sizeof(sum), hexsum);
    // explicit_bzero is used because a memset of a local that is about to go out of scope may be
    // optimised away.
    explicit_bzero(sum, sizeof(sum));
    return ok;
}

bool pg_md5_encrypt(const char* passwd, const char* salt, size_t salt_len, char* buf)
{
    uint8_t sum[PG_MD5_DIGEST_LENGTH];
    pg_cryptohash_ctx* ctx = pg_cryptohash_create(PG_MD5);
    // The password is fed first and the salt second, which hashes their concatenation without
    // building it in a temporary buffer. The salt has an explicit length, so it may contain zero
    // bytes.
    bool ok = ctx != nullptr && pg_cryptohash_init(ctx) == 0 &&
              pg_cryptohash_update(ctx, reinterpret_cast<const uint8_t*>(passwd), strlen(passwd)) == 0 &&
              pg_cryptohash_update(ctx, reinterpret_cast<const uint8_t*>(salt), salt_len) == 0 &&
              pg_cryptohash_final(ctx, sum, sizeof(sum)) == 0;
    pg_cryptohash_free(ctx);
    if (ok)
    {
        memcpy(buf, "md5", 3);
        // The digits start at offset 3 and their terminator lands at buf[35], which fills exactly
        // MD5_PASSWD_LEN + 1 bytes. On failure `buf` is left untouched.
        bytesToHex(sum, sizeof(sum), buf + 3);
    }
    explicit_bzero(sum, sizeof(sum));
    return ok;
}
