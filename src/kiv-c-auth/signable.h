// Signables: read-only views of what is signed (properties, property lists and a payload stream behind a four-slot
// operations table), with the one kind the runtime builds, over an HTTP request message.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"

struct kiv_array_list;
struct kiv_http_message;
struct kiv_input_stream;
struct kiv_signable;
struct kiv_string;

// One item of a property list ("headers", "params"): cursors owned by the signable.
struct kiv_signable_property_list_pair
{
    kiv_byte_cursor name;
    kiv_byte_cursor value;
};

// In slot order; each returns KIV_OP_SUCCESS or KIV_OP_ERR with the last error raised.
struct kiv_signable_vtable
{
    int (*get_property)(const kiv_signable* signable, const kiv_string* name, kiv_byte_cursor* out_value);
    // A list of kiv_signable_property_list_pair, valid while the signable lives.
    int (*get_property_list)(const kiv_signable* signable, const kiv_string* name, kiv_array_list** out_list);
    // Null when there is no payload.
    int (*get_payload_stream)(const kiv_signable* signable, kiv_input_stream** out_input_stream);
    void (*destroy)(kiv_signable* signable);
};

struct kiv_signable
{
    kiv_allocator* allocator;
    void* impl;
    kiv_signable_vtable* vtable;
};

// The property and list names of signables and signing results.
extern const kiv_string* g_kiv_http_request_uri_property_name;       // "uri": the path with its query
extern const kiv_string* g_kiv_http_request_method_property_name;    // "method"
extern const kiv_string* g_kiv_http_headers_property_list_name;      // "headers"
extern const kiv_string* g_kiv_http_query_params_property_list_name; // "params"
extern const kiv_string* g_kiv_signature_property_name;              // "signature"
extern const kiv_string* g_kiv_previous_signature_property_name;     // "previous-signature"
extern const kiv_string* g_kiv_canonical_request_property_name;      // "canonical-request"

int kiv_signable_get_property(const kiv_signable* signable, const kiv_string* name, kiv_byte_cursor* out_value);
int kiv_signable_get_property_list(const kiv_signable* signable, const kiv_string* name, kiv_array_list** out_list);
int kiv_signable_get_payload_stream(const kiv_signable* signable, kiv_input_stream** out_input_stream);
// Null is ignored.
void kiv_signable_destroy(kiv_signable* signable);

// A signable over the request, holding a reference on it and a snapshot of its headers in request order (cursors into
// the request's own header storage, so the request's headers must not change while the signable lives). It answers
// "uri" and "method" (any other property raises KIV_ERROR_INVALID_ARGUMENT) and the list "headers" (any other list
// raises KIV_ERROR_UNSUPPORTED_OPERATION); its payload is the request's body stream. Null on failure.
kiv_signable* kiv_signable_new_http_request(kiv_allocator* allocator, kiv_http_message* request);
