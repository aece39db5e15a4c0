// The request-body compression algorithms and their content-encoding texts.
#pragma once

#include <cstdint>

namespace Kiv
{
namespace Client
{
enum class CompressionAlgorithm : int32_t
{
    NONE = 0,
    GZIP = 1,
};

/// "gzip" for GZIP, empty for every other value.
inline const char* GetCompressionAlgorithmId(CompressionAlgorithm algorithm)
{
    return algorithm == CompressionAlgorithm::GZIP ? "gzip" : "";
}
} // namespace Client
} // namespace Kiv
