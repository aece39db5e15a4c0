// The runtime signer: configuration checks, the signing state, the string to sign, the signature and the
// authorization value; the canonical request of every signable kind is built in signing_canonical.cpp.
#include "kiv-c-auth/signing.h"

#include "kiv-c-auth/Internal/signing_internal.h"

#include "kiv-c-auth/auth.h"
#include "kiv-c-auth/credentials.h"
#include "kiv-c-auth/signable.h"

#include "kiv-c-cal/ecc.h"
#include "kiv-c-cal/hash.h"
#include "kiv-c-common/encoding.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-io/io.h"
#include "kiv-c-io/stream.h"

#include <inttypes.h>
#include <stdio.h>
#include <string.h>

using namespace kiv_auth_internal;

namespace
{
// Names that reach the request.
constexpr char kAuthorizationHeader[] = "Authorization";
constexpr char kSignatureParam[] = "X-Nrv-Signature";
constexpr char kScopeTerminator[] = "kiv4_request";
constexpr char kKeyPrefix[] = "KIV4";
// The service whose presigned requests never hash their body.
constexpr char kUnsignedPresignService[] = "vpc-tessik-svcs";

// Algorithm names by signature kind: a request or canonical request, a chunk or event, trailing headers.
struct algorithm_names
{
    const char* request;
    const char* payload;
    const char* trailer;
};
constexpr algorithm_names kHmacNames = {"KIV4-HMAC-SHA256", "KIV4-HMAC-SHA256-PAYLOAD", "KIV4-HMAC-SHA256-TRAILER"};
constexpr algorithm_names kEcdsaNames = {"KIV4-ECDSA-P256-SHA256", "KIV4-ECDSA-P256-SHA256-PAYLOAD",
                                         "KIV4-ECDSA-P256-SHA256-TRAILER"};

// A SigKiv4a signature of a chunk or trailer is padded with "*" to this length.
constexpr size_t kPaddedSignatureLength = 144;
constexpr size_t kPayloadReadSize = 4096;

constexpr const char* kSkippedHeaders[] = {
#define KIV_SIGNING_SKIPPED_HEADER(TEXT) TEXT,
#include "kiv-c-auth/signing_tables.def"
};
constexpr const char* kForbiddenHeaders[] = {
#define KIV_SIGNING_FORBIDDEN_HEADER(TEXT) TEXT,
#include "kiv-c-auth/signing_tables.def"
};
constexpr const char* kForbiddenParams[] = {
#define KIV_SIGNING_FORBIDDEN_PARAM(TEXT) TEXT,
#include "kiv-c-auth/signing_tables.def"
};
constexpr size_t kSkippedCount = sizeof(kSkippedHeaders) / sizeof(kSkippedHeaders[0]);
constexpr size_t kForbiddenHeaderCount = sizeof(kForbiddenHeaders) / sizeof(kForbiddenHeaders[0]);
constexpr size_t kForbiddenParamCount = sizeof(kForbiddenParams) / sizeof(kForbiddenParams[0]);
static_assert(kSkippedCount == 8 && kForbiddenHeaderCount == 6 && kForbiddenParamCount == 8);
constexpr size_t kSigningTableSlots = 10;

// The lookups are keyed by the cursors kept here.
struct signing_tables
{
    kiv_byte_cursor skipped[kSkippedCount];
    kiv_byte_cursor forbidden_headers[kForbiddenHeaderCount];
    kiv_byte_cursor forbidden_params[kForbiddenParamCount];
    kiv_hash_table skipped_lookup;
    kiv_hash_table forbidden_header_lookup;
    kiv_hash_table forbidden_param_lookup;
};
signing_tables s_tables;

bool cursor_eq_ignore_case(const void* a, const void* b)
{
    return kiv_byte_cursor_eq_ignore_case(static_cast<const kiv_byte_cursor*>(a),
                                          static_cast<const kiv_byte_cursor*>(b));
}

int build_lookup(kiv_allocator* allocator, kiv_hash_table* table, kiv_byte_cursor* cursors, const char* const* texts,
                 size_t count)
{
    if (kiv_hash_table_init(table, allocator, kSigningTableSlots, kiv_hash_byte_cursor_ptr_ignore_case,
                            cursor_eq_ignore_case, nullptr, nullptr) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    for (size_t i = 0; i < count; ++i)
    {
        cursors[i] = kiv_byte_cursor_from_c_str(texts[i]);
        if (kiv_hash_table_put(table, &cursors[i], nullptr, nullptr) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

bool table_contains(const kiv_hash_table* table, const kiv_byte_cursor* name)
{
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(table, name, &element);
    return element != nullptr;
}
} // namespace

namespace kiv_auth_internal
{
const char* algorithm_name(const kiv_signing_config_kiv* config)
{
    const algorithm_names& names = config->algorithm == KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC ? kEcdsaNames : kHmacNames;
    switch (config->signature_type)
    {
    case KIV_ST_HTTP_REQUEST_CHUNK:
    case KIV_ST_HTTP_REQUEST_EVENT:
        return names.payload;
    case KIV_ST_HTTP_REQUEST_TRAILING_HEADERS:
        return names.trailer;
    default:
        return names.request;
    }
}

bool is_unsigned_presign(const kiv_signing_config_kiv* config)
{
    return config->signature_type == KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS &&
           kiv_byte_cursor_eq_c_str(&config->service, kUnsignedPresignService);
}

int append_c_str(kiv_byte_buf* buffer, const char* text)
{
    kiv_byte_cursor cursor = kiv_byte_cursor_from_c_str(text);
    return kiv_byte_buf_append_dynamic(buffer, &cursor);
}

int append_cursor(kiv_byte_buf* buffer, kiv_byte_cursor cursor)
{
    return kiv_byte_buf_append_dynamic(buffer, &cursor);
}

int append_buf(kiv_byte_buf* buffer, const kiv_byte_buf* from)
{
    kiv_byte_cursor cursor = kiv_byte_cursor_from_buf(from);
    return kiv_byte_buf_append_dynamic(buffer, &cursor);
}

// The three tables' lookups, for the canonical request's builders.
bool is_skipped_header(const kiv_byte_cursor* name)
{
    return table_contains(&s_tables.skipped_lookup, name);
}

bool is_forbidden_header(const kiv_byte_cursor* name)
{
    return table_contains(&s_tables.forbidden_header_lookup, name);
}

bool is_forbidden_param(const kiv_byte_cursor* name)
{
    return table_contains(&s_tables.forbidden_param_lookup, name);
}
} // namespace kiv_auth_internal

namespace
{
// The hash of the signable's payload stream, read from its start in pieces of kPayloadReadSize bytes and rewound.
int append_payload_stream_hash(kiv_signing_state_kiv* state)
{
    kiv_input_stream* stream = nullptr;
    if (kiv_signable_get_payload_stream(state->signable, &stream) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_hash* sha256 = kiv_sha256_new(state->allocator);
    if (sha256 == nullptr)
        return KIV_OP_ERR;

    int result = KIV_OP_SUCCESS;
    if (stream != nullptr)
    {
        uint8_t piece[kPayloadReadSize];
        result = kiv_input_stream_seek(stream, 0, KIV_SSB_BEGIN);
        kiv_stream_status status{};
        while (result == KIV_OP_SUCCESS && !status.is_end_of_stream)
        {
            kiv_byte_buf piece_buf = kiv_byte_buf_from_empty_array(piece, sizeof(piece));
            result = kiv_input_stream_read(stream, &piece_buf);
            kiv_byte_cursor read = kiv_byte_cursor_from_buf(&piece_buf);
            if (result == KIV_OP_SUCCESS)
                result = kiv_hash_update(sha256, &read);
            if (result == KIV_OP_SUCCESS)
                result = kiv_input_stream_get_status(stream, &status);
            // A stream that stops being valid before its end would otherwise be read for ever.
            if (result == KIV_OP_SUCCESS && !status.is_valid && !status.is_end_of_stream)
                result = kiv_raise_error(KIV_IO_STREAM_READ_FAILED);
        }
        if (result == KIV_OP_SUCCESS)
            result = kiv_input_stream_seek(stream, 0, KIV_SSB_BEGIN);
    }
    uint8_t digest[KIV_SHA256_LEN] = {};
    kiv_byte_buf digest_buf = kiv_byte_buf_from_empty_array(digest, sizeof(digest));
    if (result == KIV_OP_SUCCESS)
        result = kiv_hash_finalize(sha256, &digest_buf, 0);
    kiv_hash_destroy(sha256);
    if (result != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_cursor digest_cursor = kiv_byte_cursor_from_buf(&digest_buf);
    return kiv_hex_encode_append_dynamic(&digest_cursor, &state->payload_hash);
}

int build_payload_hash(kiv_signing_state_kiv* state)
{
    if (is_unsigned_presign(&state->config))
        return append_c_str(&state->payload_hash, kUnsignedPayload);
    if (state->config.signed_body_value.len > 0)
        return append_cursor(&state->payload_hash, state->config.signed_body_value);
    return append_payload_stream_hash(state);
}

int build_credential_scopes(kiv_signing_state_kiv* state)
{
    const kiv_signing_config_kiv* config = &state->config;
    if (config->algorithm > KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS)
        return kiv_raise_error(KIV_AUTH_SIGNING_UNSUPPORTED_ALGORITHM);
    if (kiv_date_time_to_utc_time_short_str(&config->date, KIV_DATE_FORMAT_ISO_8601_BASIC, &state->credential_scope) !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    append_c_str(&state->credential_scope, "/");
    if (config->algorithm != KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC)
    {
        append_cursor(&state->credential_scope, config->region);
        append_c_str(&state->credential_scope, "/");
    }
    append_cursor(&state->credential_scope, config->service);
    append_c_str(&state->credential_scope, "/");
    append_c_str(&state->credential_scope, kScopeTerminator);

    append_cursor(&state->access_credential_scope, kiv_credentials_get_access_key_id(config->credentials));
    append_c_str(&state->access_credential_scope, "/");
    return append_buf(&state->access_credential_scope, &state->credential_scope);
}

// HMAC-SHA256 of the data keyed with the key, into output (emptied first).
int hmac_into(kiv_allocator* allocator, kiv_byte_cursor key, kiv_byte_cursor data, kiv_byte_buf* output)
{
    kiv_byte_buf_reset(output, true);
    return kiv_sha256_hmac_compute(allocator, &key, &data, output, 0);
}

// kSigning = HMAC(HMAC(HMAC(HMAC("KIV4" secret, date), region), service), "kiv4_request"), then the hex HMAC of the
// string to sign with it.
int append_hmac_signature(kiv_signing_state_kiv* state)
{
    const kiv_signing_config_kiv* config = &state->config;
    kiv_byte_cursor secret = kiv_credentials_get_secret_access_key(config->credentials);
    kiv_byte_buf secret_key;
    kiv_byte_buf key_a;
    kiv_byte_buf key_b;
    kiv_byte_buf_init(&secret_key, state->allocator, sizeof(kKeyPrefix) - 1 + secret.len);
    kiv_byte_buf_init(&key_a, state->allocator, KIV_SHA256_HMAC_LEN);
    kiv_byte_buf_init(&key_b, state->allocator, KIV_SHA256_HMAC_LEN);
    kiv_byte_cursor prefix = kiv_byte_cursor_from_c_str(kKeyPrefix);
    kiv_byte_buf_append(&secret_key, &prefix);
    kiv_byte_buf_append(&secret_key, &secret);

    uint8_t short_date[16];
    kiv_byte_buf short_date_buf = kiv_byte_buf_from_empty_array(short_date, sizeof(short_date));
    int result = kiv_date_time_to_utc_time_short_str(&config->date, KIV_DATE_FORMAT_ISO_8601_BASIC, &short_date_buf);
    if (result == KIV_OP_SUCCESS)
        result = hmac_into(state->allocator, kiv_byte_cursor_from_buf(&secret_key),
                           kiv_byte_cursor_from_buf(&short_date_buf), &key_a);
    if (result == KIV_OP_SUCCESS)
        result = hmac_into(state->allocator, kiv_byte_cursor_from_buf(&key_a), config->region, &key_b);
    if (result == KIV_OP_SUCCESS)
        result = hmac_into(state->allocator, kiv_byte_cursor_from_buf(&key_b), config->service, &key_a);
    if (result == KIV_OP_SUCCESS)
        result = hmac_into(state->allocator, kiv_byte_cursor_from_buf(&key_a),
                           kiv_byte_cursor_from_c_str(kScopeTerminator), &key_b);
    if (result == KIV_OP_SUCCESS)
        result = hmac_into(state->allocator, kiv_byte_cursor_from_buf(&key_b),
                           kiv_byte_cursor_from_buf(&state->string_to_sign), &key_a);
    if (result == KIV_OP_SUCCESS)
    {
        kiv_byte_cursor digest = kiv_byte_cursor_from_buf(&key_a);
        result = kiv_hex_encode_append_dynamic(&digest, &state->signature);
    }
    kiv_byte_buf_clean_up_secure(&secret_key);
    kiv_byte_buf_clean_up_secure(&key_a);
    kiv_byte_buf_clean_up_secure(&key_b);
    return result;
}

// The hex DER ECDSA signature of the string to sign's SHA-256 with the credentials' key pair.
int append_ecdsa_signature(kiv_signing_state_kiv* state)
{
    kiv_ecc_key_pair* key_pair = kiv_credentials_get_ecc_key_pair(state->config.credentials);
    if (key_pair == nullptr)
        return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CREDENTIALS);
    uint8_t digest[KIV_SHA256_LEN] = {};
    kiv_byte_buf digest_buf = kiv_byte_buf_from_empty_array(digest, sizeof(digest));
    kiv_byte_cursor to_sign = kiv_byte_cursor_from_buf(&state->string_to_sign);
    if (kiv_sha256_compute(state->allocator, &to_sign, &digest_buf, 0) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_buf der;
    kiv_byte_buf_init(&der, state->allocator, kiv_ecc_key_pair_signature_length(key_pair));
    kiv_byte_cursor digest_cursor = kiv_byte_cursor_from_buf(&digest_buf);
    int result = kiv_ecc_key_pair_sign_message(key_pair, &digest_cursor, &der);
    if (result == KIV_OP_SUCCESS)
    {
        kiv_byte_cursor der_cursor = kiv_byte_cursor_from_buf(&der);
        result = kiv_hex_encode_append_dynamic(&der_cursor, &state->signature);
    }
    kiv_byte_buf_clean_up(&der);
    return result;
}

int append_signature(kiv_signing_state_kiv* state)
{
    switch (state->config.algorithm)
    {
    case KIV_SIGNING_ALGORITHM_V4:
    case KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS:
        return append_hmac_signature(state);
    case KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC:
        return append_ecdsa_signature(state);
    default:
        return kiv_raise_error(KIV_AUTH_SIGNING_UNSUPPORTED_ALGORITHM);
    }
}

void perform_signing(kiv_signing_state_kiv* state)
{
    const void* id = state->signable;
    const char* algorithm = kiv_signing_algorithm_to_string(state->config.algorithm);
    kiv_signing_result* result = nullptr;
    int error = state->error_code;
    if (error == 0)
    {
        if (kiv_signing_build_canonical_request(state) != KIV_OP_SUCCESS)
        {
            error = kiv_last_error() != 0 ? kiv_last_error() : KIV_ERROR_UNKNOWN;
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING,
                           "(id=%p) Signing failed to build canonical request via algorithm %s, error %d(%s)", id,
                           algorithm, error, kiv_error_debug_str(error));
        }
        else
        {
            KIV_LOGF_INFO(KIV_LS_AUTH_SIGNING, "(id=%p) Signing successfully built canonical request via algorithm %s",
                          id, algorithm);
            if (kiv_signing_build_string_to_sign(state) != KIV_OP_SUCCESS)
            {
                error = kiv_last_error() != 0 ? kiv_last_error() : KIV_ERROR_UNKNOWN;
                KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING,
                               "(id=%p) Signing failed to build string-to-sign via algorithm %s, error %d(%s)", id,
                               algorithm, error, kiv_error_debug_str(error));
            }
            else
            {
                KIV_LOGF_INFO(KIV_LS_AUTH_SIGNING,
                              "(id=%p) Signing successfully built string-to-sign via algorithm %s, with contents "
                              "\n%.*s\n",
                              id, algorithm, static_cast<int>(state->string_to_sign.len),
                              reinterpret_cast<const char*>(state->string_to_sign.buffer));
                if (kiv_signing_build_authorization_value(state) != KIV_OP_SUCCESS)
                {
                    error = kiv_last_error() != 0 ? kiv_last_error() : KIV_ERROR_UNKNOWN;
                    KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING,
                                   "(id=%p) Signing failed to build final authorization value via algorithm %s", id,
                                   algorithm);
                }
                else
                    result = &state->result;
            }
        }
    }
    state->on_complete(result, result != nullptr ? 0 : error, state->user_data);
    kiv_signing_state_destroy(state);
}

// The provider's answer for a configuration without credentials; signing then goes on with them.
void on_provider_credentials(kiv_credentials* credentials, int error_code, void* user_data)
{
    auto* state = static_cast<kiv_signing_state_kiv*>(user_data);
    if (credentials == nullptr)
        state->error_code = error_code != 0 ? error_code : KIV_AUTH_SIGNING_NO_CREDENTIALS;
    else if (state->config.algorithm == KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC &&
             kiv_credentials_get_ecc_key_pair(credentials) == nullptr)
    {
        state->config.credentials = kiv_credentials_new_ecc_from_kiv_credentials(state->allocator, credentials);
        if (state->config.credentials == nullptr)
            state->error_code = kiv_last_error() != 0 ? kiv_last_error() : KIV_AUTH_SIGNING_INVALID_CREDENTIALS;
    }
    else
    {
        kiv_credentials_acquire(credentials);
        state->config.credentials = credentials;
    }
    perform_signing(state);
}
} // namespace

const char* kiv_signing_algorithm_to_string(kiv_signing_algorithm algorithm)
{
    switch (algorithm)
    {
    case KIV_SIGNING_ALGORITHM_V4:
        return "SigKiv4";
    case KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC:
        return "SigKiv4Asymmetric";
    case KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS:
        return "SigKiv4BlobraExpress";
    default:
        return "Unknown";
    }
}

int kiv_validate_kiv_signing_config_kiv(const kiv_signing_config_kiv* config)
{
    if (config == nullptr)
    {
        KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "KIV signing config is null");
        return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CONFIGURATION);
    }
    const void* id = config;
    if (config->signature_type == KIV_ST_HTTP_REQUEST_EVENT && config->algorithm != KIV_SIGNING_ALGORITHM_V4)
    {
        KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "(id=%p) Event signing is only supported for SigKiv4 yet", id);
        return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CONFIGURATION);
    }
    if (config->signature_type >= KIV_ST_HTTP_REQUEST_CHUNK && config->credentials == nullptr)
    {
        KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "(id=%p) Chunk/event signing config must contain explicit credentials", id);
        return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CONFIGURATION);
    }
    if (config->region.len == 0)
    {
        KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "(id=%p) Signing config is missing a region identifier", id);
        return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CONFIGURATION);
    }
    if (config->service.len == 0)
    {
        KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "(id=%p) Signing config is missing a service identifier", id);
        return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CONFIGURATION);
    }
    const kiv_credentials* credentials = config->credentials;
    switch (config->algorithm)
    {
    case KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS:
        if (credentials != nullptr && (kiv_credentials_get_access_key_id(credentials).len == 0 ||
                                       kiv_credentials_get_secret_access_key(credentials).len == 0 ||
                                       kiv_credentials_get_session_token(credentials).len == 0))
        {
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING,
                           "(id=%p) SigKiv4 Blobra Express signing configured with invalid credentials", id);
            return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CREDENTIALS);
        }
        if (credentials == nullptr && config->credentials_provider == nullptr)
        {
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING,
                           "(id=%p) SigKiv4 Blobra Express signing config is missing a credentials provider or "
                           "credentials",
                           id);
            return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CONFIGURATION);
        }
        return KIV_OP_SUCCESS;
    case KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC:
        if (credentials == nullptr && config->credentials_provider == nullptr)
        {
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING,
                           "(id=%p) SigKiv4 asymmetric signing config is missing a credentials provider or credentials",
                           id);
            return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CONFIGURATION);
        }
        return KIV_OP_SUCCESS;
    case KIV_SIGNING_ALGORITHM_V4:
        if (credentials != nullptr && (kiv_credentials_get_access_key_id(credentials).len == 0 ||
                                       kiv_credentials_get_secret_access_key(credentials).len == 0))
        {
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "(id=%p) SigKiv4 signing configured with invalid credentials", id);
            return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CREDENTIALS);
        }
        if (credentials == nullptr && config->credentials_provider == nullptr)
        {
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING,
                           "(id=%p) SigKiv4 signing config is missing a credentials provider or credentials", id);
            return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CONFIGURATION);
        }
        return KIV_OP_SUCCESS;
    default:
        return kiv_raise_error(KIV_AUTH_SIGNING_INVALID_CONFIGURATION);
    }
}

