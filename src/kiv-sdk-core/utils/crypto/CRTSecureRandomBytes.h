// The built-in secure random source over the operating system's random bytes.
#pragma once

#include "kiv-sdk-core/utils/crypto/SecureRandom.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
class CRTSecureRandomBytes : public SecureRandomBytes
{
public:
    /// Fills the caller's buffer; a failure logs "CRT Generate Random Bytes Failed" (tag "CRTSecureRandomBytes").
    void GetBytes(unsigned char* buffer, size_t bufferSize) override;
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
