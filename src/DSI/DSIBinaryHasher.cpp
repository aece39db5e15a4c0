// DSIBinaryHasherWithRightTrimmer: trim, then hash.
#include "DSI/DSIBinaryHasher.h"

#include "Support/Assertions.h"
#include "Support/MurmurHashUtility.h"
#include "Support/NumberCast.h"

namespace Ovrin
{
namespace DSI
{
using namespace Support;

// Hashes a value after cutting its trailing blanks, starting from a seed the caller may set.
DSIBinaryHasher::~DSIBinaryHasher() = default;

DSIBinaryHasherWithRightTrimmer::DSIBinaryHasherWithRightTrimmer(EncodingType in_encoding)
    : m_trimmer(RightTrimmer::CreateRightTrimmer(in_encoding))
{
    OVRIN_ASSERT(in_encoding != ENC_INVALID);
}

DSIBinaryHasherWithRightTrimmer::~DSIBinaryHasherWithRightTrimmer() = default;

std::uint64_t DSIBinaryHasherWithRightTrimmer::Hash(const void* in_data, std::uint64_t in_length)
{
    // The seed is returned before the length is looked at, so the length of a null value does not
    // matter.
    if (!in_data)
        return m_seed;
    const auto trimmed = m_trimmer->RightTrim(static_cast<const unsigned char*>(in_data),
                                              OVRIN_NUMBER_CAST_THROW(unsigned int, in_length));
    // If the trimmer returns no pointer, the original one is passed with the trimmed length, so
    // the hash function gets a non-null address. "ab" and "ab  " both hash two bytes.
    return MurmurHashUtility::Hash(trimmed.first ? trimmed.first : in_data, trimmed.second, m_seed);
}
} // namespace DSI
} // namespace Ovrin
