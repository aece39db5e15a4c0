// The I/O library's tables and the input-stream interface's dispatch: the guarded read into a buffer's free part and
// reference counting with and without the implementation's own operations.
#include "kiv-c-io/io.h"
#include "kiv-c-io/stream.h"

#include "cloud/RuntimeTableGolden.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace io_library_test
{
// A stream over fixed text whose read can misbehave on request.
struct ScriptedStream
{
    kiv_input_stream stream{};
    std::string text;
    size_t position = 0;
    int reads = 0;
    size_t overfill = 0; // bytes the read claims beyond the window's capacity
    bool ownCounting = false;
    int acquires = 0;
    int releases = 0;
    int destroyed = 0;

    static ScriptedStream* Self(kiv_input_stream* stream) { return static_cast<ScriptedStream*>(stream->impl); }
    static int Read(kiv_input_stream* stream, kiv_byte_buf* dest)
    {
        ScriptedStream* self = Self(stream);
        ++self->reads;
        size_t count = std::min(dest->capacity - dest->len, self->text.size() - self->position);
        memcpy(dest->buffer + dest->len, self->text.data() + self->position, count);
        self->position += count;
        dest->len += count + self->overfill;
        return KIV_OP_SUCCESS;
    }
    static void Acquire(kiv_input_stream* stream) { ++Self(stream)->acquires; }
    static void Release(kiv_input_stream* stream) { ++Self(stream)->releases; }
    static void OnZero(void* object) { ++static_cast<ScriptedStream*>(object)->destroyed; }

    explicit ScriptedStream(std::string content, bool withCounting = false) : text(std::move(content))
    {
        static const kiv_input_stream_vtable plain = {nullptr, Read, nullptr, nullptr, nullptr, nullptr};
        static const kiv_input_stream_vtable counting = {nullptr, Read, nullptr, nullptr, Acquire, Release};
        stream.impl = this;
        stream.vtable = withCounting ? &counting : &plain;
        kiv_ref_count_init(&stream.ref_count, this, OnZero);
    }
};

TEST(KivIoTables, ErrorsAndSubjectsMatchTheirGoldenFiles)
{
    CloudTest::ExpectErrorTableMatchesGolden(kiv_io_error_info_list(), "kiv-c-io", "kiv-c-io/golden/io_errors.txt");
    CloudTest::ExpectSubjectListMatchesGolden(kiv_io_log_subject_info_list(), "kiv-c-io/golden/io_log_subjects.txt");

    kiv_register_error_info(kiv_io_error_info_list());
    EXPECT_STREQ(kiv_error_debug_str(KIV_IO_DNS_QUERY_FAILED),
                 "kiv-c-io: KIV_IO_DNS_QUERY_FAILED, A query to dns failed to resolve.");
    kiv_unregister_error_info(kiv_io_error_info_list());
}

TEST(KivInputStream, ReadFillsOnlyTheFreePartAndAFullBufferReadsNothing)
{
    ScriptedStream source("0123456789");
    uint8_t storage[8] = {'a', 'b', 'c'};
    kiv_byte_buf dest = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    dest.len = 3;
    ASSERT_EQ(kiv_input_stream_read(&source.stream, &dest), KIV_OP_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), dest.len), "abc01234");
    EXPECT_EQ(source.reads, 1);

    ASSERT_EQ(kiv_input_stream_read(&source.stream, &dest), KIV_OP_SUCCESS); // full: the implementation is not asked
    EXPECT_EQ(source.reads, 1);
    EXPECT_EQ(dest.len, 8u);
}

TEST(KivInputStreamDeathTest, AnImplementationThatOverfillsItsWindowIsFatal)
{
    ScriptedStream source("0123456789");
    source.overfill = 1;
    uint8_t storage[4];
    kiv_byte_buf dest = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    EXPECT_DEATH(kiv_input_stream_read(&source.stream, &dest), "safe_buf.len <= safe_buf_capacity");
}

TEST(KivInputStream, ReferencesGoToTheImplementationOrToTheStreamsOwnCount)
{
    ScriptedStream counted("x", true);
    EXPECT_EQ(kiv_input_stream_acquire(&counted.stream), &counted.stream);
    EXPECT_EQ(kiv_input_stream_release(&counted.stream), nullptr);
    EXPECT_EQ(counted.acquires, 1);
    EXPECT_EQ(counted.releases, 1);
    EXPECT_EQ(counted.destroyed, 0); // the implementation counts, not the record

    ScriptedStream plain("x");
    kiv_input_stream_acquire(&plain.stream);
    kiv_input_stream_release(&plain.stream);
    EXPECT_EQ(plain.destroyed, 0);
    kiv_input_stream_release(&plain.stream); // the count of 1 from initialisation
    EXPECT_EQ(plain.destroyed, 1);

    EXPECT_EQ(kiv_input_stream_acquire(nullptr), nullptr);
    EXPECT_EQ(kiv_input_stream_release(nullptr), nullptr);
}
} // namespace io_library_test
