// The signer's canonical requests: the header block, path and query of a request, the canonical request itself,
// the payloads of chunks, events and trailing headers, and a canonical request supplied whole.
#include "kiv-c-auth/Internal/signing_internal.h"

#include "kiv-c-auth/auth.h"
#include "kiv-c-auth/credentials.h"
#include "kiv-c-auth/signable.h"

#include "kiv-c-cal/hash.h"
#include "kiv-c-common/array_list.h"
#include "kiv-c-common/char_class.h"
#include "kiv-c-common/encoding.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-common/uri.h"

#include <stdlib.h>

namespace kiv_auth_internal
{
namespace
{
// Names that reach the request.
constexpr char kContentSha256Header[] = "x-nrv-content-sha256";
// This name and the three after it serve both as headers and as query parameters. As a header the
// name is lower-cased in the canonical block, while the result keeps this spelling; as a parameter
// its case is kept in the canonical query too.
constexpr char kDateName[] = "X-Nrv-Date";
constexpr char kRegionSetName[] = "X-Nrv-Region-Set";
constexpr char kSecurityTokenName[] = "X-Nrv-Security-Token";
constexpr char kExpressSessionTokenName[] = "X-Nrv-Blobrasession-Token";
// From here to the expiry name the constants are query parameters only, added by
// add_presign_params.
constexpr char kAlgorithmParam[] = "X-Nrv-Algorithm";
constexpr char kCredentialParam[] = "X-Nrv-Credential";
constexpr char kSignedHeadersParam[] = "X-Nrv-SignedHeaders";
constexpr char kExpiresParam[] = "X-Nrv-Expires";
// A fixed line of the chunk payload, between the previous signature and the chunk's own hash; an
// event has the hash of its date header in that place.
constexpr char kEmptyPayloadHash[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

// Header signing and presigning both take the token's name from here, so the express variant
// changes it in both. Any other algorithm gets the security-token name.
const char* session_token_name(const kiv_signing_config_kiv* config)
{
    return config->algorithm == KIV_SIGNING_ALGORITHM_V4_BLOBRA_EXPRESS ? kExpressSessionTokenName : kSecurityTokenName;
}

// Appends the lower-case hex SHA-256 of the cursor.
int append_sha256_hex(kiv_allocator* allocator, kiv_byte_cursor input, kiv_byte_buf* output)
{
    // The digest goes to the stack first because the output wants text: 32 bytes become 64 hex
    // characters, added after whatever the output already holds.
    uint8_t digest[KIV_SHA256_LEN] = {};
    kiv_byte_buf digest_buf = kiv_byte_buf_from_empty_array(digest, sizeof(digest));
    if (kiv_sha256_compute(allocator, &input, &digest_buf, 0) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    kiv_byte_cursor digest_cursor = kiv_byte_cursor_from_buf(&digest_buf);
    return kiv_hex_encode_append_dynamic(&digest_cursor, output);
}

// A header of the canonical header block, with its place in the request so that equal names keep their order.
struct stable_header
{
    // Name and value are views, not copies: their bytes must stay in place until
    // write_canonical_headers has run.
    kiv_byte_cursor name;
    kiv_byte_cursor value;
    size_t position;
};

// For qsort, which promises no order for equal elements; the position settles ties, so repeated
// headers are merged in request order. Names that differ only in case count as equal.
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
    // The loop writes straight into the buffer with no capacity check. Collapsing can only shorten
    // the text, so the trimmed length is enough room.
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
        // The space is held back until the next visible byte, so a run of any length gives one:
        // "a", space, tab, "b" becomes "a b". Trimming has removed the runs at either end.
        if (in_space)
            block->buffer[block->len++] = ' ';
        in_space = false;
        block->buffer[block->len++] = c;
    }
    return KIV_OP_SUCCESS;
}

// The reservation makes the room that the lookup append then fills.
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
    // The result comes before the signed test, so an unsigned header still reaches the caller and
    // is merely left out of the canonical block and the signed names.
    if (kiv_signing_result_append_property_list(&state->result, g_kiv_http_headers_property_list_name, &name_cursor,
                                                &value) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    if (!is_signed)
        return KIV_OP_SUCCESS;
    // The current list length serves as the position, which places signing's headers after request
    // headers of the same name.
    stable_header header{name_cursor, value, kiv_array_list_length(headers)};
    *total_length += name_cursor.len + value.len;
    return kiv_array_list_push_back(headers, &header);
}

// The date, payload hash and region are passed as views into the state, so the date and hash
// buffers must be filled before the canonical headers are built. After the first failure the
// remaining steps are skipped.
int add_signing_headers(kiv_signing_state_kiv* state, kiv_array_list* headers, size_t* total_length)
{
    const kiv_signing_config_kiv* config = &state->config;
    int result = KIV_OP_SUCCESS;
    if (is_unsigned_presign(config))
        result = add_signing_header(state, headers, total_length, kContentSha256Header,
                                    kiv_byte_cursor_from_c_str(kUnsignedPayload), true);
    // A presigned request carries its date, token and region set in the query instead, through
    // add_presign_params, so at most the unsigned-payload header is added for it.
    if (config->signature_type != KIV_ST_HTTP_REQUEST_VIA_HEADERS)
        return result;

    kiv_byte_cursor token = kiv_credentials_get_session_token(config->credentials);
    // Credentials with an empty token add no header. With omit_session_token set the token is
    // still handed to the caller but not signed.
    if (result == KIV_OP_SUCCESS && token.len > 0)
        result = add_signing_header(state, headers, total_length, session_token_name(config), token,
                                    !config->flags.omit_session_token);
    if (result == KIV_OP_SUCCESS)
        result =
            add_signing_header(state, headers, total_length, kDateName, kiv_byte_cursor_from_buf(&state->date), true);
    if (result == KIV_OP_SUCCESS && config->algorithm == KIV_SIGNING_ALGORITHM_V4_ASYMMETRIC)
        result = add_signing_header(state, headers, total_length, kRegionSetName, config->region, true);
    // The value is the same buffer that ends the canonical request, so the header and the signed
    // hash cannot differ.
    if (result == KIV_OP_SUCCESS && config->signed_body_header == KIV_SBHT_X_NRV_CONTENT_SHA256)
        result = add_signing_header(state, headers, total_length, kContentSha256Header,
                                    kiv_byte_cursor_from_buf(&state->payload_hash), true);
    return result;
}

// Sorted by lower-cased name (ties in position order); same names merged with ",".
int write_canonical_headers(kiv_signing_state_kiv* state, kiv_array_list* headers, size_t total_length)
{
    size_t count = kiv_array_list_length(headers);
    // Each header needs at most its name, its value, a colon and a line feed. For "Host: a" and
    // "X-B: c" that is 9 bytes of text plus 2 * 2, exactly the 13 of "host:a", "x-b:c" and their
    // two line feeds.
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
        // Sorting has put equal names side by side, so comparing with the previous header is
        // enough. "X-A: 1" and "x-a: 2" become "x-a:1,2", and "x-a" is listed once among the
        // signed headers.
        if (previous != nullptr && kiv_byte_cursor_eq_ignore_case(&previous->name, &header->name))
        {
            append_c_str(block, ",");
        }
        else
        {
            // Separators are written before a new name, not after a value, because only then is it
            // known that the previous line takes no further merged value. The last line gets its
            // line feed after the loop.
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
    // With no headers the block stays empty, without even a line end.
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
    // The whole list is checked before any header is collected, so a forbidden header fails the
    // signing even when should_sign_header would have left it out.
    size_t request_count = kiv_array_list_length(request_headers);
    for (size_t i = 0; i < request_count; ++i)
    {
        kiv_signable_property_list_pair* pair = nullptr;
        kiv_array_list_get_at_ptr(request_headers, reinterpret_cast<void**>(&pair), i);
        if (is_forbidden_header(&pair->name))
        {
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "KIV authorization header \"%.*s\" found in request while signing",
                           static_cast<int>(pair->name.len), reinterpret_cast<const char*>(pair->name.ptr));
            return kiv_raise_error(KIV_AUTH_SIGNING_ILLEGAL_REQUEST_HEADER);
        }
    }

    kiv_array_list headers;
    // Four extra places cover what header signing can add: token, date, region set and content
    // hash.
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
        // The caller's predicate can only take headers away: one that it accepts is still dropped
        // by the skip test below. Headers that signing adds pass through neither test.
        if (config->should_sign_header != nullptr &&
            !config->should_sign_header(&pair->name, config->should_sign_header_ud))
            continue;
        if (is_skipped_header(&pair->name))
            continue;
        stable_header header{pair->name, pair->value, kiv_array_list_length(&headers)};
        total_length += pair->name.len + pair->value.len;
        result = kiv_array_list_push_back(&headers, &header);
    }
    // Trailing headers pass false, so they are signed just as supplied and nothing is added to the
    // result's headers.
    if (result == KIV_OP_SUCCESS && with_signing_headers)
        result = add_signing_headers(state, &headers, &total_length);
    if (result == KIV_OP_SUCCESS)
        result = write_canonical_headers(state, &headers, total_length);
    // Frees only the array of views; the header text belongs to the signable, the state or
    // constants.
    kiv_array_list_clean_up(&headers);
    return result;
}

// "/" and the kept segments joined by "/": empty and "." segments dropped, ".." removing the last kept one, and a
// final "/" when the path ended with one and a segment was kept.
int append_normalized_path(kiv_allocator* allocator, kiv_byte_cursor path, kiv_byte_buf* output)
{
    // The list works as a stack of kept segments. "/a/./b//../c/" keeps "a" and "b", drops "b" at
    // the "..", then keeps "c", giving "/a/c/". The comparison is on the raw text, so a
    // percent-encoded dot is an ordinary segment.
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
            // A ".." with nothing left to remove is ignored, so the path cannot climb above the
            // root.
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
    // The test on kept segments prevents "//" for a path that reduces to the root, such as "/" or
    // "/a/../". In "/a/b/.." the last byte is a dot, so the result is "/a" with no final slash.
    if (result == KIV_OP_SUCCESS && kept > 0 && path.len > 0 && path.ptr[path.len - 1] == '/')
        result = append_c_str(output, "/");
    kiv_array_list_clean_up(&segments);
    return result;
}

int append_canonical_path(kiv_signing_state_kiv* state, const kiv_uri* uri)
{
    kiv_byte_cursor path = *kiv_uri_path(uri);
    // The normalized path is built here and then viewed through the cursor, so the scratch buffer
    // must not be reused before the path has been appended to the canonical request.
    kiv_byte_buf_reset(&state->scratch_buf, false);
    if (state->config.flags.should_normalize_uri_path)
    {
        if (append_normalized_path(state->allocator, path, &state->scratch_buf) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
        path = kiv_byte_cursor_from_buf(&state->scratch_buf);
    }
    // Encoding comes after normalizing and works on the path as it stands in the request, so an
    // existing escape is encoded again: "/a%20b" is signed as "/a%2520b". Without the flag the
    // path goes in unchanged.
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
    // The list entry owns both buffers, and clean_up_encoded_params releases them with the list.
    kiv_byte_buf key;
    kiv_byte_buf value;
};

// The order is that of the encoded text, which can differ from the decoded one: a key starting
// with a non-ASCII letter begins with "%" once encoded and sorts before "a".
int compare_encoded_params(const void* a, const void* b)
{
    auto* left = static_cast<const encoded_param*>(a);
    auto* right = static_cast<const encoded_param*>(b);
    kiv_byte_cursor left_key = kiv_byte_cursor_from_buf(&left->key);
    kiv_byte_cursor right_key = kiv_byte_cursor_from_buf(&right->key);
    // Keys are compared alone, not as joined "key=value" text. Key "a" sorts before "a-", whereas
    // joined text would reverse them, since "-" is less than "=".
    int by_key = kiv_byte_cursor_compare_lexical(&left_key, &right_key);
    if (by_key != 0)
        return by_key;
    kiv_byte_cursor left_value = kiv_byte_cursor_from_buf(&left->value);
    kiv_byte_cursor right_value = kiv_byte_cursor_from_buf(&right->value);
    return kiv_byte_cursor_compare_lexical(&left_value, &right_value);
}

void clean_up_encoded_params(kiv_array_list* params)
{
    // Also right for a list that was only partly filled, since an entry is pushed only after both
    // its buffers are complete.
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
    // The push comes last, so any failure in this chain means that the list does not hold the
    // buffers and they must be freed here. After a successful push they belong to the list's
    // entry.
    if (kiv_byte_buf_append_encoding_uri_param(&param.key, &key) != KIV_OP_SUCCESS ||
        kiv_byte_buf_append_encoding_uri_param(&param.value, &value) != KIV_OP_SUCCESS ||
        kiv_array_list_push_back(params, &param) != KIV_OP_SUCCESS)
    {
        kiv_byte_buf_clean_up(&param.key);
        kiv_byte_buf_clean_up(&param.value);
        return KIV_OP_ERR;
    }
    // The pointer leads into the list's own storage, and a later push may move that storage, so it
    // must be used before the next parameter is added.
    if (out_param != nullptr)
        kiv_array_list_get_at_ptr(params, reinterpret_cast<void**>(out_param), kiv_array_list_length(params) - 1);
    return KIV_OP_SUCCESS;
}

// The request's own parameters, decoded and checked against the forbidden table.
int add_request_params(kiv_signing_state_kiv* state, const kiv_uri* uri, kiv_array_list* params)
{
    // Decoding and then encoding again gives equal parameters one spelling: the keys "%61" and "a"
    // both end as "a". The two buffers are reused for each parameter, so push_encoded_param has to
    // encode their contents before the next round.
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
        // The lookup uses the decoded key, so a name written with percent escapes is matched in
        // its plain form.
        kiv_byte_cursor key = kiv_byte_cursor_from_buf(&decoded_key);
        if (is_forbidden_param(&key))
        {
            KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, "KIV authorization query param \"%.*s\" found in request while signing",
                           static_cast<int>(key.len), reinterpret_cast<const char*>(key.ptr));
            result = kiv_raise_error(KIV_AUTH_SIGNING_ILLEGAL_REQUEST_QUERY_PARAM);
            // Leaving at once keeps the error: the push below would assign the result anew.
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
    // An unsigned parameter goes through a temporary list of one entry. It is encoded in the same
    // way as a signed one and reaches the result, but never the canonical query. This list is set
    // up, and later cleaned up, only when the parameter is unsigned.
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

// The order of these calls fixes the order in the result's list only, since the canonical query is
// sorted afterwards. The credential scope, date and expiry text must already be in the state.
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
    // Reads the finished list of signed names, so the canonical headers must have been built
    // before the query.
    if (result == KIV_OP_SUCCESS)
        result = add_presign_param(state, params, kSignedHeadersParam, kiv_byte_cursor_from_buf(&state->signed_headers),
                                   true);
    // An expiry of zero means that the parameter is left out altogether.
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

// Collects the request's parameters and, when presigning, the added ones, then sorts them together
// and writes one line. "?b=2&a" becomes "a=&b=2": the equals sign is written even when there is no
// value.
int append_canonical_query(kiv_signing_state_kiv* state, const kiv_uri* uri)
{
    bool presign = state->config.signature_type == KIV_ST_HTTP_REQUEST_VIA_QUERY_PARAMS;
    size_t count = 0;
    kiv_uri_param counted{};
    while (kiv_uri_query_string_next_param(uri, &counted))
        ++count;
    // This count only sizes the list. SigKiv4a with a token and an expiry adds a seventh
    // parameter, for which the list grows.
    if (presign)
        count += 6;
    // A request without parameters still needs its empty query line, or the lines after it would
    // move up.
    if (count == 0)
        return append_c_str(&state->canonical_request, "\n");

    kiv_array_list params;
    if (kiv_array_list_init_dynamic(&params, state->allocator, count, sizeof(encoded_param)) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    int result = add_request_params(state, uri, &params);
    if (result == KIV_OP_SUCCESS && presign)
        result = add_presign_params(state, &params);
    // The length is read again because the earlier count was an estimate that may include
    // parameters presigning did not add.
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
    // Reached after failures as well, so the entries collected up to that point are released.
    clean_up_encoded_params(&params);
    return result;
}

// The "previous-signature" property without its "*" padding, followed by a line feed, starts the payload of a
// streamed item.
int append_previous_signature(kiv_signing_state_kiv* state, const char* missing_message)
{
    // The message is used as a format string and must contain exactly one "%p", for the signable.
    kiv_byte_cursor previous{};
    if (kiv_signable_get_property(state->signable, g_kiv_previous_signature_property_name, &previous) != KIV_OP_SUCCESS)
    {
        KIV_LOGF_ERROR(KIV_LS_AUTH_SIGNING, missing_message, static_cast<const void*>(state->signable));
        return kiv_raise_error(KIV_AUTH_SIGNING_MISSING_PREVIOUS_SIGNATURE);
    }
    // Only trailing padding is removed: "3045ab**" becomes "3045ab", and a value made up entirely
    // of "*" becomes empty.
    while (previous.len > 0 && previous.ptr[previous.len - 1] == '*')
        --previous.len;
    append_cursor(&state->string_to_sign_payload, previous);
    return append_c_str(&state->string_to_sign_payload, "\n");
}
} // namespace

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

    // The headers are built first although they come after the query in the canonical request,
    // because a presigned query contains the list of signed header names. They wait in their own
    // block until the query is written.
    int result = build_canonical_headers(state, true);
    if (result == KIV_OP_SUCCESS)
    {
        // The block's last header line already ends in a line feed, so this one makes the blank
        // line. A single "host:a" header gives "host:a", an empty line, "host" and a line end.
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
        // The payload hash closes the canonical request with no line feed after it; an extra one
        // would change the hash and so the signature.
        append_buf(&state->canonical_request, &state->canonical_header_block);
        result = append_buf(&state->canonical_request, &state->payload_hash);
    }
    if (result == KIV_OP_SUCCESS)
        result = append_sha256_hex(state->allocator, kiv_byte_cursor_from_buf(&state->canonical_request),
                                   &state->string_to_sign_payload);
    // Once the URI is parsed, every failure is carried in the result down to this point so that
    // the URI is released.
    kiv_uri_clean_up(&uri);
    return result;
}

// The payload is three lines: the previous signature, the fixed hash and this chunk's hash, the
// last without a line feed. Starting from the previous signature ties each chunk to the one before
// it. No canonical request is built.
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
    // The size is exact: 1 byte for the name length, 5 for the name, 1 for the type and 8 for the
    // time make 15. Another name would change both the array size and the length byte.
    uint8_t encoded_date[15];
    kiv_byte_buf date_header = kiv_byte_buf_from_empty_array(encoded_date, sizeof(encoded_date));
    kiv_byte_buf_write_u8(&date_header, 5);
    kiv_byte_cursor name = kiv_byte_cursor_from_c_str(":date");
    kiv_byte_buf_append(&date_header, &name);
    kiv_byte_buf_write_u8(&date_header, 8);
    // The time is the configuration's date in milliseconds, highest byte first: 1000 is written as
    // six zero bytes, then 03 E8.
    kiv_byte_buf_write_be64(&date_header, kiv_date_time_as_millis(&state->config.date));
    if (append_sha256_hex(state->allocator, kiv_byte_cursor_from_buf(&date_header), &state->string_to_sign_payload) !=
        KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    append_c_str(&state->string_to_sign_payload, "\n");
    return append_buf(&state->string_to_sign_payload, &state->payload_hash);
}

// The previous signature must go first, because both steps append to the same payload buffer.
// Unlike for a request, the hash covers the header lines alone, with no blank line or list of
// signed names after them, and the payload hash is not used.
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
    // The supplied text is hashed exactly as given; it is not parsed as a request or checked. The
    // split below serves only to find the signed headers.
    kiv_byte_cursor canonical{};
    if (kiv_signable_get_property(state->signable, g_kiv_canonical_request_property_name, &canonical) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    append_cursor(&state->canonical_request, canonical);
    kiv_byte_cursor line{};
    kiv_byte_cursor previous_line{};
    kiv_byte_cursor second_to_last{};
    // The last two lines move along as the text is read. When it ends in "host;x-a" and then the
    // payload hash, the loop finishes with the hash in previous_line and "host;x-a" in
    // second_to_last. Text of a single line leaves the signed headers empty.
    while (kiv_byte_cursor_next_split(&canonical, '\n', &line))
    {
        second_to_last = previous_line;
        previous_line = line;
    }
    append_cursor(&state->signed_headers, second_to_last);
    return append_sha256_hex(state->allocator, kiv_byte_cursor_from_buf(&state->canonical_request),
                             &state->string_to_sign_payload);
}
} // namespace kiv_auth_internal
