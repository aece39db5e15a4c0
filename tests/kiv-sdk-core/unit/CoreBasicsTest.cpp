// Outcomes, the allocation hooks and the version texts.
#include "kiv-sdk-core/Memory.h"
#include "kiv-sdk-core/Version.h"
#include "kiv-sdk-core/utils/Outcome.h"

#include "kiv-c-common/allocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Kiv::Utils::Outcome;

struct Error
{
    Error() = default;
    explicit Error(std::string text) : message(std::move(text)) {}
    std::string message;
};

// An error type made from another outcome's error, as the service errors are.
struct WrappedError
{
    WrappedError() = default;
    WrappedError(Error&& inner) : message("wrapped: " + inner.message) {}
    std::string message;
};

TEST(KivOutcome, SuccessErrorAndDefaults)
{
    Outcome<std::string, Error> none;
    EXPECT_FALSE(none.IsSuccess());
    EXPECT_EQ(none.GetResult(), "");
    EXPECT_EQ(none.GetRetryCount(), 0);

    Outcome<std::string, Error> success(std::string("result"));
    EXPECT_TRUE(success.IsSuccess());
    EXPECT_EQ(success.GetResult(), "result");
    EXPECT_EQ(success.GetError().message, "");

    Outcome<std::string, Error> failure(Error("refused"));
    EXPECT_FALSE(failure.IsSuccess());
    EXPECT_EQ(failure.GetResult(), ""); // a default-constructed result
    EXPECT_EQ(failure.GetError().message, "refused");

    failure.SetRetryCount(3);
    Outcome<std::string, Error> copy = failure;
    EXPECT_EQ(copy.GetRetryCount(), 3);
    Outcome<std::string, Error> moved = std::move(copy);
    EXPECT_EQ(moved.GetRetryCount(), 3);
    EXPECT_EQ(moved.GetError().message, "refused");

    // A caller takes the result over by moving out of the mutable form.
    Outcome<std::unique_ptr<int>, Error> owning(std::make_unique<int>(7));
    std::unique_ptr<int> taken = std::move(owning.GetResult());
    EXPECT_EQ(*taken, 7);
}

TEST(KivOutcome, ConvertingKeepsErrorAndFlagAndResetsRetries)
{
    Outcome<int, Error> failed(Error("throttled"));
    failed.SetRetryCount(2);
    Outcome<std::string, WrappedError> converted(std::move(failed));
    EXPECT_FALSE(converted.IsSuccess());
    EXPECT_EQ(converted.GetError().message, "wrapped: throttled");
    EXPECT_EQ(converted.GetRetryCount(), 0);
    EXPECT_EQ(converted.GetResult(), ""); // int does not make a string: default

    Outcome<long, Error> succeeded(5L);
    succeeded.SetRetryCount(4);
    Outcome<long long, WrappedError> widened(std::move(succeeded));
    EXPECT_TRUE(widened.IsSuccess());
    EXPECT_EQ(widened.GetResult(), 5); // long makes a long long: carried over
    EXPECT_EQ(widened.GetRetryCount(), 0);
}

TEST(KivMemory, HooksAndTheAllocatorRecord)
{
    Kiv::Free(nullptr);
    Kiv::MemRelease(nullptr, nullptr);
    void* block = Kiv::Malloc("Tag", 64);
    ASSERT_NE(block, nullptr);
    Kiv::Free(block);

    kiv_allocator* allocator = Kiv::get_kiv_allocator();
    EXPECT_EQ(allocator, Kiv::get_kiv_allocator()); // one record for the process
    EXPECT_EQ(allocator->mem_acquire, &Kiv::MemAcquire);
    EXPECT_EQ(allocator->mem_release, &Kiv::MemRelease);
    EXPECT_EQ(allocator->mem_realloc, nullptr);
    EXPECT_EQ(allocator->mem_calloc, nullptr);
    EXPECT_EQ(allocator->impl, nullptr);
    void* runtimeBlock = kiv_mem_acquire(allocator, 10);
    kiv_mem_release(allocator, runtimeBlock);

    struct Base
    {
        virtual ~Base() = default;
        int a = 1;
    };
    struct Second
    {
        virtual ~Second() = default;
        int b = 2;
    };
    struct Derived : Base, Second
    {
        std::string text = "a text long enough to allocate storage of its own";
    };
    // Deleting through a second base frees the complete object's memory (ASan checks the pointer).
    Second* second = Kiv::New<Derived>("Tag");
    EXPECT_EQ(second->b, 2);
    Kiv::Delete(second);
    Kiv::Delete(static_cast<Second*>(nullptr));
}

TEST(KivVersion, Texts)
{
    EXPECT_STREQ(Kiv::Version::GetVersionString(), "1.11.462");
    std::string compiler = Kiv::Version::GetCompilerVersionString();
    EXPECT_TRUE(compiler.rfind("GCC#", 0) == 0 || compiler.rfind("Clang#", 0) == 0) << compiler;
    EXPECT_NE(compiler.find('.'), std::string::npos);
    EXPECT_STREQ(Kiv::Version::GetLanguageStandard(), "C++20");
}
} // namespace
