// The process environment as the SDK reads it.
#include "kiv-sdk-core/platform/Environment.h"

#include <cstdlib>

namespace Kiv
{
namespace Environment
{
std::string GetEnv(const char* variableName)
{
    const char* value = variableName != nullptr ? std::getenv(variableName) : nullptr;
    return value != nullptr ? std::string(value) : std::string();
}
} // namespace Environment
} // namespace Kiv
