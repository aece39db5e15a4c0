// ECDSA key pairs: one zeroed runtime allocation holding the fields and the platform's key references.
#include "kiv-c-cal/ecc.h"

#include "kiv-c-cal/cal.h"
#include "kiv-c-cal/openssl_platform.h"

#include "kiv-c-common/fatal_assert.h"

#include <new>
#include <string.h>

namespace
{
using kiv_cal_platform::EcKey;

// Makes ECDSA key pairs from a private scalar and signs digests with them. Creation lays the
// scalar out in one buffer, lets the platform layer check and import it while computing the public
// point, and then wipes that point. Signing, signature length and destruction go through the
// pair's function table; sign, verify and destroy get back to the whole object through impl. A
// pair starts with one reference, and the release that drops the last one runs destroy.
struct platform_key_pair
{
    kiv_ecc_key_pair pair;
    EcKey private_key; // always set once made
    EcKey public_key;  // never set: pairs come from a private scalar only
};

platform_key_pair* object_of(const kiv_ecc_key_pair* pair)
{
    return static_cast<platform_key_pair*>(pair->impl);
}

// Also serves a pair whose import failed, where both key references are still empty. The whole key
// buffer, private scalar included, is wiped before its memory goes back.
void destroy(kiv_ecc_key_pair* pair)
{
    platform_key_pair* object = object_of(pair);
    kiv_cal_platform::ec_key_clean_up(&object->public_key);
    kiv_cal_platform::ec_key_clean_up(&object->private_key);
    kiv_byte_buf_clean_up_secure(&pair->key_buf);
    // The pair lies inside the object, so its allocator is copied out before the destructor runs.
    // Placement new made the object, hence the explicit destructor call and separate release.
    kiv_allocator* allocator = pair->allocator;
    object->~platform_key_pair();
    kiv_mem_release(allocator, object);
}

// Computes nothing: it only reports whether the X view still has content.
int derive_pub_key(kiv_ecc_key_pair* pair)
{
    if (pair->pub_x.buffer == nullptr || pair->pub_x.len == 0)
        return kiv_raise_error(KIV_ERROR_UNSUPPORTED_OPERATION);
    return KIV_OP_SUCCESS;
}

int sign_message(const kiv_ecc_key_pair* pair, const kiv_byte_cursor* message, kiv_byte_buf* signature)
{
    platform_key_pair* object = object_of(pair);
    if (object->private_key.pkey == nullptr)
        return kiv_raise_error(KIV_ERROR_CAL_MISSING_REQUIRED_KEY_COMPONENT);
    // Room for the largest DER signature of either curve. For P-384 that is 2 header bytes for the
    // sequence and, per integer, 2 header bytes, a possible zero byte and 48 value bytes: 2 + 2 *
    // 51 = 104.
    uint8_t der[2 * 48 + 8];
    size_t der_length = 0;
    if (!kiv_cal_platform::ec_sign_digest(&object->private_key, message->ptr, message->len, der, sizeof(der),
                                          &der_length))
        return kiv_raise_error(KIV_ERROR_SYS_CALL_FAILURE);
    kiv_byte_cursor produced = kiv_byte_cursor_from_array(der, der_length);
    if (kiv_byte_buf_append(signature, &produced) != KIV_OP_SUCCESS)
        return kiv_raise_error(KIV_ERROR_SHORT_BUFFER);
    return KIV_OP_SUCCESS;
}

int verify_signature(const kiv_ecc_key_pair* pair, const kiv_byte_cursor*, const kiv_byte_cursor*)
{
    // Only a public key reference could verify, and pairs made from a private key have none.
    if (object_of(pair)->public_key.pkey == nullptr)
        return kiv_raise_error(KIV_ERROR_CAL_MISSING_REQUIRED_KEY_COMPONENT);
    return kiv_raise_error(KIV_ERROR_CAL_SIGNATURE_VALIDATION_FAILED);
}

size_t signature_length(const kiv_ecc_key_pair* pair)
{
    // The same sum for the pair's own curve. It is a bound to reserve, as real signatures can be
    // shorter.
    return 2 * kiv_ecc_key_coordinate_byte_size_from_curve_name(pair->curve_name) + 8;
}

kiv_ecc_key_pair_vtable s_vtable = {destroy, derive_pub_key, sign_message, verify_signature, signature_length};

// The pair's block with the key buffer laid out as 04 | X | Y | d; X and Y zero until the import fills them.
kiv_ecc_key_pair* allocate_pair(kiv_allocator* allocator, kiv_ecc_curve_name curve, const kiv_byte_cursor* priv_key)
{
    size_t size = kiv_ecc_key_coordinate_byte_size_from_curve_name(curve);
    if (size == 0 || priv_key->len != size)
    {
        kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    auto* object = new (kiv_mem_calloc(allocator, 1, sizeof(platform_key_pair))) platform_key_pair{};
    kiv_ecc_key_pair* pair = &object->pair;
    pair->allocator = allocator;
    pair->ref_count.store(1);
    pair->curve_name = curve;
    pair->vtable = &s_vtable;
    pair->impl = object;
    // For P-256 this is 97 bytes, with X at offset 1, Y at 33 and d at 65. The views below point
    // into the buffer, so it must not be reallocated while the pair lives.
    kiv_byte_buf_init(&pair->key_buf, allocator, 3 * size + 1);
    kiv_byte_buf_write_u8(&pair->key_buf, 0x04);
    kiv_byte_buf_write_u8_n(&pair->key_buf, 0, 2 * size);
    kiv_byte_buf_append(&pair->key_buf, priv_key);
    pair->pub_x = kiv_byte_buf_from_array(pair->key_buf.buffer + 1, size);
    pair->pub_y = kiv_byte_buf_from_array(pair->key_buf.buffer + 1 + size, size);
    pair->priv_d = kiv_byte_buf_from_array(pair->key_buf.buffer + 1 + 2 * size, size);
    return pair;
}
} // namespace

kiv_ecc_key_pair* kiv_ecc_key_pair_new_from_private_key(kiv_allocator* allocator, kiv_ecc_curve_name curve_name,
                                                        const kiv_byte_cursor* priv_key)
{
    // Checked ahead of allocate_pair, which would report an unknown curve as
    // KIV_ERROR_INVALID_ARGUMENT because its coordinate size is 0.
    if (curve_name != KIV_CAL_ECDSA_P256 && curve_name != KIV_CAL_ECDSA_P384)
    {
        kiv_raise_error(KIV_ERROR_CAL_UNSUPPORTED_ALGORITHM);
        return nullptr;
    }
    kiv_ecc_key_pair* pair = allocate_pair(allocator, curve_name, priv_key);
    if (pair == nullptr)
        return nullptr;
    // The platform computes the public point into X and Y; once the private key is held, both views are wiped.
    if (!kiv_cal_platform::ec_key_from_private(&object_of(pair)->private_key, curve_name, pair->priv_d.buffer,
                                               pair->priv_d.len, pair->pub_x.buffer))
    {
        destroy(pair);
        kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    kiv_byte_buf_secure_zero(&pair->pub_x);
    kiv_byte_buf_secure_zero(&pair->pub_y);
    return pair;
}

int kiv_ecc_key_pair_sign_message(const kiv_ecc_key_pair* key_pair, const kiv_byte_cursor* message,
                                  kiv_byte_buf* signature)
{
    KIV_FATAL_ASSERT(key_pair->vtable->sign_message != nullptr);
    return key_pair->vtable->sign_message(key_pair, message, signature);
}

size_t kiv_ecc_key_pair_signature_length(const kiv_ecc_key_pair* key_pair)
{
    KIV_FATAL_ASSERT(key_pair->vtable->signature_length != nullptr);
    return key_pair->vtable->signature_length(key_pair);
}

size_t kiv_ecc_key_coordinate_byte_size_from_curve_name(kiv_ecc_curve_name curve_name)
{
    switch (curve_name)
    {
    case KIV_CAL_ECDSA_P256:
        return 32;
    case KIV_CAL_ECDSA_P384:
        return 48;
    }
    return 0;
}

void kiv_ecc_key_pair_acquire(kiv_ecc_key_pair* key_pair)
{
    key_pair->ref_count.fetch_add(1);
}

void kiv_ecc_key_pair_release(kiv_ecc_key_pair* key_pair)
{
    if (key_pair == nullptr)
        return;
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (key_pair->ref_count.fetch_sub(1) == 1)
    {
        KIV_FATAL_ASSERT(key_pair->vtable->destroy != nullptr);
        key_pair->vtable->destroy(key_pair);
    }
}
