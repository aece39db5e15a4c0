// DSPlatformUtils: the processor count from the affinity mask, with the online count as the fallback.
#include "DriverSupport/DSPlatformUtils.h"

#include <sched.h>
#include <unistd.h>

namespace Ovrin
{
namespace DriverSupport
{
std::int32_t DSPlatformUtils::GetNumberOfCores()
{
    long count = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (0 == sched_getaffinity(0, sizeof(allowed), &allowed))
        count = CPU_COUNT(&allowed);
    else
        count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 1 ? static_cast<std::int32_t>(count) : 1;
}
} // namespace DriverSupport
} // namespace Ovrin
