// What the sdk-utilities tests share: an allocator that counts live blocks and scribbles over every block it takes
// back (so a read after release shows), a runtime logger that records the library's messages, and a fixture that runs
// each test between the library's start and clean-up and checks that nothing was left allocated.
#pragma once

#include "kiv-c-common/array_list.h"
#include "kiv-c-common/byte_buf.h"
#include "kiv-c-common/logging.h"
#include "kiv-c-sdkutils/sdkutils.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

struct PoisoningAllocator
{
    kiv_allocator base{};
    std::map<void*, size_t> blocks; // live blocks and their sizes
    std::mutex lock;

    PoisoningAllocator()
    {
        base.mem_acquire = &PoisoningAllocator::acquire;
        base.mem_release = &PoisoningAllocator::release;
        base.impl = this;
    }
    PoisoningAllocator(const PoisoningAllocator&) = delete;
    PoisoningAllocator& operator=(const PoisoningAllocator&) = delete;

    kiv_allocator* get() { return &base; }
    size_t outstanding()
    {
        std::lock_guard<std::mutex> guard(lock);
        return blocks.size();
    }

    static PoisoningAllocator* self(kiv_allocator* a) { return static_cast<PoisoningAllocator*>(a->impl); }
    static void* acquire(kiv_allocator* a, size_t size)
    {
        void* block = malloc(size);
        std::lock_guard<std::mutex> guard(self(a)->lock);
        self(a)->blocks[block] = size;
        return block;
    }
    static void release(kiv_allocator* a, void* ptr)
    {
        std::lock_guard<std::mutex> guard(self(a)->lock);
        auto found = self(a)->blocks.find(ptr);
        if (found != self(a)->blocks.end())
        {
            memset(ptr, 0xDB, found->second);
            self(a)->blocks.erase(found);
        }
        free(ptr);
    }
};

// Records every line at error level or above as "<subject>: <text>".
struct CapturingLogger
{
    static int log(kiv_logger* logger, kiv_log_level level, kiv_log_subject_t subject, const char* format, ...)
    {
        char line[512];
        va_list args;
        va_start(args, format);
        vsnprintf(line, sizeof(line), format, args);
        va_end(args);
        self(logger)->lines.push_back(std::to_string(subject) + ": " + line);
        return 0;
    }
    static kiv_log_level level(kiv_logger*, kiv_log_subject_t) { return KIV_LL_ERROR; }
    static void cleanUp(kiv_logger*) {}
    static CapturingLogger* self(kiv_logger* logger) { return static_cast<CapturingLogger*>(logger->p_impl); }

    kiv_logger_vtable vtable = {log, level, cleanUp, nullptr};
    kiv_logger logger = {&vtable, nullptr, this};
    std::vector<std::string> lines;
};

inline kiv_byte_cursor cursorOf(const std::string& text)
{
    return kiv_byte_cursor_from_array(text.data(), text.size());
}

inline std::string textOf(const kiv_byte_cursor& cursor)
{
    return cursor.len == 0 ? std::string() : std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

inline std::string textOf(const kiv_byte_buf& buffer)
{
    return textOf(kiv_byte_cursor_from_buf(&buffer));
}

// Item i of a runtime list of T.
template <typename T> T* itemAt(const kiv_array_list* list, size_t i)
{
    void* item = nullptr;
    kiv_array_list_get_at_ptr(list, &item, i);
    return static_cast<T*>(item);
}

// The text of a file under tests/.
inline std::string readTestFile(const std::string& relative)
{
    std::string path = std::string(OVRIN_TEST_SOURCE_DIR) + "/" + relative;
    FILE* file = fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr) << path;
    std::string text;
    if (file == nullptr)
        return text;
    char chunk[4096];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}

class SdkutilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kiv_sdkutils_library_init(allocator.get());
        kiv_logger_set(&logger.logger);
        kiv_reset_error();
    }
    void TearDown() override
    {
        kiv_logger_set(nullptr);
        kiv_sdkutils_library_clean_up();
        EXPECT_EQ(allocator.outstanding(), 0u) << "blocks left allocated";
    }
    kiv_allocator* alloc() { return allocator.get(); }

    PoisoningAllocator allocator;
    CapturingLogger logger;
};
