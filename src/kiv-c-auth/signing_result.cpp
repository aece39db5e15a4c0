// Signing results and their application to an HTTP request.
#include "kiv-c-auth/signing_result.h"

#include "kiv-c-auth/signable.h"

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-common/uri.h"
#include "kiv-c-http/request_response.h"

namespace
{
constexpr size_t kInitialSlots = 10;
constexpr size_t kInitialListRoom = 10;

struct property_list
{
    kiv_allocator* allocator;
    kiv_array_list pairs; // of kiv_signing_result_property
};

void destroy_property_list(void* value)
{
    auto* list = static_cast<property_list*>(value);
    size_t count = kiv_array_list_length(&list->pairs);
    for (size_t i = 0; i < count; ++i)
    {
        kiv_signing_result_property* pair = nullptr;
        kiv_array_list_get_at_ptr(&list->pairs, reinterpret_cast<void**>(&pair), i);
        kiv_string_destroy(pair->name);
        kiv_string_destroy(pair->value);
    }
    kiv_array_list_clean_up(&list->pairs);
    kiv_mem_release(list->allocator, list);
}

property_list* find_list(const kiv_signing_result* result, const kiv_string* list_name)
{
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&result->property_lists, list_name, &element);
    return element != nullptr ? static_cast<property_list*>(element->value) : nullptr;
}

