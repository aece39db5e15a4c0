// The runtime random-bytes adapter.
#include "kiv-sdk-core/utils/crypto/CRTSecureRandomBytes.h"

#include "kiv-sdk-core/utils/logging/LogMacros.h"

#include "kiv-crt/crypto/HMAC.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
// Wraps the caller's memory in a runtime buffer that starts empty with bufferSize as its capacity,
// has the runtime fill it with that many random bytes, and logs an error when that fails.
void CRTSecureRandomBytes::GetBytes(unsigned char* buffer, size_t bufferSize)
{
    Crt::ByteBuf window = Crt::ByteBufFromEmptyArray(buffer, bufferSize);
    if (!Crt::Crypto::GenerateRandomBytes(window, bufferSize))
        KIV_LOGSTREAM_ERROR("CRTSecureRandomBytes", "CRT Generate Random Bytes Failed");
}
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
