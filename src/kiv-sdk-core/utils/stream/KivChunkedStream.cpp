// The kiv-chunked framing of request bodies.
#include "kiv-sdk-core/utils/stream/KivChunkedStream.h"

#include "kiv-sdk-core/http/HttpRequest.h"
#include "kiv-sdk-core/utils/HashingUtils.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <algorithm>
#include <cstring>
#include <iostream>

namespace Kiv
{
namespace Utils
{
namespace Stream
{
namespace
{
// Turns a body stream into length-prefixed chunks that a caller pulls through BufferedRead. Each
// call may read one buffer of body, which writeChunk hashes and appends framed to m_pending, and
// then copies out as much of m_pending as the caller has room for. Once the body is at its end and
// m_pending is drained, writeTrailer writes the closing chunk and the checksum straight to the
// caller and sets m_streamEnded, after which calls return 0.
const char* const KIV_CHUNKED_STREAM_TAG = "KivChunkedStream";
const char* const CHECKSUM_TRAILER_PREFIX = "x-nrv-checksum-";

// Upper-case hex digits without leading zeros ("0" for 0).
std::string ChunkLengthText(size_t length)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    do
    {
        // Takes the lowest four bits first, so each digit goes in front: 26 gives "A", then "1A";
        // a full buffer of 65536 gives "10000".
        text.insert(text.begin(), digits[length & 15]);
        length >>= 4;
    } while (length != 0);
    return text;
}
} // namespace

template <size_t DataBufferSize>
KivChunkedStream<DataBufferSize>::KivChunkedStream(Http::HttpRequest* request,
                                                   const std::shared_ptr<std::iostream>& stream)
    : m_request(request), m_stream(stream)
{
    if (m_stream == nullptr)
        KIV_LOGSTREAM_ERROR(KIV_CHUNKED_STREAM_TAG, "stream is null");
    if (m_request == nullptr)
        KIV_LOGSTREAM_ERROR(KIV_CHUNKED_STREAM_TAG, "request is null");
}

template <size_t DataBufferSize> size_t KivChunkedStream<DataBufferSize>::BufferedRead(char* dst, size_t amountToRead)
{
    if (dst == nullptr)
    {
        KIV_LOGSTREAM_ERROR(KIV_CHUNKED_STREAM_TAG, "dst is null");
        return 0;
    }
    if (m_streamEnded || m_stream == nullptr)
        return 0;
    // A bad stream doesn't count as ended, so a body that failed midway never gets a final chunk
    // and checksum that would make it look complete.
    auto bodyEnded = [this] { return m_stream->eof() && !m_stream->bad(); };
    if (bodyEnded() && !HasPendingFrames())
        return writeTrailer(dst, amountToRead);

    if (m_stream->good())
    {
        if (m_data.GetUnderlyingData() == nullptr)
            m_data = Utils::Array<char>(DataBufferSize);
        size_t bytesRead = 0;
        // One read may deliver less than asked, so this repeats until the buffer is full or the
        // stream stops being good. The read that meets the end of the body still reports its
        // partial bytes through gcount.
        while (bytesRead < DataBufferSize && m_stream->good())
        {
            m_stream->read(m_data.GetUnderlyingData() + bytesRead,
                           static_cast<std::streamsize>(DataBufferSize - bytesRead));
            bytesRead += static_cast<size_t>(m_stream->gcount());
        }
        // A zero-length chunk would mark the end of the body, so nothing is framed when nothing
        // was read.
        if (bytesRead > 0)
            writeChunk(bytesRead);
    }

    const size_t count = std::min(amountToRead, m_pending.size() - m_pendingOffset);
    std::memcpy(dst, m_pending.data() + m_pendingOffset, count);
    m_pendingOffset += count;
    if (!HasPendingFrames())
    {
        m_pending.clear();
        m_pendingOffset = 0;
    }
    // A body that ends without a byte (or exactly at a chunk's end) still gets its final chunk and trailer.
    if (count == 0 && bodyEnded())
        return writeTrailer(dst, amountToRead);
    return count;
}

template <size_t DataBufferSize> void KivChunkedStream<DataBufferSize>::writeChunk(size_t bytesRead)
{
    // The hash takes the raw body bytes, without lengths or line breaks, and must see each chunk
    // once and in order. For a body of "hello", m_pending gains "5\r\nhello\r\n".
    if (m_request != nullptr && m_request->GetRequestHash().second != nullptr)
        m_request->GetRequestHash().second->Update(reinterpret_cast<unsigned char*>(m_data.GetUnderlyingData()),
                                                   bytesRead);
    m_pending += ChunkLengthText(bytesRead);
    m_pending += "\r\n";
    m_pending.append(m_data.GetUnderlyingData(), bytesRead);
    m_pending += "\r\n";
}

template <size_t DataBufferSize>
size_t KivChunkedStream<DataBufferSize>::writeTrailer(char* dst, size_t /*amountToRead*/)
{
    std::string trailer = "0\r\n";
    if (m_request != nullptr && m_request->GetRequestHash().second != nullptr)
    {
        // Reading the result belongs here, after the last chunk has updated the hash.
        const Http::RequestHash& hash = m_request->GetRequestHash();
        trailer += CHECKSUM_TRAILER_PREFIX + hash.first + ":" +
                   HashingUtils::Base64Encode(hash.second->GetHash().GetResult()) + "\r\n";
    }
    trailer += "\r\n";
    // libcurl's upload buffer (at least 16 KiB) always holds the few dozen bytes of the trailer.
    std::memcpy(dst, trailer.data(), trailer.size());
    m_streamEnded = true;
    return trailer.size();
}

template class KivChunkedStream<65536>;
} // namespace Stream
} // namespace Utils
} // namespace Kiv
