// The source of cryptographically strong random bytes of the SDK core and the factory interface of its
// implementations.
#pragma once

#include <cstddef>
#include <memory>

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
class SecureRandomBytes
{
public:
    virtual ~SecureRandomBytes();
    /// Fills the buffer; a failure is logged by the implementation (the failure flag is never set here).
    virtual void GetBytes(unsigned char* buffer, size_t bufferSize) = 0;

protected:
    bool m_failure = false;
};

class SecureRandomFactory
{
public:
    virtual ~SecureRandomFactory();
    virtual std::shared_ptr<SecureRandomBytes> CreateImplementation() const = 0;
    /// Both do nothing unless overridden.
    virtual void InitStaticState();
    virtual void CleanupStaticState();
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
