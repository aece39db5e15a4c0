// The runtime's JSON values: a small API over cJSON with byte-cursor keys, the runtime's error codes and memory from
// one module allocator. Failures raise KIV_ERROR_INVALID_ARGUMENT unless said otherwise.
#pragma once

#include "kiv-c-common/byte_buf.h"

#include <stddef.h>

// An opaque handle: a cJSON item.
struct kiv_json_value;

// Once per start: stores the allocator and points cJSON's process-wide allocation hooks at it. Clean-up clears the
// allocator and gives cJSON back its default hooks (malloc and free), so other users of the shared cJSON library in
// the process never allocate through a runtime that has stopped.
void kiv_json_module_init(kiv_allocator* allocator);
void kiv_json_module_cleanup(void);

// The caller owns a new value until it is added to a container. Memory comes from the module allocator; the
// allocator argument only makes the temporary NUL-terminated copy of the text.
kiv_json_value* kiv_json_value_new_string(kiv_allocator* allocator, kiv_byte_cursor string);
kiv_json_value* kiv_json_value_new_boolean(kiv_allocator* allocator, bool boolean);
kiv_json_value* kiv_json_value_new_array(kiv_allocator* allocator);
kiv_json_value* kiv_json_value_new_object(kiv_allocator* allocator);
// Null on a parse error, with no error raised.
kiv_json_value* kiv_json_value_new_from_string(kiv_allocator* allocator, kiv_byte_cursor string);
// A null or invalid value is ignored; else the whole tree is deleted.
void kiv_json_value_destroy(kiv_json_value* value);

// Fail when the value has another type. The string cursor stays valid while the value lives.
int kiv_json_value_get_string(const kiv_json_value* value, kiv_byte_cursor* output);
int kiv_json_value_get_number(const kiv_json_value* value, double* output);
int kiv_json_value_get_boolean(const kiv_json_value* value, bool* output);

// False for a null or invalid value.
bool kiv_json_value_is_string(const kiv_json_value* value);
bool kiv_json_value_is_number(const kiv_json_value* value);
bool kiv_json_value_is_array(const kiv_json_value* value);
bool kiv_json_value_is_boolean(const kiv_json_value* value);
bool kiv_json_value_is_object(const kiv_json_value* value);

// Object keys match ignoring letter case. Adding a key that exists (in any letter case) returns KIV_OP_ERR without
// raising and leaves the value with the caller; otherwise the object takes ownership.
int kiv_json_value_add_to_object(kiv_json_value* object, kiv_byte_cursor key, kiv_json_value* value);
// The member, borrowed; a missing key is not an error (null without raising), only a non-object raises.
kiv_json_value* kiv_json_value_get_from_object(const kiv_json_value* object, kiv_byte_cursor key);
kiv_json_value* kiv_json_value_get_from_object_c_str(const kiv_json_value* object, const char* key);
// As kiv_json_value_get_from_object, but the key matches only in its own letter case: the member names of the
// endpoint rule-set format are matched exactly.
kiv_json_value* kiv_json_value_get_from_object_case_sensitive(const kiv_json_value* object, kiv_byte_cursor key);
// False also for a non-object, without raising.
bool kiv_json_value_has_key(const kiv_json_value* object, kiv_byte_cursor key);
// Deletes the member; a missing key returns KIV_OP_ERR without raising.
int kiv_json_value_remove_from_object(kiv_json_value* object, kiv_byte_cursor key);

// Called per member in document order with a continue flag preset true. A non-zero callback result ends the walk
// with KIV_OP_ERR (the callback's error stays raised); clearing the flag ends it with KIV_OP_SUCCESS.
typedef int(kiv_json_on_member_encountered_const_fn)(const kiv_byte_cursor* key, const kiv_json_value* value,
                                                     bool* out_should_continue, void* user_data);
int kiv_json_const_iterate_object(const kiv_json_value* object, kiv_json_on_member_encountered_const_fn* on_member,
                                  void* user_data);

// The array takes ownership.
int kiv_json_value_add_array_element(kiv_json_value* array, kiv_json_value* value);
// Borrowed; a non-array raises KIV_ERROR_INVALID_ARGUMENT, an index past the end KIV_ERROR_INVALID_INDEX.
kiv_json_value* kiv_json_get_array_element(const kiv_json_value* array, size_t index);
// 0 with the error raised for a non-array.
size_t kiv_json_get_array_size(const kiv_json_value* array);
typedef int(kiv_json_on_value_encountered_const_fn)(size_t index, const kiv_json_value* value,
                                                    bool* out_should_continue, void* user_data);
int kiv_json_const_iterate_array(const kiv_json_value* array, kiv_json_on_value_encountered_const_fn* on_value,
                                 void* user_data);

// A deep copy, or null with the error raised.
kiv_json_value* kiv_json_value_duplicate(const kiv_json_value* value);
// Appends the value printed without white space to a growable buffer (old storage zeroed when it grows).
int kiv_byte_buf_append_json_string(const kiv_json_value* value, kiv_byte_buf* output);
