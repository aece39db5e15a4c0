// The CRC checksums' stream pass and byte order, instantiated for the three checks.
#include "kiv-sdk-core/utils/crypto/CRCChecksum.h"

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
// Runs a stream through a CRC function piece by piece, feeding each result into the next call, and
// turns the running value into bytes. That value is shared with the inline methods in the header,
// so a stream pass continues from whatever was covered before it. The template body stands here,
// so the explicit instantiations at the end must name each checksum that other files use.
constexpr size_t kCrcChunkSize = 8192;

template <typename Value> ByteBuffer bigEndian(Value value)
{
    ByteBuffer buffer(sizeof(Value));
    // The top byte goes first: for the 32-bit value 0x01020304 the shifts are 24, 16, 8 and 0,
    // giving 01 02 03 04.
    for (size_t i = 0; i < sizeof(Value); ++i)
        buffer[i] = static_cast<unsigned char>(value >> (8 * (sizeof(Value) - 1 - i)));
    return buffer;
}
} // namespace

ByteBuffer ConvertToBuffer(uint32_t value)
{
    return bigEndian(value);
}

ByteBuffer ConvertToBuffer(uint64_t value)
{
    return bigEndian(value);
}

template <typename RunningChecksumType, RunningChecksumType (*CRCFunction)(Crt::ByteCursor, RunningChecksumType)>
HashResult CRCChecksum<RunningChecksumType, CRCFunction>::Calculate(std::istream& stream)
{
    std::streampos remembered = 0;
    if (stream.eof())
        stream.clear();
    else
        remembered = stream.tellg();
    stream.seekg(0, std::ios_base::beg);

    char chunk[kCrcChunkSize];
    while (stream.good())
    {
        stream.read(chunk, kCrcChunkSize);
        // The last read is usually short, so the count comes from gcount: 10000 bytes arrive as
        // 8192 and then 1808.
        std::streamsize read = stream.gcount();
        if (read > 0)
            m_runningChecksum = CRCFunction(
                Crt::ByteCursorFromArray(reinterpret_cast<const uint8_t*>(chunk), static_cast<size_t>(read)),
                m_runningChecksum);
    }
    if (stream.bad())
        KIV_LOGSTREAM_ERROR("CRCChecksum", "Stream encountered an error while calculating CRC Checksum");

    // Reading past the end sets the fail bit as well, and seekg does nothing while it is set.
    stream.clear();
    stream.seekg(remembered, std::ios_base::beg);
    return HashResult(ConvertToBuffer(m_runningChecksum));
}

template class CRCChecksum<uint32_t, Crt::Checksum::ComputeCRC32>;
template class CRCChecksum<uint32_t, Crt::Checksum::ComputeCRC32C>;
template class CRCChecksum<uint64_t, Crt::Checksum::ComputeCRC64NVME>;
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
