// The wrappers of the runtime's HTTP request message: method, path (the whole target text), headers and a body read
// from a standard input stream. They never throw; failures come back as false or an empty value.
#pragma once

#include "kiv-crt/Types.h"

#include "kiv-c-http/request_response.h"

#include <istream>
#include <memory>

namespace Kiv
{
namespace Crt
{
namespace Io
{
class InputStream;
} // namespace Io

namespace Http
{
using HttpHeader = kiv_http_header;

class HttpMessage
{
public:
    virtual ~HttpMessage();
    HttpMessage(const HttpMessage&) = delete;
    HttpMessage& operator=(const HttpMessage&) = delete;

    /// Copies name and value (the value trimmed of HTTP white space); the runtime's rules for pseudo-headers apply.
    bool AddHeader(const HttpHeader& header) noexcept;
    size_t GetHeaderCount() const noexcept;
    /// Empty past the end.
    Optional<HttpHeader> GetHeader(size_t index) const noexcept;
    /// Drops any body, then reads the new one (when not empty) through a StdIOStreamInputStream made with the
    /// message's allocator.
    bool SetBody(const std::shared_ptr<std::istream>& body) noexcept;

    /// Null when the runtime message could not be made.
    kiv_http_message* GetUnderlyingMessage() const noexcept { return m_message; }
    explicit operator bool() const noexcept { return m_message != nullptr; }

protected:
    /// Takes a reference on the message.
    HttpMessage(kiv_allocator* allocator, kiv_http_message* message) noexcept;

    kiv_allocator* m_allocator;
    kiv_http_message* m_message;
    std::shared_ptr<Io::InputStream> m_bodyStream;
};

class HttpRequest : public HttpMessage
{
public:
    /// An HTTP/1.1 request without method, path, headers or body.
    explicit HttpRequest(kiv_allocator* allocator = ApiAllocator());

    bool SetMethod(ByteCursor method) noexcept;
    /// Empty when no path is stored.
    Optional<ByteCursor> GetPath() const noexcept;
    bool SetPath(ByteCursor path) noexcept;
};
} // namespace Http
} // namespace Crt
} // namespace Kiv
