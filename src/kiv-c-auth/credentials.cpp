// Runtime credentials, the credentials-provider handle and the asymmetric signer's key derivation.
#include "kiv-c-auth/credentials.h"

#include "kiv-c-auth/auth.h"

#include "kiv-c-cal/ecc.h"
#include "kiv-c-cal/hash.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/fatal_assert.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/runtime_string.h"

#include <new>
#include <string.h>

namespace
{
enum credentials_kind
{
    KIV_CREDENTIALS_KEYS = 0,
    KIV_CREDENTIALS_ANONYMOUS = 2,
    KIV_CREDENTIALS_ECC = 3,
};
} // namespace

struct kiv_credentials
{
    kiv_allocator* allocator;
    mutable std::atomic<size_t> ref_count;
    uint64_t expiration_timepoint_seconds;
    credentials_kind kind;
    kiv_string* access_key_id;     // kinds 0 and 3
    kiv_string* secret_access_key; // kind 0
    kiv_string* session_token;     // kinds 0 and 3; null when absent
    kiv_ecc_key_pair* ecc_key;     // kind 3
};

namespace
{
// The SigKiv4a derivation's constants: the HMAC key prefix, the label, and n - 2 for P-256's group order n.
constexpr char kEccSecretPrefix[] = "KIV4A";
constexpr char kEccLabel[] = "KIV4-ECDSA-P256-SHA256";
constexpr uint8_t kOne[] = {0x00, 0x00, 0x00, 0x01};
constexpr uint8_t kOutputBits[] = {0x00, 0x00, 0x01, 0x00};
constexpr uint8_t kP256OrderMinusTwo[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17,
                                          0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x4F};
constexpr unsigned kMaxDerivationCounter = 254;

kiv_credentials* new_credentials(kiv_allocator* allocator, credentials_kind kind, uint64_t expiration)
{
    auto* credentials = static_cast<kiv_credentials*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_credentials)));
    new (&credentials->ref_count) std::atomic<size_t>(1);
    credentials->allocator = allocator;
    credentials->kind = kind;
    credentials->expiration_timepoint_seconds = expiration;
    return credentials;
}

kiv_string* copy_if_not_empty(kiv_allocator* allocator, kiv_byte_cursor cursor)
{
    return cursor.len > 0 ? kiv_string_new_from_cursor(allocator, &cursor) : nullptr;
}

void destroy_credentials(kiv_credentials* credentials)
{
    kiv_string_destroy(credentials->access_key_id);
    kiv_string_destroy_secure(credentials->secret_access_key);
    kiv_string_destroy_secure(credentials->session_token);
    kiv_ecc_key_pair_release(credentials->ecc_key);
    kiv_mem_release(credentials->allocator, credentials);
}

void append(kiv_byte_buf* buffer, const void* bytes, size_t length)
{
    kiv_byte_cursor cursor = kiv_byte_cursor_from_array(bytes, length);
    kiv_byte_buf_append_dynamic_secure(buffer, &cursor);
}

// One block of the counter-mode derivation: HMAC(key, 1 || label || 0 || access key id || counter || 256).
int derive_candidate(kiv_allocator* allocator, const kiv_byte_cursor* hmac_key, kiv_byte_cursor access_key_id,
                     uint8_t counter, kiv_byte_buf* fixed_input, kiv_byte_buf* candidate)
{
    kiv_byte_buf_reset(fixed_input, true);
    kiv_byte_buf_reset(candidate, true);
    append(fixed_input, kOne, sizeof(kOne));
    append(fixed_input, kEccLabel, sizeof(kEccLabel) - 1);
    uint8_t zero = 0;
    append(fixed_input, &zero, 1);
    append(fixed_input, access_key_id.ptr, access_key_id.len);
    append(fixed_input, &counter, 1);
    append(fixed_input, kOutputBits, sizeof(kOutputBits));
    kiv_byte_cursor input = kiv_byte_cursor_from_buf(fixed_input);
    if (kiv_sha256_hmac_compute(allocator, hmac_key, &input, candidate, 0) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    KIV_FATAL_ASSERT(candidate->len == KIV_SHA256_LEN);
    return KIV_OP_SUCCESS;
}

// value + 1 in place, as a big-endian number.
void increment_big_endian(kiv_byte_buf* value)
{
    unsigned carry = 1;
    for (size_t i = value->len; i > 0 && carry != 0; --i)
    {
        unsigned sum = value->buffer[i - 1] + carry;
        value->buffer[i - 1] = static_cast<uint8_t>(sum & 0xFF);
        carry = sum >> 8;
    }
}
} // namespace

