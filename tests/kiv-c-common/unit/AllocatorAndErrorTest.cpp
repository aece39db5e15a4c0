// Allocators, the error registry with its texts, the thread-local last error and fatal assertions.
#include "TestAllocator.h"

#include "TestPaths.h"
#include "kiv-c-common/allocator.h"
#include "kiv-c-common/error.h"
#include "kiv-c-common/fatal_assert.h"

#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace
{
// The error registry is shared by the whole process, so the table is registered for each test and
// removed after it. Tests outside this fixture then start without the common texts.
class RuntimeErrors : public ::testing::Test
{
protected:
    void SetUp() override { kiv_register_error_info(kiv_common_error_info_list()); }
    void TearDown() override { kiv_unregister_error_info(kiv_common_error_info_list()); }
};

TEST_F(RuntimeErrors, CommonTableMatchesTheGoldenFile)
{
    std::ifstream golden(OvrinTest::BesideTestProgram(OVRIN_TEST_SOURCE_DIR "/kiv-c-common/golden/common_errors.txt"));
    ASSERT_TRUE(golden.is_open()) << "kiv-c-common/golden/common_errors.txt";
    std::string line;
    int rows = 0;
    while (std::getline(golden, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        // A row has the form code, name, message, separated by bars. A row 1|KIV_ERROR_OOM|Out of
        // memory. gives 1, KIV_ERROR_OOM and the text. The message is read to the end of the line,
        // so it may contain a bar itself.
        std::istringstream fields(line);
        std::string code, name, message;
        std::getline(fields, code, '|');
        std::getline(fields, name, '|');
        std::getline(fields, message);
        int c = std::stoi(code);
        // Codes must start at 0 and rise by one without gaps, because the code is used as the
        // index into the list below.
        ASSERT_EQ(c, rows) << line;
        const kiv_error_info& info = kiv_common_error_info_list()->error_list[c];
        EXPECT_EQ(info.code, c);
        // One side is a std::string, so this compares the characters and not the pointers.
        EXPECT_EQ(info.name, name);
        EXPECT_EQ(info.message, message);
        EXPECT_STREQ(info.library_name, "kiv-c-common");
        EXPECT_EQ(info.debug_message, "kiv-c-common: " + name + ", " + message);
        EXPECT_EQ(kiv_error_str(c), message);
        ++rows;
    }
    // The loop only checks rows that the golden file has. This count catches an error added to the
    // table but not to the file.
    EXPECT_EQ(rows, KIV_ERROR_COMMON_COUNT);
    EXPECT_EQ(kiv_common_error_info_list()->count, 62);
}

TEST_F(RuntimeErrors, TextsOfKnownAndUnknownCodes)
{
    struct Case
    {
        int code;
        const char* text;
        const char* debug;
    } cases[] = {
        {0, "Success.", "kiv-c-common: KIV_ERROR_SUCCESS, Success."},         // first row
        {1, "Out of memory.", "kiv-c-common: KIV_ERROR_OOM, Out of memory."}, // debug text: library, name, message
        {61, "Unexpected cbor type encountered.",
         "kiv-c-common: KIV_ERROR_CBOR_UNEXPECTED_TYPE, Unexpected cbor type encountered."}, // last row
        {62, "Unknown Error Code", "Unknown Error Code"},                                    // past the list's count
        {32768, "Unknown Error Code", "Unknown Error Code"},                                 // past the 32 slots
        {9000, "Unknown Error Code", "Unknown Error Code"},                                  // slot 8 is empty
        {-1, "Unknown Error Code", "Unknown Error Code"}, // negative codes compare as large unsigned
    };
    // A slot covers 1024 codes: 9000 / 1024 is 8 and 32768 / 1024 is 32, one past the last slot,
    // 31. Code 62 is still in slot 0 but after its last entry, 61.
    for (const Case& c : cases)
    {
        EXPECT_STREQ(kiv_error_str(c.code), c.text) << c.code;
        EXPECT_STREQ(kiv_error_debug_str(c.code), c.debug) << c.code;
    }
}

TEST_F(RuntimeErrors, UnregisteredSlotGivesUnknownAgain)
{
    kiv_unregister_error_info(kiv_common_error_info_list());
    EXPECT_STREQ(kiv_error_str(1), "Unknown Error Code");
    // The table goes back in because TearDown unregisters it once more. It also shows that an
    // emptied slot can be filled again.
    kiv_register_error_info(kiv_common_error_info_list());
    EXPECT_STREQ(kiv_error_str(1), "Out of memory.");
}

TEST(RuntimeLastError, IsPerThreadAndKeptUntilReset)
{
    // Earlier tests on this thread may have left an error behind.
    kiv_reset_error();
    kiv_raise_error_private(KIV_ERROR_OOM);
    std::thread other(
        []
        {
            EXPECT_EQ(kiv_last_error(), 0); // a new thread starts at 0
            kiv_raise_error_private(KIV_ERROR_INVALID_ARGUMENT);
            EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
        });
    // The join makes sure the other thread has already raised its error when this thread's value
    // is checked.
    other.join();
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_OOM); // the other thread's raise did not reach this one
    // A later raise replaces the earlier one without a reset in between.
    kiv_raise_error_private(34);
    EXPECT_EQ(kiv_last_error(), 34);
    kiv_reset_error();
    EXPECT_EQ(kiv_last_error(), 0);
}

TEST(RuntimeAllocator, AcquireManySharesOneBlockOfRoundedPieces)
{
    TestAllocator allocator;
    void* first = nullptr;
    void* second = nullptr;
    // After the count come pairs of a pointer variable's address and a size. The sizes must really
    // be of type size_t: a variadic call does not convert arguments, so a bare 3 would be passed
    // as an int.
    void* block = kiv_mem_acquire_many(allocator.get(), 2, &first, size_t{3}, &second, size_t{10});
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(allocator.acquired, std::vector<size_t>{24}); // 3 -> 8, 10 -> 16, one block
    EXPECT_EQ(first, block);
    EXPECT_EQ(second, static_cast<char*>(block) + 8);
    // One release frees both pieces. The second pointer lies inside the block and must not be
    // released by itself.
    kiv_mem_release(allocator.get(), block);
    EXPECT_EQ(allocator.outstanding, 0u);

    // Both start with a recognisable address instead of null, so that a call storing null in them
    // would be noticed.
    void* untouched1 = &allocator;
    void* untouched2 = &allocator;
    EXPECT_EQ(kiv_mem_acquire_many(allocator.get(), 2, &untouched1, size_t{0}, &untouched2, size_t{0}), nullptr);
    EXPECT_EQ(kiv_mem_acquire_many(allocator.get(), 0), nullptr);
    EXPECT_EQ(untouched1, &allocator); // nothing to allocate: the pointer variables keep their values
    EXPECT_EQ(untouched2, &allocator);
    // Still the one block from the first part: neither empty request reached the allocator.
    EXPECT_EQ(allocator.acquired.size(), 1u);
}

TEST(RuntimeAllocator, ReallocWithoutReallocFunctionNeverShrinksAndZeroFillsGrowth)
{
    TestAllocator allocator; // no mem_realloc
    void* ptr = kiv_mem_acquire(allocator.get(), 4);
    memcpy(ptr, "abcd", 4);
    void* before = ptr;
    ASSERT_EQ(kiv_mem_realloc(allocator.get(), &ptr, 4, 2), KIV_OP_SUCCESS);
    EXPECT_EQ(ptr, before); // smaller: unchanged

    // Without a realloc function, growing means acquiring a new block, copying the old contents
    // and releasing the old block, so ptr may change and before is no longer valid.
    ASSERT_EQ(kiv_mem_realloc(allocator.get(), &ptr, 4, 8), KIV_OP_SUCCESS);
    EXPECT_EQ(memcmp(ptr, "abcd\0\0\0\0", 8), 0); // contents kept, the new bytes zeroed
    EXPECT_EQ(allocator.outstanding, 1u);         // the old block was released

    ASSERT_EQ(kiv_mem_realloc(allocator.get(), &ptr, 8, 0), KIV_OP_SUCCESS);
    EXPECT_EQ(ptr, nullptr); // size 0 releases and stores null
    EXPECT_EQ(allocator.outstanding, 0u);
}

TEST(RuntimeAllocator, DefaultAllocatorKeepsShrunkBlocksAndCallocZeroes)
{
    kiv_allocator* allocator = kiv_default_allocator();
    void* ptr = kiv_mem_acquire(allocator, 64);
    void* before = ptr;
    ASSERT_EQ(kiv_mem_realloc(allocator, &ptr, 64, 16), KIV_OP_SUCCESS);
    EXPECT_EQ(ptr, before);
    // The old size is still given as 64 although the last call asked for 16, because the block was
    // kept at its full size.
    ASSERT_EQ(kiv_mem_realloc(allocator, &ptr, 64, 4096), KIV_OP_SUCCESS);
    kiv_mem_release(allocator, ptr);
    kiv_mem_release(allocator, nullptr); // null is ignored

    auto* zeroed = static_cast<unsigned char*>(kiv_mem_calloc(allocator, 3, 5));
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(zeroed[i], 0);
    kiv_mem_release(allocator, zeroed);
}

TEST(RuntimeAllocator, CallocWithoutCallocFunctionZeroesAnAcquiredBlock)
{
    TestAllocator allocator;
    auto* zeroed = static_cast<unsigned char*>(kiv_mem_calloc(allocator.get(), 4, 6));
    EXPECT_EQ(allocator.acquired, std::vector<size_t>{24});
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(zeroed[i], 0);
    kiv_mem_release(allocator.get(), zeroed);
}

TEST(RuntimeAllocator, SecureZeroClearsTheBytesAndIgnoresNull)
{
    unsigned char secret[5] = {1, 2, 3, 4, 5};
    // Clears only the middle three bytes. The 1 and the 5 around them would reveal a write that
    // starts too early or runs too far.
    kiv_secure_zero(secret + 1, 3);
    EXPECT_EQ(memcmp(secret, "\x01\0\0\0\x05", 5), 0);
    kiv_secure_zero(nullptr, 10);
    kiv_secure_zero(secret, 0);
}

TEST(RuntimeBacktrace, PrintsTheSignalAndTheFrames)
{
    char* text = nullptr;
    size_t size = 0;
    // The stream writes to a memory buffer that grows as needed. The text and size variables are
    // only reliable after a flush or close, hence the fclose before they are used, and the caller
    // has to free the buffer.
    FILE* out = open_memstream(&text, &size);
    siginfo_t info{};
    info.si_signo = SIGSEGV;
    // The address is made up and is only printed, never read from.
    info.si_addr = reinterpret_cast<void*>(0x10);
    kiv_backtrace_print(out, &info);
    fclose(out);
    std::string printed(text, size);
    free(text);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // prefix without scanning the rest.
    EXPECT_EQ(printed.rfind("Signal received: 11, errno: 0\n  SIGSEGV @ 0x0x10\n", 0), 0u) << printed;
    EXPECT_NE(printed.find(std::string(80, '#') + "\nStack trace:\n" + std::string(80, '#') + "\n"), std::string::npos);
}

// Fatal paths end the process: the text of the failed condition, its place, "Exiting Application", a stack trace.
constexpr const char* kFatal = "Fatal error condition occurred in .*allocator\\.cpp:[0-9]+: ";

TEST(RuntimeFatalAssertDeathTest, BrokenPreconditionsAbortWithTheFatalText)
{
    // In this style the child process starts the test program afresh instead of continuing from a
    // bare fork, which also works when other threads exist. Each EXPECT_DEATH has its own child,
    // so the test itself carries on after every abort.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestAllocator allocator;
    // 2 times 2^63 is 2^64, which wraps to 0 in a 64-bit size_t. The expected text is a regular
    // expression, so the star in it is escaped.
    EXPECT_DEATH(kiv_mem_calloc(allocator.get(), 2, size_t{1} << 63),
                 std::string(kFatal) + "kiv_mem_calloc: num \\* size overflows\nExiting Application\n.*Stack trace:");
    EXPECT_DEATH(kiv_mem_calloc(allocator.get(), 0, 8), std::string(kFatal) + "num != 0 && size != 0");
    EXPECT_DEATH(kiv_mem_acquire(allocator.get(), 0), std::string(kFatal) + "size != 0");
    EXPECT_DEATH(kiv_mem_acquire(nullptr, 8), std::string(kFatal) + "allocator != nullptr");
}

TEST(RuntimeFatalAssertDeathTest, ErrorListOutsideTheSlotsAborts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 32768 is the first code past the last slot, since the 32 slots of 1024 codes end at 32767.
    static const kiv_error_info beyond[] = {KIV_DEFINE_ERROR_INFO(32768, KIV_ERROR_BEYOND, "Beyond.", "test")};
    static const kiv_error_info_list list = {beyond, 1};
    EXPECT_DEATH(kiv_register_error_info(&list),
                 "Bad error slot index 32\nFatal error condition occurred in .*error\\.cpp:[0-9]+: ");
    // The list pointer is valid here, so only the count of 0 can trigger the abort.
    static const kiv_error_info_list empty = {beyond, 0};
    EXPECT_DEATH(kiv_register_error_info(&empty), "error_info->count != 0");
}

TEST(RuntimeFatalAssertDeathTest, AllocatorReturningNullEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TestAllocator allocator;
    allocator.fail = true;
    EXPECT_DEATH(kiv_mem_acquire(allocator.get(), 8), "Unhandled OOM encountered in kiv_mem_acquire with allocator");
    // The test allocator has no calloc function, so calloc gets its memory through the acquire
    // path and the message names kiv_mem_acquire here too.
    EXPECT_DEATH(kiv_mem_calloc(allocator.get(), 1, 8), "Unhandled OOM encountered in kiv_mem_acquire with allocator");
}
} // namespace
