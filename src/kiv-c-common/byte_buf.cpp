// Byte buffers: construction, fixed and growing appends, reserve and the fixed big-endian writes.
#include "kiv-c-common/byte_buf.h"

#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/fatal_assert.h"

#include <stdarg.h>
#include <string.h>

namespace
{
// Shared by the growing appends. The source may be a view of the buffer's own used bytes, since
// growth copies it before the old storage is released.
int byte_buf_append_growing(kiv_byte_buf* to, const kiv_byte_cursor* from, bool clear_released_memory)
{
    if (to->allocator == nullptr)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    if (from->len == 0)
        return KIV_OP_SUCCESS;
    // Subtracting cannot wrap while len <= capacity holds, whereas len + from->len could.
    if (to->capacity - to->len < from->len)
    {
        size_t required = 0;
        if (kiv_add_size_checked(to->len, from->len, &required) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
        // With len 10 and capacity 16, appending 10 bytes needs 20 and gets 32; appending 30 needs
        // 40 and gets exactly 40. Doubling keeps repeated small appends from reallocating each
        // time.
        size_t doubled = kiv_mul_size_saturating(to->capacity, 2);
        size_t new_capacity = required > doubled ? required : doubled;
        auto* storage = static_cast<uint8_t*>(kiv_mem_acquire(to->allocator, new_capacity));
        if (to->len > 0)
            memcpy(storage, to->buffer, to->len);
        memcpy(storage + to->len, from->ptr, from->len);
        if (to->buffer != nullptr)
        {
            // Clears the full capacity, not just len, because bytes from before a reset may still
            // lie past len.
            if (clear_released_memory)
                kiv_secure_zero(to->buffer, to->capacity);
            kiv_mem_release(to->allocator, to->buffer);
        }
        to->buffer = storage;
        to->capacity = new_capacity;
    }
    else
        memcpy(to->buffer + to->len, from->ptr, from->len);
    to->len += from->len;
    return KIV_OP_SUCCESS;
}

// Relies on len <= capacity; the subtraction then cannot wrap, however large count is.
bool byte_buf_has_room(const kiv_byte_buf* buf, size_t count)
{
    return buf->capacity - buf->len >= count;
}

// The low width bytes of x, most significant first; nothing when they do not fit.
bool byte_buf_write_be(kiv_byte_buf* buf, uint64_t x, size_t width)
{
    if (!byte_buf_has_room(buf, width))
        return false;
    // For width 4 the shifts are 24, 16, 8 and 0, so 0x01020304 is stored as 01 02 03 04.
    for (size_t i = 0; i < width; ++i)
        buf->buffer[buf->len + i] = static_cast<uint8_t>(x >> (8 * (width - 1 - i)));
    buf->len += width;
    return true;
}
} // namespace

kiv_byte_cursor kiv_byte_cursor_from_array(const void* bytes, size_t len)
{
    // The cast only fits the non-const ptr field. The cursor borrows the bytes, which must outlive
    // it.
    return kiv_byte_cursor{len, static_cast<uint8_t*>(const_cast<void*>(bytes))};
}

kiv_byte_cursor kiv_byte_cursor_from_c_str(const char* c_str)
{
    if (c_str == nullptr)
        return kiv_byte_cursor{0, nullptr};
    // The terminating zero is not part of the cursor.
    return kiv_byte_cursor_from_array(c_str, strlen(c_str));
}

kiv_byte_cursor kiv_byte_cursor_from_buf(const kiv_byte_buf* buf)
{
    return kiv_byte_cursor{buf->len, buf->buffer};
}

// The result counts as full, with len equal to capacity, so a fixed append of even one byte fails.
// kiv_byte_buf_from_empty_array wraps memory the same way but starts at len 0.
kiv_byte_buf kiv_byte_buf_from_array(const void* bytes, size_t len)
{
    // A set pointer with capacity 0 would fail kiv_byte_buf_is_valid, so it is dropped for an
    // empty array.
    auto* buffer = len > 0 ? static_cast<uint8_t*>(const_cast<void*>(bytes)) : nullptr;
    return kiv_byte_buf{len, buffer, len, nullptr};
}

kiv_byte_buf kiv_byte_buf_from_empty_array(const void* bytes, size_t capacity)
{
    auto* buffer = capacity > 0 ? static_cast<uint8_t*>(const_cast<void*>(bytes)) : nullptr;
    return kiv_byte_buf{0, buffer, capacity, nullptr};
}

// Overwrites each field without looking at the old ones, so storage the record already owns must
// be cleaned up first.
int kiv_byte_buf_init(kiv_byte_buf* buf, kiv_allocator* allocator, size_t capacity)
{
    buf->buffer = capacity > 0 ? static_cast<uint8_t*>(kiv_mem_acquire(allocator, capacity)) : nullptr;
    buf->len = 0;
    buf->capacity = capacity;
    buf->allocator = allocator;
    return KIV_OP_SUCCESS;
}

int kiv_byte_buf_init_copy_from_cursor(kiv_byte_buf* dest, kiv_allocator* allocator, kiv_byte_cursor src)
{
    if (src.len == 0)
    {
        *dest = kiv_byte_buf{0, nullptr, 0, allocator};
        return KIV_OP_SUCCESS;
    }
    // Tested after the length, so a null ptr with length 0 counts as empty input and not as an
    // error.
    if (src.ptr == nullptr)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    kiv_byte_buf_init(dest, allocator, src.len);
    memcpy(dest->buffer, src.ptr, src.len);
    dest->len = src.len;
    return KIV_OP_SUCCESS;
}

// Measures in a first pass and copies in a second. Cursors of 3, 0 and 5 bytes give an 8-byte
// buffer and end up at offsets 0, 3 and 3.
int kiv_byte_buf_init_cache_and_update_cursors(kiv_byte_buf* dest, kiv_allocator* allocator, ...)
{
    *dest = kiv_byte_buf{};
    size_t total = 0;
    va_list args;
    va_start(args, allocator);
    kiv_byte_cursor* cursor = nullptr;
    while ((cursor = va_arg(args, kiv_byte_cursor*)) != nullptr)
    {
        // No cursor has been changed yet at this point, so after an overflow they still point at
        // their original bytes.
        if (kiv_add_size_checked(total, cursor->len, &total) != KIV_OP_SUCCESS)
        {
            va_end(args);
            return KIV_OP_ERR;
        }
    }
    va_end(args);

    // The exact total leaves room for each append below, and the storage does not move between
    // them. The updated cursors borrow from dest, so growing or cleaning it up later invalidates
    // them.
    kiv_byte_buf_init(dest, allocator, total);
    va_start(args, allocator);
    while ((cursor = va_arg(args, kiv_byte_cursor*)) != nullptr)
        kiv_byte_buf_append_and_update(dest, cursor);
    va_end(args);
    return KIV_OP_SUCCESS;
}

bool kiv_byte_buf_is_valid(const kiv_byte_buf* buf)
{
    if (buf == nullptr)
        return false;
    if (buf->capacity == 0)
        return buf->len == 0 && buf->buffer == nullptr;
    return buf->len <= buf->capacity && buf->buffer != nullptr;
}

void kiv_byte_buf_reset(kiv_byte_buf* buf, bool zero_contents)
{
    // Covers the capacity rather than len, since earlier contents may reach further than the
    // current ones. The storage itself is kept for reuse.
    if (zero_contents && buf->buffer != nullptr)
        kiv_secure_zero(buf->buffer, buf->capacity);
    buf->len = 0;
}

void kiv_byte_buf_secure_zero(kiv_byte_buf* buf)
{
    kiv_byte_buf_reset(buf, true);
}

void kiv_byte_buf_clean_up(kiv_byte_buf* buf)
{
    // A buffer without allocator only has its record zeroed; the caller's memory stays as it is.
    if (buf->allocator != nullptr && buf->buffer != nullptr)
        kiv_mem_release(buf->allocator, buf->buffer);
    *buf = kiv_byte_buf{};
}

void kiv_byte_buf_clean_up_secure(kiv_byte_buf* buf)
{
    // Zeroing has to come first, because cleaning up releases the storage and forgets its address.
    kiv_byte_buf_secure_zero(buf);
    kiv_byte_buf_clean_up(buf);
}

int kiv_byte_buf_append(kiv_byte_buf* to, const kiv_byte_cursor* from)
{
    if (!byte_buf_has_room(to, from->len))
        return kiv_raise_error(KIV_ERROR_DEST_COPY_TOO_SMALL);
    // An empty cursor may carry a null ptr, which must not reach memcpy.
    if (from->len > 0)
        memcpy(to->buffer + to->len, from->ptr, from->len);
    to->len += from->len;
    return KIV_OP_SUCCESS;
}

int kiv_byte_buf_append_with_lookup(kiv_byte_buf* to, const kiv_byte_cursor* from, const uint8_t* lookup_table)
{
    if (!byte_buf_has_room(to, from->len))
        return kiv_raise_error(KIV_ERROR_DEST_COPY_TOO_SMALL);
    for (size_t i = 0; i < from->len; ++i)
        to->buffer[to->len + i] = lookup_table[from->ptr[i]];
    to->len += from->len;
    return KIV_OP_SUCCESS;
}

int kiv_byte_buf_append_and_update(kiv_byte_buf* to, kiv_byte_cursor* from_and_update)
{
    // Saved before the append moves len, because the copy starts at the old end.
    size_t old_len = to->len;
    if (kiv_byte_buf_append(to, from_and_update) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    // The buffer can only be null here when an empty cursor was appended to a buffer without
    // storage; adding an offset to null is avoided.
    from_and_update->ptr = to->buffer != nullptr ? to->buffer + old_len : nullptr;
    return KIV_OP_SUCCESS;
}

int kiv_byte_buf_append_dynamic(kiv_byte_buf* to, const kiv_byte_cursor* from)
{
    return byte_buf_append_growing(to, from, false);
}

int kiv_byte_buf_append_dynamic_secure(kiv_byte_buf* to, const kiv_byte_cursor* from)
{
    return byte_buf_append_growing(to, from, true);
}

int kiv_byte_buf_append_byte_dynamic(kiv_byte_buf* buffer, uint8_t value)
{
    // The cursor points at the local parameter, which is enough because the byte is copied before
    // the call returns.
    kiv_byte_cursor one = {1, &value};
    return byte_buf_append_growing(buffer, &one, false);
}

int kiv_byte_buf_reserve(kiv_byte_buf* buffer, size_t requested_capacity)
{
    if (buffer->allocator == nullptr || !kiv_byte_buf_is_valid(buffer))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    if (buffer->capacity >= requested_capacity)
        return KIV_OP_SUCCESS;
    if (buffer->buffer == nullptr)
    {
        buffer->buffer = static_cast<uint8_t*>(kiv_mem_acquire(buffer->allocator, requested_capacity));
        buffer->len = 0;
    }
    else
    {
        // kiv_mem_realloc stores the new address through a void**, so the typed pointer goes
        // through a local and is written back.
        void* storage = buffer->buffer;
        // The old size passed is the capacity, so the whole block is carried over and not just the
        // used bytes.
        kiv_mem_realloc(buffer->allocator, &storage, buffer->capacity, requested_capacity);
        buffer->buffer = static_cast<uint8_t*>(storage);
    }
    buffer->capacity = requested_capacity;
    return KIV_OP_SUCCESS;
}

int kiv_byte_buf_reserve_relative(kiv_byte_buf* buffer, size_t additional_length)
{
    if (buffer->allocator == nullptr || !kiv_byte_buf_is_valid(buffer))
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    // Counts from len, not from capacity: with len 10 and capacity 16, asking for 4 more needs 14
    // and changes nothing, while asking for 10 grows the buffer to 20.
    size_t requested = 0;
    if (kiv_add_size_checked(buffer->len, additional_length, &requested) != KIV_OP_SUCCESS)
        return KIV_OP_ERR;
    return kiv_byte_buf_reserve(buffer, requested);
}

bool kiv_byte_buf_write_u8(kiv_byte_buf* buf, uint8_t c)
{
    return kiv_byte_buf_write_u8_n(buf, c, 1);
}

bool kiv_byte_buf_write_u8_n(kiv_byte_buf* buf, uint8_t c, size_t count)
{
    if (!byte_buf_has_room(buf, count))
        return false;
    // A count of 0 also succeeds on a buffer without storage, so memset is skipped there to keep
    // null away from it.
    if (count > 0)
        memset(buf->buffer + buf->len, c, count);
    buf->len += count;
    return true;
}

bool kiv_byte_buf_write_be32(kiv_byte_buf* buf, uint32_t x)
{
    // Widened to 64 bits for the shared helper; width 4 selects just the low four bytes, which
    // hold all of x.
    return byte_buf_write_be(buf, x, 4);
}

bool kiv_byte_buf_write_be64(kiv_byte_buf* buf, uint64_t x)
{
    return byte_buf_write_be(buf, x, 8);
}
