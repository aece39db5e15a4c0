// The stream wrappers as the runtime sees them (pieces, end of stream, seeking, length, lifetime under the runtime's
// references) and the HTTP request wrapper.
#include "kiv-crt/http/HttpRequestResponse.h"
#include "kiv-crt/io/Stream.h"

#include "kiv-c-common/error.h"
#include "kiv-c-io/io.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace stream_and_request_wrappers_test
{
using Kiv::Crt::Io::StdIOStreamInputStream;

// Both the wrapper and the standard stream under it are held by shared pointers, which lets a test
// watch or influence either one separately.
std::shared_ptr<StdIOStreamInputStream> StreamOver(const std::string& text)
{
    return std::make_shared<StdIOStreamInputStream>(std::make_shared<std::stringstream>(text));
}

std::string Text(Kiv::Crt::ByteCursor cursor)
{
    return std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

TEST(CrtInputStream, TenBytesThroughFourFreeBytesAtATime)
{
    auto stream = StreamOver("0123456789");
    kiv_input_stream* runtime = stream->GetUnderlyingStream();
    uint8_t storage[4];
    // Ten bytes through four free bytes give 4, 4 and 2. The fourth read finds nothing left, yet
    // still succeeds with 0 bytes, so a reader learns about the end from the status and not from
    // an error.
    for (size_t expected : {4u, 4u, 2u, 0u})
    {
        // Made anew for each read with a length of 0. Reusing the filled buffer would leave no
        // room, which is the case tested at the end.
        kiv_byte_buf buffer = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
        ASSERT_EQ(kiv_input_stream_read(runtime, &buffer), KIV_OP_SUCCESS);
        EXPECT_EQ(buffer.len, expected);
    }
    kiv_stream_status status{};
    ASSERT_EQ(kiv_input_stream_get_status(runtime, &status), KIV_OP_SUCCESS);
    EXPECT_TRUE(status.is_end_of_stream);

    kiv_byte_buf full = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    // Sets the length to the capacity, so the free space is 0.
    full.len = full.capacity;
    EXPECT_EQ(kiv_input_stream_read(runtime, &full), KIV_OP_SUCCESS); // a full buffer reads nothing
}

TEST(CrtInputStream, SeekingAndTheLengthLeaveThePositionWhereItWas)
{
    auto stream = StreamOver("0123456789");
    kiv_input_stream* runtime = stream->GetUnderlyingStream();
    ASSERT_EQ(kiv_input_stream_seek(runtime, 3, KIV_SSB_BEGIN), KIV_OP_SUCCESS);
    int64_t length = 0;
    // Asked for in the middle of the stream on purpose: the answer is the full 10, not the 7 bytes
    // that remain, and the read below must still begin at offset 3.
    ASSERT_EQ(runtime->vtable->get_length(runtime, &length), KIV_OP_SUCCESS);
    EXPECT_EQ(length, 10);
    uint8_t storage[2];
    kiv_byte_buf buffer = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    kiv_input_stream_read(runtime, &buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), buffer.len), "34");

    // One byte before the end is offset 9, so the following read returns only "9" although two
    // bytes would fit.
    ASSERT_EQ(kiv_input_stream_seek(runtime, -1, KIV_SSB_END), KIV_OP_SUCCESS);
    buffer = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    kiv_input_stream_read(runtime, &buffer);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), buffer.len), "9");

    // An unknown basis is refused with an error instead of being treated as one of the known ones.
    EXPECT_EQ(kiv_input_stream_seek(runtime, 0, static_cast<kiv_stream_seek_basis>(1)), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_ARGUMENT);
}

TEST(CrtInputStream, AFailedStreamReportsReadFailure)
{
    // The test keeps its own pointer to the source so that it can break the stream after the
    // wrapper has been built over it.
    auto source = std::make_shared<std::stringstream>("abc");
    auto stream = std::make_shared<StdIOStreamInputStream>(source);
    // The bad bit stands for a broken stream, unlike the end-of-file bit, so the read must fail
    // rather than report 0 bytes.
    source->setstate(std::ios_base::badbit);
    uint8_t storage[4];
    kiv_byte_buf buffer = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    EXPECT_EQ(kiv_input_stream_read(stream->GetUnderlyingStream(), &buffer), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_IO_STREAM_READ_FAILED);
    EXPECT_FALSE(stream->IsValid());
}

TEST(CrtInputStream, AMessageKeepsItsBodyAliveAfterTheProgramLetsGo)
{
    auto stream = StreamOver("body");
    // A weak pointer watches the wrapper without keeping it alive, so it shows exactly when the
    // last owner lets go.
    std::weak_ptr<StdIOStreamInputStream> watch = stream;
    kiv_http_message* message = kiv_http_message_new_request(kiv_default_allocator());
    kiv_http_message_set_body_stream(message, stream->GetUnderlyingStream());
    // From here on only the message's reference to the runtime stream keeps the C++ wrapper alive.
    stream.reset();
    ASSERT_FALSE(watch.expired());

    uint8_t storage[8];
    kiv_byte_buf buffer = kiv_byte_buf_from_empty_array(storage, sizeof(storage));
    ASSERT_EQ(kiv_input_stream_read(kiv_http_message_get_body_stream(message), &buffer), KIV_OP_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(storage), buffer.len), "body");
    // Releasing the message gives up its body as well, and with it the last hold on the wrapper.
    kiv_http_message_release(message);
    EXPECT_TRUE(watch.expired());
}

TEST(CrtHttpRequest, PathHeadersAndBody)
{
    Kiv::Crt::Http::HttpRequest request;
    ASSERT_TRUE(request);
    // A path that was never set is an empty optional, not an empty text.
    EXPECT_FALSE(request.GetPath().has_value());
    ASSERT_TRUE(request.SetPath(Kiv::Crt::ByteCursorFromCString("https://h.test/p?a=1")));
    EXPECT_EQ(Text(*request.GetPath()), "https://h.test/p?a=1");

    Kiv::Crt::Http::HttpHeader header{Kiv::Crt::ByteCursorFromCString("a"), Kiv::Crt::ByteCursorFromCString(" 1 "), {}};
    ASSERT_TRUE(request.AddHeader(header));
    ASSERT_EQ(request.GetHeaderCount(), 1u);
    // The value was added as " 1 " and is kept without the surrounding spaces.
    EXPECT_EQ(Text(request.GetHeader(0)->value), "1");
    EXPECT_FALSE(request.GetHeader(1).has_value()); // the index equal to the count

    ASSERT_TRUE(request.SetBody(std::make_shared<std::stringstream>("body")));
    EXPECT_NE(kiv_http_message_get_body_stream(request.GetUnderlyingMessage()), nullptr);
    EXPECT_TRUE(request.SetBody(nullptr)); // removes the body
    EXPECT_EQ(kiv_http_message_get_body_stream(request.GetUnderlyingMessage()), nullptr);
}
} // namespace stream_and_request_wrappers_test
