// Fuzz target: any bytes as a URI. A parse either fails with the malformed-input error and a zeroed URI, or every
// part it reports lies inside the URI's own copy of the text; the query parameters, the host tests and the
// percent-coding run over the parts, and encoding a parameter and decoding it again gives the original bytes.
#include "kiv-c-common/array_list.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/host_utils.h"
#include "kiv-c-common/uri.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

namespace
{
void check(bool condition)
{
    if (!condition)
        abort();
}

void check_inside(const kiv_byte_cursor& part, const kiv_byte_buf& text)
{
    if (part.len == 0)
        return;
    check(part.ptr >= text.buffer && part.ptr + part.len <= text.buffer + text.len);
}

void check_round_trip(const kiv_byte_cursor& part)
{
    kiv_byte_buf encoded, decoded;
    kiv_byte_buf_init(&encoded, kiv_default_allocator(), 0);
    kiv_byte_buf_init(&decoded, kiv_default_allocator(), 0);
    check(kiv_byte_buf_append_encoding_uri_param(&encoded, &part) == KIV_OP_SUCCESS);
    kiv_byte_cursor encoded_cursor = kiv_byte_cursor_from_buf(&encoded);
    check(kiv_byte_buf_append_decoding_uri(&decoded, &encoded_cursor) == KIV_OP_SUCCESS);
    check(kiv_array_eq(decoded.buffer, decoded.len, part.ptr, part.len));
    kiv_byte_buf_reset(&decoded, false);
    kiv_byte_buf_append_decoding_uri(&decoded, &part); // may fail; must not read or write out of bounds
    kiv_byte_buf_clean_up(&encoded);
    kiv_byte_buf_clean_up(&decoded);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kiv_byte_cursor input = kiv_byte_cursor_from_array(data, size);
    kiv_uri uri;
    kiv_reset_error();
    if (kiv_uri_init_parse(&uri, kiv_default_allocator(), &input) != KIV_OP_SUCCESS)
    {
        check(kiv_last_error() == KIV_ERROR_MALFORMED_INPUT_STRING);
        check(uri.uri_str.buffer == nullptr && uri.host_name.len == 0 && uri.port == 0);
        return 0;
    }
    check(kiv_array_eq(uri.uri_str.buffer, uri.uri_str.len, data, size));
    for (const kiv_byte_cursor* part : {&uri.scheme, &uri.authority, &uri.userinfo, &uri.user, &uri.password,
                                        &uri.host_name, &uri.path, &uri.query_string, &uri.path_and_query})
        check_inside(*part, uri.uri_str);

    kiv_array_list params;
    kiv_array_list_init_dynamic(&params, kiv_default_allocator(), 0, sizeof(kiv_uri_param));
    check(kiv_uri_query_string_params(&uri, &params) == KIV_OP_SUCCESS);
    kiv_uri_param walked = {};
    size_t count = 0;
    while (kiv_uri_query_string_next_param(&uri, &walked))
    {
        kiv_uri_param listed;
        check(kiv_array_list_get_at(&params, &listed, count++) == KIV_OP_SUCCESS);
        check(listed.key.ptr == walked.key.ptr && listed.key.len == walked.key.len);
        check(listed.value.ptr == walked.value.ptr && listed.value.len == walked.value.len);
        check_inside(walked.key, uri.uri_str);
        check_inside(walked.value, uri.uri_str);
    }
    check(count == kiv_array_list_length(&params));
    kiv_array_list_clean_up(&params);

    kiv_host_utils_is_ipv4(uri.host_name);
    kiv_host_utils_is_ipv6(uri.host_name, true);
    kiv_host_utils_is_ipv6(uri.host_name, false);
    check_round_trip(uri.path);
    check_round_trip(input);
    kiv_uri_clean_up(&uri);
    return 0;
}
