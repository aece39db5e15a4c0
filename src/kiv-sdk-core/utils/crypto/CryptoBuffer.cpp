// The self-wiping byte buffer.
#include "kiv-sdk-core/utils/crypto/CryptoBuffer.h"

#include "kiv-sdk-core/Security.h"

namespace Kiv
{
namespace Utils
{
// Keeps old contents from lingering in released memory: both assignments and the destructor call
// Zero before the storage is given up. Copy assignment builds its copy first, so the target is
// wiped only once the new bytes exist.
CryptoBuffer& CryptoBuffer::operator=(const CryptoBuffer& other)
{
    if (this != &other)
    {
        CryptoBuffer copy(other);
        Zero();
        Swap(copy);
    }
    return *this;
}

CryptoBuffer& CryptoBuffer::operator=(CryptoBuffer&& other) noexcept
{
    if (this != &other)
    {
        // The wipe has to come first, while this object still holds its old storage.
        Zero();
        ByteBuffer::operator=(std::move(other));
    }
    return *this;
}

CryptoBuffer::~CryptoBuffer()
{
    Zero();
}

CryptoBuffer CryptoBuffer::TakeOver(unsigned char* data, size_t length)
{
    CryptoBuffer buffer;
    if (length == 0)
        Free(data); // nothing produced: an empty buffer without storage
    else
        buffer.Adopt(data, length);
    return buffer;
}

void CryptoBuffer::Zero()
{
    if (m_data != nullptr)
        Security::SecureMemClear(m_data, m_length);
}
} // namespace Utils
} // namespace Kiv
