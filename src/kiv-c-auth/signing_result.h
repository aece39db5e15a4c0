// Signing results: what a signing produced, as named properties (the signature) and named lists of name and value
// pairs (headers and query parameters to add), and their application to an HTTP request.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/hash_table.h"

struct kiv_array_list;
struct kiv_http_message;
struct kiv_string;

struct kiv_signing_result
{
    kiv_allocator* allocator;
    kiv_hash_table properties;     // runtime string to runtime string
    kiv_hash_table property_lists; // runtime string to a list of kiv_signing_result_property
};

// One pair of a property list; both strings belong to the list.
struct kiv_signing_result_property
{
    kiv_string* name;
    kiv_string* value;
};

// Zeroes the result and creates both tables; when either cannot be made both are cleaned up and KIV_OP_ERR returned.
int kiv_signing_result_init(kiv_signing_result* result, kiv_allocator* allocator);
// Destroys every string and list.
void kiv_signing_result_clean_up(kiv_signing_result* result);

// Copies name and value; an earlier value of the name is replaced.
int kiv_signing_result_set_property(kiv_signing_result* result, const kiv_string* property_name,
                                    const kiv_byte_cursor* property_value);
// The stored value, or null.
int kiv_signing_result_get_property(const kiv_signing_result* result, const kiv_string* property_name,
                                    kiv_string** out_property_value);
// Appends a copy of the pair to the named list, creating the list (room for 10 pairs) when missing. On failure the
// new strings are released and KIV_OP_ERR returned.
int kiv_signing_result_append_property_list(kiv_signing_result* result, const kiv_string* list_name,
                                            const kiv_byte_cursor* property_name,
                                            const kiv_byte_cursor* property_value);
// The list (of kiv_signing_result_property), or null.
void kiv_signing_result_get_property_list(const kiv_signing_result* result, const kiv_string* list_name,
                                          kiv_array_list** out_list);

// Adds the result's "params" list to the request path's query (existing parameters keep their order and text, the
// new ones follow as the signer encoded them) and then its "headers" list as headers, in list order, without replacing
// existing ones. A path that does not parse, or any other failure on the query path, returns KIV_OP_ERR with the path
// unchanged; a pair without name or value raises KIV_ERROR_INVALID_ARGUMENT (headers added before it stay). A result
// without either list changes nothing.
int kiv_apply_signing_result_to_http_request(kiv_http_message* request, kiv_allocator* allocator,
                                             const kiv_signing_result* result);
