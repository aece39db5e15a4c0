// The built-in HMAC-SHA256 over the runtime's one-shot function; stateless, so one object may be shared.
#pragma once

#include "kiv-sdk-core/utils/crypto/HMAC.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
class CRTSha256Hmac : public HMAC
{
public:
    /// The 32-byte HMAC of toSign keyed with secret; failures give the failure result without a message.
    HashResult Calculate(const ByteBuffer& toSign, const ByteBuffer& secret) override;
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
