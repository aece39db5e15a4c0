// The operating-system probes over uname.
#include "kiv-sdk-core/platform/OSVersionInfo.h"

#include <sys/utsname.h>

namespace Kiv
{
namespace OSVersionInfo
{
std::string ComputeOSVersionString()
{
    utsname name{};
    if (uname(&name) != 0)
        return "other";
    return std::string(name.sysname) + "/" + name.release;
}

std::string ComputeOSVersionArch()
{
    utsname name{};
    if (uname(&name) != 0)
        return std::string();
    return name.machine;
}
} // namespace OSVersionInfo
} // namespace Kiv
