// The replayed digest.
#include "kiv-sdk-core/utils/crypto/PrecalculatedHash.h"

#include "kiv-crt/Types.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
namespace
{
// Turns the Base64 text into a digest once, at construction; the operations below only hand out
// copies of that result. The text is first copied into a runtime string because the decoder works
// with the runtime's own string and allocator types.
HashResult decodeBase64Digest(const std::string& base64)
{
    Crt::Vector<uint8_t> bytes =
        Crt::Base64Decode(Crt::String(base64.begin(), base64.end(), Crt::StlAllocator<char>(Crt::ApiAllocator())));
    return HashResult(ByteBuffer(bytes.data(), bytes.size()));
}
} // namespace

PrecalculatedHash::PrecalculatedHash(const std::string& hash)
    : m_hashString(hash), m_decodedHashString(decodeBase64Digest(hash))
{
}

HashResult PrecalculatedHash::Calculate(const std::string&)
{
    return m_decodedHashString;
}

// The stream is neither read nor repositioned, so the caller finds it where it was.
HashResult PrecalculatedHash::Calculate(std::istream&)
{
    return m_decodedHashString;
}

void PrecalculatedHash::Update(unsigned char*, size_t) {}

HashResult PrecalculatedHash::GetHash()
{
    return m_decodedHashString;
}
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
