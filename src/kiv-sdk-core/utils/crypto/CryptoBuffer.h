// A byte buffer for keys, IVs, tags and cipher output that wipes its bytes before its memory is released.
#pragma once

#include "kiv-sdk-core/utils/Array.h"

namespace Kiv
{
namespace Utils
{
class CryptoBuffer : public ByteBuffer
{
public:
    CryptoBuffer() = default;
    explicit CryptoBuffer(size_t arraySize) : ByteBuffer(arraySize) {}
    CryptoBuffer(const unsigned char* arrayToCopy, size_t arraySize) : ByteBuffer(arrayToCopy, arraySize) {}
    CryptoBuffer(const ByteBuffer& other) : ByteBuffer(other) {}
    CryptoBuffer(const CryptoBuffer& other) : ByteBuffer(other) {}
    CryptoBuffer(CryptoBuffer&& other) noexcept : ByteBuffer(std::move(other)) {}
    CryptoBuffer& operator=(const CryptoBuffer& other);
    CryptoBuffer& operator=(CryptoBuffer&& other) noexcept;
    /// Wipes the bytes in use, then frees them.
    ~CryptoBuffer() override;

    /// Takes over storage from the SDK's allocation functions holding length bytes (the cipher adapters' output).
    static CryptoBuffer TakeOver(unsigned char* data, size_t length);

    /// Wipes the bytes in place; nothing without data.
    void Zero();
};
} // namespace Utils
} // namespace Kiv
