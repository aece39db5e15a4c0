// Byte cursors: moving and reading, decimal parsing, comparing and hashing, trimming and splitting.
#include "kiv-c-common/byte_buf.h"

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/char_class.h"
#include "kiv-c-common/checked_math.h"
#include "kiv-c-common/error.h"

#include <string.h>

namespace
{
// Works on byte ranges held as pointer and length, and its trims and splits return views into the
// caller's bytes, which must outlive them. Readers take bytes off the front through
// kiv_byte_cursor_advance and leave the cursor where it was when they fail, while trims and the
// decimal parser work on copies. Splitting keeps its only state in the previous piece, which goes
// back into kiv_byte_cursor_next_split on the next call; the list forms loop over that.
// Case-insensitive equality and the hash fold bytes through one lower-case table, so cursors equal
// under the first hash alike.
constexpr uint64_t kFnv1aOffsetBasis = 0xcbf29ce484222325ULL;
constexpr uint64_t kFnv1aPrime = 0x100000001b3ULL;
// Shifting SIZE_MAX right clears its highest bit, so the complement has that bit alone set.
constexpr size_t kTopBit = ~(SIZE_MAX >> 1);

const uint8_t* cursor_end(const kiv_byte_cursor* cursor)
{
    return cursor->ptr + cursor->len;
}
} // namespace

kiv_byte_cursor kiv_byte_cursor_advance(kiv_byte_cursor* cursor, size_t len)
{
    // A length with the top bit set is usually a negative difference turned into size_t, such as 3
    // - 5, so it is refused on either side. A refusal leaves the cursor unchanged. Taking 0 bytes
    // from a null cursor returns the same null, empty value, so a null ptr alone does not prove
    // failure.
    if (len > cursor->len || (len & kTopBit) != 0 || (cursor->len & kTopBit) != 0)
        return kiv_byte_cursor{0, nullptr};
    kiv_byte_cursor taken = {len, cursor->ptr};
    // A null ptr stays null instead of becoming a small bogus address; the length still shrinks.
    if (cursor->ptr != nullptr)
        cursor->ptr += len;
    cursor->len -= len;
    return taken;
}

bool kiv_byte_cursor_read_u8(kiv_byte_cursor* cur, uint8_t* var)
{
    if (cur->len == 0)
        return false;
    *var = *cur->ptr;
    kiv_byte_cursor_advance(cur, 1);
    return true;
}

bool kiv_byte_cursor_read_hex_u8(kiv_byte_cursor* cur, uint8_t* var)
{
    if (cur->len < 2)
        return false;
    const uint8_t* hex = kiv_lookup_table_hex_to_num_get();
    uint8_t high = hex[cur->ptr[0]];
    uint8_t low = hex[cur->ptr[1]];
    // Digit values end at 15, so 255 can only mean "not a digit". Both digits are checked before
    // anything is stored or consumed. For "7fZ" the result is 7 * 16 + 15 = 127 and the cursor is
    // left at "Z".
    if (high == 255 || low == 255)
        return false;
    *var = static_cast<uint8_t>(high * 16 + low);
    kiv_byte_cursor_advance(cur, 2);
    return true;
}

