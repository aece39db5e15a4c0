// A digest that arrived as Base64 text, replayed as a hash object: every Calculate and GetHash returns it.
#pragma once

#include "kiv-sdk-core/utils/crypto/Hash.h"

namespace Kiv
{
namespace Utils
{
namespace Crypto
{
class PrecalculatedHash : public Hash
{
public:
    /// Decodes the text with the runtime's strict Base64 decoder; text that is not Base64 gives an empty digest,
    /// still reported as a success.
    explicit PrecalculatedHash(const std::string& hash);

    /// Each ignores its argument and returns a copy of the stored result.
    HashResult Calculate(const std::string& str) override;
    HashResult Calculate(std::istream& stream) override;
    /// Does nothing.
    void Update(unsigned char* buffer, size_t bufferSize) override;
    HashResult GetHash() override;

private:
    std::string m_hashString;
    HashResult m_decodedHashString;
};
} // namespace Crypto
} // namespace Utils
} // namespace Kiv
