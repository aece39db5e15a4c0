// gzip compression of request bodies with zlib's deflate.
#include "kiv-sdk-core/client/RequestCompression.h"

#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

namespace Kiv
{
namespace Client
{
namespace
{
// Turns a request body into one gzip member in memory, piece by piece, so the work buffers stay
// the same size however long the body is. compress measures the input, allocates both buffers and
// loops: each piece read goes to DeflateInto, which appends the output to the result stream. One
// z_stream carries the compression state across those calls, so the pieces must go in order and
// the last one with Z_FINISH. A failure at any step gives a failed outcome, not a partial stream.
constexpr char kCompressionTag[] = "RequestCompression";
constexpr int kGzipWindowBits = 15 + 16; // deflate's window with the gzip wrapper
constexpr int kMemoryLevel = 8;

/// The two work buffers, given back with free.
struct WorkBuffers
{
    // Null until allocated, so an early return from compress frees only what it got; free does
    // nothing on null.
    unsigned char* in = nullptr;
    unsigned char* out = nullptr;
    ~WorkBuffers()
    {
        std::free(in);
        std::free(out);
    }
};

/// Runs deflate over what the stream holds as input until a call leaves room in the output buffer, writing every
/// filled portion; false when a write failed or deflate reported an error.
bool DeflateInto(z_stream& stream, int flush, unsigned char* out, std::iostream& output, size_t& total)
{
    // A full output buffer may mean that more output is pending, so deflate runs again. Room left
    // over means the input is used up and, under Z_FINISH, the gzip trailer is written.
    do
    {
        stream.avail_out = static_cast<uInt>(RequestCompression::kBufferSize);
        stream.next_out = out;
        int result = deflate(&stream, flush);
        // Z_BUF_ERROR is let through: it comes when the previous call filled the buffer exactly
        // and nothing is left, and then produced is 0.
        if (result == Z_STREAM_ERROR)
            return false;
        size_t produced = RequestCompression::kBufferSize - stream.avail_out;
        output.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(produced));
        if (output.fail() || output.bad())
        {
            KIV_LOGSTREAM_ERROR(kCompressionTag, "Compressed request failed to write to output stream");
            return false;
        }
        total += produced;
    } while (stream.avail_out == 0);
    return true;
}
} // namespace

CompressionOutcome RequestCompression::compress(std::shared_ptr<std::iostream> input,
                                                const CompressionAlgorithm& algorithm) const
{
    if (algorithm != CompressionAlgorithm::GZIP)
    {
        KIV_LOGSTREAM_ERROR(kCompressionTag, "Compress request requested in runtime without support: "
                                                 << GetCompressionAlgorithmId(algorithm));
        return CompressionOutcome(false);
    }
    if (!input)
        return CompressionOutcome(false);

    // If the stream cannot seek or arrives with failbit set, tellg gives -1 and the size check
    // below refuses it.
    input->seekg(0, std::ios_base::end);
    std::streamoff size = input->tellg();
    input->seekg(0, std::ios_base::beg);
    if (size < 0)
        return CompressionOutcome(false);
    KIV_LOGSTREAM_TRACE(kCompressionTag, "Compressing request of " << size << " bytes.");

    auto output = std::make_shared<std::stringstream>(std::ios::in | std::ios::out | std::ios::binary);
    WorkBuffers buffers;
    buffers.in = static_cast<unsigned char*>(std::malloc(kBufferSize));
    if (buffers.in == nullptr)
    {
        KIV_LOGSTREAM_ERROR(kCompressionTag, "Failed to allocate in buffer while compressing");
        return CompressionOutcome(false);
    }
    buffers.out = static_cast<unsigned char*>(std::malloc(kBufferSize));
    if (buffers.out == nullptr)
    {
        KIV_LOGSTREAM_ERROR(kCompressionTag, "Failed to allocate out buffer while compressing");
        return CompressionOutcome(false);
    }

    // Zeroed allocator fields make zlib use its own default allocation functions.
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return CompressionOutcome(false);

    // One byte more than the size is asked for, so that the last read reaches the end of the stream.
    unsigned long long remaining = static_cast<unsigned long long>(size) + 1;
    size_t total = 0;
    bool finishing = false;
    bool ok = true;
    while (ok && !finishing)
    {
        // A body of 600000 bytes is read as 263144, 263144 and 73713 wanted; the last read gets
        // 73712 and hits the end.
        size_t wanted = static_cast<size_t>(std::min<unsigned long long>(remaining, kBufferSize));
        input->read(reinterpret_cast<char*>(buffers.in), static_cast<std::streamsize>(wanted));
        // A short read sets failbit together with eofbit, so only a failure without eof is an
        // error.
        if (input->fail() || input->bad())
        {
            if (!input->eof())
            {
                KIV_LOGSTREAM_ERROR(kCompressionTag, "Uncompress request failed to read from stream");
                ok = false;
                break;
            }
            finishing = true;
        }
        remaining -= wanted;
        // gcount, not wanted, is the true length of the last piece. An empty body passes 0 bytes
        // with Z_FINISH and still yields a complete gzip member.
        stream.avail_in = static_cast<uInt>(input->gcount());
        stream.next_in = buffers.in;
        ok = DeflateInto(stream, finishing ? Z_FINISH : Z_NO_FLUSH, buffers.out, *output, total);
    }
    // Reached after failures too, since zlib's internal state is not owned by WorkBuffers.
    deflateEnd(&stream);
    if (!ok)
        return CompressionOutcome(false);
    KIV_LOGSTREAM_TRACE(kCompressionTag, "Compressed request to: " << total << " bytes");
    return CompressionOutcome(std::shared_ptr<std::iostream>(output));
}
} // namespace Client
} // namespace Kiv
