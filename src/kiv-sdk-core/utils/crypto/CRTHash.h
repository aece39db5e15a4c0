// The built-in MD5, SHA-1 and SHA-256 over a runtime hash object. It computes exactly one digest: one Calculate, or
// any number of Updates and one GetHash; everything after that fails, so callers make a new object per digest.
#pragma once

#include "kiv-sdk-core/utils/crypto/Hash.h"

#include "kiv-crt/crypto/Hash.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
class CRTHash : public Hash
{
public:
    explicit CRTHash(Crt::Crypto::Hash&& hash);

    /// Failures give the failure result without a message.
    HashResult Calculate(const std::string& str) override;
    /// Hashes the whole stream from offset 0 in chunks of 8192 bytes and leaves it cleared at offset 0 (not where it
    /// stood). A stream with its bad bit set fails with the error "CRT Hash Update Failed stream in valid state".
    HashResult Calculate(std::istream& stream) override;
    /// Bytes given after the digest was taken are refused, and the following GetHash fails.
    void Update(unsigned char* buffer, size_t bufferSize) override;
    /// A failure logs "CRT Hash Digest Failed with error code: " and the runtime's last error.
    HashResult GetHash() override;

private:
    Crt::Crypto::Hash m_hash;
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