kiv_credentials* kiv_credentials_new(kiv_allocator* allocator, kiv_byte_cursor access_key_id,
                                     kiv_byte_cursor secret_access_key, kiv_byte_cursor session_token,
                                     uint64_t expiration_timepoint_seconds)
{
    if (access_key_id.ptr == nullptr || access_key_id.len == 0 || secret_access_key.ptr == nullptr ||
        secret_access_key.len == 0)
    {
        kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    kiv_credentials* credentials = new_credentials(allocator, KIV_CREDENTIALS_KEYS, expiration_timepoint_seconds);
    credentials->access_key_id = kiv_string_new_from_cursor(allocator, &access_key_id);
    credentials->secret_access_key = kiv_string_new_from_cursor(allocator, &secret_access_key);
    credentials->session_token = copy_if_not_empty(allocator, session_token);
    return credentials;
}

kiv_credentials* kiv_credentials_new_ecc(kiv_allocator* allocator, kiv_byte_cursor access_key_id,
                                         kiv_ecc_key_pair* ecc_key, kiv_byte_cursor session_token,
                                         uint64_t expiration_timepoint_in_seconds)
{
    if (access_key_id.len == 0 || ecc_key == nullptr)
    {
        KIV_LOGF_ERROR(KIV_LS_AUTH_GENERAL, "Provided credentials do not have a valid access_key_id or ecc_key");
        return nullptr;
    }
    kiv_credentials* credentials = new_credentials(allocator, KIV_CREDENTIALS_ECC, expiration_timepoint_in_seconds);
    kiv_ecc_key_pair_acquire(ecc_key);
    credentials->ecc_key = ecc_key;
    credentials->access_key_id = kiv_string_new_from_cursor(allocator, &access_key_id);
    credentials->session_token = copy_if_not_empty(allocator, session_token);
    return credentials;
}

kiv_credentials* kiv_credentials_new_ecc_from_kiv_credentials(kiv_allocator* allocator,
                                                              const kiv_credentials* credentials)
{
    kiv_ecc_key_pair* ecc_key = kiv_ecc_key_pair_new_ecdsa_p256_key_from_kiv_credentials(allocator, credentials);
    if (ecc_key == nullptr)
        return nullptr;
    kiv_credentials* ecc_credentials = kiv_credentials_new_ecc(
        allocator, kiv_credentials_get_access_key_id(credentials), ecc_key,
        kiv_credentials_get_session_token(credentials), kiv_credentials_get_expiration_timepoint_seconds(credentials));
    kiv_ecc_key_pair_release(ecc_key);
    return ecc_credentials;
}

void kiv_credentials_acquire(const kiv_credentials* credentials)
{
    if (credentials != nullptr)
        credentials->ref_count.fetch_add(1);
}

void kiv_credentials_release(const kiv_credentials* credentials)
{
    if (credentials != nullptr && credentials->ref_count.fetch_sub(1) == 1)
        destroy_credentials(const_cast<kiv_credentials*>(credentials));
}

kiv_byte_cursor kiv_credentials_get_access_key_id(const kiv_credentials* credentials)
{
    return credentials->access_key_id != nullptr ? kiv_byte_cursor_from_string(credentials->access_key_id)
                                                 : kiv_byte_cursor{};
}

kiv_byte_cursor kiv_credentials_get_secret_access_key(const kiv_credentials* credentials)
{
    return credentials->secret_access_key != nullptr ? kiv_byte_cursor_from_string(credentials->secret_access_key)
                                                     : kiv_byte_cursor{};
}

kiv_byte_cursor kiv_credentials_get_session_token(const kiv_credentials* credentials)
{
    return credentials->session_token != nullptr ? kiv_byte_cursor_from_string(credentials->session_token)
                                                 : kiv_byte_cursor{};
}

uint64_t kiv_credentials_get_expiration_timepoint_seconds(const kiv_credentials* credentials)
{
    return credentials->expiration_timepoint_seconds;
}

kiv_ecc_key_pair* kiv_credentials_get_ecc_key_pair(const kiv_credentials* credentials)
{
    return credentials->kind == KIV_CREDENTIALS_ECC ? credentials->ecc_key : nullptr;
}

bool kiv_credentials_is_anonymous(const kiv_credentials* credentials)
{
    return credentials->kind == KIV_CREDENTIALS_ANONYMOUS;
}

void kiv_credentials_provider_acquire(kiv_credentials_provider* provider)
{
    if (provider != nullptr)
        provider->ref_count.fetch_add(1);
}

void kiv_credentials_provider_release(kiv_credentials_provider* provider)
{
    if (provider != nullptr && provider->ref_count.fetch_sub(1) == 1)
        provider->vtable->destroy(provider);
}

int kiv_credentials_provider_get_credentials(kiv_credentials_provider* provider,
                                             kiv_on_get_credentials_callback_fn callback, void* user_data)
{
    return provider->vtable->get_credentials(provider, callback, user_data);
}

kiv_ecc_key_pair* kiv_ecc_key_pair_new_ecdsa_p256_key_from_kiv_credentials(kiv_allocator* allocator,
                                                                           const kiv_credentials* credentials)
{
    if (allocator == nullptr || credentials == nullptr)
    {
        kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        return nullptr;
    }
    size_t key_length = kiv_ecc_key_coordinate_byte_size_from_curve_name(KIV_CAL_ECDSA_P256);
    KIV_FATAL_ASSERT(key_length == KIV_SHA256_LEN);

    kiv_byte_cursor secret = kiv_credentials_get_secret_access_key(credentials);
    kiv_byte_buf hmac_key;
    kiv_byte_buf fixed_input;
    kiv_byte_buf candidate;
    kiv_byte_buf_init(&hmac_key, allocator, sizeof(kEccSecretPrefix) - 1 + secret.len);
    kiv_byte_buf_init(&fixed_input, allocator, 64);
    kiv_byte_buf_init(&candidate, allocator, KIV_SHA256_LEN);
    append(&hmac_key, kEccSecretPrefix, sizeof(kEccSecretPrefix) - 1);
    append(&hmac_key, secret.ptr, secret.len);
    kiv_byte_cursor hmac_key_cursor = kiv_byte_cursor_from_buf(&hmac_key);
    kiv_byte_buf bound = kiv_byte_buf_from_array(kP256OrderMinusTwo, sizeof(kP256OrderMinusTwo));

    kiv_ecc_key_pair* key_pair = nullptr;
    for (unsigned counter = 1; counter <= kMaxDerivationCounter; ++counter)
    {
        if (derive_candidate(allocator, &hmac_key_cursor, kiv_credentials_get_access_key_id(credentials),
                             static_cast<uint8_t>(counter), &fixed_input, &candidate) != KIV_OP_SUCCESS)
            break;
        int comparison = 0;
        if (kiv_be_bytes_compare_constant_time(&candidate, &bound, &comparison) != KIV_OP_SUCCESS)
            break;
        if (comparison > 0)
            continue;
        increment_big_endian(&candidate);
        kiv_byte_cursor private_key = kiv_byte_cursor_from_buf(&candidate);
        key_pair = kiv_ecc_key_pair_new_from_private_key(allocator, KIV_CAL_ECDSA_P256, &private_key);
        break;
    }
    kiv_byte_buf_clean_up_secure(&hmac_key);
    kiv_byte_buf_clean_up_secure(&fixed_input);
    kiv_byte_buf_clean_up_secure(&candidate);
    return key_pair;
}

int kiv_be_bytes_compare_constant_time(const kiv_byte_buf* lhs_buf, const kiv_byte_buf* rhs_buf, int* comparison_result)
{
    KIV_FATAL_ASSERT(kiv_byte_buf_is_valid(lhs_buf) && kiv_byte_buf_is_valid(rhs_buf));
    if (lhs_buf->len != rhs_buf->len)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);

    // gt: a more significant byte already made the left side larger; eq: every byte so far was equal.
    uint32_t gt = 0;
    uint32_t eq = 1;
    for (size_t i = 0; i < lhs_buf->len; ++i)
    {
        int32_t left = lhs_buf->buffer[i];
        int32_t right = rhs_buf->buffer[i];
        uint32_t byte_gt = static_cast<uint32_t>(right - left) >> 31;
        uint32_t byte_eq = (static_cast<uint32_t>(left ^ right) - 1) >> 31;
        gt |= eq & byte_gt;
        eq &= byte_eq;
    }
    *comparison_result = static_cast<int>(2 * gt + eq) - 1;
    return KIV_OP_SUCCESS;
}
