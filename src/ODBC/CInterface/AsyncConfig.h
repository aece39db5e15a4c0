// AsyncConfig: per task class, whether a call of its function may be posted to the thread pool.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Ovrin
{
namespace ODBC
{
/// Positions of the task classes in the configuration.
enum class TaskIndex : std::size_t
{
#define TASK_CLASS(NAME, ALLOWS_ASYNC) NAME,
#include "ODBC/CInterface/TaskClasses.def"
    COUNT
};

/// The configuration is data: one entry per task class, ALLOW_ASYNC or 0, filled at static initialisation from the
/// task-class table. Tests may replace entries (and put them back) while no call is dispatched.
struct AsyncConfig
{
    static constexpr std::uint32_t ALLOW_ASYNC = 0xFFFFFFFFu;
    static constexpr std::size_t TASK_CLASS_COUNT = static_cast<std::size_t>(TaskIndex::COUNT);

    /// The table as built.
    static constexpr std::array<std::uint32_t, TASK_CLASS_COUNT> DEFAULT_CONFIG{
#define TASK_CLASS(NAME, ALLOWS_ASYNC) (ALLOWS_ASYNC) ? ALLOW_ASYNC : 0u,
#include "ODBC/CInterface/TaskClasses.def"
    };

    static std::array<std::uint32_t, TASK_CLASS_COUNT> s_asyncConfig;

    static bool AllowsAsync(TaskIndex in_index)
    {
        return ALLOW_ASYNC == s_asyncConfig[static_cast<std::size_t>(in_index)];
    }
};

static_assert(32 == AsyncConfig::TASK_CLASS_COUNT, "one entry per task class");
} // namespace ODBC
} // namespace Ovrin