// Accepts digits only, so a sign or a space fails, while leading zeros are fine: "007" gives 7.
// The number builds up in a local, so *dst stays 0 on every failure.
int kiv_byte_cursor_utf8_parse_u64(kiv_byte_cursor cursor, uint64_t* dst)
{
    *dst = 0;
    if (cursor.len == 0)
        return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
    uint64_t value = 0;
    for (size_t i = 0; i < cursor.len; ++i)
    {
        uint8_t c = cursor.ptr[i];
        if (!kiv_isdigit(c))
            return kiv_raise_error(KIV_ERROR_INVALID_ARGUMENT);
        // Both steps can overflow. For 18446744073709551616 the last multiplication still fits at
        // 18446744073709551610, and adding 6 is what fails. The checked helpers have raised the
        // error already.
        if (kiv_mul_u64_checked(value, 10, &value) != KIV_OP_SUCCESS ||
            kiv_add_u64_checked(value, static_cast<uint64_t>(c - '0'), &value) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
    }
    *dst = value;
    return KIV_OP_SUCCESS;
}

bool kiv_array_eq(const void* array_a, size_t len_a, const void* array_b, size_t len_b)
{
    if (len_a != len_b)
        return false;
    // memcmp requires valid pointers even for a length of 0, so two empty ranges, possibly null,
    // are equal without calling it.
    return len_a == 0 || memcmp(array_a, array_b, len_a) == 0;
}

bool kiv_byte_cursor_eq(const kiv_byte_cursor* a, const kiv_byte_cursor* b)
{
    return kiv_array_eq(a->ptr, a->len, b->ptr, b->len);
}

bool kiv_byte_cursor_eq_ignore_case(const kiv_byte_cursor* a, const kiv_byte_cursor* b)
{
    if (a->len != b->len)
        return false;
    const uint8_t* lower = kiv_lookup_table_to_lower_get();
    for (size_t i = 0; i < a->len; ++i)
        if (lower[a->ptr[i]] != lower[b->ptr[i]])
            return false;
    return true;
}

bool kiv_byte_cursor_eq_c_str(const kiv_byte_cursor* cursor, const char* c_str)
{
    // Testing for the terminator at each step keeps the scan inside c_str when the cursor is
    // longer. The final read at cursor->len is in range because every character before it was
    // non-zero. Cursor "ab" against "abc" passes the loop and fails there on "c".
    for (size_t i = 0; i < cursor->len; ++i)
        if (c_str[i] == '\0' || static_cast<uint8_t>(c_str[i]) != cursor->ptr[i])
            return false;
    return c_str[cursor->len] == '\0';
}

bool kiv_byte_cursor_starts_with(const kiv_byte_cursor* input, const kiv_byte_cursor* prefix)
{
    if (prefix->len > input->len)
        return false;
    return prefix->len == 0 || memcmp(input->ptr, prefix->ptr, prefix->len) == 0;
}

// Only the sign of the result means anything, since a memcmp value is passed on as it is. Bytes
// compare as unsigned, and when one cursor is a prefix of the other the shorter sorts first: "ab"
// before "abc".
int kiv_byte_cursor_compare_lexical(const kiv_byte_cursor* lhs, const kiv_byte_cursor* rhs)
{
    size_t shorter = lhs->len < rhs->len ? lhs->len : rhs->len;
    if (shorter > 0)
    {
        int result = memcmp(lhs->ptr, rhs->ptr, shorter);
        if (result != 0)
            return result;
    }
    if (lhs->len == rhs->len)
        return 0;
    return lhs->len < rhs->len ? -1 : 1;
}

// Orders by table values rather than by the bytes themselves. With the lower-case table "B" sorts
// after "a", while kiv_byte_cursor_compare_lexical puts it before, as 66 is less than 97.
int kiv_byte_cursor_compare_lookup(const kiv_byte_cursor* lhs, const kiv_byte_cursor* rhs, const uint8_t* lookup_table)
{
    size_t shorter = lhs->len < rhs->len ? lhs->len : rhs->len;
    for (size_t i = 0; i < shorter; ++i)
    {
        uint8_t a = lookup_table[lhs->ptr[i]];
        uint8_t b = lookup_table[rhs->ptr[i]];
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (lhs->len == rhs->len)
        return 0;
    return lhs->len < rhs->len ? -1 : 1;
}

// FNV-1a: xor first, then multiply, wrapping modulo 2^64. "Key" and "KEY" hash alike, and a null
// or empty cursor gives the offset basis.
uint64_t kiv_hash_byte_cursor_ptr_ignore_case(const void* item)
{
    const auto* cursor = static_cast<const kiv_byte_cursor*>(item);
    uint64_t hash = kFnv1aOffsetBasis;
    if (cursor->ptr == nullptr)
        return hash;
    const uint8_t* lower = kiv_lookup_table_to_lower_get();
    for (size_t i = 0; i < cursor->len; ++i)
        hash = (hash ^ lower[cursor->ptr[i]]) * kFnv1aPrime;
    return hash;
}

kiv_byte_cursor kiv_byte_cursor_left_trim_pred(const kiv_byte_cursor* source, kiv_byte_predicate_fn* predicate)
{
    kiv_byte_cursor trimmed = *source;
    // The length is tested first so that the predicate never gets a byte past the end.
    while (trimmed.len > 0 && predicate(*trimmed.ptr))
    {
        ++trimmed.ptr;
        --trimmed.len;
    }
    return trimmed;
}

kiv_byte_cursor kiv_byte_cursor_right_trim_pred(const kiv_byte_cursor* source, kiv_byte_predicate_fn* predicate)
{
    kiv_byte_cursor trimmed = *source;
    while (trimmed.len > 0 && predicate(trimmed.ptr[trimmed.len - 1]))
        --trimmed.len;
    return trimmed;
}

kiv_byte_cursor kiv_byte_cursor_trim_pred(const kiv_byte_cursor* source, kiv_byte_predicate_fn* predicate)
{
    // When every byte matches, the left trim already yields an empty cursor at the end of the
    // source, and the right trim has nothing to do.
    kiv_byte_cursor left = kiv_byte_cursor_left_trim_pred(source, predicate);
    return kiv_byte_cursor_right_trim_pred(&left, predicate);
}

bool kiv_byte_cursor_satisfies_pred(const kiv_byte_cursor* source, kiv_byte_predicate_fn* predicate)
{
    // An empty source satisfies every predicate, as nothing is left over to trim.
    return kiv_byte_cursor_left_trim_pred(source, predicate).len == 0;
}

// A null substr->ptr marks the first call, so callers start with a zeroed piece and pass each
// result back unaltered. "a,b," yields "a", "b" and an empty piece, then false with the piece
// zeroed again.
bool kiv_byte_cursor_next_split(const kiv_byte_cursor* input_str, char split_on, kiv_byte_cursor* substr)
{
    static const char kEmpty[] = "";
    if (input_str->ptr == nullptr)
    {
        // A null input yields one empty piece whose non-null ptr marks that the first call happened.
        if (substr->ptr == nullptr)
        {
            *substr = kiv_byte_cursor{0, reinterpret_cast<uint8_t*>(const_cast<char*>(kEmpty))};
            return true;
        }
        *substr = kiv_byte_cursor{};
        return false;
    }

    if (substr->ptr == nullptr)
        *substr = *input_str;
    else
    {
        // Past the previous piece and its separator; compared as addresses so a wrap below the start also ends.
        uintptr_t next = reinterpret_cast<uintptr_t>(substr->ptr) + substr->len + 1;
        uintptr_t start = reinterpret_cast<uintptr_t>(input_str->ptr);
        uintptr_t end = reinterpret_cast<uintptr_t>(cursor_end(input_str));
        // next == end is still a piece: for "a," the address after "a" and its comma is start + 2,
        // the end, which gives the empty last piece. The following call computes start + 3 and
        // stops.
        if (next > end || next < start)
        {
            *substr = kiv_byte_cursor{};
            return false;
        }
        substr->ptr = input_str->ptr + (next - start);
        substr->len = end - next;
    }
    // The piece covers the whole rest of the input at this point and is cut at the first
    // separator; with none left it stays the rest.
    if (substr->len > 0)
    {
        const void* separator = memchr(substr->ptr, static_cast<uint8_t>(split_on), substr->len);
        if (separator != nullptr)
            substr->len = static_cast<const uint8_t*>(separator) - substr->ptr;
    }
    return true;
}

// Splits at no more than n separators, giving up to n + 1 pieces, and n = 0 means no limit. Pieces
// pushed before a failing push stay in the output list.
int kiv_byte_cursor_split_on_char_n(const kiv_byte_cursor* input_str, char split_on, size_t n, kiv_array_list* output)
{
    size_t limit = n > 0 ? n : SIZE_MAX;
    kiv_byte_cursor piece = {};
    for (size_t split = 0; split <= limit; ++split)
    {
        if (!kiv_byte_cursor_next_split(input_str, split_on, &piece))
            return KIV_OP_SUCCESS;
        // The last allowed piece takes back everything up to the end, separators included: "a,b,c"
        // with n = 1 gives "a" and "b,c".
        if (split == limit)
            piece.len = cursor_end(input_str) - piece.ptr;
        // A full static list has raised KIV_ERROR_LIST_EXCEEDS_MAX_SIZE in the push.
        if (kiv_array_list_push_back(output, &piece) != KIV_OP_SUCCESS)
            return KIV_OP_ERR;
        // With no limit the loop condition is always true, so the counter must not wrap round to
        // 0.
        if (split == SIZE_MAX)
            break;
    }
    return KIV_OP_SUCCESS;
}

int kiv_byte_cursor_split_on_char(const kiv_byte_cursor* input_str, char split_on, kiv_array_list* output)
{
    return kiv_byte_cursor_split_on_char_n(input_str, split_on, 0, output);
}
