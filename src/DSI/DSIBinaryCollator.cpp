// DSIBinaryCollator: the comparison of trimmed bytes; the key functions of the comparison interfaces.
#include "DSI/DSIBinaryCollator.h"

#include "DSI/ILikeMatcher.h"
#include "Support/Assertions.h"
#include "Support/NumberCast.h"

#include <algorithm>
#include <cstring>

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Orders two values by their raw bytes once the right trimmers have cut their trailing blanks.
// Compare reduces both operands to a pointer and a length, compares the bytes they have in common,
// and lets the length decide only when those bytes agree.
ICollator::~ICollator() = default;

ILikeMatcher::~ILikeMatcher() = default;

DSIBinaryCollator::DSIBinaryCollator(EncodingType in_encoding)
    : m_leftTrimmer(RightTrimmer::CreateRightTrimmer(in_encoding)),
      m_rightTrimmer(RightTrimmer::CreateRightTrimmer(in_encoding))
{
}

DSIBinaryCollator::~DSIBinaryCollator() = default;

int DSIBinaryCollator::Compare(const void* in_string1, std::uint64_t in_length1, const void* in_string2,
                               std::uint64_t in_length2)
{
    OVRIN_ASSERT(in_string1);
    OVRIN_ASSERT(in_string2);
    // The trimmer takes an unsigned int length, so a longer value makes the cast throw instead of
    // being cut short.
    const auto left = m_leftTrimmer->RightTrim(static_cast<const unsigned char*>(in_string1),
                                               OVRIN_NUMBER_CAST_THROW(unsigned int, in_length1));
    const auto right = m_rightTrimmer->RightTrim(static_cast<const unsigned char*>(in_string2),
                                                 OVRIN_NUMBER_CAST_THROW(unsigned int, in_length2));
    if (left.second == right.second)
        return left.second ? std::memcmp(left.first, right.first, left.second) : 0;
    const unsigned int common = std::min(left.second, right.second);
    // For "ab" and "abc" the two common bytes agree, so the length gives -1; for "b" and "abc" the
    // first byte already gives a positive result.
    const int order = common ? std::memcmp(left.first, right.first, common) : 0;
    if (order)
        return order;
    return left.second < right.second ? -1 : 1;
}
} // namespace DSI
} // namespace Ovrin
