// The runtime's immutable string: allocator, length and the bytes with a NUL the length does not count, in one
// allocation. A string with a null allocator is a constant built into the program.
#pragma once

#include "kiv-c-common/allocator.h"
#include "kiv-c-common/byte_buf.h"

#include <stddef.h>
#include <stdint.h>

struct kiv_string
{
    kiv_allocator* const allocator;
    const size_t len;
    const uint8_t bytes[1]; // len bytes and the NUL
};

// A constant string from a literal: never released, returned unchanged by kiv_string_clone_or_reuse.
#define KIV_STATIC_STRING_FROM_LITERAL(name, literal)                                                                  \
    static const struct                                                                                                \
    {                                                                                                                  \
        kiv_allocator* const allocator;                                                                                \
        const size_t len;                                                                                              \
        const uint8_t bytes[sizeof(literal)];                                                                          \
    } name##_storage = {nullptr, sizeof(literal) - 1, literal};                                                        \
    static const kiv_string* name = reinterpret_cast<const kiv_string*>(&name##_storage)

// One allocation from the allocator holding a copy of the bytes and a NUL; never null.
kiv_string* kiv_string_new_from_array(kiv_allocator* allocator, const uint8_t* bytes, size_t len);
kiv_string* kiv_string_new_from_string(kiv_allocator* allocator, const kiv_string* str);
kiv_string* kiv_string_new_from_cursor(kiv_allocator* allocator, const kiv_byte_cursor* cursor);
kiv_string* kiv_string_new_from_buf(kiv_allocator* allocator, const kiv_byte_buf* buf);
// A constant is returned unchanged; any other string is copied.
kiv_string* kiv_string_clone_or_reuse(kiv_allocator* allocator, const kiv_string* str);
// Null and constant strings are left alone.
void kiv_string_destroy(kiv_string* str);
// Zeroes the bytes first, then as kiv_string_destroy. A constant is left alone: its bytes are read-only.
void kiv_string_destroy_secure(kiv_string* str);
// Same pointer: true; exactly one null: false; else equal lengths and bytes.
bool kiv_string_eq(const kiv_string* a, const kiv_string* b);
const char* kiv_string_c_str(const kiv_string* str);
kiv_byte_cursor kiv_byte_cursor_from_string(const kiv_string* src);
// The runtime's ASCII white-space test.
bool kiv_char_is_space(uint8_t c);
