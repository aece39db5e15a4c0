// The HTTP request message and its header collection.
#include "kiv-c-http/request_response.h"

#include "kiv-c-http/http.h"

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/runtime_string.h"
#include "kiv-c-io/stream.h"

#include <atomic>
#include <string.h>

struct kiv_http_headers
{
    kiv_allocator* alloc;
    kiv_array_list array_list; // of kiv_http_header, each owning the block its name starts
    std::atomic<size_t> refcount;
};

struct kiv_http_request_data
{
    kiv_string* method;
    kiv_string* path;
};

struct kiv_http_message
{
    kiv_allocator* allocator;
    kiv_http_headers* headers;
    kiv_input_stream* body_stream;
    std::atomic<size_t> refcount;
    kiv_http_version http_version;
    kiv_http_request_data request_data;
    kiv_http_request_data* request; // set for requests
};

namespace
{
constexpr size_t kInitialHeaderRoom = 16;

bool is_http_whitespace(uint8_t c)
{
    return c == ' ' || c == '\t';
}

void free_header_block(kiv_allocator* allocator, kiv_http_header* header)
{
    // The block starts with the name, which is never empty.
    kiv_mem_release(allocator, header->name.ptr);
}

int set_string(kiv_allocator* allocator, kiv_string** slot, kiv_byte_cursor cursor)
{
    kiv_string* copy = cursor.len > 0 ? kiv_string_new_from_cursor(allocator, &cursor) : nullptr;
    kiv_string_destroy(*slot);
    *slot = copy;
    return KIV_OP_SUCCESS;
}

int get_string(const kiv_string* stored, kiv_byte_cursor* out)
{
    if (stored == nullptr)
    {
        *out = kiv_byte_cursor{};
        return kiv_raise_error(KIV_ERROR_HTTP_DATA_NOT_AVAILABLE);
    }
    *out = kiv_byte_cursor_from_string(stored);
    return KIV_OP_SUCCESS;
}
} // namespace

kiv_byte_cursor kiv_strutil_trim_http_whitespace(kiv_byte_cursor cursor)
{
    return kiv_byte_cursor_trim_pred(&cursor, is_http_whitespace);
}

bool kiv_strutil_is_http_pseudo_header_name(kiv_byte_cursor name)
{
    return name.len > 0 && name.ptr[0] == ':';
}

kiv_http_headers* kiv_http_headers_new(kiv_allocator* allocator)
{
    auto* headers = static_cast<kiv_http_headers*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_http_headers)));
    new (&headers->refcount) std::atomic<size_t>(1);
    headers->alloc = allocator;
    if (kiv_array_list_init_dynamic(&headers->array_list, allocator, kInitialHeaderRoom, sizeof(kiv_http_header)) !=
        KIV_OP_SUCCESS)
    {
        kiv_mem_release(allocator, headers);
        return nullptr;
    }
    return headers;
}

void kiv_http_headers_release(kiv_http_headers* headers)
{
    if (headers == nullptr || headers->refcount.fetch_sub(1) != 1)
        return;
    kiv_http_headers_clear(headers);
    kiv_array_list_clean_up(&headers->array_list);
    kiv_mem_release(headers->alloc, headers);
}

