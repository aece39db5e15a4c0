// The runtime hash adapter.
#include "kiv-sdk-core/utils/crypto/CRTHash.h"

#include "kiv-sdk-core/utils/crypto/BufferCursor.h"
#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include <istream>

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
namespace
{
// Adapts a runtime hash object to the SDK's digest interface. Text is hashed in one runtime call,
// while a stream is rewound, fed in chunk by chunk and finished through the same GetHash that ends
// a series of Updates. Digests are written through a non-owning window into a buffer sized from
// DigestSize, so one class serves algorithms of different lengths.
constexpr const char* kLogTag = "CRTHash";
constexpr size_t kHashChunkSize = 8192;
} // namespace

CRTHash::CRTHash(Crt::Crypto::Hash&& hash) : m_hash(std::move(hash)) {}

HashResult CRTHash::Calculate(const std::string& str)
{
    ByteBuffer digest(m_hash.DigestSize());
    Crt::ByteBuf output = WindowOver(digest);
    Crt::ByteCursor input = Crt::ByteCursorFromArray(reinterpret_cast<const uint8_t*>(str.data()), str.size());
    if (!m_hash.ComputeOneShot(input, output))
        return HashResult(false);
    return HashResult(std::move(digest));
}

HashResult CRTHash::Calculate(std::istream& stream)
{
    if (stream.bad())
    {
        KIV_LOGSTREAM_ERROR(kLogTag, "CRT Hash Update Failed stream in valid state");
        return HashResult(false);
    }
    stream.seekg(0, std::ios_base::beg);
    if (stream.bad())
    {
        KIV_LOGSTREAM_ERROR(kLogTag, "CRT Hash Update Failed stream in valid state");
        return HashResult(false);
    }

    // Starts as a failure, so each way out of the loop that does not reach GetHash returns one.
    HashResult result(false);
    bool updateFailed = false;
    char chunk[kHashChunkSize];
    while (stream.good())
    {
        stream.read(chunk, kHashChunkSize);
        std::streamsize read = stream.gcount();
        // A short last chunk sets the fail bit but still delivers bytes, so the count decides
        // whether to hash, not the stream state.
        if (read > 0 && !m_hash.Update(Crt::ByteCursorFromArray(reinterpret_cast<const uint8_t*>(chunk),
                                                                static_cast<size_t>(read))))
        {
            KIV_LOGSTREAM_ERROR(kLogTag, "CRT Hash Update Failed with error code: " << m_hash.LastError());
            updateFailed = true;
            break;
        }
    }
    // Only a loop that ran to the end of the stream takes the digest; stopping on a read error
    // must not yield the digest of a partial text.
    if (!updateFailed && stream.eof())
        result = GetHash();

    // The end-of-stream read left the fail bit set, which would block the rewind.
    stream.clear();
    stream.seekg(0, std::ios_base::beg);
    return result;
}

void CRTHash::Update(unsigned char* buffer, size_t bufferSize)
{
    m_hash.Update(Crt::ByteCursorFromArray(buffer, bufferSize));
}

HashResult CRTHash::GetHash()
{
    ByteBuffer digest(m_hash.DigestSize());
    Crt::ByteBuf output = WindowOver(digest);
    if (!m_hash.Digest(output))
    {
        KIV_LOGSTREAM_ERROR(kLogTag, "CRT Hash Digest Failed with error code: " << m_hash.LastError());
        return HashResult(false);
    }
    return HashResult(std::move(digest));
}
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
