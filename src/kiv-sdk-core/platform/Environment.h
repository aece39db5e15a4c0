// The process environment as the SDK reads it: an unset variable and an empty one mean the same.
#pragma once

#include <string>

namespace Kiv
{
namespace Environment
{
/// The variable's value; "" when unset.
std::string GetEnv(const char* variableName);
} // namespace Environment
} // namespace Kiv
