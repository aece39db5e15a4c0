// DriverLifeState: the process-wide state of the C interface: the driver's life state, the static-destruction
// notice, the relaxed reporting during unload, the floating-point guard switch and the interface's lock.
#pragma once

#include <atomic>

namespace Ovrin
{
namespace Support
{
class CriticalSection;
} // namespace Support
namespace ODBC
{
namespace CInterfaceState
{
/// The driver's life state.
enum DriverState : unsigned
{
    DRIVER_NOT_INITIALIZED = 0, // no driver, or the last environment was freed
    DRIVER_READY = 1,           // the first environment exists
    DRIVER_DESTROYED = 2        // the process exit hook ran; final
};

/// Written by handle allocation and release and by the exit hook only.
extern std::atomic<unsigned> s_driverState;
/// True once the library's static objects are being destroyed.
extern std::atomic<bool> s_staticDestructorsHaveRun;
/// "RelaxedErrorReportingDuringUnload": SQLFreeHandle outside the ready state succeeds silently.
extern std::atomic<bool> s_fakeCleanupDuringStaticDestruction;
/// False once "SkipFPExceptionDisable" was read as true.
extern std::atomic<bool> g_enableFPExceptionDisabler;

/// Serialises environment allocation and release (and with them driver creation and destruction).
Support::CriticalSection& GetCriticalSection();

/// The exit hook: the state becomes DRIVER_DESTROYED.
void MarkDriverDestroyed();

/// Writes the driver-not-ready line of the current state (the gate's line, for the exports' own gate variants).
void WriteDriverNotReadyLine(const char* in_function, int in_line);
/// The gate of the exports: true in the ready state (one load); otherwise writes the driver-not-ready line for the
/// export to the standard error stream (flushed) and returns false.
inline bool PassGate(const char* in_function, int in_line)
{
    if (DRIVER_READY == s_driverState.load(std::memory_order_acquire))
        return true;
    WriteDriverNotReadyLine(in_function, in_line);
    return false;
}
} // namespace CInterfaceState
} // namespace ODBC
} // namespace Ovrin

/// The gate at the top of an export: SQL_ERROR and the standard error line when the driver is not ready.
#define OVRIN_EXPORT_GATE(name)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!::Ovrin::ODBC::CInterfaceState::PassGate((name), __LINE__))                                               \
            return SQL_ERROR;                                                                                          \
    } while (0)
