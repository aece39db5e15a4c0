// The in-memory test driver's factory function, the link seam through which the SDK's start-up makes the driver. It
// stands alone in its object file, so that a program that defines its own factory links the driver without it.
#include "DSI/DSIDriverFactory.h"
#include "MemDriver.h"

#include <unistd.h>

namespace Ovrin
{
namespace DSI
{
Support::AutoPtr<IDriver> DSIDriverFactory(unsigned long& out_instanceID)
{
    out_instanceID = static_cast<unsigned long>(::getpid());
    return Support::AutoPtr<IDriver>(new MemoryDriver::MemDriver());
}
} // namespace DSI
} // namespace Ovrin
