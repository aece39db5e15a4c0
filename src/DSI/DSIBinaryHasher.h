// DSIBinaryHasher and DSIBinaryHasherWithRightTrimmer: MurmurHash3 of a value's bytes, trailing spaces and tabs
// ignored, so that values equal under the binary collation hash alike.
#pragma once

#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/IHasher.h"
#include "Support/PlatformAbstraction/ICU/RightTrimmer.h"

namespace Ovrin
{
namespace DSI
{
class DSIBinaryHasher : public Support::IHasher
{
public:
    DSIBinaryHasher() : m_seed(0) {}
    ~DSIBinaryHasher() override;
    void Seed(std::uint32_t in_seed) override { m_seed = in_seed; }

protected:
    std::uint32_t m_seed;
};

class DSIBinaryHasherWithRightTrimmer : public DSIBinaryHasher
{
public:
    /// ENC_INVALID fails an assertion.
    explicit DSIBinaryHasherWithRightTrimmer(Support::EncodingType in_encoding);
    ~DSIBinaryHasherWithRightTrimmer() override;

    /// A null pointer gives the seed.
    std::uint64_t Hash(const void* in_data, std::uint64_t in_length) override;

private:
    Support::AutoPtr<Support::RightTrimmer> m_trimmer;
};
} // namespace DSI
} // namespace Ovrin
