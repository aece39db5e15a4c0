// gzip compression of a request body through two fixed work buffers.
#pragma once

#include "kiv-sdk-core/client/CompressionAlgorithm.h"
#include "kiv-sdk-core/utils/Outcome.h"

#include <cstddef>
#include <iosfwd>
#include <memory>

namespace Kiv
{
namespace Client
{
/// A new in-memory stream holding the compressed bytes, or an empty handle and false.
using CompressionOutcome = Utils::Outcome<std::shared_ptr<std::iostream>, bool>;

class RequestCompression
{
public:
    /// The size of each of the two work buffers.
    static constexpr size_t kBufferSize = 263144;

    /// Reads the whole input (measured by seeking) and returns one gzip member. Any algorithm but GZIP, an allocation,
    /// read or write failure, or a deflate failure gives a failed outcome; nothing is thrown.
    CompressionOutcome compress(std::shared_ptr<std::iostream> input, const CompressionAlgorithm& algorithm) const;
};
} // namespace Client
} // namespace Kiv
