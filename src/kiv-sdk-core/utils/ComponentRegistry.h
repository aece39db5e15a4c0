// The registry of live service clients, through which the SDK's shutdown stops every client still alive.
#pragma once

#include <cstdint>

namespace Kiv
{
namespace Utils
{
namespace ComponentRegistry
{
/// Stops a component's request processing and waits for its running requests; a time-out of -1 leaves the wait to it.
using ComponentTerminateFn = void (*)(void* component, int64_t timeoutMs);

/// Each runs under the registry's mutex.
void InitComponentRegistry();
void ShutdownComponentRegistry();
/// Enters the component under its address, or updates the entry already there. Nothing without a registry.
void RegisterComponent(const char* name, void* component, ComponentTerminateFn terminateFn);
/// An address not registered does nothing; without a registry an error is logged.
void DeRegisterComponent(void* component);
/// Calls every entry's terminate function with -1 (under the mutex: they must not call back), then empties the
/// registry.
void TerminateAllComponents();
} // namespace ComponentRegistry
} // namespace Utils
} // namespace Kiv
