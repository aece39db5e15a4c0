// Digest shortcuts over the crypto factories, Base64 and hex texts, and the 32-bit name hash that enum and error
// mappers compare.
#pragma once

#include "kiv-sdk-core/utils/Array.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace Kiv
{
namespace Utils
{
class HashingUtils
{
public:
    /// Standard alphabet, "=" padding.
    static std::string Base64Encode(const ByteBuffer& byteBuffer);
    /// Two lower-case hex digits per byte, high nibble first.
    static std::string HexEncode(const ByteBuffer& byteBuffer);
    /// An optional "0x"/"0X" prefix, then one byte per pair of characters (16 * value(first) + value(second), with
    /// value(c) = upper-case c - 55 for a letter, c - 48 otherwise; characters are not checked). A text shorter than
    /// 2 characters or of odd length gives an empty buffer.
    static ByteBuffer HexDecode(const std::string& str);

    /// A new digest object of the factory slots computes each; an empty buffer when the digest fails. Streams are
    /// covered from their start; where they are left follows the digest object (SHA and MD5: at 0; CRC: where they
    /// stood).
    static ByteBuffer CalculateSHA256(const std::string& str);
    static ByteBuffer CalculateSHA256(std::iostream& stream);
    static ByteBuffer CalculateSHA1(const std::string& str);
    static ByteBuffer CalculateSHA1(std::iostream& stream);
    static ByteBuffer CalculateMD5(std::iostream& stream);
    static ByteBuffer CalculateCRC32(std::iostream& stream);
    static ByteBuffer CalculateCRC32C(std::iostream& stream);
    static ByteBuffer CalculateSHA256HMAC(const ByteBuffer& toSign, const ByteBuffer& secret);

    /// 0 for null and for ""; else h = h * 31 + b over the bytes, each taken as a signed 8-bit value (so the result
    /// is the same where plain char is unsigned), modulo 2^32 and read as signed. Usable in constant expressions.
    static constexpr int HashString(const char* strToHash)
    {
        uint32_t hash = 0;
        for (const char* p = strToHash; p != nullptr && *p != '\0'; ++p)
            hash = hash * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)));
        return static_cast<int>(hash);
    }
};
} // namespace Utils
} // namespace Kiv
