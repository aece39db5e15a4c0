// The per-thread deadline of the HTTP calls, with nested scopes.
#include "kiv-sdk-core/utils/CallDeadline.h"

#include <algorithm>

namespace Kiv
{
namespace Utils
{
namespace
{
thread_local std::optional<std::chrono::steady_clock::time_point> t_deadline;
} // namespace

ScopedCallDeadline::ScopedCallDeadline(std::chrono::steady_clock::time_point deadline) : m_outer(t_deadline)
{
    t_deadline = m_outer ? std::min(*m_outer, deadline) : deadline;
}

ScopedCallDeadline::~ScopedCallDeadline()
{
    t_deadline = m_outer;
}

std::optional<std::chrono::steady_clock::time_point> ScopedCallDeadline::Current()
{
    return t_deadline;
}

std::optional<int64_t> ScopedCallDeadline::MillisecondsLeft()
{
    if (!t_deadline)
        return std::nullopt;
    // Rounded up: a transfer given this long ends at the deadline or after it, never just before.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*t_deadline - std::chrono::steady_clock::now());
    return std::max<int64_t>(0, left.count());
}

bool ScopedCallDeadline::HasPassed()
{
    return t_deadline && std::chrono::steady_clock::now() >= *t_deadline;
}
} // namespace Utils
} // namespace Kiv
