// Digest shortcuts, hex and Base64 texts, and the name hash.
#include "kiv-sdk-core/utils/HashingUtils.h"

#include "kiv-sdk-core/utils/base64/Base64.h"
#include "kiv-sdk-core/utils/crypto/ConvenienceHashes.h"

#include <istream>

namespace Kiv
{
namespace Utils
{
namespace
{
// Built once at load time and only read afterwards.
const Base64::Base64 s_base64;

ByteBuffer resultOf(const Crypto::HashResult& result)
{
    return result.IsSuccess() ? result.GetResult() : ByteBuffer();
}

// A new digest object of the kind computes the digest of the text or stream; empty on failure.
template <typename Digest, typename Input> ByteBuffer digestOf(Input& input)
{
    Digest digest;
    return resultOf(digest.Calculate(input));
}

// Characters are not checked: only hex digits give meaningful values.
int lenientHexValue(char c)
{
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return letter ? (c >= 'a' ? c - 'a' + 'A' : c) - 55 : c - 48;
}
} // namespace

std::string HashingUtils::Base64Encode(const ByteBuffer& byteBuffer)
{
    return s_base64.Encode(byteBuffer);
}

std::string HashingUtils::HexEncode(const ByteBuffer& byteBuffer)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * byteBuffer.GetLength());
    for (size_t i = 0; i < byteBuffer.GetLength(); ++i)
    {
        hex.push_back(kDigits[byteBuffer[i] >> 4]);
        hex.push_back(kDigits[byteBuffer[i] & 0x0F]);
    }
    return hex;
}

ByteBuffer HashingUtils::HexDecode(const std::string& str)
{
    if (str.size() < 2 || str.size() % 2 != 0)
        return ByteBuffer();
    size_t start = (str[0] == '0' && (str[1] == 'x' || str[1] == 'X')) ? 2 : 0;
    ByteBuffer bytes((str.size() - start) / 2);
    for (size_t in = start, out = 0; in < str.size(); in += 2, ++out)
        bytes[out] = static_cast<unsigned char>(16 * lenientHexValue(str[in]) + lenientHexValue(str[in + 1]));
    return bytes;
}

ByteBuffer HashingUtils::CalculateSHA256(const std::string& str)
{
    return digestOf<Crypto::Sha256>(str);
}

ByteBuffer HashingUtils::CalculateSHA256(std::iostream& stream)
{
    return digestOf<Crypto::Sha256>(stream);
}

ByteBuffer HashingUtils::CalculateSHA1(const std::string& str)
{
    return digestOf<Crypto::Sha1>(str);
}

ByteBuffer HashingUtils::CalculateSHA1(std::iostream& stream)
{
    return digestOf<Crypto::Sha1>(stream);
}

ByteBuffer HashingUtils::CalculateMD5(std::iostream& stream)
{
    return digestOf<Crypto::MD5>(stream);
}

ByteBuffer HashingUtils::CalculateCRC32(std::iostream& stream)
{
    return digestOf<Crypto::CRC32>(stream);
}

ByteBuffer HashingUtils::CalculateCRC32C(std::iostream& stream)
{
    return digestOf<Crypto::CRC32C>(stream);
}

ByteBuffer HashingUtils::CalculateSHA256HMAC(const ByteBuffer& toSign, const ByteBuffer& secret)
{
    Crypto::Sha256HMAC hmac;
    return resultOf(hmac.Calculate(toSign, secret));
}
} // namespace Utils
} // namespace Kiv
