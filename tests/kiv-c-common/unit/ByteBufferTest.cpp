// Byte buffers, cursors, array lists, the character tables, hex and strict Base64.
#include "CursorText.h"
#include "TestAllocator.h"

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/char_class.h"
#include "kiv-c-common/encoding.h"
#include "kiv-c-common/error.h"

#include <string.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The list receives cursors, which are only a pointer and a length into the caller's text, so each
// is copied into a std::string and the result no longer depends on the list or the input. n caps
// the number of splits, with 0 for no cap: "a,b,c" with n = 1 gives "a" and "b,c".
std::vector<std::string> splitPieces(const std::string& input, char separator, size_t n)
{
    kiv_array_list list;
    // The list handles items as raw bytes, so the size given here has to match the type that
    // get_at copies out below.
    kiv_array_list_init_dynamic(&list, kiv_default_allocator(), 0, sizeof(kiv_byte_cursor));
    kiv_byte_cursor in = cursorOf(input);
    EXPECT_EQ(kiv_byte_cursor_split_on_char_n(&in, separator, n, &list), KIV_OP_SUCCESS);
    std::vector<std::string> pieces;
    for (size_t i = 0; i < kiv_array_list_length(&list); ++i)
    {
        kiv_byte_cursor piece;
        kiv_array_list_get_at(&list, &piece, i);
        pieces.push_back(textOf(piece));
    }
    kiv_array_list_clean_up(&list);
    return pieces;
}

// Starting from capacity 0 shows both growth rules. The first append needs 3 bytes, more than
// twice 0, so the capacity becomes 3. The fourth byte needs 4, less than twice 3, so it becomes 6.
TEST(RuntimeByteBuf, DynamicAppendGrowsToTheBytesThenDoubles)
{
    kiv_byte_buf buf;
    kiv_byte_buf_init(&buf, kiv_default_allocator(), 0);
    kiv_byte_cursor abc = kiv_byte_cursor_from_c_str("abc");
    ASSERT_EQ(kiv_byte_buf_append_dynamic(&buf, &abc), KIV_OP_SUCCESS);
    EXPECT_EQ(buf.capacity, 3u); // the first growth takes exactly the bytes appended
    ASSERT_EQ(kiv_byte_buf_append_byte_dynamic(&buf, 'd'), KIV_OP_SUCCESS);
    EXPECT_EQ(buf.capacity, 6u); // then at least doubles
    EXPECT_EQ(textOf(buf), "abcd");
    kiv_byte_buf_clean_up(&buf);
    EXPECT_EQ(buf.buffer, nullptr);
    kiv_byte_buf_clean_up(&buf); // repeatable

    char fixed[8];
    // The three bytes would fit in these eight, so the failure below shows that the dynamic append
    // refuses a buffer without an allocator even when it has no need to grow.
    kiv_byte_buf window = kiv_byte_buf_from_empty_array(fixed, sizeof(fixed));
    kiv_reset_error();
    EXPECT_EQ(kiv_byte_buf_append_dynamic(&window, &abc), KIV_OP_ERR); // no allocator: cannot grow
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
}

TEST(RuntimeByteBuf, SecureGrowthClearsTheReleasedStorage)
{
    // The released block is read back through the allocator before it is freed.
    struct Spy
    {
        // Records the block's contents at the moment of release, the last point at which they may
        // be read. Six bytes are copied whatever the block's size, so a block released through the
        // spy must hold at least six. The explicit length keeps NUL bytes that a plain C string
        // conversion would drop.
        static void release(kiv_allocator* a, void* ptr)
        {
            auto* seen = static_cast<std::string*>(a->impl);
            *seen = std::string(static_cast<const char*>(ptr), 6);
            free(ptr);
        }
    };
    std::string released;
    // Works on a copy of the default allocator, so the replaced callbacks affect this buffer
    // alone.
    kiv_allocator spy = *kiv_default_allocator();
    spy.mem_release = Spy::release;
    // With no realloc callback, growth has to go through acquire and release, which brings the old
    // block to Spy::release.
    spy.mem_realloc = nullptr;
    spy.impl = &released;
    kiv_byte_buf buf;
    kiv_byte_buf_init(&buf, &spy, 0);
    kiv_byte_cursor secret = kiv_byte_cursor_from_c_str("secret");
    kiv_byte_cursor more = kiv_byte_cursor_from_c_str("!");
    kiv_byte_buf_append_dynamic_secure(&buf, &secret);
    // "secret" filled its block of six, so the seventh byte moves the contents to a larger block
    // and gives up the old one.
    kiv_byte_buf_append_dynamic_secure(&buf, &more);
    // released began as an empty string, so six NUL bytes show both that a release took place and
    // that the old block was cleared before it.
    EXPECT_EQ(released, std::string(6, '\0'));
    kiv_byte_buf_append_dynamic(&buf, &more);
    kiv_byte_buf_clean_up_secure(&buf);
    EXPECT_EQ(released, std::string(6, '\0')); // clean-up zeroes before it releases
}

