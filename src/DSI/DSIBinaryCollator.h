// DSIBinaryCollator: compares the raw bytes of two values with their trailing spaces and tabs ignored.
#pragma once

#include "DSI/ICollator.h"
#include "Support/AutoPtr.h"
#include "Support/EncodingType.h"
#include "Support/PlatformAbstraction/ICU/RightTrimmer.h"

namespace Ovrin
{
namespace DSI
{
/// One trimmer per operand: a collator serves one thread at a time.
class DSIBinaryCollator : public ICollator
{
public:
    explicit DSIBinaryCollator(Support::EncodingType in_encoding);
    ~DSIBinaryCollator() override;

    /// Equal trimmed lengths: the byte comparison's own result; otherwise the bytes of the shorter length decide,
    /// and a shorter value that is a prefix of the longer orders first (-1 or +1). Null values fail an assertion.
    int Compare(const void* in_string1, std::uint64_t in_length1, const void* in_string2,
                std::uint64_t in_length2) override;

private:
    Support::AutoPtr<Support::RightTrimmer> m_leftTrimmer;
    Support::AutoPtr<Support::RightTrimmer> m_rightTrimmer;
};
} // namespace DSI
} // namespace Ovrin
