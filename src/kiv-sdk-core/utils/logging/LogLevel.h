// The SDK core's log levels: the same numbers as the runtime's, so levels cross between the two unchanged.
#pragma once

#include <cstdint>

namespace Kiv
{
namespace Utils
{
namespace Logging
{
/// A statement is written when the log system's level is at least the statement's.
enum class LogLevel : int32_t
{
    Off = 0,
    Fatal = 1,
    Error = 2,
    Warn = 3,
    Info = 4,
    Debug = 5,
    Trace = 6,
};
} // namespace Logging
} // namespace Utils
} // namespace Kiv
