// The registry of live service clients, so that the SDK's shutdown can terminate every client still running.
#pragma once

#include <cstdint>

namespace Kiv
{
namespace Utils
{
class ComponentRegistry
{
public:
    /// Stops a component's work and waits for its running calls; a time-out of -1 lets it choose its own wait.
    using TerminateFunction = void (*)(void* component, int64_t timeoutMs);

    /// Each runs under the registry mutex. Init makes an empty registry; Shutdown frees it and its entries.
    static void InitComponentRegistry();
    static void ShutdownComponentRegistry();
    /// Inserts the component or overwrites its entry; does nothing without a registry.
    static void RegisterComponent(const char* name, void* component, TerminateFunction terminate);
    /// An unknown address does nothing; without a registry an Error line says a client outlived the SDK.
    static void DeRegisterComponent(void* component);
    /// Calls every terminate function with -1, then empties the registry (which stays).
    static void TerminateAllComponents();
};
} // namespace Utils
} // namespace Kiv