int kiv_http_headers_add_header(kiv_http_headers* headers, const kiv_http_header* header)
{
    size_t count = kiv_array_list_length(&headers->array_list);
    bool front = false;
    if (kiv_strutil_is_http_pseudo_header_name(header->name) && count > 0)
    {
        kiv_http_header* last = nullptr;
        kiv_array_list_get_at_ptr(&headers->array_list, reinterpret_cast<void**>(&last), count - 1);
        front = !kiv_strutil_is_http_pseudo_header_name(last->name);
    }
    if (header->name.len == 0)
        return kiv_raise_error(KIV_ERROR_HTTP_INVALID_HEADER_NAME);

    kiv_byte_cursor value = kiv_strutil_trim_http_whitespace(header->value);
    size_t block_size = 0;
    if (kiv_add_size_checked(header->name.len, value.len, &block_size) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    auto* block = static_cast<uint8_t*>(kiv_mem_acquire(headers->alloc, block_size));
    memcpy(block, header->name.ptr, header->name.len);
    if (value.len > 0)
        memcpy(block + header->name.len, value.ptr, value.len);

    kiv_http_header stored{};
    stored.name = kiv_byte_cursor_from_array(block, header->name.len);
    stored.value = kiv_byte_cursor_from_array(block + header->name.len, value.len);
    stored.compression = header->compression;
    if (kiv_array_list_push_back(&headers->array_list, &stored) != KIV_OP_SUCCESS)
    {
        kiv_mem_release(headers->alloc, block);
        return KIV_OP_ERR;
    }
    if (front)
    {
        auto* items = static_cast<kiv_http_header*>(headers->array_list.data);
        memmove(items + 1, items, count * sizeof(kiv_http_header));
        items[0] = stored;
    }
    return KIV_OP_SUCCESS;
}

int kiv_http_headers_get(const kiv_http_headers* headers, kiv_byte_cursor name, kiv_byte_cursor* out_value)
{
    size_t count = kiv_array_list_length(&headers->array_list);
    for (size_t i = 0; i < count; ++i)
    {
        kiv_http_header* header = nullptr;
        kiv_array_list_get_at_ptr(&headers->array_list, reinterpret_cast<void**>(&header), i);
        if (kiv_byte_cursor_eq_ignore_case(&header->name, &name))
        {
            *out_value = header->value;
            return KIV_OP_SUCCESS;
        }
    }
    return kiv_raise_error(KIV_ERROR_HTTP_HEADER_NOT_FOUND);
}

void kiv_http_headers_clear(kiv_http_headers* headers)
{
    size_t count = kiv_array_list_length(&headers->array_list);
    for (size_t i = 0; i < count; ++i)
    {
        kiv_http_header* header = nullptr;
        kiv_array_list_get_at_ptr(&headers->array_list, reinterpret_cast<void**>(&header), i);
        free_header_block(headers->alloc, header);
    }
    headers->array_list.length = 0;
}

kiv_http_message* kiv_http_message_new_request(kiv_allocator* allocator)
{
    kiv_http_headers* headers = kiv_http_headers_new(allocator);
    if (headers == nullptr)
        return nullptr;
    auto* message = static_cast<kiv_http_message*>(kiv_mem_calloc(allocator, 1, sizeof(kiv_http_message)));
    new (&message->refcount) std::atomic<size_t>(1);
    message->allocator = allocator;
    message->headers = headers;
    message->http_version = KIV_HTTP_VERSION_1_1;
    message->request = &message->request_data;
    return message;
}

kiv_http_message* kiv_http_message_acquire(kiv_http_message* message)
{
    if (message != nullptr)
        message->refcount.fetch_add(1);
    return message;
}

kiv_http_message* kiv_http_message_release(kiv_http_message* message)
{
    if (message == nullptr || message->refcount.fetch_sub(1) != 1)
        return nullptr;
    kiv_string_destroy(message->request_data.method);
    kiv_string_destroy(message->request_data.path);
    kiv_http_headers_release(message->headers);
    kiv_input_stream_release(message->body_stream);
    kiv_mem_release(message->allocator, message);
    return nullptr;
}

int kiv_http_message_set_request_method(kiv_http_message* message, kiv_byte_cursor method)
{
    return set_string(message->allocator, &message->request->method, method);
}

int kiv_http_message_get_request_method(const kiv_http_message* message, kiv_byte_cursor* out_method)
{
    return get_string(message->request->method, out_method);
}

int kiv_http_message_set_request_path(kiv_http_message* message, kiv_byte_cursor path)
{
    return set_string(message->allocator, &message->request->path, path);
}

int kiv_http_message_get_request_path(const kiv_http_message* message, kiv_byte_cursor* out_path)
{
    return get_string(message->request->path, out_path);
}

void kiv_http_message_set_body_stream(kiv_http_message* message, kiv_input_stream* body_stream)
{
    kiv_input_stream_release(message->body_stream);
    message->body_stream = kiv_input_stream_acquire(body_stream);
}

kiv_input_stream* kiv_http_message_get_body_stream(const kiv_http_message* message)
{
    return message->body_stream;
}

int kiv_http_message_add_header(kiv_http_message* message, kiv_http_header header)
{
    header.compression = KIV_HTTP_HEADER_COMPRESSION_USE_CACHE;
    return kiv_http_headers_add_header(message->headers, &header);
}

size_t kiv_http_message_get_header_count(const kiv_http_message* message)
{
    return kiv_array_list_length(&message->headers->array_list);
}

int kiv_http_message_get_header(const kiv_http_message* message, kiv_http_header* out_header, size_t index)
{
    return kiv_array_list_get_at(&message->headers->array_list, out_header, index);
}
