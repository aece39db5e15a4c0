// The hash objects: one runtime allocation holding the fields and the platform's digest context.
#include "kiv-c-cal/hash.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-cal/openssl_platform.h"

#include <string.h>

namespace
{
using kiv_cal_platform::Digest;
using kiv_cal_platform::DigestKind;

// Runs MD5, SHA-1, SHA-256 and HMAC-SHA256 through one set of functions; what differs is the
// platform digest that make_hash sets up and the digest size. A hash is made, updated as often as
// needed, finalised once and destroyed. The good flag keeps that order: a successful finalisation
// clears it, and update and finalize then refuse. Shortened digests pass through a stack buffer,
// and the one-shot functions run the whole sequence and destroy the hash themselves.
constexpr size_t kScratchSize = 128; // room for any digest when truncating

struct platform_hash
{
    kiv_hash hash;
    Digest digest;
};

Digest* digest_of(kiv_hash* hash)
{
    return &static_cast<platform_hash*>(hash->impl)->digest;
}

void destroy(kiv_hash* hash)
{
    auto* object = static_cast<platform_hash*>(hash->impl);
    kiv_cal_platform::digest_clean_up(&object->digest);
    // hash is part of the object released here, so nothing may touch it afterwards.
    kiv_mem_release(hash->allocator, object);
}

int update(kiv_hash* hash, const kiv_byte_cursor* to_hash)
{
    if (!hash->good)
        return kiv_raise_error(KIV_ERROR_INVALID_STATE);
    if (!kiv_cal_platform::digest_update(digest_of(hash), to_hash->ptr, to_hash->len))
        return kiv_raise_error(KIV_ERROR_CAL_CRYPTO_OPERATION_FAILED);
    return KIV_OP_SUCCESS;
}

int finalize(kiv_hash* hash, kiv_byte_buf* out)
{
    if (!hash->good)
        return kiv_raise_error(KIV_ERROR_INVALID_STATE);
    // Checked before the platform finalises, because that step uses the context up. With capacity
    // 40 and len 10, the 30 free bytes are too few for a SHA-256 digest of 32.
    if (out->capacity - out->len < hash->digest_size)
        return kiv_raise_error(KIV_ERROR_SHORT_BUFFER);
    if (!kiv_cal_platform::digest_final(digest_of(hash), out->buffer + out->len))
        return kiv_raise_error(KIV_ERROR_CAL_CRYPTO_OPERATION_FAILED);
    hash->good = false;
    out->len += hash->digest_size;
    return KIV_OP_SUCCESS;
}

// The four tables share their functions, since digest_update and digest_final choose between plain
// digest and HMAC themselves.
kiv_hash_vtable s_md5_vtable = {"MD5", "OpenSSL", destroy, update, finalize};
kiv_hash_vtable s_sha1_vtable = {"SHA1", "OpenSSL", destroy, update, finalize};
kiv_hash_vtable s_sha256_vtable = {"SHA256", "OpenSSL", destroy, update, finalize};
kiv_hash_vtable s_sha256_hmac_vtable = {"SHA256 HMAC", "OpenSSL", destroy, update, finalize};

kiv_hash* make_hash(kiv_allocator* allocator, kiv_hash_vtable* vtable, size_t digest_size, DigestKind kind,
                    const kiv_byte_cursor* secret)
{
    auto* object = static_cast<platform_hash*>(kiv_mem_calloc(allocator, 1, sizeof(platform_hash)));
    // A secret selects HMAC, and kind is then not looked at. Both initialisers leave the digest
    // empty on failure, so only the memory has to be released.
    bool made = secret != nullptr ? kiv_cal_platform::hmac_sha256_init(&object->digest, secret->ptr, secret->len)
                                  : kiv_cal_platform::digest_init(&object->digest, kind);
    if (!made)
    {
        kiv_mem_release(allocator, object);
        kiv_raise_error(KIV_ERROR_CAL_CRYPTO_OPERATION_FAILED);
        return nullptr;
    }
    // impl points at the enclosing object, which is how digest_of and destroy reach the platform
    // digest.
    object->hash = kiv_hash{allocator, vtable, digest_size, true, object};
    return &object->hash;
}

// Finalises into the output, or through a scratch buffer when only the first truncate_to bytes are wanted.
int finalize_truncated(kiv_hash* hash, kiv_byte_buf* output, size_t truncate_to)
{
    // Zero and anything from the digest size up mean the full digest: for SHA-256, truncate_to 0,
    // 32 and 50 each append 32 bytes, while 16 appends the first 16.
    if (truncate_to == 0 || truncate_to >= hash->digest_size)
        return hash->vtable->finalize(hash, output);
    // Only the shortened length has to fit. The check must precede finalize, which would clear
    // good and leave nothing to retry with.
    if (output->capacity - output->len < truncate_to)
        return kiv_raise_error(KIV_ERROR_SHORT_BUFFER);
    uint8_t scratch[kScratchSize] = {};
    kiv_byte_buf whole = kiv_byte_buf_from_empty_array(scratch, sizeof(scratch));
    if (hash->vtable->finalize(hash, &whole) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    memcpy(output->buffer + output->len, scratch, truncate_to);
    output->len += truncate_to;
    kiv_secure_zero(scratch, sizeof(scratch));
    return KIV_OP_SUCCESS;
}

// Takes over the hash and destroys it on success and failure alike; a failed update skips
// finalisation.
int compute_one_shot(kiv_hash* hash, const kiv_byte_cursor* input, kiv_byte_buf* output, size_t truncate_to)
{
    int result = kiv_hash_update(hash, input);
    if (result == KIV_OP_SUCCESS)
        result = finalize_truncated(hash, output, truncate_to);
    kiv_hash_destroy(hash);
    return result;
}
} // namespace

kiv_hash* kiv_md5_new(kiv_allocator* allocator)
{
    return make_hash(allocator, &s_md5_vtable, KIV_MD5_LEN, DigestKind::Md5, nullptr);
}

kiv_hash* kiv_sha1_new(kiv_allocator* allocator)
{
    return make_hash(allocator, &s_sha1_vtable, KIV_SHA1_LEN, DigestKind::Sha1, nullptr);
}

kiv_hash* kiv_sha256_new(kiv_allocator* allocator)
{
    return make_hash(allocator, &s_sha256_vtable, KIV_SHA256_LEN, DigestKind::Sha256, nullptr);
}

kiv_hash* kiv_sha256_hmac_new(kiv_allocator* allocator, const kiv_byte_cursor* secret)
{
    return make_hash(allocator, &s_sha256_hmac_vtable, KIV_SHA256_HMAC_LEN, DigestKind::Sha256, secret);
}

int kiv_hash_update(kiv_hash* hash, const kiv_byte_cursor* to_hash)
{
    return hash->vtable->update(hash, to_hash);
}

int kiv_hash_finalize(kiv_hash* hash, kiv_byte_buf* output, size_t truncate_to)
{
    return finalize_truncated(hash, output, truncate_to);
}

void kiv_hash_destroy(kiv_hash* hash)
{
    if (hash != nullptr)
        hash->vtable->destroy(hash);
}

int kiv_sha256_compute(kiv_allocator* allocator, const kiv_byte_cursor* input, kiv_byte_buf* output, size_t truncate_to)
{
    kiv_hash* hash = kiv_sha256_new(allocator);
    if (hash == nullptr)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    return compute_one_shot(hash, input, output, truncate_to);
}

int kiv_sha256_hmac_compute(kiv_allocator* allocator, const kiv_byte_cursor* secret, const kiv_byte_cursor* to_hmac,
                            kiv_byte_buf* output, size_t truncate_to)
{
    kiv_hash* hash = kiv_sha256_hmac_new(allocator, secret);
    if (hash == nullptr)
        return KIV_OP_ERR;
    return compute_one_shot(hash, to_hmac, output, truncate_to);
}
