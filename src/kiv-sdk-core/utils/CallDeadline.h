// A time limit on the HTTP calls of one thread while it is in scope: a login bounded by its login time-out hands it
// to every call it makes, whatever client makes them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace Kiv
{
namespace Utils
{
/// While an object lives, every HTTP transfer its thread starts gets at most the time left before the deadline (its
/// own connect and transfer limits still apply when shorter), a transfer started after it is not sent, and no retry
/// or retry wait runs past it. Scopes nest; the earliest deadline in scope holds. Threads do not share scopes.
class ScopedCallDeadline
{
public:
    explicit ScopedCallDeadline(std::chrono::steady_clock::time_point deadline);
    ~ScopedCallDeadline();
    ScopedCallDeadline(const ScopedCallDeadline&) = delete;
    ScopedCallDeadline& operator=(const ScopedCallDeadline&) = delete;

    /// The earliest deadline in scope on this thread; none outside every scope.
    static std::optional<std::chrono::steady_clock::time_point> Current();
    /// The milliseconds left before it, rounded up (0 once it has passed); none outside every scope.
    static std::optional<int64_t> MillisecondsLeft();
    /// Whether a deadline is in scope and has passed.
    static bool HasPassed();

private:
    std::optional<std::chrono::steady_clock::time_point> m_outer; // the deadline in scope before this one
};
} // namespace Utils
} // namespace Kiv