// Appends the "params" pairs to the request path's existing query parameters.
int apply_query_params(kiv_http_message* request, kiv_allocator* allocator, const kiv_array_list* params)
{
    // A request without a path parses as empty text, which the parser refuses.
    kiv_byte_cursor path{};
    kiv_http_message_get_request_path(request, &path);
    kiv_uri old_uri;
    if (kiv_uri_init_parse(&old_uri, allocator, &path) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;

    kiv_array_list query_params;
    int result = kiv_array_list_init_dynamic(&query_params, allocator, kInitialListRoom, sizeof(kiv_uri_param));
    if (result == KIV_OP_SUCCESS)
        result = kiv_uri_query_string_params(&old_uri, &query_params);
    for (size_t i = 0; result == KIV_OP_SUCCESS && i < kiv_array_list_length(params); ++i)
    {
        kiv_signing_result_property* pair = nullptr;
        kiv_array_list_get_at_ptr(params, reinterpret_cast<void**>(&pair), i);
        kiv_uri_param param{kiv_byte_cursor_from_string(pair->name), kiv_byte_cursor_from_string(pair->value)};
        result = kiv_array_list_push_back(&query_params, &param);
    }

    kiv_uri new_uri{};
    if (result == KIV_OP_SUCCESS)
    {
        kiv_uri_builder_options options{};
        options.scheme = *kiv_uri_scheme(&old_uri);
        options.host_name = *kiv_uri_host_name(&old_uri);
        options.port = old_uri.port;
        options.path = *kiv_uri_path(&old_uri);
        options.query_params = &query_params;
        result = kiv_uri_init_from_builder_options(&new_uri, allocator, &options);
    }
    if (result == KIV_OP_SUCCESS)
    {
        kiv_byte_cursor new_path = kiv_byte_cursor_from_buf(&new_uri.uri_str);
        result = kiv_http_message_set_request_path(request, new_path);
    }
    kiv_uri_clean_up(&new_uri);
    kiv_array_list_clean_up(&query_params);
    kiv_uri_clean_up(&old_uri);
    return result;
}

int apply_headers(kiv_http_message* request, const kiv_array_list* headers)
{
    for (size_t i = 0; i < kiv_array_list_length(headers); ++i)
    {
        kiv_signing_result_property* pair = nullptr;
        kiv_array_list_get_at_ptr(headers, reinterpret_cast<void**>(&pair), i);
        if (pair->name == nullptr || pair->value == nullptr)
            return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        kiv_http_header header{};
        header.name = kiv_byte_cursor_from_string(pair->name);
        header.value = kiv_byte_cursor_from_string(pair->value);
        if (kiv_http_message_add_header(request, header) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}
} // namespace

int kiv_signing_result_init(kiv_signing_result* result, kiv_allocator* allocator)
{
    *result = kiv_signing_result{};
    result->allocator = allocator;
    if (kiv_hash_table_init(&result->properties, allocator, kInitialSlots, kiv_hash_string, kiv_hash_callback_string_eq,
                            kiv_hash_callback_string_destroy, kiv_hash_callback_string_destroy) != KIV_OP_SUCCESS ||
        kiv_hash_table_init(&result->property_lists, allocator, kInitialSlots, kiv_hash_string,
                            kiv_hash_callback_string_eq, kiv_hash_callback_string_destroy,
                            destroy_property_list) != KIV_OP_SUCCESS)
    {
        kiv_signing_result_clean_up(result);
        return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

void kiv_signing_result_clean_up(kiv_signing_result* result)
{
    kiv_hash_table_clean_up(&result->properties);
    kiv_hash_table_clean_up(&result->property_lists);
}

int kiv_signing_result_set_property(kiv_signing_result* result, const kiv_string* property_name,
                                    const kiv_byte_cursor* property_value)
{
    kiv_string* name = kiv_string_new_from_string(result->allocator, property_name);
    kiv_string* value = kiv_string_new_from_cursor(result->allocator, property_value);
    if (kiv_hash_table_put(&result->properties, name, value, nullptr) != KIV_OP_SUCCESS)
    {
        kiv_string_destroy(name);
        kiv_string_destroy(value);
        return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

int kiv_signing_result_get_property(const kiv_signing_result* result, const kiv_string* property_name,
                                    kiv_string** out_property_value)
{
    kiv_hash_element* element = nullptr;
    kiv_hash_table_find(&result->properties, property_name, &element);
    *out_property_value = element != nullptr ? static_cast<kiv_string*>(element->value) : nullptr;
    return KIV_OP_SUCCESS;
}

int kiv_signing_result_append_property_list(kiv_signing_result* result, const kiv_string* list_name,
                                            const kiv_byte_cursor* property_name, const kiv_byte_cursor* property_value)
{
    property_list* list = find_list(result, list_name);
    if (list == nullptr)
    {
        list = static_cast<property_list*>(kiv_mem_calloc(result->allocator, 1, sizeof(property_list)));
        list->allocator = result->allocator;
        kiv_string* key = kiv_string_new_from_string(result->allocator, list_name);
        if (kiv_array_list_init_dynamic(&list->pairs, result->allocator, kInitialListRoom,
                                        sizeof(kiv_signing_result_property)) != KIV_OP_SUCCESS ||
            kiv_hash_table_put(&result->property_lists, key, list, nullptr) != KIV_OP_SUCCESS)
        {
            kiv_string_destroy(key);
            kiv_array_list_clean_up(&list->pairs);
            kiv_mem_release(result->allocator, list);
            return KIV_OP_ERR;
        }
    }
    kiv_signing_result_property pair{kiv_string_new_from_cursor(result->allocator, property_name),
                                     kiv_string_new_from_cursor(result->allocator, property_value)};
    if (kiv_array_list_push_back(&list->pairs, &pair) != KIV_OP_SUCCESS)
    {
        kiv_string_destroy(pair.name);
        kiv_string_destroy(pair.value);
        return KIV_OP_ERR;
    }
    return KIV_OP_SUCCESS;
}

void kiv_signing_result_get_property_list(const kiv_signing_result* result, const kiv_string* list_name,
                                          kiv_array_list** out_list)
{
    property_list* list = find_list(result, list_name);
    *out_list = list != nullptr ? &list->pairs : nullptr;
}

int kiv_apply_signing_result_to_http_request(kiv_http_message* request, kiv_allocator* allocator,
                                             const kiv_signing_result* result)
{
    kiv_array_list* params = nullptr;
    kiv_signing_result_get_property_list(result, g_kiv_http_query_params_property_list_name, &params);
    if (params != nullptr && apply_query_params(request, allocator, params) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;

    kiv_array_list* headers = nullptr;
    kiv_signing_result_get_property_list(result, g_kiv_http_headers_property_list_name, &headers);
    if (headers != nullptr && apply_headers(request, headers) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    return KIV_OP_SUCCESS;
}
