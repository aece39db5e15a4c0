// The runtime's HTTP header collection and request message.
#include "kiv-c-http/http.h"
#include "kiv-c-http/request_response.h"

#include "kiv-c-common/unit/TestAllocator.h"

#include "kiv-c-common/error.h"
#include "kiv-c-io/stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace http_message_test
{
kiv_byte_cursor Cursor(const char* text)
{
    return kiv_byte_cursor_from_c_str(text);
}

std::string Text(kiv_byte_cursor cursor)
{
    return std::string(reinterpret_cast<const char*>(cursor.ptr), cursor.len);
}

// "name=value" for every header of the message, in order.
std::vector<std::string> Headers(const kiv_http_message* message)
{
    std::vector<std::string> headers;
    for (size_t i = 0; i < kiv_http_message_get_header_count(message); ++i)
    {
        kiv_http_header header{};
        kiv_http_message_get_header(message, &header, i);
        headers.push_back(Text(header.name) + "=" + Text(header.value));
    }
    return headers;
}

TEST(KivHttpHeaders, AddingPlacesPseudoHeadersFirstAndTrimsValues)
{
    const struct
    {
        std::vector<std::pair<const char*, const char*>> adds;
        std::vector<std::string> expected;
        const char* pins;
    } cases[] = {
        {{{"a", "  x \t"}}, {"a=x"}, "blanks and tabs around a value go"},
        {{{"a", "x \r"}}, {"a=x \r"}, "only blank and tab are HTTP white space"},
        {{{"a", "1"}, {":path", "/"}}, {":path=/", "a=1"}, "a pseudo-header after an ordinary one goes first"},
        {{{":path", "/"}}, {":path=/"}, "into an empty collection it is appended"},
        {{{":method", "GET"}, {":path", "/"}, {"a", "1"}},
         {":method=GET", ":path=/", "a=1"},
         "after a pseudo-header that is last it is appended"},
        {{{"a", "1"}, {":method", "GET"}, {":path", "/"}},
         {":path=/", ":method=GET", "a=1"},
         "several after ordinary headers end up first in reverse order"},
        {{{"A", "1"}, {"a", "2"}}, {"A=1", "a=2"}, "repeated names are all kept"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pins);
        kiv_http_message* message = kiv_http_message_new_request(kiv_default_allocator());
        for (const auto& [name, value] : c.adds)
            ASSERT_EQ(kiv_http_message_add_header(message, kiv_http_header{Cursor(name), Cursor(value), {}}),
                      KIV_OP_SUCCESS);
        EXPECT_EQ(Headers(message), c.expected);
        kiv_http_message_release(message);
    }
}

TEST(KivHttpHeaders, AnEmptyNameIsRefusedAndChangesNothing)
{
    kiv_http_message* message = kiv_http_message_new_request(kiv_default_allocator());
    kiv_http_message_add_header(message, kiv_http_header{Cursor("a"), Cursor("1"), {}});
    EXPECT_EQ(kiv_http_message_add_header(message, kiv_http_header{Cursor(""), Cursor("v"), {}}), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_HTTP_INVALID_HEADER_NAME);
    EXPECT_EQ(kiv_last_error(), 2051);
    EXPECT_EQ(Headers(message), std::vector<std::string>{"a=1"});
    kiv_http_message_release(message);
}

TEST(KivHttpHeaders, LookupIgnoresCaseAndAnswersTheFirstOfEqualNames)
{
    kiv_http_headers* headers = kiv_http_headers_new(kiv_default_allocator());
    kiv_byte_cursor value{};
    EXPECT_EQ(kiv_http_headers_get(headers, Cursor("x"), &value), KIV_OP_ERR); // empty collection
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_HTTP_HEADER_NOT_FOUND);

    kiv_http_header first{Cursor("Content-Type"), Cursor("text/plain"), {}};
    kiv_http_header second{Cursor("CONTENT-TYPE"), Cursor("text/html"), {}};
    kiv_http_headers_add_header(headers, &first);
    kiv_http_headers_add_header(headers, &second);
    ASSERT_EQ(kiv_http_headers_get(headers, Cursor("content-type"), &value), KIV_OP_SUCCESS);
    EXPECT_EQ(Text(value), "text/plain");
    EXPECT_EQ(kiv_http_headers_get(headers, Cursor("content-length"), &value), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), 2049);

    kiv_http_headers_clear(headers);
    EXPECT_EQ(kiv_http_headers_get(headers, Cursor("content-type"), &value), KIV_OP_ERR);
    kiv_http_headers_release(headers);
}

TEST(KivHttpMessage, MethodPathAndHeaderAccessAndTheirFailures)
{
    TestAllocator allocator;
    kiv_http_message* message = kiv_http_message_new_request(allocator.get());
    kiv_byte_cursor out{};
    EXPECT_EQ(kiv_http_message_get_request_path(message, &out), KIV_OP_ERR); // nothing stored yet
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_HTTP_DATA_NOT_AVAILABLE);

    kiv_http_message_set_request_method(message, Cursor("POST"));
    kiv_http_message_set_request_path(message, Cursor("/a?b=1"));
    ASSERT_EQ(kiv_http_message_get_request_method(message, &out), KIV_OP_SUCCESS);
    EXPECT_EQ(Text(out), "POST");
    ASSERT_EQ(kiv_http_message_get_request_path(message, &out), KIV_OP_SUCCESS);
    EXPECT_EQ(Text(out), "/a?b=1");

    kiv_http_message_set_request_method(message, Cursor("")); // an empty cursor stores nothing
    EXPECT_EQ(kiv_http_message_get_request_method(message, &out), KIV_OP_ERR);
    EXPECT_EQ(kiv_last_error(), 2062);
    EXPECT_EQ(out.len, 0u);

    kiv_http_message_add_header(message, kiv_http_header{Cursor("a"), Cursor("1"), {}});
    kiv_http_header header{};
    EXPECT_EQ(kiv_http_message_get_header(message, &header, 1), KIV_OP_ERR); // index == count
    EXPECT_EQ(kiv_last_error(), KIV_ERROR_INVALID_INDEX);

    EXPECT_EQ(kiv_http_message_acquire(message), message);
    kiv_http_message_release(message);
    EXPECT_GT(allocator.outstanding, 0u);
    EXPECT_EQ(kiv_http_message_release(message), nullptr);
    EXPECT_EQ(allocator.outstanding, 0u); // method, path, header blocks, list and message all freed
}

// A body whose references are counted by its record.
struct CountedBody
{
    kiv_input_stream stream{};
    bool destroyed = false;
    static void OnZero(void* object) { static_cast<CountedBody*>(object)->destroyed = true; }
    CountedBody()
    {
        static const kiv_input_stream_vtable table = {};
        stream.impl = this;
        stream.vtable = &table;
        kiv_ref_count_init(&stream.ref_count, this, OnZero);
    }
};

TEST(KivHttpMessage, TheBodyStreamIsHeldByReference)
{
    CountedBody body;
    kiv_http_message* message = kiv_http_message_new_request(kiv_default_allocator());
    kiv_http_message_set_body_stream(message, &body.stream);
    EXPECT_EQ(kiv_http_message_get_body_stream(message), &body.stream);
    kiv_http_message_release(message);
    EXPECT_FALSE(body.destroyed); // held elsewhere too
    kiv_input_stream_release(&body.stream);
    EXPECT_TRUE(body.destroyed);
}
} // namespace http_message_test
