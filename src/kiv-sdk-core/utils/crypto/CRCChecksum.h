// The built-in CRC-32, CRC-32C and CRC-64/NVME checksums over the runtime's CRC functions. Unlike the digests, a
// checksum keeps accumulating for its whole life and never fails.
#pragma once

#include "kiv-sdk-core/utils/crypto/Hash.h"

#include "kiv-crt/Types.h"
#include "kiv-crt/checksum/CRC.h"

#include <cstdint>

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
/// The value as a buffer of its 4 or 8 bytes, most significant first.
ByteBuffer ConvertToBuffer(uint32_t value);
ByteBuffer ConvertToBuffer(uint64_t value);

template <typename RunningChecksumType, RunningChecksumType (*CRCFunction)(Crt::ByteCursor, RunningChecksumType)>
class CRCChecksum : public Hash
{
public:
    /// Continues from the value so far: a second Calculate covers both texts.
    HashResult Calculate(const std::string& str) override
    {
        m_runningChecksum = CRCFunction(
            Crt::ByteCursorFromArray(reinterpret_cast<const uint8_t*>(str.data()), str.size()), m_runningChecksum);
        return HashResult(ConvertToBuffer(m_runningChecksum));
    }

    /// Covers the whole stream from offset 0 and puts it back where it stood (at 0 when it was at its end). A bad
    /// stream is logged and contributes nothing; the result is a success all the same.
    HashResult Calculate(std::istream& stream) override;

    void Update(unsigned char* buffer, size_t bufferSize) override
    {
        m_runningChecksum = CRCFunction(Crt::ByteCursorFromArray(buffer, bufferSize), m_runningChecksum);
    }

    /// The value so far; nothing is reset.
    HashResult GetHash() override { return HashResult(ConvertToBuffer(m_runningChecksum)); }

private:
    RunningChecksumType m_runningChecksum = 0;
};

// Instantiated once, in CRCChecksum.cpp.
extern template class CRCChecksum<uint32_t, Crt::Checksum::ComputeCRC32>;
extern template class CRCChecksum<uint32_t, Crt::Checksum::ComputeCRC32C>;
extern template class CRCChecksum<uint64_t, Crt::Checksum::ComputeCRC64NVME>;

using CRC32Checksum = CRCChecksum<uint32_t, Crt::Checksum::ComputeCRC32>;
using CRC32CChecksum = CRCChecksum<uint32_t, Crt::Checksum::ComputeCRC32C>;
using CRC64Checksum = CRCChecksum<uint64_t, Crt::Checksum::ComputeCRC64NVME>;
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
