// SharedSingletonManager: starts and stops what the SDK keeps once per process (platform, settings, the driver
// from the driver's factory, trace configuration, thread pool, security, encodings, type utilities, C-data pool).
#pragma once

#include "Support/PlatformAbstraction/Platform.h"

#include <cstdint>

namespace Ovrin
{
namespace DSI
{
class IDriver;

/// Initialize and Uninitialize nest: only the first Initialize builds, only the Uninitialize that balances it tears
/// down; a stopped SDK can be started again (with a new driver and new singletons). Both run under one process lock.
class SharedSingletonManager
{
public:
    /// Starts the SDK, or when it is started adds the driver type. On failure the SDK is exactly as before the call
    /// and the exception (a settings error, the driver factory's failure, an assertion) propagates.
    static void Initialize(Support::Platform::DriverType in_driverType);

    /// Balances one Initialize; the last one tears everything down. Never throws; without a matching Initialize
    /// the process ends.
    static void Uninitialize() noexcept;

    /// The number of Initialize calls not yet balanced.
    static std::uint32_t GetInitCount();

private:
    static void FirstStart(Support::Platform::DriverType in_driverType);
    static void StartUp(Support::Platform::DriverType in_driverType);
    static void LogVersionsAndLocation(IDriver& in_driver) noexcept;
    static void InitDmCharacteristics();
    static void DoCleanup(bool in_destroyDMCharacteristics) noexcept;
};
} // namespace DSI
} // namespace Ovrin
