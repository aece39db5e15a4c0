// The C interface's process-wide state, built in this order at static initialisation: the global logger's
// initialiser (through its header), the interface's lock, then the static-destruction notice, so that at process
// exit the notice is destroyed before the lock.
#include "ODBC/CInterface/DriverLifeState.h"

#include "Support/PlatformAbstraction/CriticalSection.h"

#include <cstdio>

namespace Ovrin
{
namespace ODBC
{
namespace CInterfaceState
{
std::atomic<unsigned> s_driverState{DRIVER_NOT_INITIALIZED};
std::atomic<bool> s_staticDestructorsHaveRun{false};
std::atomic<bool> s_fakeCleanupDuringStaticDestruction{false};
std::atomic<bool> g_enableFPExceptionDisabler{true};

namespace
{
Support::CriticalSection s_criticalSection;

/// Its destructor runs when the process destroys the library's static objects.
class NoticeStaticDestructorsRunning
{
public:
    NoticeStaticDestructorsRunning() = default;
    ~NoticeStaticDestructorsRunning() { s_staticDestructorsHaveRun.store(true); }
    NoticeStaticDestructorsRunning(const NoticeStaticDestructorsRunning&) = delete;
    NoticeStaticDestructorsRunning& operator=(const NoticeStaticDestructorsRunning&) = delete;
};

NoticeStaticDestructorsRunning s_noticeStaticDestructorsRunning;
} // namespace

Support::CriticalSection& GetCriticalSection()
{
    return s_criticalSection;
}

void MarkDriverDestroyed()
{
    s_driverState.store(DRIVER_DESTROYED);
}

void WriteDriverNotReadyLine(const char* in_function, int in_line)
{
    const char* text =
        DRIVER_DESTROYED == s_driverState.load() ? "Driver already destroyed!" : "Driver not yet initialized!";
    std::fprintf(stderr, "%s:%s:%d: %s\n", "CInterface", in_function, in_line, text);
    std::fflush(stderr);
}
} // namespace CInterfaceState
} // namespace ODBC
} // namespace Ovrin
