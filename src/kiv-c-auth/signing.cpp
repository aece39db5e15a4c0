// The runtime signer: configuration checks, the signing state, the canonical request of every signable kind, the
// string to sign, the signature and the authorization value.
#include "kiv-c-auth/signing.h"

#include "kiv-c-auth/auth.h"
#include "kiv-c-auth/credentials.h"
#include "kiv-c-auth/signable.h"

#include "kiv-c-cal/ecc.h"
#include "kiv-c-cal/hash.h"
#include "kiv-c-common/array_list.h"
#include "kiv-c-common/char_class.h"
#include "kiv-c-common/encoding.h"
#include "kiv-c-common/hash_table.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-common/uri.h"
#include "kiv-c-io/io.h"
#include "kiv-c-io/stream.h"

#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace
{
// Names that reach the request.
constexpr char kContentSha256Header[] = "x-nrv-content-sha256";
constexpr char kDateName[] = "X-Nrv-Date";
constexpr char kAuthorizationHeader[] = "Authorization";
constexpr char kRegionSetName[] = "X-Nrv-Region-Set";
constexpr char kSecurityTokenName[] = "X-Nrv-Security-Token";
constexpr char kExpressSessionTokenName[] = "X-Nrv-Blobrasession-Token";
constexpr char kSignatureParam[] = "X-Nrv-Signature";
constexpr char kAlgorithmParam[] = "X-Nrv-Algorithm";
constexpr char kCredentialParam[] = "X-Nrv-Credential";
constexpr char kSignedHeadersParam[] = "X-Nrv-SignedHeaders";
constexpr char kExpiresParam[] = "X-Nrv-Expires";
constexpr char kScopeTerminator[] = "kiv4_request";
constexpr char kKeyPrefix[] = "KIV4";
constexpr char kUnsignedPayload[] = "UNSIGNED-PAYLOAD";
constexpr char kEmptyPayloadHash[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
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

const char* session_token_name(const kiv_signing_config_kiv* config)
{
    return config->algorithm == KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS ? kExpressSessionTokenName : kSecurityTokenName;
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

// Appends the lower-case hex SHA-256 of the cursor.
int append_sha256_hex(kiv_allocator* allocator, kiv_byte_cursor input, kiv_byte_buf* output)
{
    uint8_t digest[KIV_SHA256_LEN] = {};
    kiv_byte_buf digest_buf = kiv_byte_buf_from_empty_array(digest, sizeof(digest));
    if (kiv_sha256_compute(allocator, &input, &digest_buf, 0) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_cursor digest_cursor = kiv_byte_cursor_from_buf(&digest_buf);
    return kiv_hex_encode_append_dynamic(&digest_cursor, output);
}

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

// A header of the canonical header block, with its place in the request so that equal names keep their order.
struct stable_header
{
    kiv_byte_cursor name;
    kiv_byte_cursor value;
    size_t position;
};

int compare_stable_headers(const void* a, const void* b)
{
    auto* left = static_cast<const stable_header*>(a);
    auto* right = static_cast<const stable_header*>(b);
    int by_name = kiv_byte_cursor_compare_lookup(&left->name, &right->name, kiv_lookup_table_to_lower_get());
    if (by_name != 0)
        return by_name;
    return left->position < right->position ? -1 : (left->position > right->position ? 1 : 0);
}

// Trimmed, every white-space byte written as a space and each run of them as one.
int append_canonical_header_value(kiv_byte_buf* block, kiv_byte_cursor value)
{
    kiv_byte_cursor trimmed = kiv_byte_cursor_trim_pred(&value, kiv_char_is_space);
    if (kiv_byte_buf_reserve_relative(block, trimmed.len) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    bool in_space = false;
    for (size_t i = 0; i < trimmed.len; ++i)
    {
        uint8_t c = trimmed.ptr[i];
        if (kiv_char_is_space(c))
        {
            in_space = true;
            continue;
        }
        if (in_space)
            block->buffer[block->len++] = ' ';
        in_space = false;
        block->buffer[block->len++] = c;
    }
    return KIV_OP_SUCCESS;
}

int append_lower_case(kiv_byte_buf* buffer, kiv_byte_cursor text)
{
    if (kiv_byte_buf_reserve_relative(buffer, text.len) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    return kiv_byte_buf_append_with_lookup(buffer, &text, kiv_lookup_table_to_lower_get());
}

// Adds a header that signing itself contributes: to the signed set unless unsigned, and to the result's headers.
int add_signing_header(kiv_signing_state_kiv* state, kiv_array_list* headers, size_t* total_length, const char* name,
                       kiv_byte_cursor value, bool is_signed)
{
    kiv_byte_cursor name_cursor = kiv_byte_cursor_from_c_str(name);
    if (kiv_signing_result_append_property_list(&state->result, g_kiv_http_headers_property_list_name, &name_cursor,
                                                &value) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    if (!is_signed)
        return KIV_OP_SUCCESS;
    stable_header header{name_cursor, value, kiv_array_list_length(headers)};
    *total_length += name_cursor.len + value.len;
    return kiv_array_list_push_back(headers, &header);
}

int add_signing_headers(kiv_signing_state_kiv* state, kiv_array_list* headers, size_t* total_length)
{
    const kiv_signing_config_kiv* config = &state->config;
    int result = KIV_OP_SUCCESS;
    if (is_unsigned_presign(config))
        result = add_signing_header(state, headers, total_length, kContentSha256Header,
                                    kiv_byte_cursor_from_c_str(kUnsignedPayload), true);
    if (config->signature_type != KIV_ST_HTTP_REQUEST_VIA_HEADERS)
        return result;

    kiv_byte_cursor token = kiv_credentials_get_session_token(config->credentials);
    if (result == KIV_OP_SUCCESS && token.len > 0)
        result = add_signing_header(state, headers, total_length, session_token_name(config), token,
                                    !config->flags.omit_session_token);
    if (result == KIV_OP_SUCCESS)
        result =
            add_signing_header(state, headers, total_length, kDateName, kiv_byte_cursor_from_buf(&state->date), true);
    if (result == KIV_OP_SUCCESS && config->algorithm == KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC)
        result = add_signing_header(state, headers, total_length, kRegionSetName, config->region, true);
    if (result == KIV_OP_SUCCESS && config->signed_body_header == KIV_SBHT_X_NRV_CONTENT_SHA256)
        result = add_signing_header(state, headers, total_length, kContentSha256Header,
                                    kiv_byte_cursor_from_buf(&state->payload_hash), true);
    return result;
}

// Sorted by lower-cased name (ties in position order); same names merged with ",".
int write_canonical_headers(kiv_signing_state_kiv* state, kiv_array_list* headers, size_t total_length)
{
    size_t count = kiv_array_list_length(headers);
    if (kiv_byte_buf_reserve_relative(&state->canonical_header_block, total_length + 2 * count) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    if (count > 0)
        qsort(headers->data, count, sizeof(stable_header), compare_stable_headers);

    kiv_byte_buf* block = &state->canonical_header_block;
    const stable_header* previous = nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        stable_header* header = nullptr;
        kiv_array_list_get_at_ptr(headers, reinterpret_cast<void**>(&header), i);
        if (previous != nullptr && kiv_byte_cursor_eq_ignore_case(&previous->name, &header->name))
        {
            append_c_str(block, ",");
        }
        else
        {
            if (previous != nullptr)
            {
                append_c_str(block, "\n");
                append_c_str(&state->signed_headers, ";");
            }
            if (append_lower_case(&state->signed_headers, header->name) != KIV_OP_SUCCESS ||
                append_lower_case(block, header->name) != KIV_OP_SUCCESS)
                return KIV_OP_ERR;
            append_c_str(block, ":");
        }
        if (append_canonical_header_value(block, header->value) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
        previous = header;
    }
    if (count > 0)
        append_c_str(block, "\n");
    return KIV_OP_SUCCESS;
}

// The canonical header block and signed headers of the signable's "headers" list, with the headers that signing adds
// for a request signed in headers or presigned to the unsigned-payload service.
int build_canonical_headers(kiv_signing_state_kiv* state, bool with_signing_headers)
{
    kiv_array_list* request_headers = nullptr;
    if (kiv_signable_get_property_list(state->signable, g_kiv_http_headers_property_list_name, &request_headers) !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    size_t request_count = kiv_array_list_length(request_headers);
    for (size_t i = 0; i < request_count; ++i)
    {
        kiv_signable_property_list_pair* pair = nullptr;
        kiv_array_list_get_at_ptr(request_headers, reinterpret_cast<void**>(&pair), i);
        if (table_contains(&s_tables.forbidden_header_lookup, &pair->name))
        {
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "KIV authorization header \"%.*s\" found in request while signing",
                           static_cast<int>(pair->name.len), reinterpret_cast<const char*>(pair->name.ptr));
            return kiv_raise_error(KIV_AUTH_SIGNING_ILLEGAL_REQUEST_HEADER);
        }
    }

    kiv_array_list headers;
    if (kiv_array_list_init_dynamic(&headers, state->allocator, request_count + 4, sizeof(stable_header)) !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    size_t total_length = 0;
    int result = KIV_OP_SUCCESS;
    const kiv_signing_config_kiv* config = &state->config;
    for (size_t i = 0; result == KIV_OP_SUCCESS && i < request_count; ++i)
    {
        kiv_signable_property_list_pair* pair = nullptr;
        kiv_array_list_get_at_ptr(request_headers, reinterpret_cast<void**>(&pair), i);
        if (config->should_sign_header != nullptr &&
            !config->should_sign_header(&pair->name, config->should_sign_header_ud))
            continue;
        if (table_contains(&s_tables.skipped_lookup, &pair->name))
            continue;
        stable_header header{pair->name, pair->value, kiv_array_list_length(&headers)};
        total_length += pair->name.len + pair->value.len;
        result = kiv_array_list_push_back(&headers, &header);
    }
    if (result == KIV_OP_SUCCESS && with_signing_headers)
        result = add_signing_headers(state, &headers, &total_length);
    if (result == KIV_OP_SUCCESS)
        result = write_canonical_headers(state, &headers, total_length);
    kiv_array_list_clean_up(&headers);
    return result;
}

// "/" and the kept segments joined by "/": empty and "." segments dropped, ".." removing the last kept one, and a
// final "/" when the path ended with one and a segment was kept.
int append_normalized_path(kiv_allocator* allocator, kiv_byte_cursor path, kiv_byte_buf* output)
{
    kiv_array_list segments;
    if (kiv_array_list_init_dynamic(&segments, allocator, 8, sizeof(kiv_byte_cursor)) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    int result = KIV_OP_SUCCESS;
    kiv_byte_cursor segment{};
    while (result == KIV_OP_SUCCESS && kiv_byte_cursor_next_split(&path, '/', &segment))
    {
        if (segment.len == 0 || kiv_byte_cursor_eq_c_str(&segment, "."))
            continue;
        if (kiv_byte_cursor_eq_c_str(&segment, ".."))
        {
            if (kiv_array_list_length(&segments) > 0)
                kiv_array_list_pop_back(&segments);
            continue;
        }
        result = kiv_array_list_push_back(&segments, &segment);
    }
    size_t kept = kiv_array_list_length(&segments);
    if (result == KIV_OP_SUCCESS)
        result = append_c_str(output, "/");
    for (size_t i = 0; result == KIV_OP_SUCCESS && i < kept; ++i)
    {
        kiv_byte_cursor* kept_segment = nullptr;
        kiv_array_list_get_at_ptr(&segments, reinterpret_cast<void**>(&kept_segment), i);
        if (i > 0)
            append_c_str(output, "/");
        result = append_cursor(output, *kept_segment);
    }
    if (result == KIV_OP_SUCCESS && kept > 0 && path.len > 0 && path.ptr[path.len - 1] == '/')
        result = append_c_str(output, "/");
    kiv_array_list_clean_up(&segments);
    return result;
}

int append_canonical_path(kiv_signing_state_kiv* state, const kiv_uri* uri)
{
    kiv_byte_cursor path = *kiv_uri_path(uri);
    kiv_byte_buf_reset(&state->scratch_buf, false);
    if (state->config.flags.should_normalize_uri_path)
    {
        if (append_normalized_path(state->allocator, path, &state->scratch_buf) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
        path = kiv_byte_cursor_from_buf(&state->scratch_buf);
    }
    int result = state->config.flags.use_double_uri_encode
                     ? kiv_byte_buf_append_encoding_uri_path(&state->canonical_request, &path)
                     : append_cursor(&state->canonical_request, path);
    if (result != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    return append_c_str(&state->canonical_request, "\n");
}

// A query parameter of the canonical query string, key and value percent-encoded.
struct encoded_param
{
    kiv_byte_buf key;
    kiv_byte_buf value;
};

int compare_encoded_params(const void* a, const void* b)
{
    auto* left = static_cast<const encoded_param*>(a);
    auto* right = static_cast<const encoded_param*>(b);
    kiv_byte_cursor left_key = kiv_byte_cursor_from_buf(&left->key);
    kiv_byte_cursor right_key = kiv_byte_cursor_from_buf(&right->key);
    int by_key = kiv_byte_cursor_compare_lexical(&left_key, &right_key);
    if (by_key != 0)
        return by_key;
    kiv_byte_cursor left_value = kiv_byte_cursor_from_buf(&left->value);
    kiv_byte_cursor right_value = kiv_byte_cursor_from_buf(&right->value);
    return kiv_byte_cursor_compare_lexical(&left_value, &right_value);
}

void clean_up_encoded_params(kiv_array_list* params)
{
    for (size_t i = 0; i < kiv_array_list_length(params); ++i)
    {
        encoded_param* param = nullptr;
        kiv_array_list_get_at_ptr(params, reinterpret_cast<void**>(&param), i);
        kiv_byte_buf_clean_up(&param->key);
        kiv_byte_buf_clean_up(&param->value);
    }
    kiv_array_list_clean_up(params);
}

// Encodes the decoded key and value into a new list entry.
int push_encoded_param(kiv_allocator* allocator, kiv_array_list* params, kiv_byte_cursor key, kiv_byte_cursor value,
                       encoded_param** out_param)
{
    encoded_param param{};
    kiv_byte_buf_init(&param.key, allocator, key.len);
    kiv_byte_buf_init(&param.value, allocator, value.len);
    if (kiv_byte_buf_append_encoding_uri_param(&param.key, &key) != KIV_OP_SUCCESS ||
        kiv_byte_buf_append_encoding_uri_param(&param.value, &value) != KIV_OP_SUCCESS ||
        kiv_array_list_push_back(params, &param) != KIV_OP_SUCCESS)
    {
        kiv_byte_buf_clean_up(&param.key);
        kiv_byte_buf_clean_up(&param.value);
        return KIV_OP_ERR;
    }
    if (out_param != nullptr)
        kiv_array_list_get_at_ptr(params, reinterpret_cast<void**>(out_param), kiv_array_list_length(params) - 1);
    return KIV_OP_SUCCESS;
}

// The request's own parameters, decoded and checked against the forbidden table.
int add_request_params(kiv_signing_state_kiv* state, const kiv_uri* uri, kiv_array_list* params)
{
    kiv_byte_buf decoded_key;
    kiv_byte_buf decoded_value;
    kiv_byte_buf_init(&decoded_key, state->allocator, 64);
    kiv_byte_buf_init(&decoded_value, state->allocator, 64);
    int result = KIV_OP_SUCCESS;
    kiv_uri_param param{};
    while (result == KIV_OP_SUCCESS && kiv_uri_query_string_next_param(uri, &param))
    {
        kiv_byte_buf_reset(&decoded_key, false);
        kiv_byte_buf_reset(&decoded_value, false);
        if (kiv_byte_buf_append_decoding_uri(&decoded_key, &param.key) != KIV_OP_SUCCESS ||
            kiv_byte_buf_append_decoding_uri(&decoded_value, &param.value) != KIV_OP_SUCCESS)
        {
            result = KIV_OP_ERR;
            break;
        }
        kiv_byte_cursor key = kiv_byte_cursor_from_buf(&decoded_key);
        if (table_contains(&s_tables.forbidden_param_lookup, &key))
        {
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "KIV authorization query param \"%.*s\" found in request while signing",
                           static_cast<int>(key.len), reinterpret_cast<const char*>(key.ptr));
            result = kiv_raise_error(KIV_AUTH_SIGNING_ILLEGAL_REQUEST_QUERY_PARAM);
            break;
        }
        result = push_encoded_param(state->allocator, params, key, kiv_byte_cursor_from_buf(&decoded_value), nullptr);
    }
    kiv_byte_buf_clean_up(&decoded_key);
    kiv_byte_buf_clean_up(&decoded_value);
    return result;
}

// A parameter presigning adds: into the canonical query (when signed) and, encoded, into the result's params.
int add_presign_param(kiv_signing_state_kiv* state, kiv_array_list* params, const char* name, kiv_byte_cursor value,
                      bool is_signed)
{
    kiv_array_list unsigned_params;
    kiv_array_list* target = params;
    if (!is_signed)
    {
        if (kiv_array_list_init_dynamic(&unsigned_params, state->allocator, 1, sizeof(encoded_param)) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
        target = &unsigned_params;
    }
    encoded_param* param = nullptr;
    int result = push_encoded_param(state->allocator, target, kiv_byte_cursor_from_c_str(name), value, &param);
    if (result == KIV_OP_SUCCESS)
    {
        kiv_byte_cursor key = kiv_byte_cursor_from_buf(&param->key);
        kiv_byte_cursor encoded_value = kiv_byte_cursor_from_buf(&param->value);
        result = kiv_signing_result_append_property_list(&state->result, g_kiv_http_query_params_property_list_name,
                                                         &key, &encoded_value);
    }
    if (!is_signed)
        clean_up_encoded_params(&unsigned_params);
    return result;
}

int add_presign_params(kiv_signing_state_kiv* state, kiv_array_list* params)
{
    const kiv_signing_config_kiv* config = &state->config;
    int result =
        add_presign_param(state, params, kAlgorithmParam, kiv_byte_cursor_from_c_str(algorithm_name(config)), true);
    if (result == KIV_OP_SUCCESS)
        result = add_presign_param(state, params, kCredentialParam,
                                   kiv_byte_cursor_from_buf(&state->access_credential_scope), true);
    if (result == KIV_OP_SUCCESS)
        result = add_presign_param(state, params, kDateName, kiv_byte_cursor_from_buf(&state->date), true);
    if (result == KIV_OP_SUCCESS)
        result = add_presign_param(state, params, kSignedHeadersParam, kiv_byte_cursor_from_buf(&state->signed_headers),
                                   true);
    if (result == KIV_OP_SUCCESS && config->expiration_in_seconds != 0)
        result =
            add_presign_param(state, params, kExpiresParam, kiv_byte_cursor_from_c_str(state->expiration_array), true);
    kiv_byte_cursor token = kiv_credentials_get_session_token(config->credentials);
    if (result == KIV_OP_SUCCESS && token.len > 0)
        result = add_presign_param(state, params, session_token_name(config), token, !config->flags.omit_session_token);
    if (result == KIV_OP_SUCCESS && config->algorithm == KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC)
        result = add_presign_param(state, params, kRegionSetName, config->region, true);
    return result;
}

int append_canonical_query(kiv_signing_state_kiv* state, const kiv_uri* uri)
{
    bool presign = state->config.signature_type == KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS;
    size_t count = 0;
    kiv_uri_param counted{};
    while (kiv_uri_query_string_next_param(uri, &counted))
        ++count;
    if (presign)
        count += 6;
    if (count == 0)
        return append_c_str(&state->canonical_request, "\n");

    kiv_array_list params;
    if (kiv_array_list_init_dynamic(&params, state->allocator, count, sizeof(encoded_param)) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    int result = add_request_params(state, uri, &params);
    if (result == KIV_OP_SUCCESS && presign)
        result = add_presign_params(state, &params);
    size_t total = kiv_array_list_length(&params);
    if (result == KIV_OP_SUCCESS && total > 0)
        qsort(params.data, total, sizeof(encoded_param), compare_encoded_params);
    for (size_t i = 0; result == KIV_OP_SUCCESS && i < total; ++i)
    {
        encoded_param* param = nullptr;
        kiv_array_list_get_at_ptr(&params, reinterpret_cast<void**>(&param), i);
        if (i > 0)
            append_c_str(&state->canonical_request, "&");
        append_buf(&state->canonical_request, &param->key);
        append_c_str(&state->canonical_request, "=");
        result = append_buf(&state->canonical_request, &param->value);
    }
    if (result == KIV_OP_SUCCESS)
        result = append_c_str(&state->canonical_request, "\n");
    clean_up_encoded_params(&params);
    return result;
}

// Types 0 and 1: method, path, query, headers, signed headers and payload hash.
int build_canonical_http_request(kiv_signing_state_kiv* state)
{
    kiv_byte_cursor uri_text{};
    kiv_byte_cursor method{};
    if (kiv_signable_get_property(state->signable, g_kiv_http_request_uri_property_name, &uri_text) != KIV_OP_SUCCESS ||
        kiv_signable_get_property(state->signable, g_kiv_http_request_method_property_name, &method) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_uri uri;
    if (kiv_uri_init_parse(&uri, state->allocator, &uri_text) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;

    int result = build_canonical_headers(state, true);
    if (result == KIV_OP_SUCCESS)
    {
        append_c_str(&state->canonical_header_block, "\n");
        append_buf(&state->canonical_header_block, &state->signed_headers);
        result = append_c_str(&state->canonical_header_block, "\n");
    }
    if (result == KIV_OP_SUCCESS)
    {
        append_cursor(&state->canonical_request, method);
        result = append_c_str(&state->canonical_request, "\n");
    }
    if (result == KIV_OP_SUCCESS)
        result = append_canonical_path(state, &uri);
    if (result == KIV_OP_SUCCESS)
        result = append_canonical_query(state, &uri);
    if (result == KIV_OP_SUCCESS)
    {
        append_buf(&state->canonical_request, &state->canonical_header_block);
        result = append_buf(&state->canonical_request, &state->payload_hash);
    }
    if (result == KIV_OP_SUCCESS)
        result = append_sha256_hex(state->allocator, kiv_byte_cursor_from_buf(&state->canonical_request),
                                   &state->string_to_sign_payload);
    kiv_uri_clean_up(&uri);
    return result;
}

// The "previous-signature" property without its "*" padding, followed by a line feed, starts the payload of a
// streamed item.
int append_previous_signature(kiv_signing_state_kiv* state, const char* missing_message)
{
    kiv_byte_cursor previous{};
    if (kiv_signable_get_property(state->signable, g_kiv_previous_signature_property_name, &previous) != KIV_OP_SUCCESS)
    {
        KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, missing_message, static_cast<const void*>(state->signable));
        return kiv_raise_error(KIV_AUTH_SIGNING_MISSING_PREVIOUS_SIGNATURE);
    }
    while (previous.len > 0 && previous.ptr[previous.len - 1] == '*')
        --previous.len;
    append_cursor(&state->string_to_sign_payload, previous);
    return append_c_str(&state->string_to_sign_payload, "\n");
}

int build_chunk_payload(kiv_signing_state_kiv* state)
{
    if (append_previous_signature(state, "(id=%p) Chunk signable missing previous signature property") !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    append_c_str(&state->string_to_sign_payload, kEmptyPayloadHash);
    append_c_str(&state->string_to_sign_payload, "\n");
    return append_buf(&state->string_to_sign_payload, &state->payload_hash);
}

// The event's date header: name length 5, ":date", type 8 (timestamp) and the milliseconds as 64-bit big-endian.
int build_event_payload(kiv_signing_state_kiv* state)
{
    if (append_previous_signature(state, "(id=%p) Event signable missing previous signature property") !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    uint8_t encoded_date[15];
    kiv_byte_buf date_header = kiv_byte_buf_from_empty_array(encoded_date, sizeof(encoded_date));
    kiv_byte_buf_write_u8(&date_header, 5);
    kiv_byte_cursor name = kiv_byte_cursor_from_c_str(":date");
    kiv_byte_buf_append(&date_header, &name);
    kiv_byte_buf_write_u8(&date_header, 8);
    kiv_byte_buf_write_be64(&date_header, kiv_date_time_as_millis(&state->config.date));
    if (append_sha256_hex(state->allocator, kiv_byte_cursor_from_buf(&date_header), &state->string_to_sign_payload) !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    append_c_str(&state->string_to_sign_payload, "\n");
    return append_buf(&state->string_to_sign_payload, &state->payload_hash);
}

int build_trailer_payload(kiv_signing_state_kiv* state)
{
    if (append_previous_signature(state, "(id=%p) trailing_headers signable missing previous signature property") !=
            KIV_OP_SUCCESS ||
        build_canonical_headers(state, false) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    return append_sha256_hex(state->allocator, kiv_byte_cursor_from_buf(&state->canonical_header_block),
                             &state->string_to_sign_payload);
}

// Types 4 and 5: the canonical request as given; its second-to-last line holds the signed headers.
int build_supplied_canonical_request(kiv_signing_state_kiv* state)
{
    kiv_byte_cursor canonical{};
    if (kiv_signable_get_property(state->signable, g_kiv_canonical_request_property_name, &canonical) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    append_cursor(&state->canonical_request, canonical);
    kiv_byte_cursor line{};
    kiv_byte_cursor previous_line{};
    kiv_byte_cursor second_to_last{};
    while (kiv_byte_cursor_next_split(&canonical, '\n', &line))
    {
        second_to_last = previous_line;
        previous_line = line;
    }
    append_cursor(&state->signed_headers, second_to_last);
    return append_sha256_hex(state->allocator, kiv_byte_cursor_from_buf(&state->canonical_request),
                             &state->string_to_sign_payload);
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