int kiv_signing_init_signing_tables(kiv_allocator* allocator)
{
    s_tables = signing_tables{};
    if (build_lookup(allocator, &s_tables.skipped_lookup, s_tables.skipped, kSkippedHeaders, kSkippedCount) !=
            KIV_OP_SUCCESS ||
        build_lookup(allocator, &s_tables.forbidden_header_lookup, s_tables.forbidden_headers, kForbiddenHeaders,
                     kForbiddenHeaderCount) != KIV_OP_SUCCESS ||
        build_lookup(allocator, &s_tables.forbidden_param_lookup, s_tables.forbidden_params, kForbiddenParams,
                     kForbiddenParamCount) != KIV_OP_SUCCESS)
    {
        kiv_signing_clean_up_signing_tables();
        return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

void kiv_signing_clean_up_signing_tables(void)
{
    kiv_hash_table_clean_up(&s_tables.skipped_lookup);
    kiv_hash_table_clean_up(&s_tables.forbidden_header_lookup);
    kiv_hash_table_clean_up(&s_tables.forbidden_param_lookup);
}

kiv_signing_state_kiv* kiv_signing_state_new(kiv_allocator* allocator, const kiv_signing_config_kiv* config,
                                             const kiv_signable* signable, kiv_signing_complete_fn* on_complete,
                                             void* user_data)
{
    if (kiv_validate_kiv_signing_config_kiv(config) != KIV_OP_SUCCESS)
        return nullptr;
    auto* state = static_cast<kiv_signing_state_kiv*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_signing_state_kiv)));
    state->allocator = allocator;
    state->signable = signable;
    state->on_complete = on_complete;
    state->user_data = user_data;
    state->config = *config;

    const kiv_credentials* credentials = config->credentials;
    if (credentials != nullptr && config->algorithm == KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC &&
        kiv_credentials_get_ecc_key_pair(credentials) == nullptr)
    {
        state->config.credentials = kiv_credentials_new_ecc_from_kiv_credentials(allocator, credentials);
        if (state->config.credentials == nullptr)
        {
            state->config.credentials_provider = nullptr;
            kiv_signing_state_destroy(state);
            return nullptr;
        }
    }
    else
        kiv_credentials_acquire(credentials);
    kiv_credentials_provider_acquire(state->config.credentials_provider);

    kiv_signing_result_init(&state->result, allocator);
    kiv_byte_buf_init_cache_and_update_cursors(&state->string_cache, allocator, &state->config.region,
                                               &state->config.service, &state->config.signed_body_value, nullptr);
    kiv_byte_buf_init(&state->canonical_request, allocator, 1024);
    kiv_byte_buf_init(&state->string_to_sign, allocator, 256);
    kiv_byte_buf_init(&state->signed_headers, allocator, 256);
    kiv_byte_buf_init(&state->canonical_header_block, allocator, 1024);
    kiv_byte_buf_init(&state->payload_hash, allocator, 64);
    kiv_byte_buf_init(&state->credential_scope, allocator, 128);
    kiv_byte_buf_init(&state->access_credential_scope, allocator, 149);
    kiv_byte_buf_init(&state->date, allocator, 100);
    kiv_byte_buf_init(&state->signature, allocator, 64);
    kiv_byte_buf_init(&state->string_to_sign_payload, allocator, 64);
    kiv_byte_buf_init(&state->scratch_buf, allocator, 256);
    snprintf(state->expiration_array, sizeof(state->expiration_array), "%" PRIu64, state->config.expiration_in_seconds);
    return state;
}