// Four bytes of storage leave one free after the first append. That is too little for another
// three bytes and exactly enough for the single byte at the end.
TEST(RuntimeByteBuf, FixedAppendsFailWholeWithoutRoom)
{
    char storage[4] = {};
    kiv_byte_buf buf = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    kiv_byte_cursor abc = kiv_byte_cursor_from_c_str("ABC");
    // Each source byte is used as an index into the table and the entry found there is stored, so
    // "ABC" arrives as "abc" while the source text stays as it is.
    ASSERT_EQ(kiv_byte_buf_append_with_lookup(&buf, &abc, kiv_lookup_table_to_lower_get()), KIV_OP_SUCCESS);
    EXPECT_EQ(textOf(buf), "abc");
    kiv_reset_error();
    EXPECT_EQ(kiv_byte_buf_append(&buf, &abc), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_DEST_COPY_TOO_SMALL);
    // The one free byte is not filled with part of the source: a failed append leaves the length
    // at 3.
    EXPECT_EQ(buf.len, 3u);

    kiv_byte_cursor d = kiv_byte_cursor_from_c_str("d");
    ASSERT_EQ(kiv_byte_buf_append_and_update(&buf, &d), KIV_OP_SUCCESS);
    EXPECT_EQ(reinterpret_cast<char*>(d.ptr), storage + 3); // the cursor now points at its copy
}

TEST(RuntimeByteBuf, ReserveGrowsExactlyAndNeverShrinks)
{
    kiv_byte_buf buf;
    kiv_byte_buf_init(&buf, kiv_default_allocator(), 10);
    kiv_byte_cursor text = kiv_byte_cursor_from_c_str("keep");
    kiv_byte_buf_append(&buf, &text);
    // Asking for less than the present capacity succeeds and changes nothing, so callers need not
    // compare first.
    ASSERT_EQ(kiv_byte_buf_reserve(&buf, 5), KIV_OP_SUCCESS);
    EXPECT_EQ(buf.capacity, 10u);
    ASSERT_EQ(kiv_byte_buf_reserve(&buf, 11), KIV_OP_SUCCESS);
    EXPECT_EQ(buf.capacity, 11u);
    EXPECT_EQ(textOf(buf), "keep");
    // The relative form counts from the length, not from the capacity: 4 bytes in use plus 20
    // gives 24, where counting from the capacity would give 31.
    ASSERT_EQ(kiv_byte_buf_reserve_relative(&buf, 20), KIV_OP_SUCCESS);
    EXPECT_EQ(buf.capacity, 24u);
    kiv_reset_error();
    // 4 + SIZE_MAX wraps round to 3, which would look like a request already met. The sum
    // therefore has to be checked before it is compared with the capacity.
    EXPECT_EQ(kiv_byte_buf_reserve_relative(&buf, SIZE_MAX), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_OVERFLOW_DETECTED);
    kiv_byte_buf_clean_up(&buf);
}

