// The SDK's lenient Base64 codec: encoding with "=" padding, decoding that rejects nothing (characters outside the
// alphabet count as zero). The runtime's strict decoder is a different function on purpose.
#pragma once

#include "kiv-sdk-core/utils/Array.h"

#include <string>

namespace Kiv
{
namespace Utils
{
namespace Base64
{
class Base64
{
public:
    /// The given alphabet when it is exactly 64 characters long, else the standard one (A-Z, a-z, 0-9, "+", "/").
    explicit Base64(const char* encodingTable = nullptr);

    /// 4 * ((length + 2) / 3) characters, with one or two "=" for a last group of two or one byte.
    std::string Encode(const ByteBuffer& buffer) const;
    /// 3 * length / 4 - padding bytes, starting as zeros; texts under 2 characters, and texts whose padding exceeds
    /// that size ("=="), give an empty buffer; characters after the last complete group of four are ignored.
    ByteBuffer Decode(const std::string& str) const;

private:
    char m_mimeBase64EncodingTable[64];
    uint8_t m_mimeBase64DecodingTable[256];
};
} // namespace Base64
} // namespace Utils
} // namespace Kiv
