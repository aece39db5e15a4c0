// DSPlatformUtils: how many processors the process may use.
#pragma once

#include <cstdint>

namespace Ovrin
{
namespace DriverSupport
{
class DSPlatformUtils
{
public:
    /// The processors this process may run on (its affinity mask, so a run restricted with taskset counts only its
    /// own), else the online processors; at least 1.
    static std::int32_t GetNumberOfCores();
};
} // namespace DriverSupport
} // namespace Ovrin
