// The operating-system probes over uname, and shell commands through the C library's command pipe.
#include "kiv-sdk-core/platform/OSVersionInfo.h"

#include "kiv-sdk-core/utils/StringUtils.h"

#include <sys/utsname.h>

#include <cstdio>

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

std::string GetSysCommandOutput(const char* command)
{
    FILE* pipe = popen(command, "r");
    if (pipe == nullptr)
        return std::string();
    std::string output;
    char line[256];
    while (fgets(line, sizeof(line), pipe) != nullptr)
        output += line;
    pclose(pipe);
    return Utils::StringUtils::Trim(output.c_str());
}
} // namespace OSVersionInfo
} // namespace Kiv
