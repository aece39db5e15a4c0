// The wrappers' CRC functions over the runtime's checksum library.
#include "kiv-crt/checksum/CRC.h"

#include "kiv-c-checksums/crc.h"

namespace Kiv
{
namespace Crt
{
namespace Checksum
{
uint32_t ComputeCRC32(ByteCursor input, uint32_t previousCrc32) noexcept
{
    return kiv_checksums_crc32_ex(input.ptr, input.len, previousCrc32);
}

uint32_t ComputeCRC32C(ByteCursor input, uint32_t previousCrc32C) noexcept
{
    return kiv_checksums_crc32c_ex(input.ptr, input.len, previousCrc32C);
}

uint64_t ComputeCRC64NVME(ByteCursor input, uint64_t previousCrc64NVME) noexcept
{
    return kiv_checksums_crc64nvme_ex(input.ptr, input.len, previousCrc64NVME);
}
} // namespace Checksum
} // namespace Crt
} // namespace Kiv
