// The operating system's name, release and machine architecture, for the user agent, and the output of a shell command.
#pragma once

#include <string>

namespace Kiv
{
namespace OSVersionInfo
{
/// The system name and release joined by "/" ("Linux/6.1.0-13-amd64"); "other" when uname fails.
std::string ComputeOSVersionString();
/// The machine field ("x86_64"); "" when uname fails.
std::string ComputeOSVersionArch();
/// What the command, handed unchanged to the system shell, prints on its standard output, read in lines of at most 255
/// bytes and trimmed of white space at both ends; "" when it cannot be started. The exit status is not looked at.
std::string GetSysCommandOutput(const char* command);
} // namespace OSVersionInfo
} // namespace Kiv
