// DSIDriverFactory: the driver's factory function, the link seam between the SDK and a driver: each driver library
// defines it, no SDK library does.
#pragma once

#include "Support/AutoPtr.h"

namespace Ovrin
{
namespace DSI
{
class IDriver;

/// A new driver object (or null) owned by the SDK from then on; writes the instance id (the driver's process id).
/// Called once per first start of the SDK, under its start-up lock.
Support::AutoPtr<IDriver> DSIDriverFactory(unsigned long& out_instanceID);
} // namespace DSI
} // namespace Ovrin
