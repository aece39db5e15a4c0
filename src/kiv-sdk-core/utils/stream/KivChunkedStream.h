// Frames a request body in the "kiv-chunked" content encoding while it is uploaded: chunks of at most DataBufferSize
// bytes, each with its length in hex, then the final chunk and a trailer with the checksum of the whole body. The
// body is read once and hashed while it is framed.
#pragma once

#include "kiv-sdk-core/utils/Array.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

namespace Kiv
{
namespace Http
{
class HttpRequest;
} // namespace Http

namespace Utils
{
namespace Stream
{
template <size_t DataBufferSize = 65536> class KivChunkedStream
{
public:
    /// Neither argument is owned beyond the shared body; a null one is logged at Error and the object built anyway.
    /// The chunk buffer is allocated by the first read.
    KivChunkedStream(Http::HttpRequest* request, const std::shared_ptr<std::iostream>& stream);

    /// Up to amountToRead bytes of the encoding; 0 once it is complete (or for a null dst). An empty body still gives
    /// the final chunk and the trailer. A body that turns bad stops the framing; the caller aborts the transfer.
    size_t BufferedRead(char* dst, size_t amountToRead);

private:
    void writeChunk(size_t bytesRead);
    size_t writeTrailer(char* dst, size_t amountToRead);
    bool HasPendingFrames() const { return m_pendingOffset < m_pending.size(); }

    Utils::Array<char> m_data;
    std::string m_pending; // framed bytes not handed out yet, from m_pendingOffset on
    size_t m_pendingOffset = 0;
    bool m_streamEnded = false; // the trailer has been handed out
    Http::HttpRequest* m_request;
    std::shared_ptr<std::iostream> m_stream;
};

extern template class KivChunkedStream<65536>;
} // namespace Stream
} // namespace Utils
} // namespace Kiv
