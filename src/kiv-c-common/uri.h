// URIs: the parser and builder, query-string parameters, and the percent-encodings of paths and parameters.
#pragma once

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"

#include <stdint.h>

// Every cursor points into uri_str, which the URI owns.
struct kiv_uri
{
    size_t self_size;
    kiv_allocator* allocator;
    kiv_byte_buf uri_str;
    kiv_byte_cursor scheme;
    kiv_byte_cursor authority;
    kiv_byte_cursor userinfo;  // the authority before "@"
    kiv_byte_cursor user;      // userinfo before its first ":"
    kiv_byte_cursor password;  // userinfo after that ":"
    kiv_byte_cursor host_name; // without the brackets of an IPv6 literal
    uint32_t port;             // 0 when absent or empty
    kiv_byte_cursor path;
    kiv_byte_cursor query_string;   // without the leading "?"
    kiv_byte_cursor path_and_query; // from the path, or from the "?" when there is no path, to the end
};

struct kiv_uri_param
{
    kiv_byte_cursor key;
    kiv_byte_cursor value;
};

// query_params (an array list of kiv_uri_param) and a non-empty query_string are mutually exclusive.
struct kiv_uri_builder_options
{
    kiv_byte_cursor scheme;
    kiv_byte_cursor path;
    kiv_byte_cursor host_name;
    uint32_t port; // 0 = none
    kiv_array_list* query_params;
    kiv_byte_cursor query_string;
};

// Copies the text and parses it. A malformed text raises KIV_ERROR_MALFORMED_INPUT_STRING and leaves the URI zeroed.
int kiv_uri_init_parse(kiv_uri* uri, kiv_allocator* allocator, const kiv_byte_cursor* uri_str);
// Builds the text (no encoding is applied) and parses it; parameters and a query string together raise
// KIV_ERROR_INVALID_ARGUMENT.
int kiv_uri_init_from_builder_options(kiv_uri* uri, kiv_allocator* allocator, kiv_uri_builder_options* options);
void kiv_uri_clean_up(kiv_uri* uri);

const kiv_byte_cursor* kiv_uri_scheme(const kiv_uri* uri);
const kiv_byte_cursor* kiv_uri_authority(const kiv_uri* uri);
const kiv_byte_cursor* kiv_uri_host_name(const kiv_uri* uri);
const kiv_byte_cursor* kiv_uri_path(const kiv_uri* uri);
const kiv_byte_cursor* kiv_uri_query_string(const kiv_uri* uri);

// Pushes one kiv_uri_param per non-empty piece between "&": key up to the first "=", value after it; a piece without
// "=" is all key with an empty value pointing just past it.
int kiv_query_string_params(kiv_byte_cursor query_string, kiv_array_list* out_params);
int kiv_uri_query_string_params(const kiv_uri* uri, kiv_array_list* out_params);
// Iterator over the same pieces: a zeroed param starts; false when no non-empty piece is left.
bool kiv_uri_query_string_next_param(const kiv_uri* uri, kiv_uri_param* param);

// Percent-encode: ASCII letters, digits, "-", ".", "_" and "~" are kept (the path form keeps "/" too); every other
// byte becomes "%" and two upper-case hex digits.
int kiv_byte_buf_append_encoding_uri_path(kiv_byte_buf* buffer, const kiv_byte_cursor* cursor);
int kiv_byte_buf_append_encoding_uri_param(kiv_byte_buf* buffer, const kiv_byte_cursor* cursor);
// "%" must be followed by two hex digits of either case, else KIV_ERROR_MALFORMED_INPUT_STRING with what was decoded
// so far left in the buffer. "+" stays "+".
int kiv_byte_buf_append_decoding_uri(kiv_byte_buf* buffer, const kiv_byte_cursor* cursor);
