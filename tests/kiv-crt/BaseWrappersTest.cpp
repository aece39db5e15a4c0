// The wrappers' allocator, error accessors, byte helpers, Base64 decoder and date-time values.
#include "kiv-c-common/unit/TestAllocator.h"

#include "kiv-crt/Allocator.h"
#include "kiv-crt/DateTime.h"
#include "kiv-crt/StlAllocator.h"
#include "kiv-crt/Types.h"

#include "kiv-c-common/error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace
{
using namespace Kiv::Crt;

// Exercises the thin C++ helpers over the C runtime: allocators carried by containers, the
// thread's last error, byte buffers and cursors, Base64 decoding and date-time values. The tests
// share no fixture, but several depend on process or thread state, such as the API allocator, the
// registered error names and the last error, and so they set or isolate that state first.
// Ownership is checked by counting a test allocator's outstanding blocks.
TEST(CrtAllocator, DefaultBeforeAnyApiHandleAndCarriedByContainers)
{
    EXPECT_EQ(ApiAllocator(), kiv_default_allocator());
    StlAllocator<char> taken;
    EXPECT_EQ(taken.m_allocator, kiv_default_allocator());

    TestAllocator allocator;
    {
        String text("a text long enough to leave the small-string buffer", StlAllocator<char>(allocator.get()));
        Vector<int> numbers(100, 7, StlAllocator<int>(allocator.get()));
        // One block for the string, whose text is too long to be stored inline, and one for the
        // 100 integers.
        EXPECT_EQ(allocator.outstanding, 2u);
        EXPECT_EQ(text.get_allocator(), StlAllocator<char>(allocator.get()));
    }
    EXPECT_EQ(allocator.outstanding, 0u);
}

TEST(CrtErrors, LastErrorAndItsUnknownDefault)
{
    // The last error is kept per thread, so a new thread starts with none, whatever earlier tests
    // raised on this one.
    std::thread fresh(
        []
        {
            EXPECT_EQ(LastError(), 0);
            EXPECT_EQ(LastErrorOrUnknown(), KIV_ERROR_UNKNOWN); // no error on this thread: 3
            kiv_raise_error_private(KIV_ERROR_INVALID_INDEX);
            EXPECT_EQ(LastError(), KIV_ERROR_INVALID_INDEX);
            EXPECT_EQ(LastErrorOrUnknown(), KIV_ERROR_INVALID_INDEX);
        });
    fresh.join();
    // The name and text of an error can be looked up only while its list is registered; after it
    // is unregistered the same code gives the fallback text.
    kiv_register_error_info(kiv_common_error_info_list());
    EXPECT_STREQ(ErrorDebugString(KIV_ERROR_OOM), "kiv-c-common: KIV_ERROR_OOM, Out of memory.");
    kiv_unregister_error_info(kiv_common_error_info_list());
    EXPECT_STREQ(ErrorDebugString(KIV_ERROR_OOM), "Unknown Error Code");
}

TEST(CrtBytes, BuffersAndCursors)
{
    uint8_t storage[4] = {};
    // The buffer is a window on the caller's array: it starts empty with the array's size as
    // capacity, and its null allocator marks that it owns nothing.
    ByteBuf window = ByteBufFromEmptyArray(storage, sizeof(storage));
    EXPECT_EQ(window.len, 0u);
    EXPECT_EQ(window.capacity, 4u);
    EXPECT_EQ(window.allocator, nullptr);

    TestAllocator allocator;
    ByteBuf owned = ByteBufInit(allocator.get(), 16);
    EXPECT_EQ(owned.capacity, 16u);
    ByteBufDelete(owned);
    EXPECT_EQ(owned.buffer, nullptr);
    EXPECT_EQ(allocator.outstanding, 0u);

    EXPECT_EQ(ByteCursorFromCString("abc").len, 3u);
    String text("text");
    ByteCursor cursor = ByteCursorFromString(text);
    EXPECT_EQ(cursor.len, 4u);
    // The cursor points into the string itself, so the string must outlive it and stay unchanged
    // while it is used.
    EXPECT_EQ(reinterpret_cast<const char*>(cursor.ptr), text.data());
    EXPECT_EQ(ByteCursorFromArray(storage, 2).ptr, storage);
}

// Empty text and refused text both give an empty vector, so only the last error tells them apart.
// "QUJDRA==" has 8 characters, which stand for 6 bytes less 2 for the padding, giving the 4 bytes
// "ABCD". "QUJDR===" also has a length divisible by four but carries one padding character too
// many.
TEST(CrtBase64, DecodesOrReturnsEmptyWithTheReason)
{
    struct Case
    {
        const char* text;
        std::string bytes;
        int error;
    } cases[] = {
        {"QUJDRA==", "ABCD", 0},                        // padded
        {"", "", 0},                                    // empty text: empty without an error
        {"QUJ", "", KIV_ERROR_INVALID_BASE64_STR},      // bad length
        {"QU*D", "", KIV_ERROR_INVALID_BASE64_STR},     // not Base64
        {"QUJDR===", "", KIV_ERROR_INVALID_BASE64_STR}, // passes the length rule only
    };
    for (const Case& c : cases)
    {
        // Rows that succeed expect 0, so an error left by an earlier call on this thread has to be
        // cleared first.
        kiv_reset_error();
        Vector<uint8_t> decoded = Base64Decode(String(c.text));
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.bytes) << c.text;
        EXPECT_EQ(LastError(), c.error) << c.text;
    }
}

// For -1500 microseconds, dropping the fraction of -1.5 ms gives -1, where rounding down would
// give -2.
TEST(CrtDateTime, MicrosecondsTruncateTowardZero)
{
    using std::chrono::microseconds;
    using std::chrono::nanoseconds;
    using std::chrono::system_clock;
    struct Case
    {
        system_clock::time_point point;
        int64_t millis;
    } cases[] = {
        {system_clock::time_point(microseconds(-1500)), -1}, // before the epoch: toward zero, not down
        {system_clock::time_point(microseconds(1999)), 1},   // toward zero
        {system_clock::time_point(nanoseconds(1999999)), 1}, // the clock's own nanoseconds
        {system_clock::time_point(microseconds(0)), 0},      // the epoch
    };
    // The cast to a signed type lets the row before the epoch compare as -1.
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int64_t>(DateTime(c.point).Millis()), c.millis) << c.millis;

    EXPECT_EQ(DateTime().Millis(), 0u);
    EXPECT_TRUE(static_cast<bool>(DateTime()));
    // The two clock readings bracket the call. Both are cut to milliseconds, so the bounds are
    // inclusive and hold even if all three fall in the same millisecond.
    auto before = std::chrono::duration_cast<std::chrono::milliseconds>(system_clock::now().time_since_epoch());
    DateTime now = DateTime::Now();
    auto after = std::chrono::duration_cast<std::chrono::milliseconds>(system_clock::now().time_since_epoch());
    EXPECT_GE(static_cast<int64_t>(now.Millis()), before.count());
    EXPECT_LE(static_cast<int64_t>(now.Millis()), after.count());
}
} // namespace
