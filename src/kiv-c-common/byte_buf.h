// Byte cursors (borrowed bytes) and byte buffers (owned, growable bytes): the form every piece of text or binary
// data takes inside the runtime. Failing functions return KIV_OP_SUCCESS or KIV_OP_ERR with the last error set.
#pragma once

#include "kiv-c-common/allocator.h"

#include <stddef.h>
#include <stdint.h>

struct kiv_array_list;

// A view of len bytes; a cursor of length 0 may have a null ptr.
struct kiv_byte_cursor
{
    size_t len;
    uint8_t* ptr;
};

// Valid: (capacity 0, len 0, buffer null) or (capacity > 0, len <= capacity, buffer set). Without an allocator the
// buffer is a fixed window into caller memory that never grows and is never released.
struct kiv_byte_buf
{
    size_t len;
    uint8_t* buffer;
    size_t capacity;
    kiv_allocator* allocator;
};

// Byte to boolean, for trimming and class tests (kiv_isspace and the other character classes fit).
typedef bool(kiv_byte_predicate_fn)(uint8_t value);

kiv_byte_cursor kiv_byte_cursor_from_array(const void* bytes, size_t len);
// A null text gives an empty cursor with a null ptr.
kiv_byte_cursor kiv_byte_cursor_from_c_str(const char* c_str);
kiv_byte_cursor kiv_byte_cursor_from_buf(const kiv_byte_buf* buf);
// No allocator; buffer null when len / capacity is 0.
kiv_byte_buf kiv_byte_buf_from_array(const void* bytes, size_t len);
kiv_byte_buf kiv_byte_buf_from_empty_array(const void* bytes, size_t capacity);

// Capacity 0 leaves buffer null; allocation failure is fatal, so this always succeeds.
int kiv_byte_buf_init(kiv_byte_buf* buf, kiv_allocator* allocator, size_t capacity);
// Exactly the cursor's bytes. An empty cursor gives an empty buffer carrying the allocator; a cursor with a length but
// a null ptr raises KIV_ERROR_INVALID_ARGUMENT and leaves the buffer untouched.
int kiv_byte_buf_init_copy_from_cursor(kiv_byte_buf* dest, kiv_allocator* allocator, kiv_byte_cursor src);
// Copies the cursors (kiv_byte_cursor*, ..., then a null pointer) into one allocation and points each cursor at its
// copy. An overflowing sum raises KIV_ERROR_OVERFLOW_DETECTED with the buffer left zeroed.
int kiv_byte_buf_init_cache_and_update_cursors(kiv_byte_buf* dest, kiv_allocator* allocator, ...);
bool kiv_byte_buf_is_valid(const kiv_byte_buf* buf);
// len = 0; with zero_contents all capacity bytes are securely zeroed first.
void kiv_byte_buf_reset(kiv_byte_buf* buf, bool zero_contents);
void kiv_byte_buf_secure_zero(kiv_byte_buf* buf);
// Releases owned storage and zeroes the record; may be repeated.
void kiv_byte_buf_clean_up(kiv_byte_buf* buf);
void kiv_byte_buf_clean_up_secure(kiv_byte_buf* buf);

// Fixed appends: without room for the whole cursor they raise KIV_ERROR_DEST_COPY_TOO_SMALL and change nothing.
int kiv_byte_buf_append(kiv_byte_buf* to, const kiv_byte_cursor* from);
// Each byte b is written as lookup_table[b] (a 256-byte table).
int kiv_byte_buf_append_with_lookup(kiv_byte_buf* to, const kiv_byte_cursor* from, const uint8_t* lookup_table);
// Afterwards the cursor points at its copy inside the buffer; untouched on failure.
int kiv_byte_buf_append_and_update(kiv_byte_buf* to, kiv_byte_cursor* from_and_update);

// Growing appends: a buffer without allocator raises KIV_ERROR_INVALID_ARGUMENT. Growth takes the larger of the
// needed size and twice the capacity; the secure form zeroes the old storage before releasing it.
int kiv_byte_buf_append_dynamic(kiv_byte_buf* to, const kiv_byte_cursor* from);
int kiv_byte_buf_append_dynamic_secure(kiv_byte_buf* to, const kiv_byte_cursor* from);
int kiv_byte_buf_append_byte_dynamic(kiv_byte_buf* buffer, uint8_t value);
// Grow to exactly the size asked (never shrink); no allocator or an invalid buffer raises KIV_ERROR_INVALID_ARGUMENT.
int kiv_byte_buf_reserve(kiv_byte_buf* buffer, size_t requested_capacity);
int kiv_byte_buf_reserve_relative(kiv_byte_buf* buffer, size_t additional_length);

