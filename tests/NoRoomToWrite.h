// NoRoomToWrite: a file that stops taking lines, made by the process's file-size limit (no device stands in for
// the file, so the file itself is a regular file its writer may use).
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace OvrinTest
{
/// For its scope, every write that would grow a regular file fails with EFBIG ("File too large"): the soft limit
/// of the file size is 0 and the signal such a write raises is ignored. Both are restored at the end of the scope.
class NoRoomToWrite
{
public:
    NoRoomToWrite()
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = m_saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomToWrite()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_savedSignal);
    }
    NoRoomToWrite(const NoRoomToWrite&) = delete;
    NoRoomToWrite& operator=(const NoRoomToWrite&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedSignal)(int) = SIG_DFL;
};
} // namespace OvrinTest
