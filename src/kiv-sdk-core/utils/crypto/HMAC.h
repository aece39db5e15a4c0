// The keyed-digest interface of the SDK core and the factory interface of its implementations.
#pragma once

#include "kiv-sdk-core/utils/crypto/HashResult.h"

#include <memory>

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
class HMAC
{
public:
    virtual ~HMAC();
    virtual HashResult Calculate(const ByteBuffer& toSign, const ByteBuffer& secret) = 0;
};

class HMACFactory
{
public:
    virtual ~HMACFactory();
    virtual std::shared_ptr<HMAC> CreateImplementation() const = 0;
    /// Both do nothing unless overridden.
    virtual void InitStaticState();
    virtual void CleanupStaticState();
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
