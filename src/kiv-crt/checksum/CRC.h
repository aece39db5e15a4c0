// The wrappers' CRC functions: each continues the checksum `previousCrc` over the cursor's bytes.
#pragma once

#include "kiv-crt/Types.h"

namespace Kiv
{
namespace Crt
{
namespace Checksum
{
uint32_t ComputeCRC32(ByteCursor input, uint32_t previousCrc32 = 0) noexcept;
uint32_t ComputeCRC32C(ByteCursor input, uint32_t previousCrc32C = 0) noexcept;
uint64_t ComputeCRC64NVME(ByteCursor input, uint64_t previousCrc64NVME = 0) noexcept;
} // namespace Checksum
} // namespace Crt
} // namespace Kiv