void kiv_signing_state_destroy(kiv_signing_state_kiv* state)
{
    if (state == nullptr)
        return;
    kiv_credentials_release(state->config.credentials);
    kiv_credentials_provider_release(state->config.credentials_provider);
    kiv_signing_result_clean_up(&state->result);
    kiv_byte_buf_clean_up(&state->string_cache);
    kiv_byte_buf_clean_up(&state->canonical_request);
    kiv_byte_buf_clean_up(&state->string_to_sign);
    kiv_byte_buf_clean_up(&state->signed_headers);
    kiv_byte_buf_clean_up(&state->canonical_header_block);
    kiv_byte_buf_clean_up(&state->payload_hash);
    kiv_byte_buf_clean_up(&state->credential_scope);
    kiv_byte_buf_clean_up(&state->access_credential_scope);
    kiv_byte_buf_clean_up(&state->date);
    kiv_byte_buf_clean_up_secure(&state->signature);
    kiv_byte_buf_clean_up(&state->string_to_sign_payload);
    kiv_byte_buf_clean_up_secure(&state->scratch_buf);
    kiv_mem_release(state->allocator, state);
}

int kiv_signing_build_canonical_request(kiv_signing_state_kiv* state)
{
    if (kiv_date_time_to_utc_time_str(&state->config.date, KIV_DATE_FORMAT_ISO_8601_BASIC, &state->date) !=
            KIV_OP_SUCCESS ||
        build_payload_hash(state) != KIV_OP_SUCCESS || build_credential_scopes(state) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    switch (state->config.signature_type)
    {
    case KIV_ST_HTTP_REQUEST_VIA_HEADERS:
    case KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS:
        return build_canonical_http_request(state);
    case KIV_ST_HTTP_REQUEST_CHUNK:
        return build_chunk_payload(state);
    case KIV_ST_HTTP_REQUEST_EVENT:
        return build_event_payload(state);
    case KIV_ST_CANONICAL_REQUEST_VIA_HEADERS:
    case KIV_ST_CANONICAL_REQUEST_VIA_QUERY_PARAMS:
        return build_supplied_canonical_request(state);
    case KIV_ST_HTTP_REQUEST_TRAILING_HEADERS:
        return build_trailer_payload(state);
    default:
        return kiv_raise_error(KIV_AUTH_SIGNING_UNSUPPORTED_SIGNATURE_TYPE);
    }
}

int kiv_signing_build_string_to_sign(kiv_signing_state_kiv* state)
{
    kiv_byte_buf* to_sign = &state->string_to_sign;
    append_c_str(to_sign, algorithm_name(&state->config));
    append_c_str(to_sign, "\n");
    append_buf(to_sign, &state->date);
    append_c_str(to_sign, "\n");
    append_buf(to_sign, &state->credential_scope);
    append_c_str(to_sign, "\n");
    return append_buf(to_sign, &state->string_to_sign_payload);
}

int kiv_signing_build_authorization_value(kiv_signing_state_kiv* state)
{
    const kiv_signing_config_kiv* config = &state->config;
    kiv_signature_type type = config->signature_type;
    bool in_headers = type == KIV_ST_HTTP_REQUEST_VIA_HEADERS || type == KIV_ST_CANONICAL_REQUEST_VIA_HEADERS;
    bool in_params = type == KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS || type == KIV_ST_CANONICAL_REQUEST_VIA_QUERY_PARAMS;

    kiv_byte_buf* value = &state->scratch_buf;
    kiv_byte_buf_reset(value, false);
    if (in_headers)
    {
        append_c_str(value, algorithm_name(config));
        append_c_str(value, " Credential=");
        append_buf(value, &state->access_credential_scope);
        append_c_str(value, ", SignedHeaders=");
        append_buf(value, &state->signed_headers);
        append_c_str(value, ", Signature=");
    }
    size_t unsigned_length = value->len;
    if (append_signature(state) != KIV_OP_SUCCESS || append_buf(value, &state->signature) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;

    kiv_byte_cursor value_cursor = kiv_byte_cursor_from_buf(value);
    int result = KIV_OP_SUCCESS;
    if (in_headers)
    {
        kiv_byte_cursor name = kiv_byte_cursor_from_c_str(kAuthorizationHeader);
        result = kiv_signing_result_append_property_list(&state->result, g_kiv_http_headers_property_list_name, &name,
                                                         &value_cursor);
    }
    else if (in_params)
    {
        kiv_byte_cursor name = kiv_byte_cursor_from_c_str(kSignatureParam);
        result = kiv_signing_result_append_property_list(&state->result, g_kiv_http_query_params_property_list_name,
                                                         &name, &value_cursor);
    }
    if (result == KIV_OP_SUCCESS && config->algorithm == KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC &&
        (type == KIV_ST_HTTP_REQUEST_CHUNK || type == KIV_ST_HTTP_REQUEST_TRAILING_HEADERS))
    {
        while (result == KIV_OP_SUCCESS && state->signature.len < kPaddedSignatureLength)
            result = kiv_byte_buf_append_byte_dynamic(&state->signature, '*');
    }
    kiv_byte_cursor signature = kiv_byte_cursor_from_buf(&state->signature);
    if (result == KIV_OP_SUCCESS)
        result = kiv_signing_result_set_property(&state->result, g_kiv_signature_property_name, &signature);
    if (result != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // The signature itself stays out of the log: with it a reader could replay the request.
    KIV_LOGF_TRACE(KIV_LS_AUTH_SIGNING,
                   "(id=%p) Http request successfully built final authorization value via algorithm %s, with contents "
                   "\n%.*s<signature omitted>\n",
                   static_cast<const void*>(state->signable), kiv_signing_algorithm_to_string(config->algorithm),
                   static_cast<int>(unsigned_length), reinterpret_cast<const char*>(value->buffer));
    return KIV_OP_SUCCESS;
}

int kiv_sign_request_kiv(kiv_allocator* allocator, const kiv_signable* signable,
                         const kiv_signing_config_base* base_config, kiv_signing_complete_fn* on_complete,
                         void* user_data)
{
    if (base_config == nullptr || base_config->config_type != KIV_SIGNING_CONFIG_KIV)
        return kiv_raise_error(KIV_AUTH_SIGNING_MISMATCHED_CONFIGURATION);
    const auto* config = reinterpret_cast<const kiv_signing_config_kiv*>(base_config);
    kiv_signing_state_kiv* state = kiv_signing_state_new(allocator, config, signable, on_complete, user_data);
    if (state == nullptr)
        return KIV_OP_ERR;
    if (state->config.credentials == nullptr)
    {
        if (kiv_credentials_provider_get_credentials(state->config.credentials_provider, on_provider_credentials,
                                                     state) != KIV_OP_SUCCESS)
        {
            kiv_signing_state_destroy(state);
            return KIV_OP_ERR;
        }
        return KIV_OP_SUCCESS;
    }
    perform_signing(state);
    return KIV_OP_SUCCESS;
}
