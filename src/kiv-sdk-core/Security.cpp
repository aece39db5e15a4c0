// Wiping of secret material through the runtime's secure zeroing.
#include "kiv-sdk-core/Security.h"

#include "kiv-c-common/allocator.h"

namespace Kiv
{
namespace Security
{
void SecureMemClear(unsigned char* data, size_t length)
{
    kiv_secure_zero(data, length);
}
} // namespace Security
} // namespace Kiv
