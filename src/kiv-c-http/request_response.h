// The runtime's HTTP request message and header collection: a method, a path, ordered headers (each name and value
// copied into one block of its own) and an optional body stream, all reference counted. Failing calls return
// KIV_OP_ERR with the thread's last error raised.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"

#include <stddef.h>

struct kiv_input_stream;
struct kiv_http_headers;
struct kiv_http_message;

enum kiv_http_header_compression
{
    KIV_HTTP_HEADER_COMPRESSION_USE_CACHE = 0,
    KIV_HTTP_HEADER_COMPRESSION_NO_CACHE = 1,
    KIV_HTTP_HEADER_COMPRESSION_NO_FORWARD_CACHE = 2,
};

struct kiv_http_header
{
    kiv_byte_cursor name;
    kiv_byte_cursor value;
    kiv_http_header_compression compression;
};

// Space and horizontal tab only.
kiv_byte_cursor kiv_strutil_trim_http_whitespace(kiv_byte_cursor cursor);
// A non-empty name whose first byte is ':'.
bool kiv_strutil_is_http_pseudo_header_name(kiv_byte_cursor name);

// An empty collection with one reference.
kiv_http_headers* kiv_http_headers_new(kiv_allocator* allocator);
// Drops a reference; the last one frees every header and the collection. Null is ignored.
void kiv_http_headers_release(kiv_http_headers* headers);
// Copies name and value (the value trimmed of HTTP white space). A pseudo-header goes to the front when the
// collection is not empty and its last header is not a pseudo-header; everything else is appended. An empty name
// raises KIV_ERROR_HTTP_INVALID_HEADER_NAME; a failed add leaves the collection as it was.
int kiv_http_headers_add_header(kiv_http_headers* headers, const kiv_http_header* header);
// The value of the first header whose name equals the name ignoring ASCII case, valid while that header lives; none
// raises KIV_ERROR_HTTP_HEADER_NOT_FOUND.
int kiv_http_headers_get(const kiv_http_headers* headers, kiv_byte_cursor name, kiv_byte_cursor* out_value);
// Frees every header; the collection stays usable.
void kiv_http_headers_clear(kiv_http_headers* headers);

// An HTTP/1.1 request message with one reference and no method, path, headers or body.
kiv_http_message* kiv_http_message_new_request(kiv_allocator* allocator);
// Null passes through.
kiv_http_message* kiv_http_message_acquire(kiv_http_message* message);
// Drops a reference and returns null; the last one frees method, path and headers and releases the body stream.
kiv_http_message* kiv_http_message_release(kiv_http_message* message);

// An empty cursor stores nothing, so that a later get raises KIV_ERROR_HTTP_DATA_NOT_AVAILABLE.
int kiv_http_message_set_request_method(kiv_http_message* message, kiv_byte_cursor method);
int kiv_http_message_get_request_method(const kiv_http_message* message, kiv_byte_cursor* out_method);
int kiv_http_message_set_request_path(kiv_http_message* message, kiv_byte_cursor path);
int kiv_http_message_get_request_path(const kiv_http_message* message, kiv_byte_cursor* out_path);

// Releases the previous stream and takes a reference on the new one (null allowed).
void kiv_http_message_set_body_stream(kiv_http_message* message, kiv_input_stream* body_stream);
kiv_input_stream* kiv_http_message_get_body_stream(const kiv_http_message* message);

// The header's compression hint becomes 0; then as kiv_http_headers_add_header.
int kiv_http_message_add_header(kiv_http_message* message, kiv_http_header header);
size_t kiv_http_message_get_header_count(const kiv_http_message* message);
// A copy of the header at the index (its cursors point into the message); past the end raises KIV_ERROR_INVALID_INDEX.
int kiv_http_message_get_header(const kiv_http_message* message, kiv_http_header* out_header, size_t index);
