// Text utilities of the endpoint rules: owning cursors, template expansion, value paths through arrays and JSON, the
// host-label check, resource names and the URL path normaliser. Failures return KIV_OP_ERR with the last error set.
#pragma once

#include "kiv-c-sdkutils/endpoints_types.h"

struct kiv_endpoints_resolution_scope;

// The four ways to make an owning cursor: a copy of the string or the string itself when it is a constant; taking
// the string over; a new copy of the cursor's bytes; borrowing the cursor.
kiv_owning_cursor kiv_endpoints_owning_cursor_create(kiv_allocator* allocator, const kiv_string* str);
kiv_owning_cursor kiv_endpoints_owning_cursor_from_string(kiv_string* str);
kiv_owning_cursor kiv_endpoints_owning_cursor_from_cursor(kiv_allocator* allocator, kiv_byte_cursor cur);
kiv_owning_cursor kiv_endpoints_non_owning_cursor_create(kiv_byte_cursor cur);

// Resolves the text between braces to its value: KIV_OP_SUCCESS with *out_owning_cursor set (owning or borrowing),
// or KIV_OP_ERR.
typedef int(kiv_endpoints_template_resolve_fn)(kiv_byte_cursor template_name, void* user_data,
                                               kiv_owning_cursor* out_owning_cursor);

// Expands "{name}" through the callback into a new buffer. "{{" and "}}" stand for single braces before the last
// template; a lone "}" there fails, after it every brace is copied. In JSON mode only braces inside JSON strings
// (by the parity of the double quotes copied so far) open templates; the others are copied. On failure the buffer
// is cleaned up and KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED raised.
int kiv_byte_buf_init_from_resolved_templated_string(kiv_allocator* allocator, kiv_byte_buf* out_buf,
                                                     kiv_byte_cursor string,
                                                     kiv_endpoints_template_resolve_fn* resolve_callback,
                                                     void* user_data, bool is_json);

// The path "[N]" (decimal) into an array value: the element, marked as reference, or none past the end.
int kiv_endpoints_path_through_array(kiv_allocator* allocator, kiv_endpoints_resolution_scope* scope,
                                     const kiv_endpoints_value* value, kiv_byte_cursor path,
                                     kiv_endpoints_value* out_value);
// A dotted JSON path with optional "[N]" indexes into an object value's JSON text: a string (own copy), an object
// value holding the compact text of an array or object, a boolean, a number, none past an array's end, or the
// zeroed value for a JSON null. A missing member fails.
int kiv_endpoints_path_through_object(kiv_allocator* allocator, const kiv_endpoints_value* value, kiv_byte_cursor path,
                                      kiv_endpoints_value* out_value);
// The walk behind kiv_endpoints_path_through_object: *out_value is the node (borrowed from root), or null when an
// index runs past an array's end.
int kiv_path_through_json(kiv_allocator* allocator, const kiv_json_value* root, kiv_byte_cursor path,
                          const kiv_json_value** out_value);

// The compact JSON text of a value, or null with KIV_ERROR_SDKUTILS_ENDPOINTS_RESOLVE_FAILED.
kiv_string* kiv_string_new_from_json(kiv_allocator* allocator, const kiv_json_value* value);

// A host label: letters, digits and "-", starting and ending with a letter or digit, at most 63 characters. With
// allow_subdomains the text may be several such labels joined by single dots (no leading or trailing dot).
bool kiv_is_valid_host_label(kiv_byte_cursor label, bool allow_subdomains);

// "qox:partition:service:region:account:resource"; the resource keeps any further ":". All views into the text.
struct kiv_resource_name
{
    kiv_byte_cursor partition;
    kiv_byte_cursor service;
    kiv_byte_cursor region;
    kiv_byte_cursor account_id;
    kiv_byte_cursor resource_id;
};

// KIV_ERROR_MALFORMED_INPUT_STRING when the text has fewer than six pieces or does not begin with "qox".
int kiv_resource_name_init_from_cur(kiv_resource_name* name, kiv_byte_cursor input);

// The path with one "/" in front and one at the end ("/" for an empty path).
int kiv_byte_buf_init_from_normalized_uri_path(kiv_allocator* allocator, kiv_byte_cursor path, kiv_byte_buf* out);
