// The digest interface of the SDK core and the factory interface of its implementations.
#pragma once

#include "kiv-sdk-core/utils/crypto/HashResult.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
class Hash
{
public:
    virtual ~Hash();
    /// The digest of the text's bytes.
    virtual HashResult Calculate(const std::string& str) = 0;
    /// The digest of the whole stream from its start (see the implementations for where the stream is left).
    virtual HashResult Calculate(std::istream& stream) = 0;
    virtual void Update(unsigned char* buffer, size_t bufferSize) = 0;
    virtual HashResult GetHash() = 0;
};

class HashFactory
{
public:
    virtual ~HashFactory();
    virtual std::shared_ptr<Hash> CreateImplementation() const = 0;
    /// Both do nothing unless overridden.
    virtual void InitStaticState();
    virtual void CleanupStaticState();
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