TEST(RuntimeByteBuf, CacheGathersCursorsIntoOneAllocation)
{
    TestAllocator allocator;
    std::string first = "host", second = "path";
    kiv_byte_cursor a = cursorOf(first), b = cursorOf(second);
    kiv_byte_buf cache;
    // The nullptr ends the variable argument list and must be there, because the function has no
    // other way to tell how many cursors follow.
    ASSERT_EQ(kiv_byte_buf_init_cache_and_update_cursors(&cache, allocator.get(), &a, &b, nullptr), KIV_OP_SUCCESS);
    // One request of 4 + 4 = 8 bytes: the texts lie back to back with no terminator between them
    // or after them.
    EXPECT_EQ(allocator.acquired, std::vector<size_t>{8});
    EXPECT_EQ(a.ptr, cache.buffer);
    EXPECT_EQ(b.ptr, cache.buffer + 4);
    EXPECT_EQ(textOf(a) + textOf(b), "hostpath");
    // Both cursors point into this storage by now, so neither may be read after the clean-up.
    kiv_byte_buf_clean_up(&cache);
    EXPECT_EQ(allocator.outstanding, 0u);
}

TEST(RuntimeByteBuf, CopyFromCursorRejectsALengthWithoutBytes)
{
    // The length of 7 is only a marker. A failing call that reset its output would wipe it out.
    kiv_byte_buf buf = {7, nullptr, 0, nullptr};
    kiv_reset_error();
    EXPECT_EQ(kiv_byte_buf_init_copy_from_cursor(&buf, kiv_default_allocator(), kiv_byte_cursor{3, nullptr}),
              KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
    EXPECT_EQ(buf.len, 7u); // untouched
    // A null pointer is accepted when the length is 0, since there are no bytes to read. The
    // result owns no storage but still remembers its allocator, which a dynamic append needs
    // later.
    ASSERT_EQ(kiv_byte_buf_init_copy_from_cursor(&buf, kiv_default_allocator(), kiv_byte_cursor{}), KIV_OP_SUCCESS);
    EXPECT_EQ(buf.capacity, 0u);
    EXPECT_EQ(buf.allocator, kiv_default_allocator());
}

// Seven bytes hold one 32-bit value and leave three. The next three writes need 4, 8 and 4 bytes
// and must all fail, then writes of 2 and 1 fill the storage exactly, so even a single byte is
// refused at the end.
TEST(RuntimeByteBuf, FixedWritesAreBigEndianAndAllOrNothing)
{
    uint8_t storage[7] = {};
    kiv_byte_buf buf = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    EXPECT_TRUE(kiv_byte_buf_write_be32(&buf, 0x01020304));
    // Comparing raw bytes rather than reading an integer back keeps the check independent of the
    // machine's own byte order.
    EXPECT_EQ(memcmp(storage, "\x01\x02\x03\x04", 4), 0);
    EXPECT_FALSE(kiv_byte_buf_write_be32(&buf, 0x05060708)); // 3 bytes of room
    EXPECT_FALSE(kiv_byte_buf_write_be64(&buf, 1));
    EXPECT_FALSE(kiv_byte_buf_write_u8_n(&buf, 'x', 4));
    EXPECT_EQ(buf.len, 4u);
    EXPECT_EQ(storage[4], 0); // nothing written
    EXPECT_TRUE(kiv_byte_buf_write_u8_n(&buf, 'x', 2));
    EXPECT_TRUE(kiv_byte_buf_write_u8(&buf, 'y'));
    EXPECT_FALSE(kiv_byte_buf_write_u8(&buf, 'z'));

    uint8_t wide[8];
    kiv_byte_buf eight = kiv_byte_buf_from_empty_array(wide, sizeof(wide));
    EXPECT_TRUE(kiv_byte_buf_write_be64(&eight, 0x0102030405060708ULL));
    EXPECT_EQ(memcmp(wide, "\x01\x02\x03\x04\x05\x06\x07\x08", 8), 0);
}

TEST(RuntimeByteCursor, AdvanceAndReadsConsumeNothingOnFailure)
{
    kiv_byte_cursor two = kiv_byte_cursor_from_c_str("ab");
    // Asking for 3 of 2 bytes gives an empty cursor with a null pointer, not the two bytes that
    // are there, so a caller can tell a short input from a successful advance.
    kiv_byte_cursor taken = kiv_byte_cursor_advance(&two, 3);
    EXPECT_EQ(taken.len, 0u);
    EXPECT_EQ(taken.ptr, nullptr);
    EXPECT_EQ(two.len, 2u); // unchanged
    taken = kiv_byte_cursor_advance(&two, 2);
    EXPECT_EQ(textOf(taken), "ab");
    EXPECT_EQ(two.len, 0u);
    uint8_t byte = 7;
    EXPECT_FALSE(kiv_byte_cursor_read_u8(&two, &byte));

    struct Case
    {
        const char* text;
        bool ok;
        uint8_t value;
        // Bytes still unread after the call. For "0g" it stays 2, so both digits have to be
        // checked before the cursor moves. "aF" gives 10 * 16 + 15 = 175.
        size_t left;
    } cases[] = {
        {"aF", true, 175, 0}, // either case
        {"00z", true, 0, 1},  // two digits consumed
        {"g0", false, 0, 2},  // not a hex digit
        {"0g", false, 0, 2},  // second digit bad
        {"f", false, 0, 1},   // one byte left
    };
    for (const Case& c : cases)
    {
        kiv_byte_cursor cur = kiv_byte_cursor_from_c_str(c.text);
        // The rows that fail expect 0 as well, the value set here.
        uint8_t value = 0;
        EXPECT_EQ(kiv_byte_cursor_read_hex_u8(&cur, &value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(cur.len, c.left) << c.text;
    }
}

// The two long rows differ only in the last digit. After nineteen digits the value is
// 1844674407370955161, and ten times that still fits in 64 bits. Adding 5 reaches the maximum and
// adding 6 passes it, so the overflow check has to cover the addition as well as the
// multiplication.
TEST(RuntimeByteCursor, ParseU64AcceptsOnlyPlainDecimals)
{
    struct Case
    {
        std::string text;
        int result;
        int error;
        uint64_t value;
    } cases[] = {
        {"007", KIV_OP_SUCCESS, 0, 7},                                        // leading zeros
        {"18446744073709551615", KIV_OP_SUCCESS, 0, UINT64_MAX},              // the largest value
        {"18446744073709551616", KIV_OP_ERR, KIV_ERROR_OVERFLOW_DETECTED, 0}, // one past it
        {"", KIV_OP_ERR, KIV_ERROR_INVALID_ARGUMENT, 0},                      // empty
        {"-1", KIV_OP_ERR, KIV_ERROR_INVALID_ARGUMENT, 0},                    // sign
        {" 1", KIV_OP_ERR, KIV_ERROR_INVALID_ARGUMENT, 0},                    // space
        {"1.0", KIV_OP_ERR, KIV_ERROR_INVALID_ARGUMENT, 0},                   // dot
    };
    for (const Case& c : cases)
    {
        kiv_reset_error();
        // Starts at 99, a value no row expects, so the zeros in the failing rows show that the
        // parser writes 0 on failure instead of leaving its output alone.
        uint64_t value = 99;
        EXPECT_EQ(kiv_byte_cursor_utf8_parse_u64(cursorOf(c.text), &value), c.result) << c.text;
        EXPECT_EQ(kiv_last_error(), c.error) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(RuntimeByteCursor, ComparesAndHashes)
{
    auto cur = [](const char* text) { return kiv_byte_cursor_from_c_str(text); };
    kiv_byte_cursor a = cur("Content-Type"), b = cur("content-type");
    EXPECT_TRUE(kiv_byte_cursor_eq_ignore_case(&a, &b));
    EXPECT_FALSE(kiv_byte_cursor_eq(&a, &b));
    // Keys that compare equal must hash equal, or a hash table using this pair of functions would
    // look for "content-type" in the wrong place.
    EXPECT_EQ(kiv_hash_byte_cursor_ptr_ignore_case(&a), kiv_hash_byte_cursor_ptr_ignore_case(&b));
    // FNV-1a of "a" (published test vector), and of nothing: the offset basis.
    kiv_byte_cursor lowerA = cur("a"), empty = {};
    EXPECT_EQ(kiv_hash_byte_cursor_ptr_ignore_case(&lowerA), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(kiv_hash_byte_cursor_ptr_ignore_case(&empty), 0xcbf29ce484222325ULL);

    kiv_byte_cursor ab = cur("ab"), abc = cur("abc"), ABC = cur("ABC"), abd = cur("abd");
    // The first two bytes agree, so the answer depends on noticing that the C string goes on after
    // the cursor ends. Two lines below, the C string is the one that ends first.
    EXPECT_FALSE(kiv_byte_cursor_eq_c_str(&ab, "abc"));
    EXPECT_TRUE(kiv_byte_cursor_eq_c_str(&ab, "ab"));
    EXPECT_FALSE(kiv_byte_cursor_eq_c_str(&abc, "ab"));
    EXPECT_TRUE(kiv_byte_cursor_eq_c_str(&empty, ""));
    // empty has a null pointer as well as length 0, so the comparisons and the prefix test must
    // work from the length without reading any bytes.
    EXPECT_TRUE(kiv_byte_cursor_eq(&empty, &empty));
    EXPECT_TRUE(kiv_byte_cursor_starts_with(&abc, &ab));
    EXPECT_TRUE(kiv_byte_cursor_starts_with(&abc, &empty));
    EXPECT_FALSE(kiv_byte_cursor_starts_with(&ab, &abc));
    // Where all shared bytes agree, the shorter cursor sorts first. Only the sign of this result
    // is checked, while the lookup comparison in the table below must return exactly -1, 0 or 1.
    EXPECT_LT(kiv_byte_cursor_compare_lexical(&ab, &abc), 0);
    EXPECT_GT(kiv_byte_cursor_compare_lexical(&abd, &abc), 0);
    EXPECT_EQ(kiv_byte_cursor_compare_lexical(&abc, &abc), 0);

    const uint8_t* lower = kiv_lookup_table_to_lower_get();
    struct Case
    {
        kiv_byte_cursor lhs, rhs;
        int expected;
    } cases[] = {
        {ABC, abd, -1},    // "abc" < "abd" after lower-casing
        {ABC, abc, 0},     // equal after lower-casing
        {abd, ABC, 1},     // greater
        {ab, ABC, -1},     // a proper prefix is smaller
        {empty, empty, 0}, // two empty cursors
        {empty, ab, -1},   // empty against non-empty
        {ab, empty, 1},    // non-empty against empty
    };
    // Both sides pass through the table before they are compared. With raw bytes, "ABC" against
    // "abc" would come out as smaller instead of equal.
    for (const Case& c : cases)
        EXPECT_EQ(kiv_byte_cursor_compare_lookup(&c.lhs, &c.rhs, lower), c.expected)
            << textOf(c.lhs) << " vs " << textOf(c.rhs);
}

TEST(RuntimeByteCursor, TrimmingKeepsTheSpecifiedPointers)
{
    std::string mixed = " \tx \r\n";
    kiv_byte_cursor in = cursorOf(mixed);
    // The trim functions return a new cursor and leave in unchanged, which is why all three calls
    // can start from the same one.
    EXPECT_EQ(textOf(kiv_byte_cursor_trim_pred(&in, kiv_isspace)), "x");
    EXPECT_EQ(textOf(kiv_byte_cursor_left_trim_pred(&in, kiv_isspace)), "x \r\n");
    EXPECT_EQ(textOf(kiv_byte_cursor_right_trim_pred(&in, kiv_isspace)), " \tx");

    std::string spaces = "   ";
    kiv_byte_cursor blank = cursorOf(spaces);
    kiv_byte_cursor both = kiv_byte_cursor_trim_pred(&blank, kiv_isspace);
    kiv_byte_cursor left = kiv_byte_cursor_left_trim_pred(&blank, kiv_isspace);
    kiv_byte_cursor right = kiv_byte_cursor_right_trim_pred(&blank, kiv_isspace);
    EXPECT_EQ(both.len + left.len + right.len, 0u);
    // For a cursor of nothing but spaces, the pointer shows the order of work: trimming the left
    // first moves it past all three bytes. Trimming the right first would empty the cursor with
    // the pointer still at the start.
    EXPECT_EQ(both.ptr, blank.ptr + 3); // past the last byte
    EXPECT_EQ(left.ptr, blank.ptr + 3);
    EXPECT_EQ(right.ptr, blank.ptr); // right trimming keeps its ptr
    EXPECT_TRUE(kiv_byte_cursor_satisfies_pred(&blank, kiv_isspace));
    EXPECT_FALSE(kiv_byte_cursor_satisfies_pred(&in, kiv_isspace));
}

// An input with k separators gives k + 1 pieces when there is no limit, however many of them are
// empty. A limit of n stops after n splits and leaves later separators inside the last piece, so
// at most n + 1 pieces come out.
TEST(RuntimeByteCursor, SplittingKeepsEmptyPieces)
{
    struct Case
    {
        std::string input;
        size_t n;
        std::vector<std::string> pieces;
    } cases[] = {
        {"a,,b", 0, {"a", "", "b"}},   // an empty piece between separators
        {"a,,b", 1, {"a", ",b"}},      // the last piece runs to the end
        {"a,b,c", 1, {"a", "b,c"}},    // the limit counts splits
        {"a,b,c", 0, {"a", "b", "c"}}, // no limit
        {"a,", 0, {"a", ""}},          // a trailing separator
        {",a", 0, {"", "a"}},          // a leading separator
        {"", 0, {""}},                 // an empty input is one empty piece
        {"abc", 5, {"abc"}},           // fewer pieces than the limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitPieces(c.input, ',', c.n), c.pieces) << c.input << " n=" << c.n;

    kiv_byte_cursor none = {};
    // The two calls below look alike yet answer differently, because piece also carries the
    // position from one call to the next. It has to be zeroed before the first call and handed
    // back untouched.
    kiv_byte_cursor piece = {};
    EXPECT_TRUE(kiv_byte_cursor_next_split(&none, ',', &piece)); // a null input: one empty piece
    EXPECT_EQ(piece.len, 0u);
    EXPECT_FALSE(kiv_byte_cursor_next_split(&none, ',', &piece));
}

TEST(RuntimeArrayList, StaticListsFillAndDynamicListsDouble)
{
    // Room for two of the three pieces. A static list lives in the caller's array and cannot grow,
    // so the third push fails and the split passes the error on.
    kiv_byte_cursor room[2];
    kiv_array_list fixed;
    kiv_array_list_init_static(&fixed, room, 2, sizeof(kiv_byte_cursor));
    std::string text = "a,b,c";
    kiv_byte_cursor in = cursorOf(text);
    kiv_reset_error();
    EXPECT_EQ(kiv_byte_cursor_split_on_char(&in, ',', &fixed), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_LIST_EXCEEDS_MAX_SIZE);
    EXPECT_EQ(kiv_array_list_length(&fixed), 2u); // pieces pushed before the failure stay

    TestAllocator allocator;
    kiv_array_list list;
    ASSERT_EQ(kiv_array_list_init_dynamic(&list, allocator.get(), 0, sizeof(uint32_t)), KIV_OP_SUCCESS);
    // Storage is requested only when a push finds the list full, so the third push takes room for
    // four items and leaves one place spare.
    for (uint32_t i = 0; i < 3; ++i)
        ASSERT_EQ(kiv_array_list_push_back(&list, &i), KIV_OP_SUCCESS);
    EXPECT_EQ(allocator.acquired, (std::vector<size_t>{4, 8, 16})); // room for 1, 2, then 4 items
    uint32_t value = 0;
    kiv_reset_error();
    // Index 3 lies inside the allocated room for four items but not among the three pushed. The
    // bound is the length, not the capacity.
    EXPECT_EQ(kiv_array_list_get_at(&list, &value, 3), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_INDEX);
    kiv_array_list_swap(&list, 0, 2);
    kiv_array_list_get_at(&list, &value, 0);
    EXPECT_EQ(value, 2u);
    kiv_array_list_clean_up(&list);
    EXPECT_EQ(allocator.outstanding, 0u);

    kiv_reset_error();
    // SIZE_MAX items of 2 bytes would wrap round to SIZE_MAX - 1 bytes, so the multiplication has
    // to be checked before anything is requested. The list variable can be reused here because it
    // was cleaned up above.
    EXPECT_EQ(kiv_array_list_init_dynamic(&list, allocator.get(), SIZE_MAX, 2), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_OVERFLOW_DETECTED);
    EXPECT_EQ(list.alloc, nullptr); // left zeroed
}

TEST(RuntimeArrayList, SwapsItemsLargerThanItsTemporary)
{
    struct Big
    {
        uint8_t bytes[300];
    };
    kiv_array_list list;
    kiv_array_list_init_dynamic(&list, kiv_default_allocator(), 2, sizeof(Big));
    Big a, b;
    memset(a.bytes, 'a', sizeof(a.bytes));
    memset(b.bytes, 'b', sizeof(b.bytes));
    kiv_array_list_push_back(&list, &a);
    kiv_array_list_push_back(&list, &b);
    kiv_array_list_swap(&list, 0, 1);
    Big first;
    kiv_array_list_get_at(&list, &first, 0);
    // All 300 bytes are compared, so a swap that moved only its first slice would leave 'a' bytes
    // in the rest of the item and fail.
    EXPECT_EQ(memcmp(first.bytes, b.bytes, sizeof(Big)), 0);
    kiv_array_list_clean_up(&list);
}

TEST(RuntimeArrayListDeathTest, SwapPastTheEndIsFatal)
{
    // The threadsafe style starts the test program afresh for the dying statement instead of
    // running it straight after a fork, which matters when other threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    uint32_t room[2] = {1, 2};
    kiv_array_list list;
    kiv_array_list_init_static(&list, room, 2, sizeof(uint32_t));
    kiv_array_list_push_back(&list, &room[0]);
    // The list has room for two items but holds one, so index 1 fails the check 1 < 1 although the
    // memory is there. The pattern matches the condition's text in the message, so renaming the
    // parameter or the field breaks this test.
    EXPECT_DEATH(kiv_array_list_swap(&list, 0, 1), "Fatal error condition occurred in .*: b < list->length");
}

TEST(RuntimeCharacterTables, ClassesAreAsciiOnly)
{
    // Checked whole against their definitions over every byte value.
    const uint8_t* lower = kiv_lookup_table_to_lower_get();
    const uint8_t* hex = kiv_lookup_table_hex_to_num_get();
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int b = 0; b < 256; ++b)
    {
        // The expected classes are spelled out as ranges instead of calling the C library, whose
        // answers can depend on the locale. Bytes from 128 up fall in none of them.
        bool upper = b >= 'A' && b <= 'Z', small = b >= 'a' && b <= 'z', digit = b >= '0' && b <= '9';
        bool hexLetter = (b >= 'a' && b <= 'f') || (b >= 'A' && b <= 'F');
        EXPECT_EQ(lower[b], upper ? b + 32 : b) << b;
        // Setting bit 0x20 turns an upper-case letter into its lower-case form, so one formula
        // serves both: 'C' is 0x43, becomes 0x63 or 'c', and gives 2 + 10 = 12. The value 255
        // marks a byte that is not a hex digit.
        EXPECT_EQ(hex[b], digit ? b - '0' : hexLetter ? (b | 0x20) - 'a' + 10 : 255) << b;
        EXPECT_EQ(kiv_isalpha(b), upper || small) << b;
        EXPECT_EQ(kiv_isdigit(b), digit) << b;
        EXPECT_EQ(kiv_isalnum(b), upper || small || digit) << b;
        EXPECT_EQ(kiv_isxdigit(b), digit || hexLetter) << b;
        EXPECT_EQ(kiv_isspace(b), b == ' ' || (b >= 9 && b <= 13)) << b;
    }
}

TEST(RuntimeEncoding, HexIsLowerCaseHighNibbleFirst)
{
    kiv_byte_buf out;
    kiv_byte_buf_init(&out, kiv_default_allocator(), 0);
    // 0x00 shows that leading zeros are kept, and 0xAB shows the order of the two digits.
    const uint8_t bytes[] = {0x00, 0xAB, 0xFF};
    kiv_byte_cursor in = kiv_byte_cursor_from_array(bytes, sizeof(bytes));
    ASSERT_EQ(kiv_hex_encode_append_dynamic(&in, &out), KIV_OP_SUCCESS);
    EXPECT_EQ(textOf(out), "00abff");
    EXPECT_EQ(out.capacity, 6u); // reserved exactly, no terminator
    kiv_byte_buf_clean_up(&out);
}

// The length is three bytes for each group of four characters, less the padding. At most two
// trailing "=" are counted: "QUJDR===" has two groups, so 6 - 2 = 4 although it ends in three. The
// characters themselves are not judged here.
TEST(RuntimeEncoding, Base64LengthRule)
{
    struct Case
    {
        std::string text;
        int result;
        size_t length;
    } cases[] = {
        {"", KIV_OP_SUCCESS, 0},         // empty text
        {"QQ==", KIV_OP_SUCCESS, 1},     // two padding characters
        {"QUI=", KIV_OP_SUCCESS, 2},     // one padding character
        {"QUJD", KIV_OP_SUCCESS, 3},     // no padding
        {"QUJDR===", KIV_OP_SUCCESS, 4}, // passes the length rule; decoding rejects it
        {"QUJ", KIV_OP_ERR, 0},          // not a multiple of 4
    };
    for (const Case& c : cases)
    {
        kiv_reset_error();
        size_t length = 0;
        kiv_byte_cursor in = cursorOf(c.text);
        EXPECT_EQ(kiv_base64_compute_decoded_len(&in, &length), c.result) << c.text;
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(kiv_last_error(), c.result == KIV_OP_SUCCESS ? 0 : KIV_ERROR_INVALID_BASE64_STR) << c.text;
    }
}

TEST(RuntimeEncoding, Base64DecodeIsStrict)
{
    struct Case
    {
        std::string text;
        // Given to the decoder as the output's capacity. Three bytes are needed for "QUJD", so 3
        // is just enough and 2 fails, while the malformed rows have ample room so that only their
        // text can be the cause.
        size_t capacity;
        int error; // 0: decodes to expected
        // "/+8=" stands for the values 63, 62 and 60, whose bits 111111 111110 111100 regroup into
        // 0xFF and 0xEF. In the row with a NUL, the explicit length of 4 is needed because the
        // literal alone would end after "QU".
        std::string expected;
    } cases[] = {
        {"QUJD", 3, 0, "ABC"},                                          // one full group
        {"QUJDRA==", 4, 0, "ABCD"},                                     // padded last group
        {"TWFu/+8=", 5, 0, std::string("Man\xff\xef", 5)},              // "+" and "/"
        {"", 0, 0, ""},                                                 // empty text
        {"QUJD", 2, KIV_ERROR_SHORT_BUFFER, ""},                        // output too small
        {"QUJDR===", 8, KIV_ERROR_INVALID_BASE64_STR, ""},              // "=" in the second place
        {"QQ=A", 8, KIV_ERROR_INVALID_BASE64_STR, ""},                  // "=" in the third place, letter in the fourth
        {"QU*D", 8, KIV_ERROR_INVALID_BASE64_STR, ""},                  // outside the alphabet
        {std::string("QU\0D", 4), 8, KIV_ERROR_INVALID_BASE64_STR, ""}, // a NUL byte in a group
        {"QQ==QUJD", 8, KIV_ERROR_INVALID_BASE64_STR, ""},              // padding before the last group
        {"QUJD-_==", 8, KIV_ERROR_INVALID_BASE64_STR, ""},              // the URL-safe alphabet is not accepted
    };
    for (const Case& c : cases)
    {
        // The extra byte keeps data() from being null when the capacity is 0. The decoder is told
        // only the real capacity.
        std::vector<uint8_t> storage(c.capacity + 1);
        kiv_byte_buf out = kiv_byte_buf_from_empty_array(storage.data(), c.capacity);
        kiv_byte_cursor in = cursorOf(c.text);
        kiv_reset_error();
        EXPECT_EQ(kiv_base64_decode(&in, &out), c.error == 0 ? KIV_OP_SUCCESS : KIV_OP_ERR) << c.text;
        EXPECT_EQ(kiv_last_error(), c.error) << c.text;
        // The failing rows expect empty text, so a rejected input must leave the output's length
        // at 0, even when a good group such as "QUJD" came before the bad one.
        EXPECT_EQ(textOf(out), c.expected) << c.text;
    }
}
} // namespace
