// Digest classes that take one implementation from their factory slot when made and forward every operation to it.
// Like the implementations, MD5, Sha1 and Sha256 objects compute one digest each; CRC32 and CRC32C accumulate.
#pragma once

#include "kiv-sdk-core/utils/crypto/HMAC.h"
#include "kiv-sdk-core/utils/crypto/Hash.h"

#include <memory>

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
/// The forwarding base; without an implementation (an empty slot) every digest fails and Update does nothing.
class ForwardingHash : public Hash
{
public:
    HashResult Calculate(const std::string& str) override;
    HashResult Calculate(std::istream& stream) override;
    void Update(unsigned char* buffer, size_t bufferSize) override;
    HashResult GetHash() override;

protected:
    explicit ForwardingHash(std::shared_ptr<Hash> implementation);

private:
    std::shared_ptr<Hash> m_hashImpl;
};

class MD5 : public ForwardingHash
{
public:
    MD5();
};

class Sha1 : public ForwardingHash
{
public:
    Sha1();
};

class Sha256 : public ForwardingHash
{
public:
    Sha256();
};

class CRC32 : public ForwardingHash
{
public:
    CRC32();
};

class CRC32C : public ForwardingHash
{
public:
    CRC32C();
};

class Sha256HMAC : public HMAC
{
public:
    Sha256HMAC();
    /// Fails without an implementation.
    HashResult Calculate(const ByteBuffer& toSign, const ByteBuffer& secret) override;

private:
    std::shared_ptr<HMAC> m_hmacImpl;
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