// Fixed writes return false and write nothing when the bytes do not fit; they raise nothing.
bool kiv_byte_buf_write_u8(kiv_byte_buf* buf, uint8_t c);
bool kiv_byte_buf_write_u8_n(kiv_byte_buf* buf, uint8_t c, size_t count);
// Most significant byte first.
bool kiv_byte_buf_write_be32(kiv_byte_buf* buf, uint32_t x);
bool kiv_byte_buf_write_be64(kiv_byte_buf* buf, uint64_t x);

// The first len bytes, moving the cursor past them. When len exceeds the cursor (or either has its top bit set) an
// empty null cursor is returned and the cursor stays as it was.
kiv_byte_cursor kiv_byte_cursor_advance(kiv_byte_cursor* cursor, size_t len);
// Cursor reads return false and consume nothing when the bytes are missing or bad; they raise nothing.
bool kiv_byte_cursor_read_u8(kiv_byte_cursor* cur, uint8_t* var);
// Two hex digits of either case.
bool kiv_byte_cursor_read_hex_u8(kiv_byte_cursor* cur, uint8_t* var);
// Decimal digits only (leading zeros allowed) up to 2^64 - 1. *dst is 0 on failure: empty text or any other byte
// raises KIV_ERROR_INVALID_ARGUMENT, a value past 2^64 - 1 KIV_ERROR_OVERFLOW_DETECTED.
int kiv_byte_cursor_utf8_parse_u64(kiv_byte_cursor cursor, uint64_t* dst);

// Equal lengths and bytes; two empty cursors are equal whatever their pointers.
bool kiv_byte_cursor_eq(const kiv_byte_cursor* a, const kiv_byte_cursor* b);
bool kiv_byte_cursor_eq_ignore_case(const kiv_byte_cursor* a, const kiv_byte_cursor* b);
// The text ends where the cursor ends; an empty cursor equals only "".
bool kiv_byte_cursor_eq_c_str(const kiv_byte_cursor* cursor, const char* c_str);
bool kiv_byte_cursor_starts_with(const kiv_byte_cursor* input, const kiv_byte_cursor* prefix);
// memcmp's own nonzero result over the shorter length; on a tie the shorter is smaller (-1 or 1).
int kiv_byte_cursor_compare_lexical(const kiv_byte_cursor* lhs, const kiv_byte_cursor* rhs);
// -1, 0 or 1 over lookup_table[byte]; a proper prefix is smaller.
int kiv_byte_cursor_compare_lookup(const kiv_byte_cursor* lhs, const kiv_byte_cursor* rhs, const uint8_t* lookup_table);
// 64-bit FNV-1a over the lower-cased bytes of the kiv_byte_cursor that item points to (a hash-table callback).
uint64_t kiv_hash_byte_cursor_ptr_ignore_case(const void* item);

// Without the leading / trailing / both bytes for which the predicate holds. An all-matching cursor gives an empty
// one: left and both-sides trimming point past its last byte, right trimming keeps its ptr.
kiv_byte_cursor kiv_byte_cursor_left_trim_pred(const kiv_byte_cursor* source, kiv_byte_predicate_fn* predicate);
kiv_byte_cursor kiv_byte_cursor_right_trim_pred(const kiv_byte_cursor* source, kiv_byte_predicate_fn* predicate);
kiv_byte_cursor kiv_byte_cursor_trim_pred(const kiv_byte_cursor* source, kiv_byte_predicate_fn* predicate);
// True for an empty cursor.
bool kiv_byte_cursor_satisfies_pred(const kiv_byte_cursor* source, kiv_byte_predicate_fn* predicate);
bool kiv_array_eq(const void* array_a, size_t len_a, const void* array_b, size_t len_b);

// Iterates the pieces between separators; substr is both result and state (start with a zeroed cursor). Empty
// pieces are yielded, never dropped; an empty input yields one empty piece.
bool kiv_byte_cursor_next_split(const kiv_byte_cursor* input_str, char split_on, kiv_byte_cursor* substr);
// Pushes the pieces as kiv_byte_cursor items; with n > 0 the piece number n runs to the end of the input,
// separators included (n = 0: no limit). A full static list raises KIV_ERROR_LIST_EXCEEDS_MAX_SIZE; pieces pushed
// before a failure stay in the list.
int kiv_byte_cursor_split_on_char_n(const kiv_byte_cursor* input_str, char split_on, size_t n, kiv_array_list* output);
int kiv_byte_cursor_split_on_char(const kiv_byte_cursor* input_str, char split_on, kiv_array_list* output);
