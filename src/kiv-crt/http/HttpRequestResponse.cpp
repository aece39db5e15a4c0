// The runtime HTTP request wrappers.
#include "kiv-crt/http/HttpRequestResponse.h"

#include "kiv-crt/io/Stream.h"

#include "kiv-c-common/error.h"

#include <new>

namespace Kiv
{
namespace Crt
{
namespace Http
{
// Holds a counted reference to a runtime HTTP message and forwards header, method and path calls
// to it, turning result codes into bools or empty optionals. The body is a standard stream wrapped
// in an adapter that this object owns, while the message has just a raw pointer to it. That is why
// the message is detached or released before the adapter goes.
HttpMessage::HttpMessage(kiv_allocator* allocator, kiv_http_message* message) noexcept
    : m_allocator(allocator), m_message(kiv_http_message_acquire(message))
{
}

HttpMessage::~HttpMessage()
{
    // The message goes before the stream, because it holds a raw pointer into it.
    m_message = kiv_http_message_release(m_message);
    m_bodyStream.reset();
}

bool HttpMessage::AddHeader(const HttpHeader& header) noexcept
{
    return kiv_http_message_add_header(m_message, header) == KIV_OP_SUCCESS;
}

size_t HttpMessage::GetHeaderCount() const noexcept
{
    return kiv_http_message_get_header_count(m_message);
}

Optional<HttpHeader> HttpMessage::GetHeader(size_t index) const noexcept
{
    HttpHeader header{};
    if (kiv_http_message_get_header(m_message, &header, index) != KIV_OP_SUCCESS)
        return Optional<HttpHeader>();
    return header;
}

bool HttpMessage::SetBody(const std::shared_ptr<std::istream>& body) noexcept
{
    // Detaching first means the message does not point at the old adapter while that is being
    // destroyed. An empty body stops after this and counts as success.
    kiv_http_message_set_body_stream(m_message, nullptr);
    m_bodyStream.reset();
    if (!body)
        return true;

    // A local copy lets the deleter capture the allocator by value instead of this, so it works
    // even if the adapter outlives the message wrapper.
    kiv_allocator* allocator = m_allocator;
    void* memory = kiv_mem_acquire(allocator, sizeof(Io::StdIOStreamInputStream));
    auto* stream = new (memory) Io::StdIOStreamInputStream(body, allocator);
    m_bodyStream = std::shared_ptr<Io::InputStream>(stream,
                                                    [allocator](Io::InputStream* object)
                                                    {
                                                        // The adapter was built by placement new in
                                                        // allocator memory, so it needs an explicit
                                                        // destructor call and a release to the same
                                                        // allocator; a plain delete would not match.
                                                        object->~InputStream();
                                                        kiv_mem_release(allocator, object);
                                                    });
    kiv_http_message_set_body_stream(m_message, m_bodyStream->GetUnderlyingStream());
    return true;
}

HttpRequest::HttpRequest(kiv_allocator* allocator) : HttpMessage(allocator, kiv_http_message_new_request(allocator))
{
    // The base took its own reference; the one of the creation goes.
    kiv_http_message_release(m_message);
}

bool HttpRequest::SetMethod(ByteCursor method) noexcept
{
    return kiv_http_message_set_request_method(m_message, method) == KIV_OP_SUCCESS;
}

Optional<ByteCursor> HttpRequest::GetPath() const noexcept
{
    ByteCursor path{};
    // A failed lookup becomes an empty optional, which keeps a missing path distinct from a stored
    // empty one.
    if (kiv_http_message_get_request_path(m_message, &path) != KIV_OP_SUCCESS)
        return Optional<ByteCursor>();
    return path;
}

bool HttpRequest::SetPath(ByteCursor path) noexcept
{
    return kiv_http_message_set_request_path(m_message, path) == KIV_OP_SUCCESS;
}
} // namespace Http
} // namespace Crt
} // namespace Kiv
