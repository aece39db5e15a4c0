// Runtime strings.
#include "kiv-c-common/runtime_string.h"

#include "kiv-c-common/char_class.h"

#include <string.h>

// Builds strings as one block of header, text and NUL, with the array, string, cursor and buffer
// constructors all ending in the same copy. The allocator stored in the header later decides
// ownership: the destroy functions release through it, and a null one marks a constant that is
// neither copied by clone-or-reuse nor released.
kiv_string* kiv_string_new_from_array(kiv_allocator* allocator, const uint8_t* bytes, size_t len)
{
    // The header, the bytes and the NUL; the record's one-byte array already holds the NUL's place.
    auto* raw = static_cast<uint8_t*>(kiv_mem_acquire(allocator, sizeof(kiv_string) + len));
    // The fields are const in the record, so they are written through the raw block at their
    // offsets.
    auto* header = reinterpret_cast<kiv_allocator**>(raw);
    *header = allocator;
    *reinterpret_cast<size_t*>(raw + offsetof(kiv_string, len)) = len;
    uint8_t* text = raw + offsetof(kiv_string, bytes);
    // An empty source may have a null pointer, which memcpy must not be given even for zero bytes.
    if (len > 0)
        memcpy(text, bytes, len);
    text[len] = 0;
    return reinterpret_cast<kiv_string*>(raw);
}

kiv_string* kiv_string_new_from_string(kiv_allocator* allocator, const kiv_string* str)
{
    return kiv_string_new_from_array(allocator, str->bytes, str->len);
}

kiv_string* kiv_string_new_from_cursor(kiv_allocator* allocator, const kiv_byte_cursor* cursor)
{
    return kiv_string_new_from_array(allocator, cursor->ptr, cursor->len);
}

kiv_string* kiv_string_new_from_buf(kiv_allocator* allocator, const kiv_byte_buf* buf)
{
    return kiv_string_new_from_array(allocator, buf->buffer, buf->len);
}

kiv_string* kiv_string_clone_or_reuse(kiv_allocator* allocator, const kiv_string* str)
{
    // Sharing a constant is possible because both destroy functions skip it, so the result can be
    // destroyed like a real copy.
    if (str->allocator == nullptr)
        return const_cast<kiv_string*>(str);
    return kiv_string_new_from_string(allocator, str);
}

void kiv_string_destroy(kiv_string* str)
{
    if (str != nullptr && str->allocator != nullptr)
        kiv_mem_release(str->allocator, str);
}

void kiv_string_destroy_secure(kiv_string* str)
{
    if (str == nullptr || str->allocator == nullptr)
        return;
    // Wiping must come before the release, after which the block no longer belongs to the string.
    kiv_secure_zero(const_cast<uint8_t*>(str->bytes), str->len);
    kiv_mem_release(str->allocator, str);
}

bool kiv_string_eq(const kiv_string* a, const kiv_string* b)
{
    // This also makes two null pointers equal, so the next test sees at most one null.
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr)
        return false;
    return kiv_array_eq(a->bytes, a->len, b->bytes, b->len);
}

const char* kiv_string_c_str(const kiv_string* str)
{
    return reinterpret_cast<const char*>(str->bytes);
}

kiv_byte_cursor kiv_byte_cursor_from_string(const kiv_string* src)
{
    return kiv_byte_cursor_from_array(src->bytes, src->len);
}

bool kiv_char_is_space(uint8_t c)
{
    return kiv_isspace(c);
}
