// DSIDriverSingleton: the process-wide registry of the driver object, and the driver-wide values copied from it.
#pragma once

#include <atomic>

namespace Ovrin
{
namespace Support
{
class ovrin_wstring;
}

namespace DSI
{
class IDriver;

/// Written only by SetInstance under the SDK start-up lock (before any handle exists and after the last one is
/// gone), read from any thread without a lock. The registry does not own the driver.
class DSIDriverSingleton
{
public:
    /// The registered driver, or null.
    static IDriver* GetDSIDriver() { return s_dsiDriver.load(std::memory_order_acquire); }

    /// Registers the driver: sets its instance id, copies driver properties 9, 8 and 7 (a negative one fails the
    /// assertion "DSI_DRIVER_MAXIMUM_%s was %d, must be non-negative." and nothing is registered), the swap-file
    /// folder and property 33, and moves the global logger's sink from the previous driver's log to this driver's.
    /// Null unregisters the current driver.
    static void SetInstance(IDriver* in_driver, unsigned long in_instanceID);

    static int GetMaxRetrieveDataChunkSize() { return s_maxRetrieveDataChunkSize; }
    static int GetMaxPushParamDataChunkSize() { return s_maxPushParamDataChunkSize; }
    static int GetMaxExtraRetrieveDataChunkSize() { return s_maxExtraRetrieveDataChunkSize; }

    /// The "SWAPFILEPATH" setting with a trailing "/" ("/tmp/" when unset), as of the last registration.
    static const Support::ovrin_wstring& GetQuellornPath();
    static bool IsEncryptSwapFile() { return s_encryptSwapFile; }

private:
    static std::atomic<IDriver*> s_dsiDriver;
    static int s_maxRetrieveDataChunkSize;
    static int s_maxPushParamDataChunkSize;
    static int s_maxExtraRetrieveDataChunkSize;
    static bool s_encryptSwapFile;
};
} // namespace DSI
} // namespace Ovrin
