// MemDriver: the in-memory test driver's driver object: its properties (the SDK's defaults, its own names and
// version, the driver properties its ini section sets), its message file and names, and its environments.
#pragma once

#include "DSI/DSIDriver.h"

namespace Ovrin
{
namespace MemoryDriver
{
/// Made by the driver factory (MemoryDriverFactory.cpp) or directly by a test; the driver log is the base's
/// "driver.log" under "LogPath".
class MemDriver : public DSI::DSIDriver
{
public:
    /// Registers MEMORY_DRIVER_MESSAGES for MEMORY_DRIVER_COMPONENT and sets the vendor and component names. A
    /// "DriverProperty<N>" setting that does not read as the property's type throws ErrorException "MemBadSetting".
    MemDriver();
    ~MemDriver() override;

    Support::AutoPtr<DSI::IEnvironment> CreateEnvironment() override;

    /// A MemODBCSemantics: the connection's "StrictOrientation" switch decides the forward-only orientations.
    Support::AutoPtr<DSI::ODBCSemantics> CreateODBCSemantics() override;
};
} // namespace MemoryDriver
} // namespace Ovrin
