// The owner of the stream into which an HTTP response body is written. It notices when that stream is destroyed
// behind its back: every stream it owns carries a back pointer to it and a callback for the stream's erase event.
#pragma once

#include <functional>
#include <ios>
#include <iosfwd>

namespace Kiv
{
namespace Utils
{
namespace Stream
{
class ResponseStream
{
public:
    /// Calls the factory (an empty factory is a programming error that ends the process) and takes the stream it
    /// returns; a null stream gives a ResponseStream without stream and without callback.
    explicit ResponseStream(const std::function<std::iostream*()>& factory);
    ResponseStream(ResponseStream&& toMove) noexcept;
    ResponseStream& operator=(ResponseStream&& toMove) noexcept;
    ResponseStream(const ResponseStream&) = delete;
    ResponseStream& operator=(const ResponseStream&) = delete;
    /// Releases the stream: its back pointer is cleared and it is destroyed through the SDK's memory functions.
    ~ResponseStream();

    /// The stream; when there is none (never made, or destroyed elsewhere) a Fatal line "Unexpected nullptr
    /// m_underlyingStream" (tag "ResponseStream") is logged and a process-wide fallback stream returned, the same
    /// object every time.
    std::iostream& GetUnderlyingStream() const;

    /// The stream word, taken once per process, under which each owned stream points back to its ResponseStream.
    static const int xindex;
    /// On the erase event, clears the stream pointer of the ResponseStream the stream points back to.
    static void StreamCallback(std::ios_base::event evt, std::ios_base& str, int index);

private:
    void RegisterStream();
    void DeregisterStream();
    void ReleaseStream();

    std::iostream* m_underlyingStream;
};

/// A new in-memory body stream (a DefaultUnderlyingStream) made with the SDK's memory functions; the caller owns it.
std::iostream* DefaultResponseStreamFactoryMethod();
} // namespace Stream
} // namespace Utils
} // namespace Kiv
