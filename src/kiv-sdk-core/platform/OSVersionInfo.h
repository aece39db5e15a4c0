// The operating system's name, release and machine architecture, for the user agent.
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
} // namespace OSVersionInfo
} // namespace Kiv
