// The host check the request loop applies to every request URI's host.
#pragma once

#include <string>

namespace Kiv
{
namespace Utils
{
/// True when every dot-separated label (empty pieces dropped) is 1 to 63 ASCII letters, digits and "-", starting and
/// ending with a letter or digit; false for a host without any label.
bool IsValidHost(const std::string& host);
} // namespace Utils
} // namespace Kiv
