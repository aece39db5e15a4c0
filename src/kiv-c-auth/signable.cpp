// Signables and the HTTP-request signable.
#include "kiv-c-auth/signable.h"

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-http/request_response.h"

namespace
{
KIV_STATIC_STRING_FROM_LITERAL(s_uri_name, "uri");
KIV_STATIC_STRING_FROM_LITERAL(s_method_name, "method");
KIV_STATIC_STRING_FROM_LITERAL(s_headers_name, "headers");
KIV_STATIC_STRING_FROM_LITERAL(s_params_name, "params");
KIV_STATIC_STRING_FROM_LITERAL(s_signature_name, "signature");
KIV_STATIC_STRING_FROM_LITERAL(s_previous_signature_name, "previous-signature");
KIV_STATIC_STRING_FROM_LITERAL(s_canonical_request_name, "canonical-request");

struct http_request_signable_impl
{
    kiv_http_message* request;
    kiv_array_list headers; // of kiv_signable_property_list_pair
};

http_request_signable_impl* request_impl(const kiv_signable* signable)
{
    return static_cast<http_request_signable_impl*>(signable->impl);
}

int request_get_property(const kiv_signable* signable, const kiv_string* name, kiv_byte_cursor* out_value)
{
    kiv_http_message* request = request_impl(signable)->request;
    if (kiv_string_eq(name, g_kiv_http_request_uri_property_name))
        return kiv_http_message_get_request_path(request, out_value);
    if (kiv_string_eq(name, g_kiv_http_request_method_property_name))
        return kiv_http_message_get_request_method(request, out_value);
    return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
}

int request_get_property_list(const kiv_signable* signable, const kiv_string* name, kiv_array_list** out_list)
{
    *out_list = nullptr;
    if (!kiv_string_eq(name, g_kiv_http_headers_property_list_name))
        return kiv_raise_error(KIV_ERROR_UNSUPPORTED_OPERATION);
    *out_list = &request_impl(signable)->headers;
    return KIV_OP_SUCCESS;
}

int request_get_payload_stream(const kiv_signable* signable, kiv_input_stream** out_input_stream)
{
    *out_input_stream = kiv_http_message_get_body_stream(request_impl(signable)->request);
    return KIV_OP_SUCCESS;
}

void request_destroy(kiv_signable* signable)
{
    http_request_signable_impl* impl = request_impl(signable);
    kiv_http_message_release(impl->request);
    kiv_array_list_clean_up(&impl->headers);
    kiv_mem_release(signable->allocator, signable);
}

kiv_signable_vtable s_http_request_signable_vtable = {
    request_get_property,
    request_get_property_list,
    request_get_payload_stream,
    request_destroy,
};
} // namespace

const kiv_string* g_kiv_http_request_uri_property_name = s_uri_name;
const kiv_string* g_kiv_http_request_method_property_name = s_method_name;
const kiv_string* g_kiv_http_headers_property_list_name = s_headers_name;
const kiv_string* g_kiv_http_query_params_property_list_name = s_params_name;
const kiv_string* g_kiv_signature_property_name = s_signature_name;
const kiv_string* g_kiv_previous_signature_property_name = s_previous_signature_name;
const kiv_string* g_kiv_canonical_request_property_name = s_canonical_request_name;

int kiv_signable_get_property(const kiv_signable* signable, const kiv_string* name, kiv_byte_cursor* out_value)
{
    return signable->vtable->get_property(signable, name, out_value);
}

int kiv_signable_get_property_list(const kiv_signable* signable, const kiv_string* name, kiv_array_list** out_list)
{
    return signable->vtable->get_property_list(signable, name, out_list);
}

int kiv_signable_get_payload_stream(const kiv_signable* signable, kiv_input_stream** out_input_stream)
{
    return signable->vtable->get_payload_stream(signable, out_input_stream);
}

void kiv_signable_destroy(kiv_signable* signable)
{
    if (signable != nullptr && signable->vtable->destroy != nullptr)
        signable->vtable->destroy(signable);
}

kiv_signable* kiv_signable_new_http_request(kiv_allocator* allocator, kiv_http_message* request)
{
    kiv_signable* signable = nullptr;
    http_request_signable_impl* impl = nullptr;
    kiv_mem_acquire_many(allocator, 2, &signable, sizeof(kiv_signable), &impl, sizeof(http_request_signable_impl));
    *signable = kiv_signable{allocator, impl, &s_http_request_signable_vtable};
    *impl = http_request_signable_impl{};

    size_t header_count = kiv_http_message_get_header_count(request);
    size_t byte_size = 0;
    if (kiv_mul_size_checked(header_count, sizeof(kiv_signable_property_list_pair), &byte_size) != KIV_OP_SUCCESS ||
        kiv_array_list_init_dynamic(&impl->headers, allocator, header_count, sizeof(kiv_signable_property_list_pair)) !=
            KIV_OP_SUCCESS)
    {
        kiv_signable_destroy(signable);
        return nullptr;
    }
    for (size_t i = 0; i < header_count; ++i)
    {
        kiv_http_header header{};
        kiv_http_message_get_header(request, &header, i);
        kiv_signable_property_list_pair pair{header.name, header.value};
        if (kiv_array_list_push_back(&impl->headers, &pair) != KIV_OP_SUCCESS)
        {
            kiv_signable_destroy(signable);
            return nullptr;
        }
    }
    impl->request = kiv_http_message_acquire(request);
    return signable;
}
